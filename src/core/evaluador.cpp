// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"
#include "reglas.h"

#include <array>
#include <stdexcept>

namespace poquer {

// Six characters each: the computer's discard reads the last six characters
// of a description back into a face, so the blanks are part of the name.
const Arreglo<const char*, 6> NombreCara = [] {
    Arreglo<const char*, 6> n;
    n[1] = "Ases  ";
    n[2] = "Reyes ";
    n[3] = "Reinas";
    n[4] = "Jotas ";
    n[5] = "Rojos ";
    n[6] = "Negros";
    return n;
}();

namespace {

// The evaluator's own copy of the dice it rates, so that sorting never moves
// the player's dice on the table. Only one evaluation runs at a time: it
// never pumps, so no handler can start another inside it.
Arreglo<dado, 5> copia;

enum Categoria { Repoquer, Poquer, Full, Escalera, Trio, DoblePareja, Pareja, NumCategorias };

constexpr std::array<const char*, NumCategorias> TextoCategoria{
    "REPOQUER", "POQUER", "FULL", "ESCALERA", "TRIO", "DOBLE PAREJA", "PAREJA"};
constexpr std::array<std::int32_t, NumCategorias> BaseCategoria{
    700000, 600000, 500000, 400000, 300000, 200000, 100000};

// The category by the number of groups and the size of the largest one.
constexpr std::array<std::array<Categoria, 6>, 6> CategoriaPorForma = [] {
    std::array<std::array<Categoria, 6>, 6> t{};
    for (auto& fila : t)
        fila.fill(Pareja);
    t[1][5] = Repoquer;
    t[2][4] = Poquer;
    t[2][3] = Full;
    t[3][3] = Trio;
    t[3][2] = DoblePareja;
    t[4][2] = Pareja;
    t[5][1] = Escalera;
    return t;
}();

// Every description there can be, made once: rating a hand then costs one
// copy into the caller's string, which keeps its capacity from call to call.
const std::array<std::array<std::string, 7>, NumCategorias> Descripciones = [] {
    std::array<std::array<std::string, 7>, NumCategorias> d;
    for (int c = 0; c < NumCategorias; ++c)
        for (int v = As; v <= Negro; ++v) {
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] = TextoCategoria[static_cast<std::size_t>(c)];
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += " de ";
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += NombreCara[v];
        }
    return d;
}();

// Puts a before b when it belongs there; min and max compile to conditional
// moves, so the sort takes no branch that depends on the dice.
template <typename Antes>
inline void Ordenar2(std::int32_t& a, std::int32_t& b, Antes antes)
{
    const std::int32_t x = antes(a, b) ? a : b;
    const std::int32_t y = antes(a, b) ? b : a;
    a = x;
    b = y;
}

// A sorting network for five values (nine exchanges).
template <typename Antes>
inline void Ordenar5(std::array<std::int32_t, 5>& v, Antes antes)
{
    Ordenar2(v[0], v[1], antes);
    Ordenar2(v[3], v[4], antes);
    Ordenar2(v[2], v[4], antes);
    Ordenar2(v[2], v[3], antes);
    Ordenar2(v[1], v[4], antes);
    Ordenar2(v[0], v[3], antes);
    Ordenar2(v[0], v[2], antes);
    Ordenar2(v[1], v[3], antes);
    Ordenar2(v[1], v[2], antes);
}

// A sorting network for six values (twelve exchanges).
template <typename Antes>
inline void Ordenar6(std::array<std::int32_t, 6>& v, Antes antes)
{
    Ordenar2(v[0], v[5], antes);
    Ordenar2(v[1], v[3], antes);
    Ordenar2(v[2], v[4], antes);
    Ordenar2(v[1], v[2], antes);
    Ordenar2(v[3], v[4], antes);
    Ordenar2(v[0], v[3], antes);
    Ordenar2(v[2], v[5], antes);
    Ordenar2(v[0], v[1], antes);
    Ordenar2(v[2], v[3], antes);
    Ordenar2(v[4], v[5], antes);
    Ordenar2(v[1], v[2], antes);
    Ordenar2(v[3], v[4], antes);
}

} // namespace

std::int32_t EvaluarJugada(std::int32_t jugador, std::string& descripcion)
{
    copia = jugadores[jugador].dados;

    std::array<std::int32_t, 5> v;
    bool fuera = false;
    #pragma GCC unroll 5
    for (int k = 0; k < 5; ++k) {
        v[static_cast<std::size_t>(k)] = copia[k + 1].valor;
        fuera |= static_cast<std::uint32_t>(copia[k + 1].valor) - As > Negro - As;
    }
    if (fuera)
        throw std::out_of_range("cara de dado fuera de rango en el jugador " + std::to_string(jugador));

    // Ascending, best face first. Any correct sort leaves the same order.
    Ordenar5(v, [](std::int32_t a, std::int32_t b) { return a <= b; });
    #pragma GCC unroll 5
    for (int k = 0; k < 5; ++k)
        copia[k + 1].valor = v[static_cast<std::size_t>(k)];

    // The runs of equal sorted values become the groups. Each run is one
    // face, so counting the dice of each face gives the same groups in the
    // same ascending order of value, with no branch on the dice: four bits a
    // face in one word.
    std::uint32_t cuentas = 0;
    #pragma GCC unroll 5
    for (std::size_t k = 0; k < 5; ++k)
        cuentas += 1u << (4 * (v[k] - 1));

    // Largest groups first, and among groups of one size the better face
    // first: a double pair is named after its better pair, and the odd dice
    // break ties best first. The runs come in ascending order of value, so
    // this is exactly the order a stable sort by size gives. Size and worth
    // go into one key so that the groups sort as plain numbers; a face with
    // no die gets key 0 (no dice, worth 0): it adds no points and sorts
    // behind every real group.
    std::array<std::int32_t, 6> clave;
    std::size_t numGrupos = 0;
    #pragma GCC unroll 6
    for (std::int32_t cara = As; cara <= Negro; ++cara) {
        const auto cuenta = static_cast<std::int32_t>((cuentas >> (4 * (cara - 1))) & 0xF);
        numGrupos += cuenta != 0;
        clave[static_cast<std::size_t>(cara - 1)] = cuenta != 0 ? cuenta * 8 + (7 - cara) : 0;
    }
    Ordenar6(clave, [](std::int32_t a, std::int32_t b) { return a >= b; });

    const std::int32_t caraPrimera = 7 - (clave[0] & 7);
    const Categoria categoria = CategoriaPorForma[numGrupos][static_cast<std::size_t>(clave[0] >> 3)];

    // Worths are 1..6, so each group's points stay within its own decimal
    // digit and the score reads as rank, then the worths in group order.
    const std::int32_t puntos = BaseCategoria[categoria] + 10000 * (clave[0] & 7) + 1000 * (clave[1] & 7) +
                                100 * (clave[2] & 7) + 10 * (clave[3] & 7) + (clave[4] & 7);

    descripcion = Descripciones[categoria][static_cast<std::size_t>(caraPrimera)];
    return puntos;
}

} // namespace poquer
