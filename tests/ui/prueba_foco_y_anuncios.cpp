// SPDX-License-Identifier: GPL-2.0-or-later
// What a player who mixes the mouse and the keyboard, and one who listens,
// meet on the table: a click leaves the keyboard where it was, each
// announcement's text event carries its own words, and an error in a
// handler Qt calls ends in the error report.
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

// The events the announcers send, as a screen reader's bridge receives them:
// the words each text event carries, and the name of the object it is on.
std::vector<std::pair<QString, QString>> textosCambiados;

void Anotar(QAccessibleEvent* evento)
{
    auto* voz = qobject_cast<Anunciador*>(evento->object());
    if (!voz)
        return;
    if (evento->type() == QAccessible::TextInserted)
        textosCambiados.emplace_back(static_cast<QAccessibleTextInsertEvent*>(evento)->textInserted(),
                                     voz->accessibleName());
    else if (evento->type() == QAccessible::TextUpdated)
        textosCambiados.emplace_back(static_cast<QAccessibleTextUpdateEvent*>(evento)->textInserted(),
                                     voz->accessibleName());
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
    Form1().Anunciar("Turno de Ana");
    Form1().Anunciar("Ana: As, As, Rey, Dama, Negro");
    // The same words twice are heard twice.
    Form1().Anunciar("Ana: As, As, Rey, Dama, Negro");
    QAccessible::installUpdateHandler(anterior);
    plataforma->setActive(false);

    const std::vector<std::pair<QString, QString>> esperados = {
        {"Turno de Ana", "Turno de Ana"},
        {"Ana: As, As, Rey, Dama, Negro", "Ana: As, As, Rey, Dama, Negro"},
        {"Ana: As, As, Rey, Dama, Negro", "Ana: As, As, Rey, Dama, Negro"},
    };
    EXPECT_EQ(textosCambiados, esperados);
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
