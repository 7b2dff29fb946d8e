// SPDX-License-Identifier: GPL-2.0-or-later
#include "ayuda.h"

#include "ficheros.h"
#include "imagen_dado.h"
#include "informe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace poquer {
namespace {

const char* const kDocumentoAyuda = "poquer.html";

// The help is shown by the program itself, so whatever the document (or a
// file put in its place) names must not make the window reach beyond it:
// only files beside the document and the die pictures compiled into the
// program are ever loaded, and no link leaves the document.
class VisorAyuda final : public QTextBrowser {
public:
    explicit VisorAyuda(QWidget* padre)
        : QTextBrowser(padre)
    {
        setObjectName(QStringLiteral("ayuda"));
        setWindowFlag(Qt::Window);
        setWindowTitle(QStringLiteral("Ayuda de Póquer de Dados"));
        setAccessibleName(QStringLiteral("Ayuda de Póquer de Dados"));
        setOpenExternalLinks(false);
        setOpenLinks(false);
        // The program's own font is sized for the table's small captions;
        // prose needs something a player can read for a while.
        QFont letra = font();
        if (letra.pointSizeF() < 10.5)
            letra.setPointSizeF(10.5);
        setFont(letra);
        resize(660, 560);

        Conectar(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& enlace) { Seguir(enlace); });
        auto* cerrar = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        cerrar->setContext(Qt::WindowShortcut);
        Conectar(cerrar, &QShortcut::activated, this, [this] { close(); });
    }

    // Loads the document once; the caller has checked that it can be read.
    void Cargar(const QString& ruta)
    {
        const QFileInfo info(ruta);
        carpeta_ = QDir::cleanPath(info.absolutePath());
        documento_ = QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()));
        setSource(documento_, QTextDocument::HtmlResource);
        document()->setDocumentMargin(12);
    }

    void IrAlPrincipio()
    {
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::Start);
        setTextCursor(cursor);
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }

protected:
    QVariant loadResource(int tipo, const QUrl& nombre) override
    {
        // A refusal must be an empty value rather than no value at all: given
        // no value, the document goes on to read any local file by itself.
        const QVariant rechazado = QVariant::fromValue(QByteArray());
        const QUrl url = nombre.isRelative() ? documento_.resolved(nombre) : nombre;
        if (url.scheme() == QLatin1String("qrc")) {
            if (tipo == QTextDocument::ImageResource && url.path().startsWith(QLatin1String("/dados/")))
                return QTextBrowser::loadResource(tipo, url);
            return rechazado;
        }
        if (!url.isLocalFile() || url.hasQuery())
            return rechazado;
        const QString ruta = QDir::cleanPath(url.toLocalFile());
        if (!ruta.startsWith(carpeta_ + QLatin1Char('/')))
            return rechazado;
        QFile fichero(ruta);
        if (!fichero.open(QIODevice::ReadOnly))
            return rechazado;
        return fichero.readAll();
    }

private:
    // Only a jump inside the document is followed; anything else (another
    // file, a web address, mail) is ignored rather than handed to the desktop.
    void Seguir(const QUrl& enlace)
    {
        if (!enlace.hasFragment())
            return;
        const bool mismo = (enlace.isRelative() && enlace.path().isEmpty())
            || enlace.adjusted(QUrl::RemoveFragment) == documento_.adjusted(QUrl::RemoveFragment);
        if (mismo)
            scrollToAnchor(enlace.fragment(QUrl::FullyDecoded));
    }

    QString carpeta_;
    QUrl documento_;
};

QPointer<VisorAyuda> ventanaAyuda;

void Centrar(QWidget* ventana, QWidget* padre)
{
    QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect zona = pantalla->availableGeometry();
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(zona.center());
    ventana->move(marco.topLeft().x() < zona.left() ? zona.left() : marco.topLeft().x(),
                  marco.topLeft().y() < zona.top() ? zona.top() : marco.topLeft().y());
}

} // namespace

void MostrarAyuda(QWidget* padre)
{
    if (!ventanaAyuda) {
        const std::string ruta = RutaDatos(kDocumentoAyuda);
        const QString qruta = QString::fromStdString(ruta);
        if (!QFileInfo::exists(qruta))
            throw std::runtime_error("No se encuentra el fichero de ayuda \"" + ruta + "\".");
        QFile prueba(qruta);
        if (!QFileInfo(qruta).isFile() || !prueba.open(QIODevice::ReadOnly))
            throw std::runtime_error("No se puede leer el fichero de ayuda \"" + ruta + "\".");
        prueba.close();

        // The document shows the die pictures, compiled into this library.
        IniciarDibujos();
        auto* visor = new VisorAyuda(padre);
        // Without an owner the window would outlive everything else: let
        // closing it be its end, so the next request builds it afresh.
        if (!padre)
            visor->setAttribute(Qt::WA_DeleteOnClose);
        visor->Cargar(qruta);
        Centrar(visor, padre);
        ventanaAyuda = visor;
    }

    VisorAyuda* visor = ventanaAyuda;
    visor->setWindowState(visor->windowState() & ~Qt::WindowMinimized);
    visor->show();
    visor->IrAlPrincipio();
    visor->raise();
    visor->activateWindow();
}

} // namespace poquer
