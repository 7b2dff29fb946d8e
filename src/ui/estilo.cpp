// SPDX-License-Identifier: GPL-2.0-or-later
#include "estilo.h"

#include <QApplication>
#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleOption>

#include <qdrawutil.h>

#include <algorithm>

namespace poquer {

namespace {

// "»", pointing right or down, in the text colour, at whatever size the
// button asks for.
class IconoChevron : public QIconEngine {
public:
    explicit IconoChevron(bool horizontal) : horizontal_(horizontal) {}

    void paint(QPainter* pintor, const QRect& caja, QIcon::Mode modo, QIcon::State) override
    {
        const QPalette paleta = QApplication::palette();
        const QColor tinta = paleta.color(modo == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                          QPalette::ButtonText);
        const qreal lado = std::min(caja.width(), caja.height());
        const QPointF centro = QRectF(caja).center();
        const qreal paso = lado / 4.0;
        QPainterPath trazo;
        for (const qreal desplazamiento : {-paso / 2, paso / 2}) {
            if (horizontal_) {
                const qreal x = centro.x() + desplazamiento - paso / 4;
                trazo.moveTo(x - paso / 2, centro.y() - paso);
                trazo.lineTo(x + paso / 2, centro.y());
                trazo.lineTo(x - paso / 2, centro.y() + paso);
            } else {
                const qreal y = centro.y() + desplazamiento - paso / 4;
                trazo.moveTo(centro.x() - paso, y - paso / 2);
                trazo.lineTo(centro.x(), y + paso / 2);
                trazo.lineTo(centro.x() + paso, y - paso / 2);
            }
        }
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing);
        pintor->setPen(QPen(tinta, std::max<qreal>(1.0, lado / 12.0)));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawPath(trazo);
        pintor->restore();
    }

    // The engine's own pixmap() paints onto a pixmap it never clears.
    QPixmap pixmap(const QSize& tamano, QIcon::Mode modo, QIcon::State estado) override
    {
        QPixmap imagen(tamano);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        paint(&pintor, QRect(QPoint(0, 0), tamano), modo, estado);
        return imagen;
    }

    QIconEngine* clone() const override { return new IconoChevron(horizontal_); }

private:
    bool horizontal_;
};

} // namespace

EstiloMesa::EstiloMesa() = default;

QIcon EstiloMesa::standardIcon(StandardPixmap icono, const QStyleOption* opcion, const QWidget* widget) const
{
    switch (icono) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(new IconoChevron(true));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new IconoChevron(false));
    default:
        return QProxyStyle::standardIcon(icono, opcion, widget);
    }
}

const QPixmap& EstiloMesa::MarcoDeGrupo() const
{
    if (!marcoBuscado_) {
        marcoBuscado_ = true;
        if (baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0) {
            QImageReader lector(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
                                "png");
            // Told the format and not to guess, the reader goes straight to
            // the built-in decoder.
            lector.setAutoDetectImageFormat(false);
            marcoDeGrupo_ = QPixmap::fromImage(lector.read());
        }
    }
    return marcoDeGrupo_;
}

void EstiloMesa::drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion, QPainter* pintor,
                                    const QWidget* widget) const
{
    const auto* grupo = qstyleoption_cast<const QStyleOptionGroupBox*>(opcion);
    if (control != CC_GroupBox || grupo == nullptr || !(grupo->subControls & SC_GroupBoxFrame)
        || MarcoDeGrupo().isNull()) {
        QProxyStyle::drawComplexControl(control, opcion, pintor, widget);
        return;
    }
    // Fusion's frame: the picture stretched between 6-pixel corners, its top
    // below the title, or 3 pixels down for a box with neither title nor
    // check box. Then the title and check box, as Fusion draws them. Qt 6.4
    // gives the whole box as the frame's area and lowers the top while
    // drawing; later versions lower it in the area they give.
    QRect marco = proxy()->subControlRect(CC_GroupBox, grupo, SC_GroupBoxFrame, widget);
    if (marco.top() == grupo->rect.top()) {
        const auto* caja = qobject_cast<const QGroupBox*>(widget);
        constexpr int kMargenSuperior = 3;
        int arriba = kMargenSuperior;
        if (caja == nullptr || caja->isCheckable() || !caja->title().isEmpty())
            arriba += std::max(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight), grupo->fontMetrics.height());
        marco.setTop(marco.top() + arriba);
    }
    qDrawBorderPixmap(pintor, marco, QMargins(6, 6, 6, 6), MarcoDeGrupo());

    QStyleOptionGroupBox resto(*grupo);
    resto.subControls &= ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &resto, pintor, widget);
}

int EstiloMesa::styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                          QStyleHintReturn* retorno) const
{
    if (pista == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(pista, opcion, widget, retorno);
}

void InstalarEstilo()
{
    if (qApp->findChild<EstiloMesa*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        QApplication::setStyle(new EstiloMesa);
}

} // namespace poquer
