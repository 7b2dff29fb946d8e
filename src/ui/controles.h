// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The windows stand on layout-less parents with their controls at fixed pixel
// positions, the way the table was designed. Each window keeps one table of
// its controls (kind, name, parent, place, size, text, font, colour, state)
// and builds them all from it, so the look is read in one place.
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

#include <span>

class QFont;
class QWidget;

namespace poquer {

enum class TipoControl {
    Dado,      // a die picture (ImagenDado)
    Imagen,    // a hidden face holder (ImagenDado, never shown)
    Etiqueta,  // QLabel, plain text
    Grupo,     // QGroupBox
    Boton,     // QPushButton
    Radio,     // QRadioButton
    Casilla,   // QCheckBox
    Caja,      // QLineEdit
    Barra,     // horizontal QScrollBar
    Rejilla,   // QTableWidget
};

enum class Letra { Normal, Negrita13, Negrita19 };
enum class Tinta { Sistema, Negro, Rojo };

struct FichaControl {
    TipoControl tipo;
    const char* nombre;
    const char* padre; // nullptr: the window's client area
    int x, y;
    int ancho, alto;   // ancho 0: the width follows the text
    const char* texto = "";
    Letra letra = Letra::Normal;
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
    Tinta tinta = Tinta::Sistema;
    const char* consejo = nullptr; // tooltip
    bool visible = true;
    bool habilitado = true;
    bool marcado = false;
};

using MapaControles = QHash<QString, QWidget*>;

// The font that stands in for "MS Sans Serif": Liberation Sans (Arial's
// metrics), DejaVu Sans when it is missing, at pixel sizes so that every
// caption fits the box it was designed for.
QFont LetraDeMesa(Letra letra);

// Builds the controls of `fichas` in order (a parent before its children) on
// `cliente`, and returns them by name.
MapaControles ConstruirControles(QWidget* cliente, std::span<const FichaControl> fichas);

// A caption for a button or a menu item, which would take '&' for a mnemonic.
QString TextoBoton(const QString& texto);

// A label whose width follows its text, its left edge and height fixed.
void AjustarAnchoEtiqueta(QWidget* etiqueta);

// Where a window of outer size `exterior` stands centred on a screen of size
// `pantalla`: half the difference, truncated toward zero (a screen 3 pixels
// narrower than the window gives -1, not -2).
QPoint PosicionCentrada(QSize pantalla, QSize exterior);

} // namespace poquer
