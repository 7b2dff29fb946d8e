// SPDX-License-Identifier: GPL-2.0-or-later
// The table without a mouse: key events delivered to the window the way the
// platform delivers them (to the focused control, or to the open menu), for
// a whole La Ronda match, the menu opened by F10, Alt and its mnemonics, and
// "Cancelar Juego Actual" reached from the keyboard during a match.
#include "ayudantes.h"

#include "core/mesa.h"
#include "match/partida.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>

namespace poquer::prueba {
namespace {

class Teclado : public Ventanas {
protected:
    // A key as the player presses it: through the main window's platform
    // window, so that shortcuts, the menu bar and open popups see it first.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        QTest::keyClick(Form1().windowHandle(), tecla, modificadores);
    }

    QWidget* Foco() { return Form1().focusWidget(); }

    int ValorConFoco()
    {
        for (int v = 1; v <= 6; ++v)
            if (Foco() == Form1().ControlDe(BotonValor(v)))
                return v;
        return 0;
    }

    QMenu* MenuAbierto() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    bool TabularHasta(QWidget* destino, bool atras, int maximo = 40)
    {
        for (int i = 0; i < maximo && Foco() != destino; ++i)
            Tecla(Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        return Foco() == destino;
    }
};

// The turn of a person in La Ronda, played with Tab, the arrow keys and the
// space bar only: Tab reaches the values, passes the scoreboard and gets out
// of it to "Descarte", and Shift+Tab gets out of it backwards.
TEST_F(Teclado, UnaRondaEnteraSinRaton)
{
    Form2().RadioButton(2)->click();
    Form2().CheckBox(1)->setChecked(false);
    ASSERT_TRUE(Form1().PanelRonda()->isVisible());

    Contestador contestador;
    int turnos = 0;
    bool ocupado = false;
    QTimer jugador;
    jugador.setInterval(1);
    // A turn that goes wrong cancels the match rather than leave it waiting.
    auto turno = [&] {
        QAbstractButton* descarte = Form1().ControlDe(Control::Button3);
        SCOPED_TRACE(turnos + 1);
        // The first value not yet used, as the player would pick it.
        int valor = 1;
        while (jugadores[1].usados[valor])
            ++valor;

        // Tab until a value has the focus.
        for (int i = 0; i < 12 && ValorConFoco() == 0; ++i)
            Tecla(Qt::Key_Tab);
        ASSERT_NE(ValorConFoco(), 0) << "Tab never reaches the values";
        // The arrow keys walk the six values, one a press.
        while (ValorConFoco() < valor) {
            const int antes = ValorConFoco();
            Tecla(Qt::Key_Down);
            ASSERT_EQ(ValorConFoco(), antes + 1);
        }
        while (ValorConFoco() > valor) {
            const int antes = ValorConFoco();
            Tecla(Qt::Key_Up);
            ASSERT_EQ(ValorConFoco(), antes - 1);
        }
        Tecla(Qt::Key_Space);
        EXPECT_TRUE(Form1().ControlDe(BotonValor(valor))->isChecked());

        // On to "Descarte", the next stop after the values; the
        // scoreboard, which only informs, comes after it.
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), descarte) << "Tab goes from the values to Descarte";
        if (turnos == 0) {
            // On to the scoreboard, one Tab out of it, and back with
            // Shift+Tab to "Descarte" and to the values.
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(Foco(), Form1().Tablero());
            Tecla(Qt::Key_Tab);
            EXPECT_NE(Foco(), Form1().Tablero()) << "one Tab leaves the scoreboard";
            ASSERT_TRUE(TabularHasta(descarte, true)) << "Shift+Tab comes back";
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_NE(ValorConFoco(), 0);
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(Foco(), descarte);
        }
        Tecla(Qt::Key_Space);
        EXPECT_EQ(ValorElegido, valor);
        EXPECT_FALSE(descarte->isEnabled()) << "the turn is over";
        ++turnos;
    };
    QObject::connect(&jugador, &QTimer::timeout, [&] {
        if (ocupado || QApplication::activeModalWidget() || !Form1().ControlDe(Control::Button3)->isEnabled())
            return;
        ocupado = true;
        turno();
        if (HasFailure()) {
            jugador.stop();
            Cancelado = true;
        }
        ocupado = false;
    });
    jugador.start();

    Activar(Form1());
    Tecla(Qt::Key_J, Qt::ControlModifier);
    jugador.stop();

    EXPECT_EQ(turnos, 6);
    for (int v = 1; v <= 6; ++v)
        EXPECT_TRUE(jugadores[1].usados[v]) << v;
    const QStringList textos = SinAvisoDeRecords(contestador.textos);
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.back().startsWith("Ha ganado ")) << textos.back().toStdString();
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

// F10 opens "Opciones"; Alt alone takes the keyboard to the bar, where the
// arrow keys open the menu; Alt+O opens it too. Escape closes the menu, and
// a second Escape leaves the bar.
TEST_F(Teclado, ElMenuSeAbreConF10AltYSuLetra)
{
    QMenuBar* barra = Form1().menuBar();
    QMenu* opciones = barra->actions().constFirst()->menu();
    ASSERT_NE(opciones, nullptr);
    auto salir = [&] {
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(MenuAbierto(), nullptr);
        EXPECT_EQ(barra->activeAction(), barra->actions().constFirst()) << "back on the bar";
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(barra->activeAction(), nullptr) << "off the bar";
    };
    Activar(Form1());

    Tecla(Qt::Key_F10);
    EXPECT_EQ(MenuAbierto(), opciones);
    salir();

    QTest::keyPress(Form1().windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Form1().windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(barra->activeAction(), barra->actions().constFirst()) << "Alt highlights Opciones";
    EXPECT_EQ(MenuAbierto(), nullptr) << "without opening it yet";
    Tecla(Qt::Key_Down);
    EXPECT_EQ(MenuAbierto(), opciones);
    salir();

    Tecla(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(MenuAbierto(), opciones);
    salir();
    EXPECT_EQ(finales, 0) << "no key left the program";
}

// During a match, while a person's turn waits: F10, then the letter A,
// chooses "Cancelar Juego Actual"; its message shows and the match ends with
// no winner, as it does when the item is clicked.
TEST_F(Teclado, CancelarJuegoActualConF10YSuLetra)
{
    Form2().CheckBox(1)->setChecked(false);
    Contestador contestador;
    bool pedido = false;
    QStringList antesDeCancelar;
    QTimer jugador;
    jugador.setInterval(1);
    QObject::connect(&jugador, &QTimer::timeout, [&] {
        if (pedido || QApplication::activeModalWidget() || !Form1().ControlDe(Control::Button1)->isEnabled())
            return;
        pedido = true;
        antesDeCancelar = contestador.textos;
        Tecla(Qt::Key_F10);
        EXPECT_NE(MenuAbierto(), nullptr);
        Tecla(Qt::Key_A);
        EXPECT_EQ(MenuAbierto(), nullptr);
        EXPECT_TRUE(Cancelado);
        // Not left waiting when the keys went astray.
        Cancelado = true;
    });
    jugador.start();

    Activar(Form1());
    Tecla(Qt::Key_J, Qt::ControlModifier);
    jugador.stop();

    ASSERT_TRUE(pedido) << "the person's turn never came";
    EXPECT_EQ(contestador.textos.mid(antesDeCancelar.size()), QStringList({"Se ha CANCELADO la Partida en Curso."}))
        << "and no winner";
    EXPECT_TRUE(Cancelado);
    for (Control boton : {Control::Button1, Control::Button2, Control::Button3})
        EXPECT_FALSE(Form1().ControlDe(boton)->isEnabled());
    EXPECT_FALSE(PartidaEnCurso());
    EXPECT_TRUE(Accion("Jugar1")->isEnabled());
    EXPECT_EQ(ManejadoresEnCurso(), 0);
    EXPECT_EQ(finales, 0);
}

} // namespace
} // namespace poquer::prueba
