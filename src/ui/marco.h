// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A top-level window's designed outer size (frame, caption and menu bar
// included) and place, kept under whatever window manager frames it.
#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace poquer {

// What one check of a window finds.
struct VistaVentana {
    QMargins marco;   // the frame read now (the announced one before mapping)
    bool expuesta;    // mapped and exposed
    QRect geometria;  // where its client area stands
};

// What the fitting of a window remembers from one check to the next.
struct EstadoAjuste {
    QMargins margenes;  // the frame of the last fit
    QRect pedido;       // the client area the last fit asked for
    int intentos = 0;   // fits before settling
    bool ajustada = false;
    bool asentada = false;
};

// Fits before settling that a manager which will not have the window where
// it was put gets.
constexpr int IntentosAjuste = 4;

// The fitting's decision for one check, as AjusteMarco below describes it:
// the client area to give the window, or none; `estado` follows. The outer
// place `primerLugar` is asked for only while the window has not settled.
std::optional<QRect> DecidirAjuste(EstadoAjuste& estado, const VistaVentana& vista, QSize exterior,
                                   const std::function<QPoint()>& primerLugar);

// The frame that the four values of _NET_FRAME_EXTENTS give, in the
// property's order: left, right, top, bottom.
QMargins MargenesDeExtensiones(const std::array<std::uint32_t, 4>& valores);

// The frame is the window manager's: it is not there when the window is
// first shown, it comes some time after the window maps (the frame extents
// property, or a reparenting), and it may change later. Qt sends the widget
// no event when only the frame changes, and the frame it caches at each move
// or resize may be read while the manager is half-way through framing
// (before its extents are set, against a frame not yet grown to the
// window), so nothing here trusts QWidget::frameGeometry(): the frame is
// read from the window's platform handle once the events that change it
// have been handled.
//
// On X the manager is asked for the frame as soon as the window exists
// (_NET_REQUEST_FRAME_EXTENTS), and an EWMH manager announces it before the
// window maps. The window is fitted when it is first shown, with the frame
// known then (the announced one; none without a manager, or under one that
// does not answer), so that it maps at its size and place; then again once
// it is exposed if the frame it has by then is another, and again whenever
// the frame changes. Fitting sets the client area, so that no cached frame
// enters the result: client = outer less the frame, at the outer place plus
// the frame's left and top. Until the window has been seen exposed, in
// place, with the frame of the last fit, it is fitted again (a few times at
// most, for a manager that will not have it there).
//
// The outer place of every fit up to the first one made on an exposed
// window is `primerLugar`; from then on a change of frame keeps the outer
// top-left corner where the window stands, so that a window the user has
// moved stays there, and showing a hidden window again does not move it.
// Nothing is fitted while the window is maximised, minimised or full
// screen, nor when the frame read is not a frame (negative), which only a
// manager still at work shows.
class AjusteMarco : public QObject, public QAbstractNativeEventFilter {
public:
    AjusteMarco(QWidget* ventana, QSize exterior, std::function<QPoint()> primerLugar);
    ~AjusteMarco() override;

    // The frame of the last fit, and whether that fit was made on an exposed
    // window (the frame the manager gave it).
    QMargins Margenes() const { return estado_.margenes; }
    bool Asentada() const { return estado_.asentada; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;
    void customEvent(QEvent* evento) override;

private:
    void Programar();
    void Revisar() noexcept;
    void Comprobar();

    QWidget* ventana_;
    QSize exterior_;
    std::function<QPoint()> primerLugar_;
    QPointer<QWindow> vigilada_;
    EstadoAjuste estado_;
    bool programada_ = false;
};

} // namespace poquer
