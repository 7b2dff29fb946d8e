// SPDX-License-Identifier: GPL-2.0-or-later
#include "pausa.h"

#include "informe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <deque>

namespace poquer {

namespace {

int pausaEnCurso = 0;
std::deque<std::function<void()>> aplazados;
bool vaciadoPedido = false;

void EjecutarAplazados()
{
    vaciadoPedido = false;
    // A handler run here may pause in turn; what Qt calls meanwhile joins the
    // back of the line, and this loop goes on with it once that pause is over.
    while (!aplazados.empty() && pausaEnCurso == 0) {
        std::function<void()> manejador = std::move(aplazados.front());
        aplazados.pop_front();
        Atender(manejador);
    }
}

void PedirVaciado()
{
    if (vaciadoPedido || aplazados.empty())
        return;
    vaciadoPedido = true;
    // Delivered by the next dispatch of events; if a second pause comes
    // first, its loop delivers it and it finds a pause under way and waits
    // for the one after.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
        if (pausaEnCurso == 0)
            EjecutarAplazados();
        else
            vaciadoPedido = false;
    }, Qt::QueuedConnection);
}

} // namespace

void Pausar(int ms)
{
    if (ms <= 0)
        return;
    const QDeadlineTimer fin(ms, Qt::PreciseTimer);
    {
        QEventLoop bucle;
        QTimer reloj;
        reloj.setSingleShot(true);
        reloj.setTimerType(Qt::PreciseTimer);
        QObject::connect(&reloj, &QTimer::timeout, &bucle, &QEventLoop::quit);
        const int anterior = pausaEnCurso;
        pausaEnCurso = ms;
        reloj.start(ms);
        bucle.exec(QEventLoop::ExcludeUserInputEvents);
        pausaEnCurso = anterior;
    }
    // A loop that returns early (the application is already leaving its
    // message loop) still leaves the match its pace.
    if (const qint64 resto = fin.remainingTime(); resto > 0)
        QThread::msleep(static_cast<unsigned long>(resto));
    PedirVaciado();
}

int PausaEnCurso()
{
    return pausaEnCurso;
}

void Aplazar(std::function<void()> manejador)
{
    aplazados.push_back(std::move(manejador));
}

} // namespace poquer
