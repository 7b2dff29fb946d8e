// SPDX-License-Identifier: GPL-2.0-or-later
// The help window, on Qt's offscreen platform: it opens at the top of the
// document every time, stays one window, jumps only inside the document and
// loads nothing from outside the document's folder or the program itself.
#include "ui/ayuda.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

QTextBrowser* VentanaAyuda()
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("ayuda") && w->isWindow())
            return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

void Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    f.write(contenido);
}

// A 1 × 1 PNG, so that a picture that is loaded can be told from one refused.
QByteArray PngMinimo()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

// Every picture the document shows, as the document itself would fetch it.
std::map<QString, bool> Imagenes(QTextBrowser* visor)
{
    std::map<QString, bool> imagenes;
    QTextDocument* doc = visor->document();
    for (QTextBlock b = doc->begin(); b != doc->end(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFormat formato = it.fragment().charFormat();
            if (!formato.isImageFormat())
                continue;
            const QString nombre = formato.toImageFormat().name();
            const QVariant recurso = doc->resource(QTextDocument::ImageResource, QUrl(nombre));
            QImage imagen;
            switch (recurso.userType()) {
            case QMetaType::QImage: imagen = recurso.value<QImage>(); break;
            case QMetaType::QPixmap: imagen = recurso.value<QPixmap>().toImage(); break;
            case QMetaType::QByteArray: imagen = QImage::fromData(recurso.toByteArray()); break;
            default: break;
            }
            // A refused picture is one transparent pixel, so that Qt does
            // not go and read the name by itself.
            const bool hueco = imagen.size() == QSize(1, 1) && qAlpha(imagen.pixel(0, 0)) == 0;
            const bool cargada = !imagen.isNull() && !hueco;
            imagenes[nombre] = cargada;
        }
    return imagenes;
}

// Each test runs in its own empty working directory, where the program looks
// for its help document first, and ends with no help window left.
class Ayuda : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz_.isValid());
        carpeta_ = raiz_.path() + QStringLiteral("/juego");
        ASSERT_TRUE(QDir().mkpath(carpeta_));
        anterior_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(carpeta_));
        padre_ = new QWidget;
        padre_->resize(559, 354);
        padre_->show();
    }

    void TearDown() override
    {
        delete padre_; // takes the help window with it
        QDir::setCurrent(anterior_);
        ASSERT_EQ(VentanaAyuda(), nullptr);
    }

    QTemporaryDir raiz_;
    QString carpeta_;
    QString anterior_;
    QWidget* padre_ = nullptr;
};

TEST_F(Ayuda, SeAbreArribaCadaVezYEsUnaSolaVentana)
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"></head><body><h1>Ayuda ñ</h1>";
    for (int i = 0; i < 300; ++i)
        html += "<p>Párrafo " + QByteArray::number(i) + "</p>";
    html += "</body></html>";
    Escribir(QStringLiteral("poquer.html"), html);

    poquer::MostrarAyuda(padre_);
    QTextBrowser* visor = VentanaAyuda();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->isVisible());
    EXPECT_TRUE(visor->isWindow());
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Ayuda de Póquer de Dados"));
    EXPECT_TRUE(visor->toPlainText().startsWith(QStringLiteral("Ayuda ñ"))) << "UTF-8 read as such";
    QScrollBar* barra = visor->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the document must be long enough to scroll";
    EXPECT_EQ(barra->value(), 0);

    // Scrolled down and left open, or scrolled down and closed: either way
    // the next request shows the same window at the top.
    barra->setValue(barra->maximum());
    poquer::MostrarAyuda(padre_);
    EXPECT_EQ(VentanaAyuda(), visor);
    EXPECT_EQ(barra->value(), 0);

    barra->setValue(barra->maximum() / 2);
    visor->close();
    EXPECT_FALSE(visor->isVisible());
    poquer::MostrarAyuda(padre_);
    EXPECT_EQ(VentanaAyuda(), visor);
    EXPECT_TRUE(visor->isVisible());
    EXPECT_EQ(barra->value(), 0);

    visor->showMinimized();
    poquer::MostrarAyuda(padre_);
    EXPECT_FALSE(visor->isMinimized());
}

TEST_F(Ayuda, SoloSigueLosSaltosDentroDelDocumento)
{
    QByteArray html = "<html><body><p><a href=\"#final\">al final</a></p>"
                      "<p><a href=\"https://example.org/\">fuera</a></p>"
                      "<p><a href=\"otro.html#final\">otro</a></p>";
    for (int i = 0; i < 300; ++i)
        html += "<p>Párrafo " + QByteArray::number(i) + "</p>";
    html += "<h2><a name=\"final\"></a>Final</h2></body></html>";
    Escribir(QStringLiteral("poquer.html"), html);
    Escribir(QStringLiteral("otro.html"), "<html><body><h2><a name=\"final\"></a>Otro</h2></body></html>");

    poquer::MostrarAyuda(padre_);
    QTextBrowser* visor = VentanaAyuda();
    ASSERT_NE(visor, nullptr);
    const QUrl fuente = visor->source();
    QScrollBar* barra = visor->verticalScrollBar();

    // What a click or Enter on a link ends in: the browser's signal with the
    // address resolved against the document.
    for (const char* enlace : {"https://example.org/", "otro.html#final", "mailto:a@b.es", "file:///etc/passwd"}) {
        SCOPED_TRACE(enlace);
        emit visor->anchorClicked(fuente.resolved(QUrl(QString::fromLatin1(enlace))));
        QCoreApplication::processEvents();
        EXPECT_EQ(visor->source(), fuente);
        EXPECT_EQ(barra->value(), 0);
        EXPECT_TRUE(visor->toPlainText().startsWith(QStringLiteral("al final")));
    }

    emit visor->anchorClicked(fuente.resolved(QUrl(QStringLiteral("#final"))));
    EXPECT_EQ(visor->source(), fuente);
    EXPECT_GT(barra->value(), 0) << "an anchor of the document itself is followed";
}

TEST_F(Ayuda, NoCargaNadaDeFueraDelDocumento)
{
    // Something listening where a remote picture points: a fetch would show
    // up as a connection.
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const QByteArray remota = "http://127.0.0.1:" + QByteArray::number(servidor.serverPort()) + "/dado.png";

    Escribir(carpeta_ + QStringLiteral("/junto.png"), PngMinimo());
    Escribir(raiz_.path() + QStringLiteral("/fuera.png"), PngMinimo());
    const QByteArray fueraAbsoluta = QUrl::fromLocalFile(raiz_.path() + QStringLiteral("/fuera.png")).toEncoded();
    Escribir(QStringLiteral("poquer.html"),
             "<html><body><p>"
             "<img src=\"junto.png\">"
             "<img src=\"../fuera.png\">"
             "<img src=\"" + fueraAbsoluta + "\">"
             "<img src=\"" + remota + "\">"
             "<img src=\"ftp://127.0.0.1/dado.png\">"
             "<img src=\"qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png\">"
             "</p></body></html>");

    poquer::MostrarAyuda(padre_);
    QTextBrowser* visor = VentanaAyuda();
    ASSERT_NE(visor, nullptr);
    visor->viewport()->repaint();
    const auto imagenes = Imagenes(visor);
    QTest::qWait(50);

    EXPECT_EQ(imagenes.size(), 6u);
    EXPECT_TRUE(imagenes.at(QStringLiteral("junto.png"))) << "a picture beside the document is shown";
    EXPECT_FALSE(imagenes.at(QStringLiteral("../fuera.png")));
    EXPECT_FALSE(imagenes.at(QString::fromUtf8(fueraAbsoluta)));
    EXPECT_FALSE(imagenes.at(QString::fromUtf8(remota)));
    EXPECT_FALSE(imagenes.at(QStringLiteral("ftp://127.0.0.1/dado.png")));
    EXPECT_FALSE(imagenes.at(QStringLiteral("qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png")))
        << "of the program's own resources only the die pictures";
    EXPECT_FALSE(servidor.hasPendingConnections());
}

// Whatever stands in the folder in place of a picture or a style sheet (a
// pipe nobody writes to, a link to an endless device or out of the folder, a
// picture that unpacks to gigabytes) is left out at once, and the page shows.
TEST_F(Ayuda, LoQueNoSePuedeLeerSeDejaFueraSinEsperar)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("dibujos")));
    Escribir(QStringLiteral("dibujos/dado.png"), PngMinimo());
    Escribir(raiz_.path() + QStringLiteral("/fuera.png"), PngMinimo());
    namespace fs = std::filesystem;
    fs::create_symlink("dibujos/dado.png", "dentro.png");
    fs::create_symlink("../fuera.png", "fuera.png");
    fs::create_symlink(fs::path(raiz_.path().toStdString()) / "fuera.png", "absoluta.png");
    fs::create_symlink("/dev/zero", "ceros.png");
    fs::create_symlink("/dev/zero", "ceros.css");
    ASSERT_EQ(::mkfifo("tuberia.png", 0600), 0);
    ASSERT_EQ(::mkfifo("tuberia.css", 0600), 0);
    QImage enorme(2049, 2049, QImage::Format_Mono);
    enorme.fill(0);
    ASSERT_TRUE(enorme.save(QStringLiteral("enorme.png")));
    Escribir(QStringLiteral("poquer.html"),
             "<html><head><link rel=\"stylesheet\" href=\"tuberia.css\">"
             "<link rel=\"stylesheet\" href=\"ceros.css\"></head><body><p>Reglas<br>"
             "<img src=\"dentro.png\"><img src=\"dibujos/dado.png\"><img src=\"fuera.png\">"
             "<img src=\"absoluta.png\"><img src=\"ceros.png\"><img src=\"tuberia.png\">"
             "<img src=\"enorme.png\"></p></body></html>");

    poquer::MostrarAyuda(padre_);
    QTextBrowser* visor = VentanaAyuda();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->toPlainText().contains(QStringLiteral("Reglas")));
    const auto imagenes = Imagenes(visor);
    EXPECT_EQ(imagenes.size(), 7u);
    EXPECT_TRUE(imagenes.at(QStringLiteral("dentro.png"))) << "a link that stays in the folder is followed";
    EXPECT_TRUE(imagenes.at(QStringLiteral("dibujos/dado.png")));
    for (const char* fuera : {"fuera.png", "absoluta.png", "ceros.png", "tuberia.png", "enorme.png"})
        EXPECT_FALSE(imagenes.at(QString::fromLatin1(fuera))) << fuera;
}

// The document itself is read the same way: a pipe or a device in its place
// is an error that says so, at once.
TEST_F(Ayuda, UnDocumentoQueNoEsUnFicheroSeRechazaSinEsperar)
{
    ASSERT_EQ(::mkfifo("poquer.html", 0600), 0);
    try {
        poquer::MostrarAyuda(padre_);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "\"poquer.html\" no es un fichero: es una tubería.");
    }
    ASSERT_TRUE(QFile::remove(QStringLiteral("poquer.html")));
    std::filesystem::create_symlink("/dev/zero", "poquer.html");
    EXPECT_THROW(poquer::MostrarAyuda(padre_), std::runtime_error);
    EXPECT_EQ(VentanaAyuda(), nullptr);
}

TEST_F(Ayuda, SinDocumentoDaUnErrorQueLoNombra)
{
    const std::filesystem::path instalado = std::filesystem::path(POQUER_DATADIR) / "poquer.html";
    if (std::filesystem::exists(instalado))
        GTEST_SKIP() << "an installed copy would be found at " << instalado;

    try {
        poquer::MostrarAyuda(padre_);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("poquer.html"), std::string::npos) << e.what();
    }
    EXPECT_EQ(VentanaAyuda(), nullptr);

    // A folder by that name is no document either.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("poquer.html")));
    EXPECT_THROW(poquer::MostrarAyuda(padre_), std::runtime_error);
    EXPECT_EQ(VentanaAyuda(), nullptr);

    // Once the document is there the same request succeeds.
    ASSERT_TRUE(QDir().rmdir(QStringLiteral("poquer.html")));
    Escribir(QStringLiteral("poquer.html"), "<html><body><p>Hola</p></body></html>");
    poquer::MostrarAyuda(padre_);
    EXPECT_NE(VentanaAyuda(), nullptr);
}

// The document the game ships: it reads as UTF-8, every jump inside it has
// its anchor, and every picture it shows is found.
TEST_F(Ayuda, ElDocumentoDelJuego)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(POQUER_FUENTES "/assets/poquer.html"), QStringLiteral("poquer.html")));
    QFile f(QStringLiteral("poquer.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());

    poquer::MostrarAyuda(padre_);
    QTextBrowser* visor = VentanaAyuda();
    ASSERT_NE(visor, nullptr);
    const QString plano = visor->toPlainText();
    for (const char* frase : {"REPOQUER", "DOBLE PAREJA", "La Ronda", "Ctrl+J", "Ctrl+C", "Alt+X", "F1", "ventana de configuración",
                              "Me Planto", "Música"})
        EXPECT_TRUE(plano.contains(QString::fromUtf8(frase))) << frase;
    EXPECT_FALSE(plano.contains(QChar(0xFFFD))) << "the document is not valid UTF-8";

    std::set<QString> anclas;
    const QRegularExpression nombre(QStringLiteral(R"re((?:name|id)\s*=\s*"([^"]+)")re"));
    for (auto m = nombre.globalMatch(texto); m.hasNext();)
        anclas.insert(m.next().captured(1));
    const QRegularExpression salto(QStringLiteral(R"re(href\s*=\s*"([^"]*)")re"));
    for (auto m = salto.globalMatch(texto); m.hasNext();) {
        const QString destino = m.next().captured(1);
        ASSERT_TRUE(destino.startsWith(QLatin1Char('#'))) << "the help links only inside itself: " << destino.toStdString();
        EXPECT_TRUE(anclas.count(destino.mid(1))) << "no anchor for " << destino.toStdString();
    }

    const auto imagenes = Imagenes(visor);
    for (const auto& [imagen, cargada] : imagenes)
        EXPECT_TRUE(cargada) << imagen.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    // CTest lists the tests by running this program without the test's
    // environment, and there may be no display then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
