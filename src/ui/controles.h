// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The windows stand on layout-less parents with their controls at fixed pixel
// positions, the way the table was designed. Each window keeps one table of
// its controls (kind, name, parent, place, size, text, font, colour, state)
// and builds them all from it, so the look is read in one place. The window
// then keeps typed pointers to the controls it uses, found in the table by
// name while the program is compiled: a control missing from a table, or of
// another kind, is a build failure, never a failure in a match.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QWidget;

namespace poquer {

class ImagenDado;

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

// The controls of a window, in the order of its table.
using ControlesConstruidos = std::vector<QWidget*>;

// Whether a control of kind `tipo` is built as a T.
template <typename T>
constexpr bool ConstruidoComo(TipoControl tipo)
{
    using enum TipoControl;
    if constexpr (std::is_same_v<T, QWidget>)
        return true;
    else if constexpr (std::is_same_v<T, ImagenDado>)
        return tipo == Dado || tipo == Imagen;
    else if constexpr (std::is_same_v<T, QLabel>)
        return tipo == Etiqueta;
    else if constexpr (std::is_same_v<T, QGroupBox>)
        return tipo == Grupo;
    else if constexpr (std::is_same_v<T, QAbstractButton>)
        return tipo == Boton || tipo == Radio || tipo == Casilla;
    else if constexpr (std::is_same_v<T, QPushButton>)
        return tipo == Boton;
    else if constexpr (std::is_same_v<T, QRadioButton>)
        return tipo == Radio;
    else if constexpr (std::is_same_v<T, QCheckBox>)
        return tipo == Casilla;
    else if constexpr (std::is_same_v<T, QLineEdit>)
        return tipo == Caja;
    else if constexpr (std::is_same_v<T, QScrollBar>)
        return tipo == Barra;
    else if constexpr (std::is_same_v<T, QTableWidget>)
        return tipo == Rejilla;
    else
        static_assert(!sizeof(T), "no control is built as this class");
}

// Rows of a window's table that hold controls of class T.
template <typename T, std::size_t M>
struct FilasControles {
    std::array<std::size_t, M> fila;
};

// The rows of the controls named `nombres`, in that order. Only for constant
// evaluation: a name that is not in the table, or a control that is not a T,
// stops the build here.
template <typename T, std::size_t N, std::size_t M>
consteval FilasControles<T, M> BuscarFilas(const FichaControl (&fichas)[N], const char* const (&nombres)[M])
{
    FilasControles<T, M> filas{};
    for (std::size_t m = 0; m < M; ++m) {
        std::size_t i = 0;
        while (i < N && std::string_view(fichas[i].nombre) != nombres[m])
            ++i;
        if (i == N)
            throw "no hay control con este nombre en la tabla";
        if (!ConstruidoComo<T>(fichas[i].tipo))
            throw "el control de este nombre es de otro tipo";
        filas.fila[m] = i;
    }
    return filas;
}

// Every row of kind `tipo`, in the table's order; the table must hold
// exactly M of them.
template <typename T, std::size_t M, std::size_t N>
consteval FilasControles<T, M> FilasDeTipo(const FichaControl (&fichas)[N], TipoControl tipo)
{
    if (!ConstruidoComo<T>(tipo))
        throw "los controles de este tipo son de otra clase";
    FilasControles<T, M> filas{};
    std::size_t m = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (fichas[i].tipo == tipo) {
            if (m == M)
                throw "la tabla tiene demasiados controles de este tipo";
            filas.fila[m++] = i;
        }
    if (m != M)
        throw "faltan controles de este tipo en la tabla";
    return filas;
}

// Whether every control's parent stands before it in the table, as
// ConstruirControles needs.
template <std::size_t N>
consteval bool PadresAntes(const FichaControl (&fichas)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!fichas[i].padre)
            continue;
        std::size_t j = 0;
        while (j < i && std::string_view(fichas[j].nombre) != fichas[i].padre)
            ++j;
        if (j == i)
            return false;
    }
    return true;
}

// The built controls of `filas`, typed.
template <typename T, std::size_t M>
std::array<T*, M> TomarControles(const ControlesConstruidos& controles, const FilasControles<T, M>& filas)
{
    std::array<T*, M> tomados{};
    for (std::size_t m = 0; m < M; ++m)
        tomados[m] = static_cast<T*>(controles.at(filas.fila[m]));
    return tomados;
}

// The font that stands in for "MS Sans Serif": Liberation Sans Narrow at 11
// pixels for ordinary captions, Liberation Sans for the bold names, purses
// and pot, so that every caption fits the box it was designed for.
QFont LetraDeMesa(Letra letra);

// Builds the controls of `fichas` in order (a parent before its children) on
// `cliente`, and returns them in that order.
ControlesConstruidos ConstruirControles(QWidget* cliente, std::span<const FichaControl> fichas);

// A caption for a button or a menu item, which would take '&' for a mnemonic.
QString TextoBoton(const QString& texto);

// A label whose width follows its text, its left edge and height fixed.
void AjustarAnchoEtiqueta(QWidget* etiqueta);

// Where a window of outer size `exterior` stands centred on a screen of size
// `pantalla`: half the difference, truncated toward zero (a screen 3 pixels
// narrower than the window gives -1, not -2).
QPoint PosicionCentrada(QSize pantalla, QSize exterior);

// `deseado`, the outer top-left corner of a window of outer size `exterior`,
// moved as little as it takes for the window to stand wholly inside `zona`
// (a screen's available area). A window larger than the area keeps its top
// and left edges inside it, so that its caption and menu stay in reach.
QPoint LugarDentroDeZona(const QRect& zona, QSize exterior, QPoint deseado);

} // namespace poquer
