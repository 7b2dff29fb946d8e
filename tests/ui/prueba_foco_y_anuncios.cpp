// SPDX-License-Identifier: GPL-2.0-or-later
// What a player who mixes the mouse and the keyboard, and one who listens,
// meet on the table: a click leaves the keyboard where it was, an
// announcement's text event carries the words that replace the last ones,
// and an error in a handler Qt calls ends in the error report.
#include "ayudantes.h"

#include "ui/accesible.h"
#include "ui/imagen_dado.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace poquer::prueba {
namespace {

using Dados = Ventanas;

TEST_F(Dados, UnClicNoSeLlevaElTeclado)
{
    Form2().CheckBox(1)->setChecked(false);
    JugadorActual = 1;
    Automatico = false;
    Form1().SeguirTurno();
    Activar(Form1());
    Form1().EnfocarDado(13);
    ASSERT_EQ(QApplication::focusWidget(), Form1().Dado(13));

    // The click marks its die and the keyboard stays; so for another seat's.
    for (const int imagen : {15, 11, 22}) {
        SCOPED_TRACE(imagen);
        QTest::mouseClick(Form1().Dado(imagen), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), Form1().Dado(13));
    }
    EXPECT_TRUE(jugadores[1].dados[5].marcado);
    EXPECT_TRUE(jugadores[1].dados[1].marcado);
    EXPECT_TRUE(jugadores[1].dados[2].marcado) << "die 2 of the player to move, clicked on seat 2";
}

// The text events the table's voices send, as a screen reader's bridge
// receives them: the voice and the words.
std::vector<std::pair<QObject*, QString>> textosCambiados;

void Anotar(QAccessibleEvent* evento)
{
    if (evento->type() == QAccessible::TextInserted && qobject_cast<Anunciador*>(evento->object()))
        textosCambiados.emplace_back(evento->object(), static_cast<QAccessibleTextInsertEvent*>(evento)->textInserted());
}

TEST_F(Dados, CadaAnuncioLlevaSuTextoEnElEvento)
{
    textosCambiados.clear();
    // As a screen reader's bridge does when it starts: the offscreen platform
    // has none, and the table sends no events to an inactive one.
    QPlatformAccessibility* plataforma = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(plataforma, nullptr);
    plataforma->setActive(true);
    const QAccessible::UpdateHandler anterior = QAccessible::installUpdateHandler(Anotar);
    // Each said before the next is made, as a pump or a pause says them.
    for (const char* texto : {"Turno de Ana", "Ana: As, As, Rey, Dama, Negro", "Ana: As, As, Rey, Dama, Negro"}) {
        Form1().Anunciar(texto);
        Form1().SoltarAnuncios();
    }
    // Made in one go, heard as one.
    Form1().Anunciar("Descarte 1");
    Form1().Anunciar("Turno de Ana");
    QTRY_VERIFY(textosCambiados.size() >= 4u);
    QAccessible::installUpdateHandler(anterior);
    plataforma->setActive(false);

    const std::vector<QString> esperados = {
        "Turno de Ana",
        "Ana: As, As, Rey, Dama, Negro",
        // The same words twice are heard twice.
        "Ana: As, As, Rey, Dama, Negro",
        "Descarte 1; Turno de Ana",
    };
    ASSERT_EQ(textosCambiados.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(textosCambiados[i].second, esperados[i]) << i;
        // Each through a voice of its own: a reader that asks for the name
        // after the next announcement still finds its own words there.
        if (i > 0) {
            EXPECT_NE(textosCambiados[i].first, textosCambiados[i - 1].first) << i;
        }
        EXPECT_EQ(static_cast<Anunciador*>(textosCambiados[i].first)->accessibleName(), esperados[i]) << i;
    }
}

// A handler connected through Conectar or Diferir that throws: the error
// report shows the text, with or without the signal's arguments, and the
// program goes on.
TEST_F(Dados, UnErrorEnUnManejadorAcabaEnElInforme)
{
    Contestador contestador;
    QAction accion;
    Conectar(&accion, &QAction::triggered, &accion, [] { throw std::runtime_error("sin argumentos"); });
    QLineEdit caja;
    Conectar(&caja, &QLineEdit::textChanged, &caja, [](const QString& texto) {
        throw std::runtime_error("escrito " + texto.toStdString());
    });
    accion.trigger();
    caja.setText("x");
    bool diferido = false;
    Diferir(&caja, [&diferido] {
        diferido = true;
        throw std::out_of_range("diferido");
    });
    QTRY_VERIFY(diferido);
    EXPECT_EQ(contestador.textos, QStringList({"sin argumentos.", "escrito x.", "diferido."}));
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

} // namespace
} // namespace poquer::prueba
