// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Message boxes and the application's error report, and the one guard that
// every entry point from Qt (slot, lambda, timer, close or key handler) runs
// its body in.
//
// The game raises no errors of its own, but the platform does (a bet that is
// no number, a sound file that cannot be opened): such an error abandons the
// work up to the window event that started it, its text is shown, and the
// program goes on. No exception may cross Qt's signal machinery, so the guard
// catches everything.
//
// The guard also counts how deeply handlers are nested: a match runs inside
// the "Jugar" handler and every other handler runs inside one of its pumps.
// A request to end the program waits until the outermost handler has
// returned, so a running match unwinds first.
//
// Qt's signals reach the program's handlers only through Conectar and
// Diferir below, which run them inside the guard; a check among the tests
// refuses any other connect() or singleShot() in the program's sources.
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class QWidget;

namespace poquer {

// The caption of every message box.
QString NombrePrograma();

// The window that message boxes belong to when no window of the program is
// active (the main window).
void PonerVentanaPrincipal(QWidget* ventana);
QWidget* VentanaPrincipal();

// A modal box with the text as typed (never rich text), no icon and one OK
// button; returns once the user has closed it.
void MostrarMensaje(const QString& texto);

// The application's error report: the error's text in a modal box.
void InformarError(const QString& texto);

// Runs the body of one event handler. Never throws. During a pause of the
// match the body is kept for the first dispatch after it (pausa.h).
void Atender(const std::function<void()>& cuerpo) noexcept;

// Calls `manejador` with the signal's arguments when it takes them, else
// with none. A template of its own, so that the branch not taken is never
// compiled (in a lambda inside Conectar it would be, for not depending on
// the arguments).
template <typename Manejador, typename... Argumentos>
void LlamarConLoQueTome(const Manejador& manejador, const Argumentos&... argumentos)
{
    if constexpr (std::is_invocable_v<const Manejador&, const Argumentos&...>)
        manejador(argumentos...);
    else
        manejador();
}

// Connects `senal` of `emisor` to `manejador`, which runs inside Atender for
// as long as `contexto` lives, with the signal's arguments if it takes them.
template <typename Emisor, typename Senal, typename Manejador>
QMetaObject::Connection Conectar(const Emisor* emisor, Senal senal, const QObject* contexto, Manejador manejador)
{
    // The return type is spelt out so that Qt, probing how many of the
    // signal's arguments the functor takes, does not instantiate its body.
    return QObject::connect(emisor, senal, contexto, [manejador = std::move(manejador)](auto... argumentos) -> void {
        // By value: during a pause the guard keeps the call for after it,
        // when this frame and the signal's arguments are gone.
        Atender([manejador, argumentos...] { LlamarConLoQueTome(manejador, argumentos...); });
    });
}

// Runs `manejador` inside Atender from the event loop, once the present
// event has been handled, unless `contexto` has gone by then.
template <typename Manejador>
void Diferir(const QObject* contexto, Manejador manejador)
{
    // A queued call, in order with the events posted before and after it.
    QMetaObject::invokeMethod(
        const_cast<QObject*>(contexto), [manejador = std::move(manejador)] { Atender(manejador); },
        Qt::QueuedConnection);
}

// Asks the program to end: at once when no handler runs, otherwise when the
// outermost one returns.
void PedirFinPrograma();
bool FinPedido();
int ManejadoresEnCurso();

// What ending the program does (QCoreApplication::exit(0) unless replaced).
// Tests replace it, since a real exit cannot be observed inside a test, and
// put it back with nullptr; that also forgets a pending request.
void PonerAccionFin(std::function<void()> accion);

} // namespace poquer
