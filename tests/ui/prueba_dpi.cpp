// SPDX-License-Identifier: GPL-2.0-or-later
// The table on a screen of twice the usual density: the dice are drawn from their SVG at full resolution,
// not blown up from 32 pixels, and every caption still fits its box.
#include "ayudantes.h"

#include "ui/imagen_dado.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSvgRenderer>

#include <cstdlib>

namespace poquer::prueba {
namespace {

const QColor kPano(0, 128, 128); // the table's cloth, seen through the cut corners

// Face picture `dibujo` on the cloth, drawn from its SVG at `lado` pixels.
QImage Dibujar(int dibujo, int lado)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(kPano);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(RutaDibujo(dibujo)).render(&pintor, QRectF(0, 0, lado, lado));
    return imagen;
}

// Mean difference per channel, 0..255.
double Diferencia(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double suma = 0;
    for (int fila = 0; fila < x.height(); ++fila)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, fila), q = y.pixel(col, fila);
            suma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return suma / (3.0 * x.width() * x.height());
}

// 2 x 2 blocks, aligned to even pixels, whose four pixels are not all the
// same: a 32-pixel picture blown up pixel by pixel has none.
int BloquesConDetalle(const QImage& imagen)
{
    const QImage x = imagen.convertToFormat(QImage::Format_ARGB32);
    int bloques = 0;
    for (int fila = 0; fila + 1 < x.height(); fila += 2)
        for (int col = 0; col + 1 < x.width(); col += 2) {
            const QRgb p = x.pixel(col, fila);
            if (x.pixel(col + 1, fila) != p || x.pixel(col, fila + 1) != p || x.pixel(col + 1, fila + 1) != p)
                ++bloques;
        }
    return bloques;
}

TEST_F(Ventanas, LosDadosSeDibujanAResolucionCompleta)
{
    ASSERT_EQ(Form1().devicePixelRatio(), 2.0) ;
    for (int dibujo = 1; dibujo <= 12; ++dibujo) {
        SCOPED_TRACE(dibujo);
        ImagenDado* dado = Form1().Dado(11);
        programa->mesa.MostrarImagen(11, dibujo);
        ASSERT_EQ(dado->size(), QSize(32, 32));
        const QPixmap captura = Form1().centralWidget()->grab(dado->geometry());
        ASSERT_EQ(captura.devicePixelRatio(), 2.0);
        const QImage visto = captura.toImage();
        ASSERT_EQ(visto.size(), QSize(64, 64));

        const QImage directo = Dibujar(dibujo, 64);
        const QImage pequeno = Dibujar(dibujo, 32);
        const QImage bloques = pequeno.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QImage suave = pequeno.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

        const double aDirecto = Diferencia(visto, directo);
        EXPECT_LT(aDirecto, 2.0) << "the picture on the table is its SVG drawn at 64 px";
        // Here a blown-up 32 px picture differs by 1.9 to 12 on average.
        EXPECT_GT(Diferencia(visto, bloques), aDirecto + 1.0) << "not 32 px blown up";
        EXPECT_GT(Diferencia(visto, suave), aDirecto + 1.0) << "not 32 px smoothed up";
        EXPECT_EQ(BloquesConDetalle(bloques), 0);
        EXPECT_GT(BloquesConDetalle(visto), 40) << "edges drawn at odd pixels";
    }
}

// The room a caption has inside its control.
int Hueco(QWidget* w)
{
    QStyle* estilo = w->style();
    if (qobject_cast<QRadioButton*>(w))
        return w->width() - estilo->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
               - estilo->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (qobject_cast<QCheckBox*>(w))
        return w->width() - estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
               - estilo->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<QPushButton*>(w))
        return w->width() - 2 * estilo->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    if (auto* etiqueta = qobject_cast<QLabel*>(w))
        return etiqueta->contentsRect().width();
    return w->width();
}

TEST_F(Ventanas, TodosLosRotulosCabenADobleDensidad)
{
    ASSERT_EQ(Form1().devicePixelRatio(), 2.0) ;
    Form2().show();
    int vistos = 0;
    for (QWidget* ventana : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&Form2())}) {
        for (QWidget* w : ventana->findChildren<QWidget*>()) {
            QString texto;
            if (auto* e = qobject_cast<QLabel*>(w); e && !e->wordWrap())
                texto = e->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                texto = b->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                texto = g->title();
            if (texto.isEmpty())
                continue;
            ++vistos;
            const int ancho = QFontMetrics(w->font(), w).horizontalAdvance(texto);
            EXPECT_LE(ancho, Hueco(w)) << ventana->objectName().toStdString() << " " << w->objectName().toStdString()
                                       << " \"" << texto.toStdString() << '"';
        }
    }
    EXPECT_GT(vistos, 20);
}

} // namespace
} // namespace poquer::prueba

int main(int argc, char** argv)
{
    // Twice the density whatever the caller's environment says; set before
    // the application reads it.
    qputenv("QT_SCALE_FACTOR", "2");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
