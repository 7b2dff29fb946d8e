// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"
#include "reglas.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace poquer {

namespace {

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
const std::array<std::array<std::string, NumCaras + 1>, NumCategorias> Descripciones = [] {
    std::array<std::array<std::string, NumCaras + 1>, NumCategorias> d;
    for (int c = 0; c < NumCategorias; ++c)
        for (int v = 1; v <= NumCaras; ++v) {
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] = TextoCategoria[static_cast<std::size_t>(c)];
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += " de ";
            d[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] += TablaCaras[v].nombreJugada;
        }
    return d;
}();

// The face of each worth, to read the leading group's face back from its key.
constexpr std::array<std::int32_t, 8> CaraDePuntos = [] {
    std::array<std::int32_t, 8> c{};
    for (int v = 1; v <= NumCaras; ++v)
        c[static_cast<std::size_t>(TablaCaras[v].puntos)] = v;
    return c;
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
    const Arreglo<dado, NumDados>& dados = jugadores[jugador].dados;
    std::array<std::int32_t, NumDados> v;
    bool fuera = false;
    #pragma GCC unroll 5
    for (int k = 0; k < NumDados; ++k) {
        v[static_cast<std::size_t>(k)] = dados[k + 1].valor;
        fuera |= static_cast<std::uint32_t>(dados[k + 1].valor) - 1 > NumCaras - 1;
    }
    if (fuera)
        throw std::out_of_range("cara de dado fuera de rango en el jugador " + std::to_string(jugador));

    // The groups of a hand are the runs of equal values once its dice are
    // sorted. Each run is one face, so counting the dice of each face gives
    // the same groups in the same ascending order of value, with no sort and
    // no branch on the dice: four bits a face in one word.
    std::uint32_t cuentas = 0;
    #pragma GCC unroll 5
    for (std::size_t k = 0; k < NumDados; ++k)
        cuentas += 1u << (4 * (v[k] - 1));

    // Largest groups first, and among groups of one size the better face
    // first: a double pair is named after its better pair, and the odd dice
    // break ties best first. The runs come in ascending order of value, so
    // this is exactly the order a stable sort by size gives. Size and worth
    // go into one key so that the groups sort as plain numbers; a face with
    // no die gets key 0 (no dice, worth 0): it adds no points and sorts
    // behind every real group.
    std::array<std::int32_t, NumCaras> clave;
    std::size_t numGrupos = 0;
    #pragma GCC unroll 6
    for (std::int32_t cara = 1; cara <= NumCaras; ++cara) {
        const auto cuenta = static_cast<std::int32_t>((cuentas >> (4 * (cara - 1))) & 0xF);
        numGrupos += cuenta != 0;
        clave[static_cast<std::size_t>(cara - 1)] = cuenta != 0 ? cuenta * 8 + TablaCaras[cara].puntos : 0;
    }
    Ordenar6(clave, [](std::int32_t a, std::int32_t b) { return a >= b; });

    const std::int32_t caraPrimera = CaraDePuntos[static_cast<std::size_t>(clave[0] & 7)];
    const Categoria categoria = CategoriaPorForma[numGrupos][static_cast<std::size_t>(clave[0] >> 3)];

    // Worths are 1..7, so each group's points stay within its own decimal
    // digit and the score reads as rank, then the worths in group order.
    const std::int32_t puntos = BaseCategoria[categoria] + 10000 * (clave[0] & 7) + 1000 * (clave[1] & 7) +
                                100 * (clave[2] & 7) + 10 * (clave[3] & 7) + (clave[4] & 7);

    descripcion = Descripciones[categoria][static_cast<std::size_t>(caraPrimera)];
    return puntos;
}

std::optional<std::string> DescribirPuntos(std::int32_t puntos)
{
    // The sizes of the groups of each category, largest first.
    constexpr std::array<std::array<int, NumDados>, NumCategorias> Formas{{
        {5}, {4, 1}, {3, 2}, {1, 1, 1, 1, 1}, {3, 1, 1}, {2, 2, 1}, {2, 1, 1, 1},
    }};
    const std::int32_t rango = puntos / 100000;
    if (puntos < 0 || rango < 1 || rango > NumCategorias)
        return std::nullopt;
    const auto categoria = static_cast<std::size_t>(NumCategorias - rango);
    if (BaseCategoria[categoria] != rango * 100000)
        return std::nullopt;
    // The worths of the groups, one decimal digit each: a face once, and
    // within groups of one size the better face first.
    std::array<std::int32_t, NumDados> valor{};
    std::int32_t resto = puntos % 100000;
    for (int k = NumDados - 1; k >= 0; --k, resto /= 10)
        valor[static_cast<std::size_t>(k)] = resto % 10;
    bool vista[8] = {};
    for (std::size_t k = 0; k < NumDados; ++k) {
        const int tamano = Formas[categoria][k];
        const std::int32_t v = valor[k];
        if (tamano == 0) {
            if (v != 0)
                return std::nullopt;
            continue;
        }
        if (v < 1 || v > NumCaras || vista[v])
            return std::nullopt;
        vista[v] = true;
        if (k > 0 && Formas[categoria][k - 1] == tamano && valor[k - 1] < v)
            return std::nullopt;
    }
    return Descripciones[categoria][static_cast<std::size_t>(CaraDePuntos[static_cast<std::size_t>(valor[0])])];
}

} // namespace poquer
