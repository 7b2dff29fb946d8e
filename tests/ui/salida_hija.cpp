// SPDX-License-Identifier: GPL-2.0-or-later
// A child process for the end of the program, which a test cannot watch from
// inside (leaving the message loop ends the process). It starts as the
// program does, is told to leave in one of three ways, and exits with 0 only
// when the message loop ended as it should:
//   sin_partida        "Salir" with no match running: the loop ends at once.
//   en_partida         "Salir" in the first pump of a match between two
//                      computer seats: the match unwinds without naming a
//                      winner, "Jugar" returns, then the loop ends.
//   cierre_en_partida  the same with the main window's close box.
#include "ui/aplicacion.h"
#include "ui/informe.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include "comun/datos_privados.h"
#include "core/estado.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const char* modo = argv[1];
    const poquer::prueba::DatosPrivados datos;
    QApplication aplicacion(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    auto programa = poquer::Arrancar();
    programa->mesa.PonerPausasActivas(false);
    programa->Form1->show();

    // Every box is answered at once; a winner's message is a failure.
    bool ganadorNombrado = false;
    QTimer contestador;
    contestador.setInterval(5);
    QObject::connect(&contestador, &QTimer::timeout, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const QString texto = caja->text();
            if (texto.startsWith("Juego para") || texto.startsWith("Hay Empate") || texto.contains("Desplumado"))
                ganadorNombrado = true;
            caja->button(QMessageBox::Ok)->click();
        }
    });
    contestador.start();

    // Should the loop never end, the test fails instead of hanging.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });

    QAction* salir = programa->Form1->findChild<QAction*>("Salir1");
    QAction* jugar = programa->Form1->findChild<QAction*>("Jugar1");
    bool jugarTermino = false;
    bool esperaba = false;
    if (std::strcmp(modo, "sin_partida") == 0) {
        QTimer::singleShot(0, salir, &QAction::trigger);
        jugarTermino = true;
    } else {
        const bool cierre = std::strcmp(modo, "cierre_en_partida") == 0;
        if (!cierre && std::strcmp(modo, "en_partida") != 0)
            return 2;
        programa->Form2->Edit(1)->setText(""); // both seats to the computer
        programa->Form2->CheckBox(1)->setChecked(false); // the media may be missing here
        QTimer::singleShot(0, jugar, [&, cierre] {
            QTimer::singleShot(0, programa->Form1.get(), [&, cierre] {
                esperaba = !jugarTermino;
                if (cierre)
                    programa->Form1->close();
                else
                    salir->trigger();
            });
            jugar->trigger();
            jugarTermino = true;
        });
    }
    const int resultado = QApplication::exec();
    programa.reset();
    std::printf("modo %s: exec %d, jugar terminado %d, pedido dentro de la partida %d, ganador %d, cancelado %d\n", modo,
                resultado, jugarTermino, esperaba, ganadorNombrado, poquer::Cancelado);
    if (resultado != 0 || !jugarTermino || ganadorNombrado || !poquer::Cancelado)
        return 1;
    if (std::strcmp(modo, "sin_partida") != 0 && !esperaba)
        return 1;
    return 0;
}
