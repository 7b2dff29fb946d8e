// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Colours that stay readable on whatever ground the desktop's theme gives:
// contrast as the Web Content Accessibility Guidelines measure it, and a
// colour moved only as far as it must be to reach a contrast.
#include <QColor>

namespace poquer {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminancia(const QColor& color);

// Contrast ratio of two colours, 1 (the same) to 21 (black on white).
double Contraste(const QColor& a, const QColor& b);

// `tinta`, with its hue and saturation kept, made lighter or darker (the
// side on which `fondo` leaves more room) until it stands out from `fondo` by
// at least `minimo`; unchanged when it already does. Black or white when no
// lightness of that hue reaches it.
QColor TintaLegible(const QColor& tinta, const QColor& fondo, double minimo);

// `a` mixed with `b`: 0 gives `a`, 1 gives `b`.
QColor Mezcla(const QColor& a, const QColor& b, double cuanto);

} // namespace poquer
