// SPDX-License-Identifier: GPL-2.0-or-later
#include "marco.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace poquer {

namespace {

template <typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* ConexionX()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atomo(xcb_connection_t* conexion, const char* nombre)
{
    const Respuesta<xcb_intern_atom_reply_t> respuesta(
        xcb_intern_atom_reply(
            conexion, xcb_intern_atom(conexion, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr),
        &std::free);
    return respuesta ? respuesta->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the window manager for the frame it will give the window, before the
// window maps (EWMH's _NET_REQUEST_FRAME_EXTENTS); a manager that knows the
// request answers by setting the frame extents property on the window.
void PedirMarco(xcb_connection_t* conexion, xcb_window_t ventana)
{
    const Respuesta<xcb_query_tree_reply_t> arbol(
        xcb_query_tree_reply(conexion, xcb_query_tree(conexion, ventana), nullptr), &std::free);
    const xcb_atom_t peticion = Atomo(conexion, "_NET_REQUEST_FRAME_EXTENTS");
    if (!arbol || peticion == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 32;
    mensaje.window = ventana;
    mensaje.type = peticion;
    xcb_send_event(conexion, 0, arbol->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&mensaje));
    xcb_flush(conexion);
}

// The frame extents the manager has set on the window, if it has.
std::optional<QMargins> MarcoAnunciado(xcb_connection_t* conexion, xcb_window_t ventana)
{
    const xcb_atom_t extensiones = Atomo(conexion, "_NET_FRAME_EXTENTS");
    if (extensiones == XCB_ATOM_NONE)
        return std::nullopt;
    const Respuesta<xcb_get_property_reply_t> propiedad(
        xcb_get_property_reply(conexion, xcb_get_property(conexion, 0, ventana, extensiones, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!propiedad || propiedad->type != XCB_ATOM_CARDINAL || propiedad->format != 32 ||
        xcb_get_property_value_length(propiedad.get()) != 16)
        return std::nullopt;
    const auto* valor = static_cast<const uint32_t*>(xcb_get_property_value(propiedad.get()));
    return MargenesDeExtensiones({valor[0], valor[1], valor[2], valor[3]});
}

} // namespace

QMargins MargenesDeExtensiones(const std::array<std::uint32_t, 4>& valores)
{
    // Left, right, top, bottom; a value past INT_MAX is no frame, and is
    // refused as a negative one is.
    const auto v = [&valores](std::size_t i) { return static_cast<int>(valores[i]); };
    return QMargins(v(0), v(2), v(1), v(3));
}

std::optional<QRect> DecidirAjuste(EstadoAjuste& estado, const VistaVentana& vista, QSize exterior,
                                   const std::function<QPoint()>& primerLugar)
{
    // Shown again after being hidden: until it maps, the frame read is that
    // of an unframed window, not the one the manager will give it back.
    if (estado.asentada && !vista.expuesta)
        return std::nullopt;
    const QMargins& marco = vista.marco;
    if (marco.left() < 0 || marco.top() < 0 || marco.right() < 0 || marco.bottom() < 0)
        return std::nullopt;
    if (estado.ajustada && marco == estado.margenes) {
        if (estado.asentada)
            return std::nullopt;
        // Up to the first settling the window must also stand where the last
        // fit put it: Qt takes a fit for no change while its record of the
        // window still holds the one before, which the server then applies.
        // A manager that will not have it there gets a few tries.
        if (vista.geometria == estado.pedido || estado.intentos >= IntentosAjuste) {
            estado.asentada = vista.expuesta;
            return std::nullopt;
        }
    }
    const QPoint lugar = estado.asentada
        ? vista.geometria.topLeft() - QPoint(estado.margenes.left(), estado.margenes.top())
        : primerLugar();
    if (!estado.asentada)
        ++estado.intentos;
    estado.ajustada = true;
    estado.margenes = marco;
    estado.pedido = QRect(lugar + QPoint(marco.left(), marco.top()), exterior.shrunkBy(marco));
    return estado.pedido;
}

AjusteMarco::AjusteMarco(QWidget* ventana, QSize exterior, std::function<QPoint()> primerLugar)
    : QObject(ventana), ventana_(ventana), exterior_(exterior), primerLugar_(std::move(primerLugar))
{
    ventana_->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The manager's answer comes while the rest of start-up runs, so that
    // the window maps with its frame already allowed for.
    if (xcb_connection_t* conexion = ConexionX())
        PedirMarco(conexion, static_cast<xcb_window_t>(ventana_->winId()));
}

AjusteMarco::~AjusteMarco()
{
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        aplicacion->removeNativeEventFilter(this);
}

bool AjusteMarco::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
        // Before the window maps: it should map at its size and place, as
        // far as they are known yet.
        if (objeto == ventana_)
            Revisar();
        break;
    case QEvent::Expose:
        // Qt has handled the events that came before the mapping, so the
        // frame read now is the one the window maps with: checked at once,
        // before anything else may move the window.
        Revisar();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        Programar();
        break;
    default:
        break;
    }
    return false;
}

bool AjusteMarco::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    // On X the frame can change with nothing else: the manager sets the
    // frame extents property, or reparents the window into a frame of
    // another size. Qt reads the new frame only while handling the event,
    // after this filter: the check waits for it.
    if (!vigilada_ || !vigilada_->handle() || tipo != "xcb_generic_event_t")
        return false;
    const auto* generico = static_cast<const xcb_generic_event_t*>(mensaje);
    xcb_window_t ventana = XCB_WINDOW_NONE;
    switch (generico->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
        ventana = reinterpret_cast<const xcb_property_notify_event_t*>(generico)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        ventana = reinterpret_cast<const xcb_reparent_notify_event_t*>(generico)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        ventana = reinterpret_cast<const xcb_configure_notify_event_t*>(generico)->window;
        break;
    default:
        return false;
    }
    if (ventana == vigilada_->winId())
        Programar();
    return false;
}

void AjusteMarco::Programar()
{
    if (programada_)
        return;
    programada_ = true;
    // A posted event of its own rather than a queued handler: the frame is
    // kept during a pause of the match too, as the window manager's events
    // are answered, while the program's handlers wait for the pause's end.
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void AjusteMarco::customEvent(QEvent* evento)
{
    if (evento->type() != QEvent::User)
        return;
    programada_ = false;
    Revisar();
}

void AjusteMarco::Revisar() noexcept
{
    // The fit is the window's, not the game's, and goes on during a pause, so
    // it keeps out of Atender (which holds the program's handlers back then).
    // Nothing in it throws but std::bad_alloc; a fit lost to that is made
    // again at the window's next move, resize or frame change.
    try {
        Comprobar();
    } catch (...) {
    }
}

void AjusteMarco::Comprobar()
{
    if (!ventana_->isVisible() ||
        (ventana_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    QWindow* ventanaQt = ventana_->windowHandle();
    if (!ventanaQt)
        return;
    if (ventanaQt != vigilada_) {
        // Exposure reaches the platform window, not the widget.
        if (vigilada_)
            vigilada_->removeEventFilter(this);
        vigilada_ = ventanaQt;
        ventanaQt->installEventFilter(this);
    }
    VistaVentana vista{ventanaQt->frameMargins(), ventanaQt->isExposed(), ventana_->geometry()};
    if (!vista.expuesta && !estado_.asentada)
        // Until the window maps, Qt reads it unframed; a manager that
        // answered the request has announced the frame it will have.
        if (xcb_connection_t* conexion = ConexionX())
            vista.marco =
                MarcoAnunciado(conexion, static_cast<xcb_window_t>(ventanaQt->winId())).value_or(vista.marco);
    if (const std::optional<QRect> pedido = DecidirAjuste(estado_, vista, exterior_, primerLugar_))
        ventana_->setGeometry(*pedido);
}

} // namespace poquer
