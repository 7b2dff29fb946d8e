// SPDX-License-Identifier: GPL-2.0-or-later
#include "ayuda.h"

#include "ficheros.h"
#include "imagen_dado.h"
#include "informe.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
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

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace poquer {
namespace {

const char* const kDocumentoAyuda = "poquer.html";

// The document and each file it names are read whole up to this size (the
// game's own document is 27 KiB); all that one help window reads and
// decodes, pictures at four bytes a pixel, stays within the allowance, and no
// picture is larger than 2048 × 2048.
constexpr std::uint64_t kLimiteFicheroAyuda = 2u << 20;
constexpr std::uint64_t kPresupuestoAyuda = 32u << 20;
constexpr std::uint64_t kPixelesMaximosAyuda = 2048 * 2048;

// What a picture that is left out shows: one transparent pixel.
QImage Hueco()
{
    QImage hueco(1, 1, QImage::Format_ARGB32);
    hueco.fill(Qt::transparent);
    return hueco;
}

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

    // Shows the document `ruta`, already read as `html`; what it names is
    // looked up beside it.
    void Cargar(const QString& ruta, QByteArray html)
    {
        const QFileInfo info(ruta);
        carpeta_ = QDir::cleanPath(info.absolutePath());
        cerrada_ = std::make_unique<CarpetaCerrada>(QFile::encodeName(carpeta_).toStdString());
        documento_ = QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()));
        html_ = std::move(html);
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
        // For a picture not even an empty one will do: Qt's image handler then
        // loads the picture's name from the working directory itself,
        // blocking on a pipe there. A refused picture is a transparent dot.
        const QVariant rechazado = tipo == QTextDocument::ImageResource ? QVariant(Hueco())
                                                                         : QVariant::fromValue(QByteArray());
        const QUrl url = nombre.isRelative() ? documento_.resolved(nombre) : nombre;
        if (url.scheme() == QLatin1String("qrc")) {
            if (tipo == QTextDocument::ImageResource && url.path().startsWith(QLatin1String("/dados/")))
                return QTextBrowser::loadResource(tipo, url);
            return rechazado;
        }
        if (!url.isLocalFile() || url.hasQuery())
            return rechazado;
        if (url.adjusted(QUrl::RemoveFragment) == documento_ && tipo == QTextDocument::HtmlResource)
            return html_;
        const QString ruta = QDir::cleanPath(url.toLocalFile());
        if (!ruta.startsWith(carpeta_ + QLatin1Char('/')))
            return rechazado;
        // Read only through the folder, links and all, and never more than
        // what is left of the help's allowance: a file that cannot be read so
        // is left out and the page shows without it.
        const std::string relativa = QFile::encodeName(ruta.mid(carpeta_.size() + 1)).toStdString();
        const std::uint64_t queda = kPresupuestoAyuda - gastado_;
        std::vector<unsigned char> leido;
        try {
            leido = cerrada_->Leer(relativa, std::min(kLimiteFicheroAyuda, queda));
        } catch (const std::runtime_error&) {
            return rechazado;
        }
        gastado_ += leido.size();
        QByteArray datos(reinterpret_cast<const char*>(leido.data()), static_cast<qsizetype>(leido.size()));
        if (tipo != QTextDocument::ImageResource)
            return datos;
        // A small file can unpack into a picture of gigabytes: its size is
        // read from its header and weighed before it is decoded.
        QBuffer buffer(&datos);
        QImageReader lector(&buffer);
        const QSize tamano = lector.size();
        const std::uint64_t pixeles = tamano.isValid() ? std::uint64_t(tamano.width()) * std::uint64_t(tamano.height()) : 0;
        if (pixeles == 0 || pixeles > kPixelesMaximosAyuda || 4 * pixeles > kPresupuestoAyuda - gastado_)
            return rechazado;
        const QImage imagen = lector.read();
        if (imagen.isNull())
            return rechazado;
        gastado_ += 4 * pixeles;
        return imagen;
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
    std::unique_ptr<CarpetaCerrada> cerrada_;
    QUrl documento_;
    QByteArray html_;
    std::uint64_t gastado_ = 0;  // bytes read and pixels decoded for the page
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
        const std::vector<unsigned char> html = LeerFichero(ruta, kLimiteFicheroAyuda);

        // The document shows the die pictures, compiled into this library.
        IniciarDibujos();
        auto* visor = new VisorAyuda(padre);
        // Without an owner the window would outlive everything else: let
        // closing it be its end, so the next request builds it afresh.
        if (!padre)
            visor->setAttribute(Qt::WA_DeleteOnClose);
        visor->Cargar(QFile::decodeName(ruta.c_str()),
                      QByteArray(reinterpret_cast<const char*>(html.data()), static_cast<qsizetype>(html.size())));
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
