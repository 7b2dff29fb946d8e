// SPDX-License-Identifier: GPL-2.0-or-later
#include "marco.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace poquer {

AjusteMarco::AjusteMarco(QWidget* ventana, QSize exterior, std::function<QPoint()> primerLugar)
    : QObject(ventana), ventana_(ventana), exterior_(exterior), primerLugar_(std::move(primerLugar))
{
    ventana_->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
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
            Comprobar();
        break;
    case QEvent::Expose:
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
    QTimer::singleShot(0, this, [this] {
        programada_ = false;
        Comprobar();
    });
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
    const QMargins marco = ventanaQt->frameMargins();
    if (marco.left() < 0 || marco.top() < 0 || marco.right() < 0 || marco.bottom() < 0)
        return;
    const bool expuesta = ventanaQt->isExposed();
    // Shown again after being hidden: until it maps, the frame read is that
    // of an unframed window, not the one the manager will give it back.
    if (asentada_ && !expuesta)
        return;
    if (ajustada_ && marco == margenes_) {
        asentada_ = asentada_ || expuesta;
        return;
    }
    const QPoint lugar =
        asentada_ ? ventana_->geometry().topLeft() - QPoint(margenes_.left(), margenes_.top()) : primerLugar_();
    ajustada_ = true;
    asentada_ = asentada_ || expuesta;
    margenes_ = marco;
    ventana_->setGeometry(QRect(lugar + QPoint(marco.left(), marco.top()), exterior_.shrunkBy(marco)));
}

} // namespace poquer
