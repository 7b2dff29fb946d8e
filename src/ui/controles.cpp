// SPDX-License-Identifier: GPL-2.0-or-later
#include "controles.h"

#include "imagen_dado.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace poquer {

QFont LetraDeMesa(Letra letra)
{
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    // Hinted across the glyphs only: the advances stay the font's own at any
    // scale, so a caption that fits at 96 dpi fits at every other density.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    switch (letra) {
    case Letra::Normal:
        // The classic 8-point face is narrower than Arial: at its 11 pixels
        // Liberation Sans clips "Sin Nombre" in a scoreboard column and takes
        // more room than any caption was given. Arial Narrow's metrics
        // (Liberation Sans Narrow, or URW's Nimbus Sans Narrow) fit them all.
        f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
                       QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        f.setPixelSize(11);
        break;
    case Letra::Negrita13:
        // The names and purses fit their boxes in the ordinary width.
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        f.setPixelSize(13);
        f.setBold(true);
        break;
    case Letra::Negrita19:
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        f.setPixelSize(19);
        f.setBold(true);
        break;
    }
    return f;
}

QString TextoBoton(const QString& texto)
{
    QString t = texto;
    t.replace(u'&', QStringLiteral("&&"));
    return t;
}

void AjustarAnchoEtiqueta(QWidget* etiqueta)
{
    etiqueta->resize(etiqueta->sizeHint().width(), etiqueta->height());
}

QPoint PosicionCentrada(QSize pantalla, QSize exterior)
{
    // C++ integer division truncates toward zero, as the table's "div" does.
    return {(pantalla.width() - exterior.width()) / 2, (pantalla.height() - exterior.height()) / 2};
}

QPoint LugarDentroDeZona(const QRect& zona, QSize exterior, QPoint deseado)
{
    auto dentro = [](int lugar, int largo, int desde, int hueco) {
        return std::max(desde, std::min(lugar, desde + hueco - largo));
    };
    return {dentro(deseado.x(), exterior.width(), zona.left(), zona.width()),
            dentro(deseado.y(), exterior.height(), zona.top(), zona.height())};
}

ControlesConstruidos ConstruirControles(QWidget* cliente, std::span<const FichaControl> fichas)
{
    ControlesConstruidos controles;
    controles.reserve(fichas.size());
    QHash<QString, QWidget*> porNombre;
    for (const FichaControl& ficha : fichas) {
        QWidget* padre = ficha.padre ? porNombre.value(QString::fromLatin1(ficha.padre)) : cliente;
        if (!padre)
            throw std::logic_error(std::string("el control ") + ficha.nombre + " viene antes que su padre");
        const QString texto = QString::fromUtf8(ficha.texto);
        QWidget* w = nullptr;
        switch (ficha.tipo) {
        case TipoControl::Dado:
            w = new ImagenDado(padre);
            break;
        case TipoControl::Imagen:
            w = new ImagenDado(padre, ImagenDado::Papel::Soporte);
            break;
        case TipoControl::Etiqueta: {
            auto* l = new QLabel(padre);
            l->setTextFormat(Qt::PlainText);
            l->setText(texto);
            l->setAlignment(ficha.alineacion);
            l->setWordWrap(false);
            w = l;
            break;
        }
        case TipoControl::Grupo:
            w = new QGroupBox(TextoBoton(texto), padre);
            break;
        case TipoControl::Boton:
            w = new QPushButton(TextoBoton(texto), padre);
            break;
        case TipoControl::Radio: {
            auto* r = new QRadioButton(TextoBoton(texto), padre);
            r->setChecked(ficha.marcado);
            w = r;
            break;
        }
        case TipoControl::Casilla: {
            auto* c = new QCheckBox(TextoBoton(texto), padre);
            c->setChecked(ficha.marcado);
            w = c;
            break;
        }
        case TipoControl::Caja:
            w = new QLineEdit(texto, padre);
            break;
        case TipoControl::Barra:
            w = new QScrollBar(Qt::Horizontal, padre);
            break;
        case TipoControl::Rejilla:
            w = new QTableWidget(padre);
            break;
        }
        w->setObjectName(QString::fromLatin1(ficha.nombre));
        if (ficha.letra != Letra::Normal)
            w->setFont(LetraDeMesa(ficha.letra));
        if (ficha.tinta != Tinta::Sistema) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, ficha.tinta == Tinta::Rojo ? QColor(255, 0, 0) : QColor(0, 0, 0));
            w->setPalette(p);
        }
        if (ficha.consejo)
            w->setToolTip(QString::fromUtf8(ficha.consejo));
        if (ficha.ancho > 0 && (ficha.tipo == TipoControl::Radio || ficha.tipo == TipoControl::Casilla))
            // This style's check marks are wider than the classic 13 px, so a
            // short box would clip its caption ("Rojo"): it grows to the right.
            w->setGeometry(ficha.x, ficha.y, std::max(ficha.ancho, w->sizeHint().width()), ficha.alto);
        else if (ficha.ancho > 0)
            w->setGeometry(ficha.x, ficha.y, ficha.ancho, ficha.alto);
        else {
            w->move(ficha.x, ficha.y);
            w->resize(w->sizeHint().width(), ficha.alto > 0 ? ficha.alto : w->sizeHint().height());
        }
        w->setEnabled(ficha.habilitado);
        // Hidden explicitly, so that showing the window leaves it hidden.
        w->setVisible(ficha.visible && ficha.tipo != TipoControl::Imagen);
        porNombre.insert(w->objectName(), w);
        controles.push_back(w);
    }
    return controles;
}

} // namespace poquer
