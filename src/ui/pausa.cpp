// SPDX-License-Identifier: GPL-2.0-or-later
#include "pausa.h"

#include "informe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace poquer {

namespace {

// What a pause holds back, in the order it came.
struct Retenido {
    QPointer<QObject> destino;        // a timer's tick or a key
    int temporizador = 0;             // the tick of this timer
    std::unique_ptr<QEvent> tecla;    // a key, handed back late
    std::function<void()> manejador;  // a handler Atender met
};

int pausaEnCurso = 0;
std::vector<Retenido>* retenidos = nullptr; // those of the pause under way

// Ends the pause, and watches every event of the program's thread meanwhile.
//  - A tick of a QTimer (the music's Timer1, a timer of a window) waits, and
//    a timer that ticks several times in one pause ticks once after it, as
//    after a sleep.
//  - A key that arrives posted rather than from the window system: with a
//    screen reader listening, Qt's accessibility bridge takes each key out,
//    asks the reader whether it wants it, and posts it back, maybe during a
//    pause. Keys straight from the window system never get here: the pause's
//    loop leaves them in the platform's queue.
// Qt's own widget timers (QBasicTimer), painting, the window manager's events
// and the accessibility bus's calls go through.
class Retencion : public QObject {
public:
    Retencion(QEventLoop& bucle, int ms) : bucle_(bucle), reloj_(startTimer(ms, Qt::PreciseTimer))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Retencion() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    void timerEvent(QTimerEvent* evento) override
    {
        if (evento->timerId() == reloj_) {
            killTimer(reloj_);
            bucle_.quit();
        }
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::Timer: {
            if (!qobject_cast<QTimer*>(objeto))
                return false;
            const int id = static_cast<QTimerEvent*>(evento)->timerId();
            for (const Retenido& r : *retenidos)
                if (!r.manejador && !r.tecla && r.destino == objeto && r.temporizador == id)
                    return true;
            retenidos->push_back({objeto, id, nullptr, {}});
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (evento->spontaneous())
                return false;
            retenidos->push_back({objeto, 0, std::unique_ptr<QEvent>(evento->clone()), {}});
            return true;
        default:
            return false;
        }
    }

private:
    QEventLoop& bucle_;
    int reloj_;
};

// Hands what a pause held back to the event queue, in order: the next
// dispatch of events delivers it (a pump, the message loop, or the loop of
// a pause that comes first, which holds it again).
void Devolver(std::vector<Retenido>& lista)
{
    // A handler holds on to the windows it was made for: it goes with them
    // if they go before it runs (a test that ends right after a pause).
    const QObject* ventana = VentanaPrincipal();
    const QObject* contexto = ventana ? ventana : QCoreApplication::instance();
    for (Retenido& r : lista) {
        if (r.manejador) {
            Diferir(contexto, std::move(r.manejador));
        } else if (r.destino) {
            QEvent* evento = r.tecla ? r.tecla.release() : new QTimerEvent(r.temporizador);
            QCoreApplication::postEvent(r.destino, evento);
        }
    }
}

} // namespace

void Pausar(int ms)
{
    if (ms <= 0)
        return;
    const QDeadlineTimer fin(ms, Qt::PreciseTimer);
    std::vector<Retenido> lista;
    {
        QEventLoop bucle;
        const Retencion retencion(bucle, ms);
        std::vector<Retenido>* const anteriores = retenidos;
        const int anterior = pausaEnCurso;
        retenidos = &lista;
        pausaEnCurso = ms;
        bucle.exec(QEventLoop::ExcludeUserInputEvents);
        pausaEnCurso = anterior;
        retenidos = anteriores;
    }
    // A loop that returns early (the application is already leaving its
    // message loop) still leaves the match its pace.
    if (const qint64 resto = fin.remainingTime(); resto > 0)
        QThread::msleep(static_cast<unsigned long>(resto));
    Devolver(lista);
}

int PausaEnCurso()
{
    return pausaEnCurso;
}

void Aplazar(std::function<void()> manejador)
{
    if (!retenidos)
        throw std::logic_error("no hay pausa en curso");
    retenidos->push_back({nullptr, 0, nullptr, std::move(manejador)});
}

} // namespace poquer
