// SPDX-License-Identifier: GPL-2.0-or-later
// The windows on small and scaled screens, and the help under a light and a
// dark palette. The screen is Qt's offscreen one, made the size and scale
// that POQUER_PANTALLA asks for ("1280x720@1.5"): each window stands wholly
// inside the screen's available area, the help shrunk to it where it must,
// and the help's text, headings, links and table headers read against its
// page, measured from the pixels it draws. With POQUER_PANTALLA=escritorio
// the platform is left as the environment has it, for a desktop's own theme.
#include "ayudantes.h"

#include "ui/ayuda.h"
#include "ui/colores.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <cstdlib>
#include <map>
#include <memory>

namespace poquer::prueba {
namespace {

QTextBrowser* VentanaAyuda()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ayuda"))
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

// The outer rectangle of a shown window: its frame where it has one.
QRect Exterior(QWidget* ventana)
{
    const QWindow* w = ventana->windowHandle();
    const QMargins marco = w ? w->frameMargins() : QMargins();
    return ventana->geometry().marginsAdded(marco);
}

class Pantallas : public Ventanas {
protected:
    void TearDown() override
    {
        if (QTextBrowser* ayuda = VentanaAyuda())
            delete ayuda;
        QApplication::setPalette(QPalette());
        Ventanas::TearDown();
    }

    QTextBrowser* AbrirAyuda()
    {
        MostrarAyuda(&Form1());
        QTextBrowser* ayuda = VentanaAyuda();
        if (ayuda) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(ayuda));
        }
        return ayuda;
    }
};

TEST_F(Pantallas, CadaVentanaCabeEnLaPantalla)
{
    const QRect zona = Form1().screen()->availableGeometry();
    SCOPED_TRACE("zona " + std::to_string(zona.width()) + " x " + std::to_string(zona.height()));
    Form2().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form2()));
    QTextBrowser* ayuda = AbrirAyuda();
    ASSERT_NE(ayuda, nullptr);
    for (QWidget* ventana : {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(&Form2()),
                             static_cast<QWidget*>(ayuda)}) {
        const QRect exterior = Exterior(ventana);
        EXPECT_TRUE(zona.contains(exterior))
            << ventana->objectName().toStdString() << " at " << exterior.x() << ", " << exterior.y() << " of "
            << exterior.width() << " x " << exterior.height();
    }
    // The help keeps its designed size where there is room, and takes all
    // the room there is where there is not.
    const QMargins marco = ayuda->windowHandle()->frameMargins();
    EXPECT_EQ(ayuda->width(), std::min(660, zona.width() - marco.left() - marco.right()));
    EXPECT_EQ(ayuda->height(), std::min(560, zona.height() - marco.top() - marco.bottom()));
    // Its last line can be scrolled into view.
    EXPECT_LE(ayuda->viewport()->geometry().bottom(), ayuda->height());

    // Closed and opened again, it stays whole.
    ayuda->close();
    ayuda->move(zona.right() - 10, zona.bottom() - 10);
    MostrarAyuda(&Form1());
    EXPECT_TRUE(zona.contains(Exterior(ayuda)));
}

// A sample of pixels: the most frequent colour is the ground, and the colour
// that stands out most from it is the ink (antialiasing only ever lightens
// a stroke's edges toward the ground).
struct Tinta {
    QColor fondo;
    QColor tinta;
    double contraste = 1.0;
};

Tinta MedirTinta(const QImage& imagen, QRect zona)
{
    zona &= imagen.rect();
    std::map<QRgb, int> cuenta;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            ++cuenta[imagen.pixel(x, y) | 0xff000000u];
    Tinta t;
    if (cuenta.empty())
        return t;
    QRgb fondo = cuenta.begin()->first;
    for (const auto& [color, veces] : cuenta)
        if (veces > cuenta[fondo])
            fondo = color;
    t.fondo = QColor::fromRgb(fondo);
    t.tinta = t.fondo;
    for (const auto& [color, veces] : cuenta)
        if (const double c = Contraste(QColor::fromRgb(color), t.fondo); c > t.contraste) {
            t.contraste = c;
            t.tinta = QColor::fromRgb(color);
        }
    return t;
}

enum class Parte { Texto, Titulo, Subtitulo, Enlace, Cabecera };

const char* Nombre(Parte parte)
{
    switch (parte) {
    case Parte::Texto: return "body text";
    case Parte::Titulo: return "heading";
    case Parte::Subtitulo: return "sub-heading";
    case Parte::Enlace: return "link";
    case Parte::Cabecera: return "table header";
    }
    return "";
}

// Where the first instance of a part of the document stands, in document
// coordinates: a paragraph of plain text without links, an h1, an h3, a
// link, a table header.
QRectF Lugar(QTextBrowser* ayuda, Parte parte)
{
    QTextDocument* doc = ayuda->document();
    QAbstractTextDocumentLayout* maqueta = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next()) {
        const int nivel = b.blockFormat().headingLevel();
        QTextCursor cursor(b);
        const bool enTabla = cursor.currentTable() != nullptr;
        if (parte == Parte::Titulo && nivel == 1)
            return maqueta->blockBoundingRect(b);
        if (parte == Parte::Subtitulo && nivel == 3)
            return maqueta->blockBoundingRect(b);
        if (parte == Parte::Cabecera && enTabla) {
            QTextTable* tabla = cursor.currentTable();
            const QTextTableCell celda = tabla->cellAt(cursor);
            if (celda.row() == 0 && !b.text().isEmpty())
                return maqueta->blockBoundingRect(b);
        }
        bool conEnlace = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().anchorHref().isEmpty()) {
                conEnlace = true;
                if (parte == Parte::Enlace) {
                    QTextCursor inicio(doc), fin(doc);
                    inicio.setPosition(f.position());
                    fin.setPosition(f.position() + f.length());
                    const QRect a = ayuda->cursorRect(inicio), z = ayuda->cursorRect(fin);
                    const QPoint desplazado(ayuda->horizontalScrollBar()->value(), ayuda->verticalScrollBar()->value());
                    return QRectF(QRect(a.topLeft(), QPoint(z.right(), a.bottom())).translated(desplazado));
                }
            }
        }
        if (parte == Parte::Texto && nivel == 0 && !enTabla && !conEnlace && b.text().size() > 60
            && b.textList() == nullptr)
            return maqueta->blockBoundingRect(b);
    }
    return {};
}

// The contrast of a part of the help as drawn: scrolled into view, the
// viewport grabbed, the part's rectangle measured.
Tinta MedirParte(QTextBrowser* ayuda, Parte parte)
{
    const QRectF lugar = Lugar(ayuda, parte);
    EXPECT_FALSE(lugar.isEmpty()) << Nombre(parte) << " not found in the document";
    ayuda->verticalScrollBar()->setValue(static_cast<int>(lugar.top()) - 4);
    QCoreApplication::processEvents();
    const QPoint desplazado(ayuda->horizontalScrollBar()->value(), ayuda->verticalScrollBar()->value());
    const QImage imagen = ayuda->viewport()->grab().toImage();
    const qreal escala = imagen.devicePixelRatio();
    const QRectF visto = lugar.translated(-desplazado);
    const QRect enPixeles(QPoint(static_cast<int>(visto.left() * escala), static_cast<int>(visto.top() * escala)),
                          QPoint(static_cast<int>(visto.right() * escala), static_cast<int>(visto.bottom() * escala)));
    return MedirTinta(imagen, enPixeles);
}

// A dark desktop theme: the page and windows dark, the text light, and the
// link colour left at Qt's own blue, as a theme that does not set it leaves
// it.
QPalette PaletaOscura()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    p.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    p.setColor(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3a));
    p.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
    return p;
}

void ComprobarContrastes(QTextBrowser* ayuda, const char* tema)
{
    SCOPED_TRACE(tema);
    const QColor pagina = ayuda->palette().color(QPalette::Base);
    for (Parte parte : {Parte::Texto, Parte::Titulo, Parte::Subtitulo, Parte::Enlace, Parte::Cabecera}) {
        const Tinta t = MedirParte(ayuda, parte);
        SCOPED_TRACE(std::string(Nombre(parte)) + ": " + t.tinta.name().toStdString() + " on "
                     + t.fondo.name().toStdString());
        EXPECT_GE(t.contraste, parte == Parte::Texto ? 7.0 : 4.5);
        // The page is the palette's, not one the document paints: the same
        // to the rounding of each channel to 8 bits (a theme may give its
        // colours finer than that).
        if (parte != Parte::Cabecera) {
            EXPECT_LE(std::abs(t.fondo.red() - pagina.red()), 1) << pagina.name().toStdString();
            EXPECT_LE(std::abs(t.fondo.green() - pagina.green()), 1) << pagina.name().toStdString();
            EXPECT_LE(std::abs(t.fondo.blue() - pagina.blue()), 1) << pagina.name().toStdString();
        }
    }
}

TEST_F(Pantallas, LaAyudaSeLeeConTemaClaroYOscuro)
{
    QTextBrowser* ayuda = AbrirAyuda();
    ASSERT_NE(ayuda, nullptr);
    ComprobarContrastes(ayuda, "default palette");

    // The desktop turns dark while the help is open.
    QApplication::setPalette(PaletaOscura());
    QCoreApplication::processEvents();
    ComprobarContrastes(ayuda, "dark palette, changed while open");

    // And the help opened afresh under it.
    delete ayuda;
    ayuda = AbrirAyuda();
    ASSERT_NE(ayuda, nullptr);
    ComprobarContrastes(ayuda, "dark palette, opened under it");
}

// The help under the desktop's own theme, as a player has it: on the X
// server and with the platform theme the environment names
// (tests/sistema/tema_gtk.sh runs it under Qt's GTK theme with Adwaita-dark).
// POQUER_TEMA says which the desktop's palette must be, "oscuro" or "claro":
// a theme that did not take would prove nothing.
TEST_F(Pantallas, LaAyudaSeLeeConElTemaDelEscritorio)
{
    const QString tema = qEnvironmentVariable("POQUER_TEMA");
    if (tema.isEmpty())
        GTEST_SKIP() << "POQUER_TEMA unset: run by tests/sistema/tema_gtk.sh";
    ASSERT_TRUE(tema == QLatin1String("oscuro") || tema == QLatin1String("claro")) << tema.toStdString();
    const QString modulo = qEnvironmentVariable("POQUER_MODULO_TEMA");
    if (!modulo.isEmpty()) {
        // The theme's plugin is really in: Qt falls back to its own theme,
        // silently, when it cannot load it.
        QFile mapas(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
        EXPECT_TRUE(mapas.readAll().contains(modulo.toLocal8Bit())) << modulo.toStdString() << " not loaded";
    }

    QTextBrowser* ayuda = AbrirAyuda();
    ASSERT_NE(ayuda, nullptr);
    const QPalette paleta = ayuda->palette();
    const double pagina = Luminancia(paleta.color(QPalette::Base));
    const double texto = Luminancia(paleta.color(QPalette::Text));
    SCOPED_TRACE("page " + paleta.color(QPalette::Base).name().toStdString() + ", text "
                 + paleta.color(QPalette::Text).name().toStdString() + ", link "
                 + paleta.color(QPalette::Link).name().toStdString());
    if (tema == QLatin1String("oscuro")) {
        ASSERT_LT(pagina, 0.1);
        ASSERT_GT(texto, 0.5);
    } else {
        ASSERT_GT(pagina, 0.5);
        ASSERT_LT(texto, 0.1);
    }
    ComprobarContrastes(ayuda, qPrintable(QGuiApplication::platformName() + QLatin1Char(' ') + tema));
}

} // namespace
} // namespace poquer::prueba

namespace {

// Qt's offscreen platform with one screen of the size and scale `pedida`
// asks for ("WIDTHxHEIGHT@SCALE"), its description written in `carpeta`.
// False when `pedida` is not such a size.
bool PonerPantalla(const QString& pedida, const QTemporaryDir& carpeta)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)@([\\d.]+)$")).match(pedida);
    if (!m.hasMatch())
        return false;
    const QString config = carpeta.filePath(QStringLiteral("pantalla.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": %1, "height": %2,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(m.captured(1), m.captured(2))
                .toUtf8());
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", m.captured(3).toLatin1());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The screen: "WIDTHxHEIGHT@SCALE", 800 x 600 at 1 unless told;
    // "escritorio" leaves the platform, its theme and its scale as the
    // environment gives them, for a desktop's own theme.
    const QString pedida = qEnvironmentVariableIsSet("POQUER_PANTALLA") ? qEnvironmentVariable("POQUER_PANTALLA")
                                                                         : QStringLiteral("800x600@1");
    QTemporaryDir carpeta;
    if (pedida != QLatin1String("escritorio") && !PonerPantalla(pedida, carpeta)) {
        std::fprintf(stderr, "POQUER_PANTALLA: %s\n", qPrintable(pedida));
        return 2;
    }
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
