// SPDX-License-Identifier: GPL-2.0-or-later
#include "accesible.h"

#include "imagen_dado.h"
#include "informe.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>

namespace poquer {

namespace {

// A die as a screen reader sees it: a toggle, checked while the die is marked
// to be thrown again, whose action is the key that plays it.
class DadoAccesible : public QAccessibleWidget {
public:
    explicit DadoAccesible(ImagenDado* dado) : QAccessibleWidget(dado, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.checkable = true;
        estado.checked = Dado()->MarcadoDicho();
        return estado;
    }

    QStringList actionNames() const override { return {toggleAction()}; }

    void doAction(const QString& accion) override
    {
        if (accion != toggleAction() && accion != pressAction())
            return;
        // The screen reader waits for the answer to its call, and the
        // handler may open a message box that waits for the player: the
        // answer goes first.
        ImagenDado* dado = Dado();
        Diferir(dado, [dado] { emit dado->Tecleado(); });
    }

private:
    ImagenDado* Dado() const { return static_cast<ImagenDado*>(widget()); }
};

// The announcer as a screen reader sees it: a notification whose name,
// description and text are the last announcement. Each announcement also
// goes out as the text replaced, an event that carries the words themselves:
// a name change only says which object changed, and by the time a screen
// reader asks, the name may already be the next one's.
class AnunciadorAccesible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AnunciadorAccesible(Anunciador* anunciador) : QAccessibleWidget(anunciador, QAccessible::Notification) {}

    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        if (tipo == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }

    void selection(int, int* inicio, int* fin) const override { *inicio = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int inicio, int fin) const override { return Texto().mid(inicio, fin - inicio); }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return static_cast<int>(Texto().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* inicio, int* fin) const override
    {
        *inicio = 0;
        *fin = characterCount();
        return {};
    }

private:
    const QString& Texto() const { return static_cast<Anunciador*>(widget())->Ultimo(); }
};

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
    if (!objeto || !objeto->isWidgetType())
        return nullptr;
    // The hidden face holders are pictures, not dice.
    if (clase == QLatin1String("poquer::ImagenDado")) {
        auto* dado = static_cast<ImagenDado*>(objeto);
        return dado->Uso() == ImagenDado::Papel::Dado ? new DadoAccesible(dado) : nullptr;
    }
    if (clase == QLatin1String("poquer::Anunciador"))
        return new AnunciadorAccesible(static_cast<Anunciador*>(objeto));
    return nullptr;
}

} // namespace

void IniciarAccesibilidad()
{
    static const bool instalada = (QAccessible::installFactory(Fabrica), true);
    (void)instalada;
}

MarcoFoco::MarcoFoco(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("MarcoFoco"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void MarcoFoco::Rodear(QWidget* dado)
{
    if (!dado) {
        hide();
        return;
    }
    constexpr int margen = Separacion + Grosor;
    setGeometry(dado->geometry().adjusted(-margen, -margen, margen, margen));
    stackUnder(dado);
    show();
}

void MarcoFoco::paintEvent(QPaintEvent*)
{
    // Whole logical pixels and no antialiasing: the edges fall on device
    // pixels at any scale. A light band between two dark lines shows on the
    // teal cloth, on grey and on yellow alike.
    QPainter pintor(this);
    const auto anillo = [&pintor](QRect r, int ancho, const QColor& color) {
        pintor.fillRect(QRect(r.left(), r.top(), r.width(), ancho), color);
        pintor.fillRect(QRect(r.left(), r.bottom() - ancho + 1, r.width(), ancho), color);
        pintor.fillRect(QRect(r.left(), r.top(), ancho, r.height()), color);
        pintor.fillRect(QRect(r.right() - ancho + 1, r.top(), ancho, r.height()), color);
    };
    const QRect r = rect();
    anillo(r, Grosor, Qt::black);
    anillo(r.adjusted(1, 1, -1, -1), Grosor - 2, Qt::white);
}

Anunciador::Anunciador(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("Anuncios"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // One pixel of nothing in a corner of the cloth: screen readers leave
    // out objects that take no room.
    setGeometry(0, 0, 1, 1);
    lower();
}

void Anunciador::Anunciar(const QString& texto)
{
    ultimo_ = texto;
    // Three events, the fewest that serve: a screen reader reads a queue of
    // them, and past fifty waiting (Orca's "flood") it drops what is not the
    // focus, announcements first. The name's change also tells the reader
    // that the name it may have kept is stale; the text inserted carries the
    // words themselves; "shown" is what Orca reads a notification on. The
    // same text twice in a row must be heard twice: the events go out
    // whatever the name was.
    setAccessibleName(texto);
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent insertado(this, 0, texto);
        QAccessible::updateAccessibility(&insertado);
        QAccessibleEvent mostrado(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&mostrado);
    }
}

} // namespace poquer
