// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <QProxyStyle>

namespace poquer {

// The system's widget style, but Alt alone takes the keyboard to the menu
// bar, which Fusion leaves off, so that the menu is reachable without a mouse.
class EstiloMesa : public QProxyStyle {
    Q_OBJECT
public:
    int styleHint(StyleHint pista, const QStyleOption* opcion = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* retorno = nullptr) const override;
};

// Makes EstiloMesa the application's style, once per QApplication; before
// the first widget, so that the default style is never built for nothing.
void InstalarEstilo();

} // namespace poquer
