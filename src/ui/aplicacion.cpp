#include "aplicacion.h"

#include "imagen_dado.h"
#include "informe.h"
#include "reproductor.h"
#include "tform1.h"
#include "tform2.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <SDL.h>

#include <exception>

namespace poquer {

Programa::~Programa() = default;

std::unique_ptr<Programa> Arrancar()
{
    auto programa = std::make_unique<Programa>();

    // SDL would otherwise take SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::string errorAudio;
    try {
        AbrirAudio();
    } catch (const std::exception& error) {
        errorAudio = error.what();
    }

    programa->Form1 = std::make_unique<TForm1>(programa->mesa);
    programa->mesa.Enlazar(programa->Form1.get(), nullptr);
    PonerVentanaPrincipal(programa->Form1.get());
    programa->Form1->FormCreate();

    programa->Form2 = std::make_unique<TForm2>(programa->mesa, programa->Form1.get());
    programa->Form1->PonerForm2(programa->Form2.get());
    programa->mesa.Enlazar(programa->Form1.get(), programa->Form2.get());

    programa->errorArranque = errorAudio.empty() ? programa->Form1->ErrorArranque() : errorAudio;
    return programa;
}

int EjecutarAplicacion(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poquer"));
    QApplication::setOrganizationName(QStringLiteral("poquer"));
    // The program's icon is the K on grey.
    IniciarDibujos();
    QApplication::setWindowIcon(QIcon(RutaDibujo(2)));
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
            QTimer::singleShot(0, programa->Form1.get(), [texto] { Atender([texto] { InformarError(texto); }); });
        }
        resultado = QApplication::exec();
    }
    CerrarAudio();
    return resultado;
}

} // namespace poquer
