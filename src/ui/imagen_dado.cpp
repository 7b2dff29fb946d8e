// SPDX-License-Identifier: GPL-2.0-or-later
#include "imagen_dado.h"

#include "core/caras.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <memory>

// The pictures are compiled into this static library; a reference keeps the
// linker from dropping them from the program.
static void IniciarRecursosDados()
{
    Q_INIT_RESOURCE(imagenes);
}

namespace poquer {

namespace {

// One renderer per picture for the whole program: the twenty dice share them.
QSvgRenderer* Renderizador(int dibujo)
{
    static std::array<std::unique_ptr<QSvgRenderer>, 2 * NumCaras + 1> renderizadores;
    auto& r = renderizadores[static_cast<std::size_t>(dibujo)];
    IniciarDibujos();
    if (!r)
        r = std::make_unique<QSvgRenderer>(RutaDibujo(dibujo));
    return r.get();
}

} // namespace

void IniciarDibujos()
{
    static const bool iniciados = (IniciarRecursosDados(), true);
    (void)iniciados;
}

QString RutaDibujo(int dibujo)
{
    const bool marcado = dibujo > NumCaras;
    const FichaCara& cara = TablaCaras[marcado ? dibujo - NumCaras : dibujo];
    return QStringLiteral(":/dados/") + QString::fromLatin1(marcado ? cara.dibujoMarcado : cara.dibujo);
}

ImagenDado::ImagenDado(QWidget* padre, Papel papel) : QWidget(padre), papel_(papel)
{
    // The cut corners show the cloth through them.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(32, 32);
}

void ImagenDado::PonerDibujo(int dibujo)
{
    if (dibujo < 0 || dibujo > 2 * NumCaras)
        dibujo = 0;
    if (dibujo == dibujo_)
        return;
    dibujo_ = dibujo;
    update();
}

void ImagenDado::Describir(const QString& nombre, bool marcado)
{
    // Both are set before either event goes out: a screen reader that asks on
    // the first reads the new name and the new mark.
    const bool otraMarca = marcado != marcadoDicho_;
    marcadoDicho_ = marcado;
    if (nombre != accessibleName())
        setAccessibleName(nombre);
    // Sent whether or not a screen reader listens, as Qt's own name event is.
    if (otraMarca) {
        QAccessible::State cambio;
        cambio.checked = true;
        QAccessibleStateChangeEvent evento(this, cambio);
        QAccessible::updateAccessibility(&evento);
    }
}

void ImagenDado::paintEvent(QPaintEvent*)
{
    if (dibujo_ == 0)
        return;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer* renderizador = Renderizador(dibujo_);
    if (renderizador->isValid()) {
        // Vector drawing onto the backing store, which Qt keeps at the
        // device pixel ratio: no 32-pixel bitmap is ever scaled up.
        renderizador->render(&pintor, QRectF(rect()));
        return;
    }
    // A picture missing from the build must not leave a hole in the table:
    // a plain die with the face's short name.
    const bool marcado = dibujo_ > NumCaras;
    const FichaCara& cara = TablaCaras[marcado ? dibujo_ - NumCaras : dibujo_];
    pintor.setPen(Qt::black);
    pintor.setBrush(marcado ? QColor(255, 255, 0) : QColor(192, 192, 192));
    pintor.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    pintor.setPen(cara.rojo ? Qt::red : Qt::black);
    pintor.drawText(rect(), Qt::AlignCenter, QString::fromLatin1(cara.simbolo));
}

void ImagenDado::mousePressEvent(QMouseEvent* evento)
{
    pulsando_ = evento->button() == Qt::LeftButton;
    evento->accept();
}

void ImagenDado::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click is a press and a release of the left button on the picture.
    const bool clic = pulsando_ && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
    pulsando_ = false;
    evento->accept();
    if (clic)
        emit Pulsado();
}

} // namespace poquer

namespace poquer {

void ImagenDado::keyPressEvent(QKeyEvent* evento)
{
    const Qt::KeyboardModifiers mods =
        evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != Qt::NoModifier) {
        QWidget::keyPressEvent(evento);
        return;
    }
    switch (evento->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key is one press, as a held mouse button is one click.
        if (!evento->isAutoRepeat())
            emit Tecleado();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit Flecha(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit Flecha(-1);
        break;
    default:
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
}

} // namespace poquer
