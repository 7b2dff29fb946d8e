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
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    switch (letra) {
    case Letra::Normal:
        f.setPixelSize(11);
        break;
    case Letra::Negrita13:
        f.setPixelSize(13);
        f.setBold(true);
        break;
    case Letra::Negrita19:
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
