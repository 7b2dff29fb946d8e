#pragma once
#include <QProxyStyle>

namespace poquer {

// The system's widget style, but for the menu bar's overflow button, whose
// picture the style would read from a PNG resource: the first image read
// makes Qt load every image-format plugin it has, which start-up need not
// wait for. The button only shows when the menu does not fit, and then it
// gets a chevron drawn here.
class EstiloMesa : public QProxyStyle {
    Q_OBJECT
public:
    EstiloMesa();
    QIcon standardIcon(StandardPixmap icono, const QStyleOption* opcion = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes EstiloMesa the application's style, once per QApplication; before
// the first widget, so that the default style is never built for nothing.
void InstalarEstilo();

} // namespace poquer
