// SPDX-License-Identifier: GPL-2.0-or-later
// A whole dice-poker match on the real window: the human seat is played by
// clicks on the real die pictures and buttons, the computer plays the other,
// and every message box is answered, to the end of the match.
#include "ayudantes.h"

#include "ui/imagen_dado.h"

#include "core/mesa.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace poquer::prueba {
namespace {

TEST_F(Ventanas, PartidaDePoquerEnteraConClics)
{
    // The whole purse at stake: the first hand ruins someone (or, on a tie,
    // both), so the match ends after one hand.
    Form2().Edit(5)->setText("100000");
    ASSERT_EQ(Apuesta, 100000);
    // The media may be missing where the tests run.
    Form2().CheckBox(1)->setChecked(false);

    Contestador contestador;
    QStringList turnos;
    bool ocupado = false;
    QTimer jugadorHumano;
    jugadorHumano.setInterval(5);
    QObject::connect(&jugadorHumano, &QTimer::timeout, [&] {
        QAbstractButton* descarte = Form1().ControlDe(Control::Button1);
        QAbstractButton* plantarse = Form1().ControlDe(Control::Button2);
        if (ocupado || QApplication::activeModalWidget() || !descarte->isEnabled())
            return;
        ocupado = true;
        const QString ronda = Form1().EtiquetaDe(Etiqueta::LRonda)->text();
        turnos << ronda;
        EXPECT_EQ(JugadorActual, 1);
        EXPECT_TRUE(plantarse->isEnabled());
        EXPECT_EQ(Form1().EtiquetaDe(Etiqueta::Label1)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        if (ronda == "Descarte 1") {
            // "Descarte" with no die marked is refused and the turn waits.
            const qsizetype antes = contestador.textos.size();
            QTest::mouseClick(descarte, Qt::LeftButton);
            EXPECT_EQ(contestador.textos.mid(antes), QStringList({"No hay dados seleccionados para descartar."}));
            EXPECT_TRUE(descarte->isEnabled());

            // Die 1 on its own picture, die 3 through player 2's picture: a
            // click stands for that die of the player to move.
            QTest::mouseClick(Form1().Dado(11), Qt::LeftButton);
            QTest::mouseClick(Form1().Dado(23), Qt::LeftButton);
            EXPECT_TRUE(jugadores[1].dados[1].marcado);
            EXPECT_TRUE(jugadores[1].dados[3].marcado);
            EXPECT_EQ(Form1().Dado(11)->Dibujo(), jugadores[1].dados[1].valor + 6) << "yellow";
            EXPECT_EQ(Form1().Dado(13)->Dibujo(), jugadores[1].dados[3].valor + 6);
            EXPECT_TRUE(Form1().Dado(13)->accessibleName().endsWith(", marcado"));
            EXPECT_EQ(Form1().Dado(23)->Dibujo(), jugadores[2].dados[3].valor);
            QTest::mouseClick(descarte, Qt::LeftButton);
            for (int k = 1; k <= 5; ++k) {
                EXPECT_FALSE(jugadores[1].dados[k].marcado);
                EXPECT_EQ(Form1().Dado(10 + k)->Dibujo(), jugadores[1].dados[k].valor) << "grey after the roll";
            }
        } else {
            QTest::mouseClick(plantarse, Qt::LeftButton);
        }
        EXPECT_FALSE(descarte->isEnabled());
        EXPECT_FALSE(plantarse->isEnabled());
        ocupado = false;
    });
    jugadorHumano.start();

    Activar(Form1());
    QTest::keyClick(&Form1(), Qt::Key_J, Qt::ControlModifier);

    ASSERT_FALSE(turnos.isEmpty()) << contestador.textos.join('|').toStdString();
    EXPECT_EQ(turnos.front(), "Descarte 1");
    EXPECT_LE(turnos.size(), 2);
    ASSERT_GE(contestador.textos.size(), 2);
    const QString final = contestador.textos.back();
    EXPECT_TRUE(final.endsWith(" ha sido Desplumado. UHHHHH!")) << final.toStdString();
    const QString resultado = contestador.textos[contestador.textos.size() - 2];
    EXPECT_TRUE(resultado.startsWith("Juego para ") || resultado.startsWith("Hay Empate")) << resultado.toStdString();

    // The purses on the table tell the same story as the game state.
    for (int p = 1; p <= 2; ++p)
        EXPECT_EQ(Form1().EtiquetaDe(EtiquetaDinero(p))->text(), QStringLiteral("$%1").arg(jugadores[p].dinero));
    EXPECT_EQ(jugadores[1].dinero + jugadores[2].dinero + (resultado.startsWith("Hay Empate") ? 200000 : 0), 200000);
    EXPECT_FALSE(Form1().ControlDe(Control::Button1)->isEnabled());
    EXPECT_EQ(ManejadoresEnCurso(), 0);
    EXPECT_EQ(finales, 0);
}

} // namespace
} // namespace poquer::prueba
