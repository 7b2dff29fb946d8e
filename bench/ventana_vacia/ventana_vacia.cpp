// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick for the game's start-up: the least a Qt 6 Widgets program
// can do to put a window of the game's size on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("VENTANA VACIA"));
    ventana.resize(559, 354);
    ventana.show();
    return aplicacion.exec();
}
