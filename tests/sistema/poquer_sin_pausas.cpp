// SPDX-License-Identifier: GPL-2.0-or-later
// The program as it starts, with its message loop, but with every pause of
// the game cut to a millisecond: a whole match driven from outside (the
// accessibility bus) then takes seconds rather than minutes. Not to nothing:
// a wait that pumps without ever sleeping starves Qt's timers, and a button
// pressed through the bus clicks on one. Nothing else differs from the real
// program.
#include "ui/aplicacion.h"
#include "ui/informe.h"
#include "ui/tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poquer"));
    QApplication::setQuitOnLastWindowClosed(false);
    QAccessible::isActive();
    auto programa = poquer::Arrancar();
    programa->mesa.PonerPausaMaxima(1);
    programa->Form1->show();
    if (!programa->errorArranque.empty()) {
        const QString texto = QString::fromStdString(programa->errorArranque);
        QTimer::singleShot(0, programa->Form1.get(), [texto] { poquer::Atender([texto] { poquer::InformarError(texto); }); });
    }
    const int resultado = QApplication::exec();
    programa.reset();
    return resultado;
}
