// SPDX-License-Identifier: GPL-2.0-or-later
#include "informe.h"

#include "pausa.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <exception>

namespace poquer {

namespace {

QPointer<QWidget> ventanaPrincipal;
int profundidad = 0;
bool finPedido = false;
std::function<void()> accionFin;

void Terminar()
{
    if (accionFin)
        accionFin();
    else
        QCoreApplication::exit(0);
}

QWidget* PadreDeCaja()
{
    if (QWidget* activa = QApplication::activeWindow())
        return activa;
    return ventanaPrincipal.data();
}

void Caja(const QString& texto, QMessageBox::Icon icono)
{
    // Built by hand: the static helpers would take a name like "<b>Ana</b>"
    // for rich text.
    QMessageBox caja(PadreDeCaja());
    caja.setWindowTitle(NombrePrograma());
    caja.setTextFormat(Qt::PlainText);
    caja.setText(texto);
    caja.setIcon(icono);
    caja.setStandardButtons(QMessageBox::Ok);
    caja.setDefaultButton(QMessageBox::Ok);
    // Both windows, and with them the menu shortcuts, wait for the box.
    caja.setWindowModality(Qt::ApplicationModal);
    // Ctrl+C copies what the box says, as boxes do on other desktops, so a
    // player can pass an error on word for word.
    QShortcut copiar(QKeySequence::Copy, &caja);
    Conectar(&copiar, &QShortcut::activated, &caja, [&caja] { QGuiApplication::clipboard()->setText(caja.text()); });
    caja.exec();
}

} // namespace

QString NombrePrograma()
{
    return QStringLiteral("Póquer de Dados");
}

void PonerVentanaPrincipal(QWidget* ventana)
{
    ventanaPrincipal = ventana;
}

QWidget* VentanaPrincipal()
{
    return ventanaPrincipal.data();
}

void MostrarMensaje(const QString& texto)
{
    Caja(texto, QMessageBox::NoIcon);
}

void InformarError(const QString& texto)
{
    // As the classic report does, an error text gets its closing full stop.
    QString frase = texto.trimmed();
    if (frase.isEmpty())
        frase = QStringLiteral("Error desconocido.");
    else if (!frase.endsWith(u'.') && !frase.endsWith(u'!') && !frase.endsWith(u'?'))
        frase += u'.';
    Caja(frase, QMessageBox::Critical);
}

void Atender(const std::function<void()>& cuerpo) noexcept
{
    if (PausaEnCurso() > 0) {
        // Qt goes on dispatching during a pause (painting, the accessibility
        // bus), and may call a handler of ours from there: a timer, a queued
        // call, a screen reader's action. The game must not move meanwhile.
        try {
            Aplazar(cuerpo);
        } catch (...) {
            // Out of memory: the handler is lost, as an event would be.
        }
        return;
    }
    ++profundidad;
    try {
        try {
            cuerpo();
        } catch (const std::exception& error) {
            InformarError(QString::fromUtf8(error.what()));
        } catch (...) {
            InformarError(QString());
        }
    } catch (...) {
        // The report itself failed (out of memory, most likely): nothing
        // better can be done than to go on.
    }
    --profundidad;
    if (profundidad == 0 && finPedido) {
        // One request, one end: the handlers that still run while the
        // program winds down must not end it again.
        finPedido = false;
        Terminar();
    }
}

void PedirFinPrograma()
{
    finPedido = profundidad > 0;
    if (profundidad == 0)
        Terminar();
}

bool FinPedido()
{
    return finPedido;
}

int ManejadoresEnCurso()
{
    return profundidad;
}

void PonerAccionFin(std::function<void()> accion)
{
    accionFin = std::move(accion);
    finPedido = false;
}

} // namespace poquer
