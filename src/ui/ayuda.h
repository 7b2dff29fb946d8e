// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's own help window: the HTML help document in Spanish, opened at
// its top, following no external link and loading no remote content.
class QWidget;

namespace poquer {

// Shows the help window (one for the whole program), brought to the front and
// scrolled to the top of the document. Throws std::runtime_error when the
// help document cannot be found or read.
void MostrarAyuda(QWidget* padre);

} // namespace poquer
