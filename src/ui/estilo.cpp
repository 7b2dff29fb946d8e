// SPDX-License-Identifier: GPL-2.0-or-later
#include "estilo.h"

#include <QApplication>

namespace poquer {

int EstiloMesa::styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                          QStyleHintReturn* retorno) const
{
    // Returning 1 lets a lone Alt press move the focus to the menu bar.
    if (pista == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(pista, opcion, widget, retorno);
}

void InstalarEstilo()
{
    // The search among the application's direct children makes a second call install nothing new.
    if (qApp->findChild<EstiloMesa*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        QApplication::setStyle(new EstiloMesa);
}

} // namespace poquer
