// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick for the game's start-up: the least a Qt 6 Widgets program
// can do to put a window of the game's size on the screen.
// Built a second time as VENTANA_CON_LETRA: the same window with one line of
// text (the first text a program shows sets up fontconfig and loads a
// typeface), linked with the game's sound libraries but calling none of
// them. What the game takes beyond that one is its own work.
#include <QApplication>
#include <QWidget>
#ifdef VENTANA_CON_LETRA
#include <QLabel>
#endif

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QWidget ventana;
    ventana.resize(559, 354);
#ifdef VENTANA_CON_LETRA
    ventana.setWindowTitle(QStringLiteral("VENTANA CON LETRA"));
    auto* letra = new QLabel(QStringLiteral("Jugador 1"), &ventana);
    letra->move(16, 16);
#else
    ventana.setWindowTitle(QStringLiteral("VENTANA VACIA"));
#endif
    ventana.show();
    return aplicacion.exec();
}
