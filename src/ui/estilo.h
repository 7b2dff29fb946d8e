// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <QPixmap>
#include <QProxyStyle>

namespace poquer {

// The system's widget style, but for two pictures that the style would read
// from PNG resources: the first image read that way makes Qt load every
// image-format plugin it has (and libjpeg) to ask each whether it reads PNG,
// which neither start-up nor the first paint of the table need wait for.
// - The menu bar's overflow button, shown only when the menu does not fit,
//   gets a chevron drawn here.
// - Fusion's group-box frame is Fusion's own picture, drawn where Fusion
//   draws it, but read by Qt's built-in PNG decoder directly.
// And Alt alone takes the keyboard to the menu bar, which Fusion leaves off,
// so that the menu is reachable without a mouse.
class EstiloMesa : public QProxyStyle {
    Q_OBJECT
public:
    EstiloMesa();
    QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion, QPainter* pintor,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint pista, const QStyleOption* opcion = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* retorno = nullptr) const override;

private:
    // Fusion's frame picture; null when the base style is another, or when
    // the picture is not where Fusion keeps it.
    const QPixmap& MarcoDeGrupo() const;

    mutable QPixmap marcoDeGrupo_;
    mutable bool marcoBuscado_ = false;
};

// Makes EstiloMesa the application's style, once per QApplication; before
// the first widget, so that the default style is never built for nothing.
void InstalarEstilo();

} // namespace poquer
