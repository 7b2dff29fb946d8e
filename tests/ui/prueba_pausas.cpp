// SPDX-License-Identifier: GPL-2.0-or-later
// The match's pauses on the real windows: the game stands still, Qt does not.
// And what a screen reader is told of the dice while they roll.
#include "ayudantes.h"

#include "ui/accesible.h"
#include "ui/imagen_dado.h"
#include "ui/mesa_qt.h"
#include "ui/pausa.h"

#include "core/estado.h"
#include "match/partida.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>

#include <map>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace poquer::prueba {
namespace {

using Reloj = std::chrono::steady_clock;

// Stands for Qt's accessibility bridge: a thread of its own hands the
// program's thread a question every 10 ms as a queued call, as the D-Bus
// thread hands it a screen reader's calls, and each answer notes how long
// the question waited and the pause it was answered in.
class Lector {
public:
    struct Respuesta {
        double espera; // ms
        int pausa;
    };

    explicit Lector(std::function<void()> pregunta) : pregunta_(std::move(pregunta))
    {
        hilo_ = std::thread([this] {
            while (!parar_) {
                const auto enviada = Reloj::now();
                QMetaObject::invokeMethod(&receptor_, [this, enviada] {
                    pregunta_();
                    respuestas_.push_back(
                        {std::chrono::duration<double, std::milli>(Reloj::now() - enviada).count(), PausaEnCurso()});
                }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Lector() { Parar(); }

    void Parar()
    {
        parar_ = true;
        if (hilo_.joinable())
            hilo_.join();
    }

    // The waits of the questions answered during pauses of `ms`, sorted.
    std::vector<double> EsperasEnPausa(int ms) const
    {
        std::vector<double> esperas;
        for (const Respuesta& r : respuestas_)
            if (r.pausa == ms)
                esperas.push_back(r.espera);
        std::sort(esperas.begin(), esperas.end());
        return esperas;
    }

private:
    std::function<void()> pregunta_;
    std::vector<Respuesta> respuestas_; // the program's thread only
    std::atomic<bool> parar_{false};
    QObject receptor_;
    std::thread hilo_;
};

// The window's name and a die's name, as a screen reader asks them.
void PreguntarNombres(TForm1& f)
{
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&f)->text(QAccessible::Name), "POQUER DE DADOS");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(f.Dado(21))->text(QAccessible::Name).startsWith("Jugador 2, dado 1"));
}

// Counts what the dice and the announcer send to a screen reader.
struct Suceso {
    QObject* objeto;
    QAccessible::Event tipo;
    QString nombre;
    bool marcado;
};
std::vector<Suceso>* sucesos = nullptr;

void AnotarSuceso(QAccessibleEvent* evento)
{
    if (!sucesos)
        return;
    QAccessibleInterface* interfaz = evento->accessibleInterface();
    sucesos->push_back({evento->object(), evento->type(), interfaz ? interfaz->text(QAccessible::Name) : QString(),
                        interfaz && interfaz->state().checked});
}

// Offscreen no screen reader listens, and Qt sends no accessibility event
// until one is said to: this says so, and records what is sent, for its
// lifetime.
class Escucha {
public:
    explicit Escucha(std::vector<Suceso>& registro)
    {
        sucesos = &registro;
        anterior_ = QAccessible::installUpdateHandler(AnotarSuceso);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~Escucha()
    {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(anterior_);
        sucesos = nullptr;
    }

private:
    QAccessible::UpdateHandler anterior_ = nullptr;
};

class Pausas : public Ventanas {
protected:
    void SetUp() override
    {
        Ventanas::SetUp();
        programa->mesa.PonerPausasActivas(true);
        // The dice sound is not where the tests run.
        Form2().CheckBox(1)->setChecked(false);
        ASSERT_FALSE(SonidoActivo);
    }
};

// During a pause Qt answers a screen reader and paints, while every handler
// of the program waits for the next pump: a queued call, the music's timer
// (however many times it ticked, once), a screen reader's action on a die and
// a key the accessibility bridge hands back late. Each then acts once, in the
// order it came.
TEST_F(Pausas, QtContestaYElProgramaEsperaAlSiguienteBombeo)
{
    TForm1& f = Form1();
    // Player 1's turn waits for them: their keys reach their dice.
    JugadorActual = 1;
    // As while the person's turn waits: the key and the screen reader's
    // action act on the dice.
    TurnoPersonaAbierto = true;
    ASSERT_FALSE(jugadores[1].dados[1].marcado);
    ASSERT_FALSE(jugadores[1].dados[2].marcado);

    QStringList hechos;
    QObject contexto;
    auto anotar = [&hechos](const QString& que) {
        Atender([&hechos, que] { hechos << (PausaEnCurso() ? que + " en pausa" : que); });
    };
    QTimer::singleShot(0, &contexto, [&] { anotar("cola"); });
    // Three ticks fall in the pause; the next is due well after it.
    f.Timer1()->start(300);
    QObject::connect(f.Timer1(), &QTimer::timeout, &contexto, [&] { anotar("Timer1"); });

    int pinturas = 0;
    struct Pintor : QObject {
        int* cuenta;
        explicit Pintor(int* c) : cuenta(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && PausaEnCurso())
                ++*cuenta;
            return false;
        }
    } pintor(&pinturas);
    f.Dado(13)->installEventFilter(&pintor);
    f.Dado(13)->update();

    bool primera = true;
    Lector lector([&] {
        PreguntarNombres(f);
        if (!primera || !PausaEnCurso())
            return;
        primera = false;
        // What a screen reader does during the pause: die 2's action, and a
        // Space on die 1 that it lets through late.
        QAccessibleInterface* dado2 = QAccessible::queryAccessibleInterface(f.Dado(12));
        ASSERT_TRUE(dado2 && dado2->actionInterface());
        dado2->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCoreApplication::postEvent(f.Dado(11), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QCoreApplication::postEvent(f.Dado(11), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    });

    QElapsedTimer duracion;
    duracion.start();
    programa->mesa.Pausa(1000);
    const qint64 ms = duracion.elapsed();
    lector.Parar();
    f.Dado(13)->removeEventFilter(&pintor);

    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 1500);
    EXPECT_FALSE(primera) << "no question was answered during the pause";
    const std::vector<double> esperas = lector.EsperasEnPausa(1000);
    ASSERT_GE(esperas.size(), 10u);
    EXPECT_LT(esperas[esperas.size() / 2], 100) << "median wait, ms";
    EXPECT_LT(esperas.back(), 500) << "longest wait, ms";
    EXPECT_GT(pinturas, 0);
    EXPECT_TRUE(hechos.isEmpty()) << hechos.join('|').toStdString();
    EXPECT_FALSE(jugadores[1].dados[1].marcado);
    EXPECT_FALSE(jugadores[1].dados[2].marcado);

    programa->mesa.Bombear();
    EXPECT_EQ(hechos, QStringList({"cola", "Timer1"}));
    EXPECT_TRUE(jugadores[1].dados[1].marcado) << "the key, once";
    EXPECT_TRUE(jugadores[1].dados[2].marcado) << "the screen reader's action, once";
    f.Timer1()->start(1000);
}

// A handler Qt calls during the pause runs after it even when the match goes
// straight into another pause: held again there, it keeps its place ahead of
// what that pause holds, and runs once.
TEST_F(Pausas, LoRetenidoPasaDeUnaPausaALaSiguienteEnOrden)
{
    QStringList hechos;
    QObject contexto;
    QTimer::singleShot(0, &contexto, [&] { Atender([&] { hechos << "primero"; }); });
    programa->mesa.Pausa(50);
    QTimer::singleShot(0, &contexto, [&] { Atender([&] { hechos << "segundo"; }); });
    programa->mesa.Pausa(50);
    EXPECT_TRUE(hechos.isEmpty());
    programa->mesa.Bombear();
    EXPECT_EQ(hechos, QStringList({"primero", "segundo"}));
}

// The roll keeps its pace on the real table, and a screen reader hears each
// thrown die change once, when it stops, never at the twenty frames: its
// name and its checked state together, always in agreement, and one
// announcement of the throw.
TEST_F(Pausas, LaTiradaDuraLoMismoYCadaDadoSeDiceUnaVez)
{
    TForm1& f = Form1();
    JugadorActual = 1;
    for (int k = 1; k <= NumDados; ++k) {
        jugadores[1].dados[k].valor = As;
        MostrarCara(programa->mesa, jugadores[1].dados[k], false);
    }
    for (int k = 1; k <= 3; ++k)
        QTest::mouseClick(f.Dado(10 + k), Qt::LeftButton);
    ASSERT_EQ(f.Dado(12)->accessibleName(), "Sin Nombre, dado 2: As, marcado");
    ASSERT_TRUE(QAccessible::queryAccessibleInterface(f.Dado(12))->state().checked);
    programa->mesa.PonerFuenteCaras([] { return Rey; });

    std::vector<Suceso> registro;
    bool tirada = false;
    qint64 ms = 0;
    {
        const Escucha escucha(registro);
        QElapsedTimer duracion;
        duracion.start();
        tirada = TirarDados(programa->mesa, 1);
        ms = duracion.elapsed();
    }
    programa->mesa.PonerFuenteCaras(nullptr);

    ASSERT_TRUE(tirada);
    EXPECT_GE(ms, 1400);
    EXPECT_LT(ms, 2400);

    std::map<QObject*, int> nombres, estados;
    int anuncios = 0;
    for (const Suceso& s : registro) {
        if (s.objeto == f.Anuncios())
            anuncios += s.tipo == QAccessible::NameChanged;
        if (!qobject_cast<ImagenDado*>(s.objeto))
            continue;
        nombres[s.objeto] += s.tipo == QAccessible::NameChanged;
        estados[s.objeto] += s.tipo == QAccessible::StateChanged;
        EXPECT_EQ(s.nombre.endsWith(", marcado"), s.marcado) << s.nombre.toStdString();
    }
    EXPECT_EQ(anuncios, 1);
    for (int p = 1; p <= NumAsientos; ++p)
        for (int k = 1; k <= NumDados; ++k) {
            QObject* dado = f.Dado(ControlDado(p, k));
            const bool tirado = p == 1 && k <= 3;
            EXPECT_EQ(nombres[dado], tirado ? 1 : 0) << p << k;
            EXPECT_EQ(estados[dado], tirado ? 1 : 0) << p << k;
        }
    EXPECT_EQ(f.Dado(12)->accessibleName(), "Sin Nombre, dado 2: Rey");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(f.Dado(12))->state().checked);
    EXPECT_EQ(f.Dado(14)->accessibleName(), "Sin Nombre, dado 4: As");
}

// The game state is what a screen reader hears: a die that a rule marks
// without showing it yellow (the first throw of a hand, La Ronda's
// re-rolls) is not told marked, and is told once it has been thrown; a die
// marked by a click is told marked, as it shows.
TEST_F(Pausas, LaMarcaQueSeDiceEsLaDelEstadoDelJuego)
{
    programa->mesa.PonerPausasActivas(false);
    TForm1& f = Form1();
    JugadorActual = 2;
    // The computer's mark, as its discard makes it: marked, then yellow.
    jugadores[2].dados[4].valor = Dama;
    jugadores[2].dados[4].marcado = true;
    MostrarCara(programa->mesa, jugadores[2].dados[4], true);
    EXPECT_EQ(f.Dado(24)->accessibleName(), "Jugador 2, dado 4: Dama, marcado");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(f.Dado(24))->state().checked);

    for (dado& d : jugadores[2].dados)
        d.marcado = true; // as the first throw of a hand does, no picture changed
    EXPECT_EQ(f.Dado(21)->Dibujo(), caras[jugadores[2].dados[1].valor]) << "the picture stays grey";
    programa->mesa.PonerFuenteCaras([] { return Negro; });
    ASSERT_TRUE(TirarDados(programa->mesa, 2));
    programa->mesa.PonerFuenteCaras(nullptr);
    for (int k = 1; k <= NumDados; ++k) {
        EXPECT_EQ(f.Dado(20 + k)->accessibleName(), QStringLiteral("Jugador 2, dado %1: Negro").arg(k));
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(f.Dado(20 + k))->state().checked);
    }
}

// The hidden face holders are no dice to a screen reader, whatever their
// names: they are told apart when the controls are built.
TEST_F(Pausas, LosSoportesNoSonDados)
{
    for (int n = 1; n <= 2 * NumCaras; ++n) {
        ImagenDado* soporte = Form1().Imagen(n);
        EXPECT_EQ(soporte->Uso(), ImagenDado::Papel::Soporte);
        soporte->setObjectName(QStringLiteral("J9%1").arg(n));
        EXPECT_NE(QAccessible::queryAccessibleInterface(soporte)->role(), QAccessible::CheckBox) << n;
    }
    ImagenDado* dado = Form1().Dado(11);
    dado->setObjectName(QStringLiteral("Image13"));
    EXPECT_EQ(dado->Uso(), ImagenDado::Papel::Dado);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dado)->role(), QAccessible::CheckBox);
}

// A whole match of two computer players with its real pauses: questions
// from a screen reader are answered all along, in particular while the match
// sits in its 1000 ms pause after a computer's turn. Cancelled once one such
// pause has been seen through.
TEST_F(Pausas, ContestaEnLaPausaTrasElTurnoDeLaComputadora)
{
    Form2().Edit(1)->setText(QString());
    Contestador contestador;
    TForm1& f = Form1();
    bool cancelado = false;
    Lector lector([&] {
        PreguntarNombres(f);
        // Cancelling from here is a handler called during a pause: it runs
        // at the next pump.
        if (!cancelado && PausaEnCurso() == 1000) {
            cancelado = true;
            Accion("CancelarJuegoenCurso1")->trigger();
        }
    });
    Activar(f);
    Accion("Jugar1")->trigger();
    lector.Parar();

    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(Cancelado);
    const std::vector<double> esperas = lector.EsperasEnPausa(1000);
    ASSERT_GE(esperas.size(), 10u);
    EXPECT_LT(esperas[esperas.size() / 2], 100) << "median wait, ms";
    EXPECT_LT(esperas.back(), 500) << "longest wait, ms";
    for (int ms : {60, 100, 200})
        EXPECT_FALSE(lector.EsperasEnPausa(ms).empty()) << ms;
}

} // namespace
} // namespace poquer::prueba
