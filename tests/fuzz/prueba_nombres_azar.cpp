// SPDX-License-Identifier: GPL-2.0-or-later
// The four name boxes of the real configuration window, on Qt's offscreen
// platform, fed with hostile text: emoji and joined emoji, combining marks,
// right-to-left overrides, markup and ampersands, control characters, NUL,
// names of blanks only and names thousands of characters long, set by the
// program, typed key by key, pasted, deleted and undone. After every change
// each seat's name label, its `nombre` and its scoreboard header must equal
// its box's text exactly ("Jugador n" for an empty box), the labels must be
// plain text, and no error report may open.
//
// A run draws a fresh seed and prints it on failure; --semilla=S (or
// POQUER_FUZZ_SEMILLA) repeats a run, --pasos=N (or POQUER_FUZZ_PASOS) sets
// how many changes it makes; POQUER_FUZZ_DETALLE=1 prints both texts of a
// mismatch.
#include "argumentos.h"
#include "core/estado.h"
#include "ui/aplicacion.h"
#include "ui/imagen_dado.h"
#include "ui/sonido/reproductor.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace poquer::fuzz {
namespace {

std::uint64_t semilla = 0;
std::uint64_t pasos = 3000;
// Built by the first test that needs it, so that listing the tests starts
// no program.
std::unique_ptr<Programa> programa;

// Any box that opens while the test types is a failure (an error report for
// a name is a fault); it is noted and closed so the run goes on.
std::vector<QString> cajasAbiertas;

void CerrarCajasInesperadas()
{
    if (QWidget* caja = QApplication::activeModalWidget()) {
        const auto* mensaje = qobject_cast<QMessageBox*>(caja);
        cajasAbiertas.push_back(mensaje ? mensaje->text() : caja->objectName());
        caja->close();
    }
}

class TextosDeNombre {
public:
    explicit TextosDeNombre(std::uint64_t s) : azar_(s) {}

    std::size_t Uno(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar_); }

    // Any text a name box could hold, pasted or set by the program.
    QString Cualquiera()
    {
        static const QString piezas[] = {
            QStringLiteral("Ana"), QStringLiteral("José"), QStringLiteral("Ñandú"), QStringLiteral("Sin Nombre"),
            QStringLiteral("Jugador 2"), QStringLiteral("<b>x</b>"), QStringLiteral("<img src=\"/etc/passwd\">"),
            QStringLiteral("<a href=\"http://ejemplo.invalid/\">aquí</a>"), QStringLiteral("&"),
            QStringLiteral("&amp;"), QStringLiteral("&&"), QStringLiteral("&lt;i&gt;"), QStringLiteral("%1 %s %n"),
            QString::fromUtf8("\xf0\x9f\x8e\xb2"),                                      // a die
            QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"),          // joined emoji
            QString::fromUtf8("\xf0\x9f\x87\xaa\xf0\x9f\x87\xb8"),                      // a flag
            QString::fromUtf8("e\xcc\x81\xcc\x81\xcc\x81"),                             // stacked accents
            QString::fromUtf8("\xe2\x80\xae" "odnaloR"),                                // right-to-left override
            QString::fromUtf8("\xd8\xb9\xd9\x84\xd9\x8a"),                              // Arabic
            QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87"),                              // CJK
            QString::fromUtf8("\xe2\x80\x8b"), QString::fromUtf8("\xc2\xa0"),           // zero-width, no-break
            QString::fromUtf8("\xe2\x80\xa8"),                                          // line separator
            QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\r\n"), QString(QChar(0x1b)),
            QString(QChar(0x01)), QString(QChar(0x7f)), QString(QChar(0)), QString(QChar(0xfffd)),
            QStringLiteral(" "), QStringLiteral("   "),
        };
        switch (Uno(10)) {
        case 0: // only blanks
            return QString(static_cast<qsizetype>(1 + Uno(8)), QLatin1Char(' '));
        case 1: { // a thousand characters and more
            QString s;
            while (s.size() < 1000 + static_cast<qsizetype>(Uno(2000)))
                s += piezas[Uno(std::size(piezas))];
            return s;
        }
        case 2: // any code point outside the surrogates, from the whole range
            return Punto(static_cast<char32_t>(Uno(0x110000)));
        default: {
            QString s;
            for (std::size_t i = 1 + Uno(4); i > 0; --i)
                s += piezas[Uno(std::size(piezas))];
            return s;
        }
        }
    }

    // Characters a keyboard sends one key at a time: printable, one UTF-16 unit.
    QString Tecleable()
    {
        static const QString letras = QString::fromUtf8("abcXYZ 019ñÑáéü¿?¡!<>&\"'/;=%$€ºª·");
        QString s;
        for (std::size_t i = 1 + Uno(6); i > 0; --i)
            s += letras.at(static_cast<qsizetype>(Uno(static_cast<std::size_t>(letras.size()))));
        return s;
    }

private:
    static QString Punto(char32_t c)
    {
        if (c >= 0xd800 && c <= 0xdfff)
            c = 0xfffd;
        return QString::fromUcs4(&c, 1);
    }

    std::mt19937_64 azar_;
};

QString Esperado(int n, const QString& caja)
{
    return caja.isEmpty() ? QStringLiteral("Jugador %1").arg(n) : caja;
}

// Shows where two texts first differ, in code units, for a readable failure.
std::string Diferencia(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    if (std::getenv("POQUER_FUZZ_DETALLE"))
        std::cerr << "  [" << a.toStdString() << "]\n  [" << b.toStdString() << "]\n";
    return "longitudes " + std::to_string(a.size()) + " y " + std::to_string(b.size()) + ", primera diferencia en " +
           std::to_string(i);
}

struct Asiento {
    QString etiqueta, nombre, cabecera;
    bool operator==(const Asiento&) const = default;
};

Asiento LeerAsiento(int n)
{
    const QTableWidgetItem* cabecera = programa->Form1->Tablero()->item(0, n);
    return {programa->Form1->EtiquetaDe(EtiquetaNombre(n))->text(), QString::fromStdString(jugadores[n].nombre),
            cabecera ? cabecera->text() : QStringLiteral("(sin celda)")};
}

// A seat whose box has changed shows the box's text in all three places; a
// seat whose box has not changed yet keeps what start-up gave it (the
// scoreboard's header stays empty until a name or a La Ronda match writes it).
void ComprobarAsientos(const std::string& paso, const bool (&cambiada)[5], const Asiento (&inicial)[5])
{
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(programa->Form1->EtiquetaDe(EtiquetaNombre(n))->textFormat(), Qt::PlainText)
            << paso << ", etiqueta del jugador " << n;
        const Asiento a = LeerAsiento(n);
        if (!cambiada[n]) {
            EXPECT_TRUE(a == inicial[n]) << paso << ": el jugador " << n << " cambió sin tocar su caja";
            continue;
        }
        const QString esperado = Esperado(n, programa->Form2->Edit(n)->text());
        EXPECT_TRUE(a.etiqueta == esperado)
            << paso << ", etiqueta del jugador " << n << ": " << Diferencia(a.etiqueta, esperado);
        EXPECT_TRUE(a.nombre == esperado) << paso << ", nombre del jugador " << n << ": " << Diferencia(a.nombre, esperado);
        EXPECT_TRUE(a.cabecera == esperado)
            << paso << ", cabecera del jugador " << n << ": " << Diferencia(a.cabecera, esperado);
    }
}

TEST(NombresAlAzar, EtiquetaNombreYCabeceraSiguenALaCaja)
{
    if (!programa)
        programa = Arrancar();
    TForm2& form2 = *programa->Form2;
    programa->Form1->show();
    programa->Form1->Configurar1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form2));

    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, &CerrarCajasInesperadas);
    vigia.start();

    bool cambiada[5] = {};
    Asiento inicial[5];
    for (int n = 1; n <= 4; ++n)
        inicial[n] = LeerAsiento(n);

    TextosDeNombre textos(semilla);
    const char* const operaciones[] = {"setText", "clear", "insert", "teclas", "retroceso", "suprimir todo",
                                       "pegar", "deshacer"};
    std::uint64_t cambios[std::size(operaciones)] = {};
    for (std::uint64_t p = 0; p < pasos; ++p) {
        const int n = 1 + static_cast<int>(textos.Uno(4));
        QLineEdit* caja = form2.Edit(n);
        const QString antes = caja->text();
        const std::size_t op = textos.Uno(std::size(operaciones));
        switch (op) {
        case 0: caja->setText(textos.Cualquiera()); break;
        case 1: caja->clear(); break;
        case 2:
        {
            // Where a user's cursor can stand: never between the two halves
            // of a character outside the BMP (the box would then hold broken
            // UTF-16, which no keyboard or clipboard produces).
            const QString texto = caja->text();
            auto sitio = static_cast<qsizetype>(textos.Uno(static_cast<std::size_t>(texto.size()) + 1));
            if (sitio > 0 && sitio < texto.size() && texto.at(sitio).isLowSurrogate())
                --sitio;
            caja->setCursorPosition(static_cast<int>(sitio));
            caja->insert(textos.Cualquiera());
            break;
        }
        case 3:
            caja->setFocus();
            // One key per character, as a keyboard layout delivers them
            // (QTest::keyClicks knows only ASCII keys).
            for (const QChar c : textos.Tecleable()) {
                QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(caja, &pulsada);
                QApplication::sendEvent(caja, &soltada);
            }
            break;
        case 4:
            caja->setFocus();
            for (std::size_t k = 1 + textos.Uno(5); k > 0; --k)
                QTest::keyClick(caja, Qt::Key_Backspace);
            break;
        case 5:
            caja->setFocus();
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Delete);
            break;
        case 6:
            QGuiApplication::clipboard()->setText(textos.Cualquiera());
            caja->setFocus();
            QTest::keySequence(caja, QKeySequence::Paste);
            break;
        default:
            caja->setFocus();
            QTest::keySequence(caja, QKeySequence::Undo);
            break;
        }
        const std::string paso = "paso " + std::to_string(p) + " (" + operaciones[op] + " en la caja " +
                                 std::to_string(n) + ", semilla " + std::to_string(semilla) + ")";
        if (caja->text() != antes) {
            cambiada[n] = true;
            ++cambios[op];
        }
        ComprobarAsientos(paso, cambiada, inicial);
        if (::testing::Test::HasFailure())
            break; // the first broken step says it all; the rest would repeat it
        if (p % 64 == 0)
            QCoreApplication::processEvents();
    }

    QCoreApplication::processEvents();
    vigia.stop();
    // Every way of changing a box must really have changed one, or the run
    // proved less than it claims (a key path or the clipboard not working).
    std::cout << "nombres: " << pasos << " pasos, semilla " << semilla << "; cambios:";
    for (std::size_t op = 0; op < std::size(operaciones); ++op)
        std::cout << " " << operaciones[op] << " " << cambios[op] << (op + 1 < std::size(operaciones) ? "," : "\n");
    if (pasos >= 1000 && !HasFailure()) {
        for (std::size_t op = 0; op < std::size(operaciones); ++op)
            EXPECT_GT(cambios[op], 0u) << operaciones[op] << " no cambió ninguna caja (semilla " << semilla << ")";
    }
    for (const QString& texto : cajasAbiertas)
        ADD_FAILURE() << "se abrió una caja: " << texto.toStdString() << " (semilla " << semilla << ")";
    form2.hide();
}

} // namespace
} // namespace poquer::fuzz

int main(int argc, char** argv)
{
    using namespace poquer::fuzz;
    // Runnable by hand too: no screen and no sound card needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");

    ::testing::InitGoogleTest(&argc, argv);
    semilla = std::getenv("POQUER_FUZZ_SEMILLA") ? Numero(std::getenv("POQUER_FUZZ_SEMILLA"), "POQUER_FUZZ_SEMILLA")
                                                 : std::random_device{}();
    if (const char* e = std::getenv("POQUER_FUZZ_PASOS"))
        pasos = Numero(e, "POQUER_FUZZ_PASOS");
    std::vector<char*> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--semilla=", 0) == 0)
            semilla = Numero(argv[i] + 10, "--semilla");
        else if (arg.rfind("--pasos=", 0) == 0)
            pasos = Numero(argv[i] + 8, "--pasos");
        else
            resto.push_back(argv[i]);
    }
    int cuantos = static_cast<int>(resto.size());
    QApplication aplicacion(cuantos, resto.data());
    QApplication::setQuitOnLastWindowClosed(false);
    poquer::IniciarDibujos();

    const int resultado = RUN_ALL_TESTS();
    if (programa) {
        programa.reset();
        poquer::CerrarAudio();
    }
    return resultado;
}
