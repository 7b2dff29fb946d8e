// SPDX-License-Identifier: GPL-2.0-or-later
#include "colores.h"

#include <algorithm>
#include <cmath>

namespace poquer {

namespace {

// Turns an 8-bit sRGB channel into linear light: 0..255 scaled to 0..1, small values divided by
// 12.92, the rest raised through the 2.4 power curve.
double Lineal(int canal)
{
    const double v = canal / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

double Luminancia(const QColor& color)
{
    const QColor c = color.toRgb();
    return 0.2126 * Lineal(c.red()) + 0.7152 * Lineal(c.green()) + 0.0722 * Lineal(c.blue());
}

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    // The added 0.05 keeps the ratio finite at black; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TintaLegible(const QColor& tinta, const QColor& fondo, double minimo)
{
    if (Contraste(tinta, fondo) >= minimo)
        return tinta;
    const QColor hsl = tinta.toHsl();
    // A dark ground leaves more room above it than a light one below.
    const bool aclarar = Contraste(Qt::white, fondo) >= Contraste(Qt::black, fondo);
    const int paso = aclarar ? 1 : -1;
    // Lightness moves one step at a time away from the tint's own, so the first candidate that
    // passes is the nearest one.
    for (int l = hsl.lightness(); l >= 0 && l <= 255; l += paso) {
        const QColor candidato = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l);
        if (Contraste(candidato, fondo) >= minimo)
            return candidato.toRgb();
    }
    return aclarar ? QColor(Qt::white) : QColor(Qt::black);
}

QColor Mezcla(const QColor& a, const QColor& b, double cuanto)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    // Rounded to the nearest integer: halfway between 0 and 255 gives 127.5, rounded to 128.
    auto canal = [cuanto](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * cuanto)); };
    return QColor(canal(x.red(), y.red()), canal(x.green(), y.green()), canal(x.blue(), y.blue()));
}

} // namespace poquer
