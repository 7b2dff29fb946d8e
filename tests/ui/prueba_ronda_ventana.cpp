// SPDX-License-Identifier: GPL-2.0-or-later
// La Ronda on the real window: a whole match with a human seat whose values
// are chosen by clicks on the real radio buttons and "Descarte", to the
// winner's message; and F1 from the configuration window, which opens the
// help at its top. Run where the media and the help document are.
#include "ayudantes.h"

#include "ui/imagen_dado.h"

#include "core/mesa.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>

namespace poquer::prueba {
namespace {

class RondaEnVentana : public Ventanas {
protected:
    QString Celda(int columna, int fila)
    {
        const QTableWidgetItem* i = Form1().Tablero()->item(fila, columna);
        return i ? i->text() : QString();
    }

    QColor ColorNombre(int p) { return Form1().EtiquetaDe(EtiquetaNombre(p))->palette().color(QPalette::WindowText); }

    // The match with the configuration window's initial settings apart from
    // the game type: seat 1 ("Sin Nombre") is the human, seat 2 the computer.
    void PartidaEntera(bool sonido)
    {
        Form2().RadioButton(2)->click();
        ASSERT_TRUE(Form1().PanelRonda()->isVisible());
        Form2().CheckBox(1)->setChecked(sonido);
        ASSERT_EQ(SonidoActivo, sonido);

        // The human's values, worst first; the first turn also tries
        // "Descarte" with nothing checked, the second a value already used.
        const int eleccion[] = {6, 1, 3, 5, 2, 4};
        int turnoHumano = 0;
        bool ocupado = false;
        QList<int> turnos; // seats in the order their turns were seen
        Contestador contestador;

        QTimer jugador;
        jugador.setInterval(1);
        QObject::connect(&jugador, &QTimer::timeout, [&] {
            if (turnos.isEmpty() || turnos.back() != JugadorActual)
                turnos << JugadorActual;
            QAbstractButton* descarte = Form1().ControlDe(Control::Button3);
            if (ocupado || QApplication::activeModalWidget() || !descarte->isEnabled())
                return;
            ocupado = true;
            SCOPED_TRACE(turnoHumano + 1);
            EXPECT_EQ(JugadorActual, 1);
            EXPECT_EQ(ColorNombre(1), QColor(0, 255, 0));
            EXPECT_EQ(ColorNombre(2), QColor(Qt::black));
            for (int v = 1; v <= 6; ++v) {
                QAbstractButton* radio = Form1().ControlDe(BotonValor(v));
                EXPECT_TRUE(radio->isEnabled()) << v << ": used values too";
                EXPECT_FALSE(radio->isChecked()) << v;
            }
            const int v = eleccion[turnoHumano];
            const qsizetype antes = contestador.textos.size();
            if (turnoHumano == 0) {
                QTest::mouseClick(descarte, Qt::LeftButton);
                // A die click changes nothing in La Ronda either.
                const bool marcado = jugadores[1].dados[2].marcado;
                QTest::mouseClick(Form1().Dado(12), Qt::LeftButton);
                EXPECT_EQ(jugadores[1].dados[2].marcado, marcado);
                EXPECT_EQ(contestador.textos.mid(antes),
                          QStringList({"Se ha de seleccionar un valor por el que apostar que no hubiera sido ya "
                                       "seleccionado. Utiliza para ello los botones redondos.",
                                       "El descarte es Automático. Seleccione el VALOR por el que apuesta."}));
            } else if (turnoHumano == 1) {
                QTest::mouseClick(Form1().ControlDe(BotonValor(eleccion[0])), Qt::LeftButton);
                EXPECT_TRUE(Form1().ControlDe(BotonValor(eleccion[0]))->isChecked());
                QTest::mouseClick(descarte, Qt::LeftButton);
                EXPECT_EQ(contestador.textos.size(), antes + 1) << "a used value is refused";
            }
            EXPECT_TRUE(descarte->isEnabled()) << "the turn still waits";
            QTest::mouseClick(Form1().ControlDe(BotonValor(v)), Qt::LeftButton);
            QTest::mouseClick(descarte, Qt::LeftButton);
            EXPECT_EQ(ValorElegido, v);
            EXPECT_FALSE(descarte->isEnabled());
            for (int w = 1; w <= 6; ++w) {
                EXPECT_FALSE(Form1().ControlDe(BotonValor(w))->isEnabled());
                EXPECT_EQ(Form1().ControlDe(BotonValor(w))->isChecked(), w == v);
            }
            ++turnoHumano;
            ocupado = false;
        });
        jugador.start();

        Activar(Form1());
        QTest::keyClick(&Form1(), Qt::Key_J, Qt::ControlModifier);
        jugador.stop();

        EXPECT_EQ(turnoHumano, 6);
        EXPECT_EQ(turnos, QList<int>({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
        ASSERT_FALSE(contestador.textos.isEmpty());
        for (const QString& texto : contestador.textos)
            EXPECT_FALSE(texto.startsWith("Couldn't") || texto.contains("SDL")) << texto.toStdString();

        // The board: every value of both seats scored, worth times hits,
        // the human's where it chose them; totals are the sums.
        EXPECT_EQ(Celda(1, 0), "Sin Nombre");
        EXPECT_EQ(Celda(2, 0), "Jugador 2");
        for (int p = 1; p <= 2; ++p) {
            int suma = 0;
            for (int v = 1; v <= 6; ++v) {
                bool numero = false;
                const int puntos = Celda(p, v).toInt(&numero);
                EXPECT_TRUE(numero) << p << ", " << v << ": \"" << Celda(p, v).toStdString() << '"';
                EXPECT_EQ(puntos % (7 - v), 0);
                EXPECT_LE(puntos, 15 * (7 - v));
                EXPECT_TRUE(jugadores[p].usados[v]);
                suma += puntos;
            }
            EXPECT_EQ(Celda(p, 7), QString::number(suma));
        }
        for (int p = 3; p <= 4; ++p)
            EXPECT_EQ(Celda(p, 7), "") << "seats not in play";

        const int ganador = Celda(2, 7).toInt() > Celda(1, 7).toInt() ? 2 : 1;
        const QStringList textos = SinAvisoDeRecords(contestador.textos);
        EXPECT_EQ(textos.back(),
                  QStringLiteral("Ha ganado %1 con %2 puntos.").arg(ganador == 1 ? "Sin Nombre" : "Jugador 2", Celda(ganador, 7)));
        EXPECT_EQ(textos.count(textos.back()), 1);

        // As the match leaves the window: the last turn was the computer's.
        EXPECT_FALSE(Form1().ControlDe(Control::Button3)->isEnabled());
        EXPECT_EQ(ColorNombre(2), QColor(0, 255, 0));
        EXPECT_TRUE(Form1().ControlDe(BotonValor(ValorElegido))->isChecked());
        EXPECT_TRUE(Form1().ControlDe(BotonValor(ValorElegido))->isEnabled());
        for (int p = 1; p <= 4; ++p)
            EXPECT_FALSE(Form1().EtiquetaDe(EtiquetaDinero(p))->isVisible());
        EXPECT_FALSE(Cancelado);
        EXPECT_EQ(ManejadoresEnCurso(), 0);
        EXPECT_EQ(finales, 0);
    }
};

TEST_F(RondaEnVentana, PartidaEnteraConUnHumanoSinSonido)
{
    PartidaEntera(false);
}

TEST_F(RondaEnVentana, PartidaEnteraConUnHumanoConSonido)
{
    if (!QFile::exists("as.wav") || !QFile::exists("dados.wav"))
        GTEST_SKIP() << "the media are not in the working directory";
    PartidaEntera(true);
}

QTextBrowser* Ayuda()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* visor = qobject_cast<QTextBrowser*>(w); visor && visor->isVisible())
            return visor;
    return nullptr;
}

TEST_F(RondaEnVentana, F1DesdeLaConfiguracionAbreLaAyudaArriba)
{
    if (!QFile::exists("poquer.html"))
        GTEST_SKIP() << "the help document is not in the working directory";
    Contestador contestador;
    Activar(Form2());
    QTest::keyClick(Form2().Edit(1), Qt::Key_F1);
    QTextBrowser* visor = Ayuda();
    ASSERT_NE(visor, nullptr) << contestador.textos.join('|').toStdString();
    EXPECT_TRUE(contestador.textos.isEmpty());
    EXPECT_EQ(Form2().Edit(1)->text(), "Sin Nombre") << "F1 typed nothing";
    QScrollBar* barra = visor->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    EXPECT_EQ(barra->value(), 0);

    // Read half-way down, then F1 again from the configuration window: the
    // same window, back at the top.
    barra->setValue(barra->maximum() / 2);
    Activar(Form2());
    QTest::keyClick(Form2().Edit(5), Qt::Key_F1);
    EXPECT_EQ(Ayuda(), visor);
    EXPECT_EQ(barra->value(), 0);
    visor->close();
}

} // namespace
} // namespace poquer::prueba
