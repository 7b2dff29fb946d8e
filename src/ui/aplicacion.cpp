// SPDX-License-Identifier: GPL-2.0-or-later
#include "aplicacion.h"

#include "controles.h"
#include "estilo.h"
#include "imagen_dado.h"
#include "informe.h"
#include "ui/sonido/reproductor.h"
#include "tform1.h"
#include "tform2.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace poquer {

Programa::~Programa() = default;

namespace {

// The program's icon, the K on grey, drawn once at the sizes title bars and
// task bars ask for. An icon made from the SVG file would load Qt's
// icon-engine and every image-format plugin before the window could show.
// Larger views (task switchers, menus) take the scalable icon installed with
// the desktop entry; a 128-pixel copy here would have been two thirds of
// what the window sends to the X server as it is first shown.
QIcon IconoDelPrograma()
{
    QSvgRenderer dibujo(RutaDibujo(2));
    QIcon icono;
    for (const int lado : {16, 24, 32, 48, 64}) {
        QPixmap imagen(lado, lado);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        dibujo.render(&pintor);
        pintor.end();
        icono.addPixmap(imagen);
    }
    return icono;
}

} // namespace

std::unique_ptr<Programa> Arrancar()
{
    auto programa = std::make_unique<Programa>();
    InstalarEstilo();
    // The table's font for everything, message boxes too. A line edit also
    // lays its text out in the application's font while it is being built,
    // before it takes its window's, which would load a second typeface for
    // nothing.
    QApplication::setFont(LetraDeMesa(Letra::Normal));

    // The configuration window is bound to the table only after the
    // creation handler, which deals without it.
    programa->Form1 = std::make_unique<TForm1>(programa->mesa);
    programa->mesa.Enlazar(programa->Form1.get(), nullptr);
    PonerVentanaPrincipal(programa->Form1.get());
    programa->Form2 = new TForm2(programa->mesa, programa->Form1.get());

    // AbrirAudio keeps SDL from taking SIGINT and SIGTERM for itself.
    std::string errorAudio;
    try {
        AbrirAudio();
    } catch (const std::exception& error) {
        errorAudio = error.what();
    }
    programa->Form1->AbrirMusicaInicial();
    programa->Form1->FormCreate();

    programa->Form1->PonerForm2(programa->Form2);
    programa->mesa.Enlazar(programa->Form1.get(), programa->Form2);

    programa->errorArranque = errorAudio.empty() ? programa->Form1->ErrorArranque() : errorAudio;
    return programa;
}

std::optional<std::string> BusDeSesion(const char* direccion, const char* carpetaRuntime)
{
    if (direccion != nullptr && *direccion != '\0')
        return std::nullopt;
    // Where libdbus itself would look next, and as it looks: the user's bus
    // of a systemd session, a socket of the user's own and not a link to
    // one, which screen readers reach the game's accessible names by.
    if (carpetaRuntime != nullptr && *carpetaRuntime != '\0') {
        const std::string socket = std::string(carpetaRuntime) + "/bus";
        struct stat estado {};
        if (lstat(socket.c_str(), &estado) == 0 && S_ISSOCK(estado.st_mode) && estado.st_uid == getuid()) {
            // An address escapes every byte but these, as libdbus does.
            std::string resultado = "unix:path=";
            for (const unsigned char c : socket) {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || (c != '\0' && std::strchr("-_/.\\*", c) != nullptr)) {
                    resultado += static_cast<char>(c);
                } else {
                    constexpr char kHex[] = "0123456789abcdef";
                    resultado += {'%', kHex[c >> 4], kHex[c & 0xF]};
                }
            }
            return resultado;
        }
    }
    // With no bus at all libdbus would "autolaunch" one: SDL and Qt's
    // accessibility each fork and try to exec dbus-launch, Qt from a thread
    // of its own while the windows are being built, where a fork child can
    // hang on a lock another thread held. The game has no use for a bus that
    // only it would be on.
    return "disabled:";
}

int EjecutarAplicacion(int argc, char** argv)
{
    // Set before any thread exists.
    if (const auto bus = BusDeSesion(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->c_str(), 1);
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poquer"));
    QApplication::setOrganizationName(QStringLiteral("poquer"));
    IniciarDibujos();
    QApplication::setWindowIcon(IconoDelPrograma());
    // Only "Salir" and the main window's close box end the program, once the
    // outermost handler has returned.
    QApplication::setQuitOnLastWindowClosed(false);

    int resultado = 0;
    {
        std::unique_ptr<Programa> programa = Arrancar();
        programa->Form1->show();
        if (!programa->errorArranque.empty()) {
            // Told once, after the table shows; the game then runs without
            // music.
            const QString texto = QString::fromStdString(programa->errorArranque);
            Diferir(programa->Form1.get(), [texto] { InformarError(texto); });
        }
        resultado = QApplication::exec();
    }
    CerrarAudio();
    return resultado;
}

} // namespace poquer
