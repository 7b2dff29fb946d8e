// SPDX-License-Identifier: GPL-2.0-or-later
// The table at 96 dpi and on a screen of twice the usual density (POQUER_ESCALA, 1 or 2): the dice are
// drawn from their SVG at full resolution, not blown up from 32 pixels, and every caption, with the
// longest texts a player gets by default, fits its control in the control's own font.
#include "ayudantes.h"

#include "ui/imagen_dado.h"
#include "ui/mesa_qt.h"

#include "core/caras.h"
#include "core/mesa.h"
#include "core/reglas.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSvgRenderer>
#include <QTableWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace poquer::prueba {

double Escala() { return qEnvironmentVariableIntValue("POQUER_ESCALA") == 1 ? 1.0 : 2.0; }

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
    if (Escala() != 2.0)
        GTEST_SKIP() << "only at twice the density";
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

// A caption's width in the control's own font, at the control's density.
int Ancho(QWidget* w, const QString& texto) { return QFontMetrics(w->font(), w).horizontalAdvance(texto); }

TEST_F(Ventanas, TodosLosRotulosCaben)
{
    ASSERT_EQ(Form1().devicePixelRatio(), Escala());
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
            const QFontMetrics medidas(w->font(), w);
            EXPECT_LE(medidas.horizontalAdvance(texto), Hueco(w))
                << ventana->objectName().toStdString() << " " << w->objectName().toStdString() << " \""
                << texto.toStdString() << '"';
            if (!qobject_cast<QGroupBox*>(w)) {
                EXPECT_LE(medidas.height(), w->height()) << w->objectName().toStdString() << " is too low for its font";
            }
        }
    }
    EXPECT_GT(vistos, 20);
}

// The longest texts each control shows with the default settings: the names
// (an empty name box gives "Jugador n"), the purses and the pot with the
// largest sums a match can reach (four players' 100000 each, the largest
// accepted bet four times), the discard round.
TEST_F(Ventanas, LosTextosMasLargosCabenEnSusEtiquetas)
{
    MesaQt& mesa = programa->mesa;
    struct Caso {
        Etiqueta etiqueta;
        std::vector<std::string> textos;
    };
    const Caso casos[] = {
        {Etiqueta::Label1, {"Sin Nombre", "Jugador 1"}}, {Etiqueta::Label2, {"Jugador 2"}},
        {Etiqueta::Label3, {"Jugador 3"}},               {Etiqueta::Label4, {"Jugador 4"}},
        {Etiqueta::Label5, {"$400000", "$100000"}},      {Etiqueta::Label6, {"$400000", "$100000"}},
        {Etiqueta::Label7, {"$400000", "$100000"}},      {Etiqueta::Label8, {"$400000", "$100000"}},
        {Etiqueta::LRonda, {"Descarte -", "Descarte 1", "Descarte 2"}}, {Etiqueta::lmesa, {"$400000", "$$$$$"}},
    };
    for (const Caso& caso : casos)
        for (const std::string& texto : caso.textos) {
            mesa.PonerTexto(caso.etiqueta, texto);
            QLabel* l = Form1().EtiquetaDe(caso.etiqueta);
            SCOPED_TRACE(l->objectName().toStdString() + " \"" + texto + '"');
            EXPECT_LE(Ancho(l, l->text()), l->contentsRect().width());
            EXPECT_LE(QFontMetrics(l->font(), l).height(), l->height());
            // A label whose width follows its text must still end inside
            // its parent: the table's client area or its panel.
            const QRect dentro = l->parentWidget()->contentsRect();
            EXPECT_LE(l->geometry().right(), dentro.right());
        }
}

// The scoreboard with every text La Ronda writes in it: the names in the
// header row, the values' labels and "TOTAL" in the header column, the
// largest score a cell and a total can hold. A cell's text runs between the
// item view's margins, inside the grid line.
TEST_F(Ventanas, ElTableroMuestraSusTextosEnteros)
{
    QTableWidget* tablero = Form1().findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(tablero, nullptr);
    MesaQt& mesa = programa->mesa;
    const char* const nombres[] = {"Sin Nombre", "Jugador 1", "Jugador 2", "Jugador 3", "Jugador 4"};
    for (int p = 1; p <= 4; ++p) {
        for (const char* nombre : nombres) {
            mesa.PonerCelda(p, 0, nombre);
            mesa.PonerCelda(p, FilaTotal, "105");
            for (int v = 1; v <= 6; ++v)
                mesa.PonerCelda(p, v, "30");
            for (int f = 0; f <= FilaTotal; ++f) {
                if (f > 0) {
                    mesa.PonerCelda(0, f, f == FilaTotal ? "TOTAL" : TablaCaras[f].etiqueta);
                }
                for (int c : {0, p}) {
                    QTableWidgetItem* celda = tablero->item(f, c);
                    if (celda->text().isEmpty())
                        continue;
                    SCOPED_TRACE("cell " + std::to_string(c) + ", " + std::to_string(f) + " \""
                                 + celda->text().toStdString() + '"');
                    QStyle* estilo = tablero->style();
                    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tablero) + 1;
                    const int rejilla = tablero->showGrid() ? 1 : 0;
                    const QFontMetrics medidas(tablero->font(), tablero->viewport());
                    EXPECT_LE(medidas.horizontalAdvance(celda->text()),
                              tablero->columnWidth(c) - rejilla - 2 * margen);
                    EXPECT_LE(medidas.height(), tablero->rowHeight(f) - rejilla);
                }
            }
        }
    }
}

// The menu bar's two menus and every command in them show whole.
TEST_F(Ventanas, ElMenuMuestraSusOrdenesEnteras)
{
    QMenuBar* barra = Form1().menuBar();
    for (QAction* accion : barra->actions()) {
        const QString texto = TextoVisible(accion->text());
        SCOPED_TRACE(texto.toStdString());
        EXPECT_LE(Ancho(barra, texto), barra->actionGeometry(accion).width());
        EXPECT_LE(QFontMetrics(barra->font(), barra).height(), barra->actionGeometry(accion).height());
        if (QMenu* menu = accion->menu()) {
            menu->ensurePolished();
            menu->adjustSize();
            for (QAction* orden : menu->actions()) {
                if (orden->isSeparator())
                    continue;
                const QString rotulo = TextoVisible(orden->text()) + QStringLiteral("  ")
                    + orden->shortcut().toString(QKeySequence::NativeText);
                EXPECT_LE(Ancho(menu, rotulo), menu->actionGeometry(orden).width()) << rotulo.toStdString();
            }
        }
    }
}

// The configuration window's note, the one caption that wraps: its two
// lines fit its box.
TEST_F(Ventanas, LaNotaDeLaConfiguracionCabeEnDosLineas)
{
    Form2().show();
    QLabel* nota = Form2().Label(7);
    const QFontMetrics medidas(nota->font(), nota);
    const QRect ocupado =
        medidas.boundingRect(QRect(0, 0, nota->contentsRect().width(), 1000), Qt::TextWordWrap, nota->text());
    EXPECT_LE(ocupado.height(), nota->contentsRect().height()) << nota->text().toStdString();
}

} // namespace
} // namespace poquer::prueba

int main(int argc, char** argv)
{
    // The density asked for whatever the caller's environment says; set
    // before the application reads it.
    qputenv("QT_SCALE_FACTOR", poquer::prueba::Escala() == 1.0 ? "1" : "2");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
