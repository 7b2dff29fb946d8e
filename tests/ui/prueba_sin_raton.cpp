// SPDX-License-Identifier: GPL-2.0-or-later
// The table played with the keyboard alone, through the real windows: a whole
// dice-poker hand and a whole La Ronda match in which the person's every
// move, the start of the match and every answer to a message box are key
// presses, and not one mouse event reaches the program. Also the focus frame
// and the focus that waits while the player types in the configuration
// window.
#include "ayudantes.h"

#include "ui/accesible.h"
#include "ui/imagen_dado.h"

#include "core/mesa.h"
#include "match/partida.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <limits>

namespace poquer::prueba {
namespace {

// Counts every mouse press and release the program receives.
class SinRaton : public QObject {
public:
    SinRaton() { qApp->installEventFilter(this); }
    ~SinRaton() override { qApp->removeEventFilter(this); }
    int eventos = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++eventos;
            break;
        default:
            break;
        }
        return false;
    }
};

// Answers each message box with Enter, as a player with no mouse does.
class ContestadorTeclado {
public:
    ContestadorTeclado()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !caja->isVisible() || respondiendo_)
                return;
            respondiendo_ = true;
            textos << caja->text();
            QWidget* ventana = caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
            QTest::keyClick(caja, Qt::Key_Return);
            // The offscreen platform, having no window manager, gives the
            // activation back to no window when a box closes.
            if (ventana && !QApplication::activeWindow())
                QApplication::setActiveWindow(ventana);
            respondiendo_ = false;
        });
        timer_.start();
    }
    QStringList textos;

private:
    QTimer timer_;
    bool respondiendo_ = false;
};

// The person at the table: looks every 5 ms, and at a turn of theirs
// (`boton` enabled, no message box open) plays it with `turno`, never nested
// in itself, since what a person does pumps events. One turn, unless told
// kCadaTurno.
class Persona {
public:
    static constexpr int kCadaTurno = std::numeric_limits<int>::max();

    Persona(std::function<QAbstractButton*()> boton, std::function<void()> turno, int veces = 1)
    {
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout,
                         [this, boton = std::move(boton), turno = std::move(turno), veces] {
                             if (ocupado_ || turnos_ >= veces || QApplication::activeModalWidget()
                                 || !boton()->isEnabled())
                                 return;
                             ocupado_ = true;
                             ++turnos_;
                             turno();
                             ocupado_ = false;
                         });
        reloj_.start();
    }

    int Turnos() const { return turnos_; }
    void Parar() { reloj_.stop(); }

private:
    QTimer reloj_;
    bool ocupado_ = false;
    int turnos_ = 0;
};

class Accesible : public Ventanas {
protected:
    QWidget* Foco() { return QApplication::focusWidget(); }

    // The key goes where the keyboard is, as a real key does: to the
    // focused control, else to the active window itself.
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The offscreen platform, having no window manager, may leave no
        // window active once a box has closed; a desktop gives the
        // activation back to the table.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(&Form1());
        QWidget* destino = Foco() ? Foco() : QApplication::activeWindow();
        ASSERT_NE(destino, nullptr);
        QTest::keyClick(destino, tecla, mods);
    }

    // Tab (or Shift+Tab) until `destino` has the keyboard; false after
    // `maximo` presses.
    bool TabularHasta(QWidget* destino, bool atras = false, int maximo = 30)
    {
        for (int i = 0; i < maximo && Foco() != destino; ++i)
            Tecla(Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        return Foco() == destino;
    }
};

TEST_F(Accesible, ManoDePoquerConTeclas)
{
    // The whole purse at stake: one hand ends the match.
    Form2().Edit(5)->setText("100000");
    Form2().CheckBox(1)->setChecked(false);
    SinRaton raton;
    ContestadorTeclado contestador;

    int turnos = 0;
    Persona persona([this] { return Form1().ControlDe(Control::Button1); }, [&] {
        QAbstractButton* descarte = Form1().ControlDe(Control::Button1);
        QAbstractButton* plantarse = Form1().ControlDe(Control::Button2);
        ++turnos;
        SCOPED_TRACE(turnos);
        // The turn puts the keyboard on the seat's first die, with its frame.
        EXPECT_EQ(Foco(), Form1().Dado(11));
        EXPECT_TRUE(Form1().Marco()->isVisible());
        EXPECT_EQ(Form1().Marco()->geometry(), Form1().Dado(11)->geometry().adjusted(-4, -4, 4, 4));
        // The other seats' dice take no keyboard.
        for (int p = 2; p <= 4; ++p)
            EXPECT_EQ(Form1().Dado(10 * p + 1)->focusPolicy(), Qt::NoFocus) << p;

        if (turnos == 1) {
            // Space marks die 1; the arrows go round the seat's dice, and
            // Enter marks die 4, reached from die 1 by going left twice.
            Tecla(Qt::Key_Space);
            EXPECT_TRUE(jugadores[1].dados[1].marcado);
            EXPECT_EQ(Form1().Dado(11)->Dibujo(), jugadores[1].dados[1].valor + 6) << "yellow";
            Tecla(Qt::Key_Right);
            EXPECT_EQ(Foco(), Form1().Dado(12));
            EXPECT_EQ(Form1().Marco()->geometry(), Form1().Dado(12)->geometry().adjusted(-4, -4, 4, 4));
            Tecla(Qt::Key_Left);
            Tecla(Qt::Key_Left);
            Tecla(Qt::Key_Up);
            EXPECT_EQ(Foco(), Form1().Dado(14));
            Tecla(Qt::Key_Enter);
            EXPECT_TRUE(jugadores[1].dados[4].marcado);
            // Space again takes the mark back, Return puts it on again.
            Tecla(Qt::Key_Space);
            EXPECT_FALSE(jugadores[1].dados[4].marcado);
            Tecla(Qt::Key_Return);
            EXPECT_TRUE(jugadores[1].dados[4].marcado);
            for (int k : {2, 3, 5})
                EXPECT_FALSE(jugadores[1].dados[k].marcado) << k;

            // Shift+Tab from die 1 leaves the seat; Tab from die 5 reaches
            // the turn buttons, "Me Planto" first.
            Tecla(Qt::Key_Down);
            EXPECT_EQ(Foco(), Form1().Dado(15));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(Foco(), plantarse);
            EXPECT_FALSE(Form1().Marco()->isVisible());
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(Foco(), descarte);
            Tecla(Qt::Key_Space);
            for (int k = 1; k <= 5; ++k) {
                EXPECT_FALSE(jugadores[1].dados[k].marcado);
                EXPECT_EQ(Form1().Dado(10 + k)->Dibujo(), jugadores[1].dados[k].valor) << "grey after the roll";
            }
        } else {
            // Back over the dice to "Me Planto", which stands.
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_NE(Foco(), Form1().Dado(11));
            EXPECT_TRUE(TabularHasta(plantarse));
            Tecla(Qt::Key_Space);
        }
        EXPECT_FALSE(descarte->isEnabled());
        EXPECT_FALSE(plantarse->isEnabled());
    }, Persona::kCadaTurno);

    Activar(Form1());
    Tecla(Qt::Key_J, Qt::ControlModifier);

    EXPECT_GE(turnos, 1);
    EXPECT_LE(turnos, 2);
    ASSERT_GE(contestador.textos.size(), 2);
    EXPECT_TRUE(contestador.textos.back().endsWith(" ha sido Desplumado. UHHHHH!")) << contestador.textos.back().toStdString();
    EXPECT_EQ(raton.eventos, 0);
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

TEST_F(Accesible, PartidaDeLaRondaConTeclas)
{
    Form2().RadioButton(2)->click();
    Form2().CheckBox(1)->setChecked(false);
    SinRaton raton;
    ContestadorTeclado contestador;

    const int eleccion[] = {6, 1, 3, 5, 2, 4};
    int turno = 0;
    Persona persona([this] { return Form1().ControlDe(Control::Button3); }, [&] {
        QAbstractButton* descarte = Form1().ControlDe(Control::Button3);
        SCOPED_TRACE(turno + 1);
        // The keyboard starts on the first value still free.
        int libre = 1;
        while (jugadores[1].usados[libre])
            ++libre;
        EXPECT_EQ(Foco(), Form1().ControlDe(BotonValor(libre)));

        if (turno == 0) {
            // Space on a die of the seat shows the game's own refusal, as a
            // click does, and marks nothing.
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
            ImagenDado* dado = qobject_cast<ImagenDado*>(Foco());
            ASSERT_NE(dado, nullptr);
            EXPECT_EQ(dado->objectName(), "j15");
            const qsizetype antes = contestador.textos.size();
            Tecla(Qt::Key_Space);
            EXPECT_EQ(contestador.textos.mid(antes),
                      QStringList({"El descarte es Automático. Seleccione el VALOR por el que apuesta."}));
            EXPECT_FALSE(jugadores[1].dados[5].marcado);
            Tecla(Qt::Key_Tab);
        }
        // The value: the arrows to it in its group, Space on it, then
        // Shift+Tab round to "Descarte" (Tab would go through the
        // scoreboard's cells first) and Space.
        const int v = eleccion[turno];
        QAbstractButton* radio = Form1().ControlDe(BotonValor(v));
        for (int i = 0; i < 6 && Foco() != radio; ++i)
            Tecla(Qt::Key_Down);
        EXPECT_EQ(Foco(), radio);
        Tecla(Qt::Key_Space);
        EXPECT_TRUE(radio->isChecked());
        EXPECT_TRUE(TabularHasta(descarte, true));
        Tecla(Qt::Key_Space);
        EXPECT_EQ(ValorElegido, v);
        EXPECT_FALSE(descarte->isEnabled());
        ++turno;
    }, Persona::kCadaTurno);

    Activar(Form1());
    Tecla(Qt::Key_J, Qt::ControlModifier);
    persona.Parar();

    EXPECT_EQ(turno, 6);
    for (int v = 1; v <= 6; ++v)
        EXPECT_TRUE(jugadores[1].usados[v]) << v;
    const QStringList textos = SinAvisoDeRecords(contestador.textos);
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_TRUE(textos.back().startsWith("Ha ganado ")) << textos.back().toStdString();
    EXPECT_EQ(raton.eventos, 0);
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

TEST_F(Accesible, ElTurnoNoQuitaElTecladoALaConfiguracion)
{
    // The player is typing a name when their turn comes: the keyboard stays
    // in the configuration window and waits on the die for their return.
    Form2().CheckBox(1)->setChecked(false);
    Activar(Form2());
    Form2().Edit(2)->setFocus();
    Contestador contestador;
    Persona persona([this] { return Form1().ControlDe(Control::Button1); }, [&] {
        EXPECT_EQ(QApplication::focusWidget(), Form2().Edit(2));
        EXPECT_EQ(Form1().focusWidget(), Form1().Dado(11));
        EXPECT_FALSE(Form1().Marco()->isVisible());
        QTest::keyClicks(Form2().Edit(2), "Eva");
        Accion("CancelarJuegoenCurso1")->trigger();
    });
    QTest::keyClick(Form2().Edit(2), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(persona.Turnos(), 1);
    EXPECT_EQ(Form2().Edit(2)->text(), "Eva");
}

TEST_F(Accesible, ElMarcoRodeaElDadoSinTaparloYSoloConTeclado)
{
    JugadorActual = 1;
    Form1().SeguirTurno();
    Activar(Form1());
    // Reached by the program, not by a key: a mouse player sees no frame.
    Form1().EnfocarDado(13);
    ASSERT_EQ(QApplication::focusWidget(), Form1().Dado(13));
    EXPECT_FALSE(Form1().Marco()->isVisible());
    const QImage sin = Form1().grab().toImage();

    // A key shows it round the die, on the cloth between the dice.
    QTest::keyClick(Form1().Dado(13), Qt::Key_Right);
    QTest::keyClick(Form1().Dado(14), Qt::Key_Left);
    ASSERT_EQ(QApplication::focusWidget(), Form1().Dado(13));
    EXPECT_TRUE(Form1().Marco()->isVisible());
    const QImage con = Form1().grab().toImage();
    const QRect dado = QRect(Form1().Dado(13)->mapTo(&Form1(), QPoint(0, 0)), QSize(32, 32));
    const qreal escala = con.devicePixelRatio();
    const QRect enImagen(dado.topLeft() * escala, dado.size() * escala);
    EXPECT_EQ(con.copy(enImagen), sin.copy(enImagen)) << "the face and its ground are untouched";
    const QRect anillo = QRect(dado.topLeft() * escala, dado.size() * escala).adjusted(-3 * escala, -3 * escala, 3 * escala, 3 * escala);
    EXPECT_NE(con.copy(anillo), sin.copy(anillo)) << "the ring shows";
    // Nothing else of the table changes: the ring stays inside the gaps.
    const QRect fuera = anillo.adjusted(-2 * escala, -2 * escala, 2 * escala, 2 * escala);
    QImage a = con, b = sin;
    for (QImage* i : {&a, &b}) {
        QPainter pintor(i);
        pintor.fillRect(fuera, Qt::black);
    }
    EXPECT_EQ(a, b);

    // A mouse press anywhere on the table hides it again.
    QTest::mousePress(Form1().centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(Form1().centralWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Form1().Marco()->isVisible());
}

TEST_F(Accesible, LasTeclasSiguenLasReglasDelClic)
{
    Form2().CheckBox(1)->setChecked(false);
    for (int k = 1; k <= 5; ++k)
        jugadores[2].dados[k].marcado = false;
    struct Caso {
        const char* que;
        int jugadorActual;
        bool automatico;
        int imagen;
        bool marca;
    } casos[] = {
        {"the player to move", 2, false, 23, true},
        {"another seat's die", 1, false, 23, false},
        {"the computer plays", 2, true, 23, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        JugadorActual = c.jugadorActual;
        Automatico = c.automatico;
        // As while a person's turn waits for them.
        TurnoPersonaAbierto = true;
        for (int p = 1; p <= 4; ++p)
            for (int k = 1; k <= 5; ++k)
                jugadores[p].dados[k].marcado = false;
        Form1().SeguirTurno();
        emit Form1().Dado(c.imagen)->Tecleado();
        EXPECT_EQ(jugadores[c.imagen / 10].dados[c.imagen % 10].marcado, c.marca);
        EXPECT_FALSE(jugadores[1].dados[3].marcado) << "never another seat's die";
    }
}

TEST_F(Accesible, LoQueVeUnLectorDePantalla)
{
    // A die: a toggle, checked while marked, whose action is the key's.
    JugadorActual = 1;
    Automatico = false;
    TurnoPersonaAbierto = true;
    Form1().SeguirTurno();
    QAccessibleInterface* dado = QAccessible::queryAccessibleInterface(Form1().Dado(12));
    ASSERT_NE(dado, nullptr);
    EXPECT_EQ(dado->role(), QAccessible::CheckBox);
    EXPECT_TRUE(dado->state().checkable);
    EXPECT_FALSE(dado->state().checked);
    ASSERT_NE(dado->actionInterface(), nullptr);
    EXPECT_EQ(dado->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    dado->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(jugadores[1].dados[2].marcado);
    EXPECT_TRUE(dado->state().checked);
    EXPECT_TRUE(dado->text(QAccessible::Name).endsWith(", marcado")) << dado->text(QAccessible::Name).toStdString();
    // Another seat's die does what its key does: nothing.
    QAccessibleInterface* ajeno = QAccessible::queryAccessibleInterface(Form1().Dado(22));
    ajeno->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTest::qWait(20);
    EXPECT_FALSE(jugadores[2].dados[2].marcado);
    EXPECT_TRUE(jugadores[1].dados[2].marcado);
    // The face holders are no dice.
    EXPECT_NE(QAccessible::queryAccessibleInterface(Form1().Imagen(1))->role(), QAccessible::CheckBox);

    // The announcer: in the tree, one pixel, its name and text the last
    // announcement.
    Form1().Anunciar("Jugador 2: As, As, Rey, Dama, Negro");
    QAccessibleInterface* anuncios = QAccessible::queryAccessibleInterface(Form1().Anuncios());
    ASSERT_NE(anuncios, nullptr);
    EXPECT_EQ(anuncios->role(), QAccessible::Notification);
    EXPECT_FALSE(anuncios->state().invisible);
    EXPECT_EQ(anuncios->text(QAccessible::Name), "Jugador 2: As, As, Rey, Dama, Negro");
    ASSERT_NE(anuncios->textInterface(), nullptr);
    EXPECT_EQ(anuncios->textInterface()->text(0, anuncios->textInterface()->characterCount()),
              "Jugador 2: As, As, Rey, Dama, Negro");
    EXPECT_EQ(Form1().Anuncios()->size(), QSize(1, 1));

    // The scoreboard: the hidden headers follow row 0 and column 0.
    QTableWidget* tablero = Form1().Tablero();
    tablero->item(0, 2)->setText("Ana");
    tablero->item(3, 0)->setText("Q");
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(tablero);
    ASSERT_NE(tabla->tableInterface(), nullptr);
    EXPECT_EQ(tabla->tableInterface()->columnDescription(2), "Ana");
    EXPECT_EQ(tabla->tableInterface()->rowDescription(3), "Q");
    EXPECT_FALSE(tablero->horizontalHeader()->isVisible());
    EXPECT_FALSE(tablero->verticalHeader()->isVisible());
}

TEST_F(Accesible, AntesDeLaPartidaElTabuladorRecorreLaMesa)
{
    // Before a match Tab reaches the table: every seat's dice, so that a
    // player hears the table before playing; the arrows go round a seat.
    Activar(Form1());
    if (!Foco())
        Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), Form1().Dado(11)) << "the keyboard reaches the first die";
    QSet<QWidget*> vistos;
    for (int i = 0; i < 20; ++i) {
        vistos << Foco();
        Tecla(Qt::Key_Tab);
    }
    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(vistos.contains(Form1().Dado(10 * p + k))) << 10 * p + k;
    Form1().Dado(21)->setFocus(Qt::TabFocusReason);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(Foco(), Form1().Dado(25));

    // During a match only the seat to move; after it, the whole table again.
    Form2().Edit(5)->setText("100000");
    Form2().CheckBox(1)->setChecked(false);
    ContestadorTeclado contestador;
    Persona persona([this] { return Form1().ControlDe(Control::Button2); }, [&] {
        EXPECT_EQ(Form1().Dado(21)->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(Form1().Dado(11)->focusPolicy(), Qt::TabFocus);
        Form1().ControlDe(Control::Button2)->click();
    });
    Tecla(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(persona.Turnos(), 1);
    EXPECT_FALSE(PartidaEnCurso());
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(Form1().Dado(10 * p + 1)->focusPolicy(), Qt::TabFocus) << p;
}

TEST_F(Accesible, LaConfiguracionConTeclas)
{
    // The number of players follows the arrow keys as it follows Page Up
    // and Page Down, between 2 and 4.
    Form1().Configurar1Click();
    Activar(Form2());
    QScrollBar* barra = Form2().ScrollBar1();
    barra->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), barra);
    struct Paso {
        Qt::Key tecla;
        int jugadores;
    } pasos[] = {
        {Qt::Key_Right, 3}, {Qt::Key_Right, 4}, {Qt::Key_Right, 4}, {Qt::Key_Left, 3}, {Qt::Key_Left, 2},
        {Qt::Key_Left, 2},  {Qt::Key_Up, 3},    {Qt::Key_Down, 2},  {Qt::Key_PageDown, 3},
    };
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.tecla);
        QTest::keyClick(Form2().windowHandle(), paso.tecla);
        EXPECT_EQ(barra->value(), paso.jugadores);
        EXPECT_EQ(NumJugadores, paso.jugadores);
        EXPECT_EQ(Form2().Label(1)->text(), QStringLiteral("Jugadores: %1").arg(paso.jugadores));
    }

    // Escape is "Cerrar", wherever the keyboard is in the window, a name box
    // included; what was typed stays, and the table has the keyboard back.
    for (QWidget* donde : {static_cast<QWidget*>(Form2().Edit(3)), static_cast<QWidget*>(barra),
                           static_cast<QWidget*>(Form2().RadioButton(1))}) {
        SCOPED_TRACE(donde->objectName().toStdString());
        Form1().Configurar1Click();
        Activar(Form2());
        donde->setFocus(Qt::TabFocusReason);
        if (donde == Form2().Edit(3))
            QTest::keyClicks(Form2().Edit(3), "Eva");
        QTest::keyClick(Form2().windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(Form2().isVisible());
    }
    EXPECT_EQ(Form2().Edit(3)->text(), "Eva");
    EXPECT_EQ(Form1().EtiquetaDe(Etiqueta::Label3)->text(), "Eva");
    EXPECT_TRUE(Form2().RadioButton(1)->isChecked()) << "Escape chose nothing";
    EXPECT_EQ(NumJugadores, 3);
}

TEST_F(Accesible, CtrlJDesdeLaConfiguracionDiceQueEmpiezaYDondeEsperaElTurno)
{
    // Ctrl+J while the configuration window has the keyboard: the match is
    // said to start, the turn is said to wait on the table, and one Escape
    // takes the player there, on their first die.
    Form2().CheckBox(1)->setChecked(false);
    Form1().Configurar1Click();
    Activar(Form2());
    Form2().CheckBox(2)->setFocus(Qt::TabFocusReason);
    Persona persona([this] { return Form1().ControlDe(Control::Button1); }, [&] {
        // Fewer announcements than the table has voices have been made, so
        // each still holds its own.
        QStringList oidos;
        for (const Anunciador* voz : Form1().findChildren<Anunciador*>())
            oidos << voz->Ultimo().split(QStringLiteral("; "));
        EXPECT_TRUE(oidos.contains("Empieza la partida de Poker de Dados")) << oidos.join(" | ").toStdString();
        EXPECT_EQ(Form1().Anuncios()->Ultimo(), "Tu turno espera en la mesa. Escape cierra la configuración.");
        EXPECT_EQ(QApplication::activeWindow(), &Form2()) << "the keyboard was not taken from the player";
        QTest::keyClick(Form2().windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(Form2().isVisible());
        // A desktop gives the activation to the window below.
        Activar(Form1());
        EXPECT_EQ(QApplication::focusWidget(), Form1().Dado(11));
        Accion("CancelarJuegoenCurso1")->trigger();
    });
    Contestador contestador;
    QTest::keyClick(Form2().windowHandle(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(persona.Turnos(), 1);
}

TEST_F(Accesible, EnLaRondaElTabuladorVaDeLosValoresADescarteYAlTablero)
{
    Form2().RadioButton(2)->click();
    Form2().CheckBox(1)->setChecked(false);
    Persona persona([this] { return Form1().ControlDe(Control::Button3); }, [&] {
        QAbstractButton* descarte = Form1().ControlDe(Control::Button3);
        EXPECT_EQ(Foco(), Form1().ControlDe(BotonValor(1))) << "the turn starts on the first free value";
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Foco(), descarte);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Foco(), Form1().Tablero());
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Foco(), descarte);
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Foco(), Form1().ControlDe(BotonValor(1)));
        Accion("CancelarJuegoenCurso1")->trigger();
    });
    ContestadorTeclado contestador;
    Activar(Form1());
    Tecla(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(persona.Turnos(), 1);
}

} // namespace
} // namespace poquer::prueba
