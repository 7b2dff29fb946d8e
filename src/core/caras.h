// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The size of the table and the six faces of the dice. Each fact about a face
// (its labels, its names, its worth, its voice clip and its pictures) is
// written here once; the rules, the match loops and the windows all read it
// from this table.
#include "arreglo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace poquer {

constexpr int NumAsientos = 4; // seats round the table: players 1..4
constexpr int NumDados = 5;    // dice of each player: 1..5
constexpr int NumCaras = 6;    // faces of a die: values 1..6

// Characters of a face's name in a hand's description.
constexpr std::size_t LargoNombreJugada = 6;

// Faces by value. Lower is better.
constexpr int As = 1, Rey = 2, Dama = 3, Valet = 4, Rojo = 5, Negro = 6;

struct FichaCara {
    // Column 0 of the La Ronda scoreboard and the caption of its radio button.
    const char* etiqueta;
    // The face's name, as the dice's accessible names say it.
    const char* nombre;
    // LargoNombreJugada characters, blank-filled, after " de " in a hand's description. The
    // computer's discard reads the last six characters of a description back
    // into a face, so the blanks are part of the name.
    const char* nombreJugada;
    // Worth in La Ronda scores and in the places of a dice-poker score.
    std::int32_t puntos;
    // Voice clip that announces the value in La Ronda.
    const char* locucion;
    // Compiled-in pictures under ":/dados/": on grey, and on yellow for a
    // marked die.
    const char* dibujo;
    const char* dibujoMarcado;
    // What the face shows, drawn plainly if its picture is missing, and
    // whether in red.
    const char* simbolo;
    bool rojo;
};

inline constexpr Arreglo<FichaCara, NumCaras> TablaCaras{std::array<FichaCara, NumCaras>{{
    {"As", "As", "Ases  ", 6, "as.wav", "cara1.svg", "marcada1.svg", "As", true},
    {"K", "Rey", "Reyes ", 5, "rey.wav", "cara2.svg", "marcada2.svg", "K", true},
    {"Q", "Dama", "Reinas", 4, "dama.wav", "cara3.svg", "marcada3.svg", "Q", false},
    {"J", "Valet", "Jotas ", 3, "valet.wav", "cara4.svg", "marcada4.svg", "J", false},
    {"Rojo", "Rojo", "Rojos ", 2, "rojo.wav", "cara5.svg", "marcada5.svg", "10", true},
    {"Negro", "Negro", "Negros", 1, "negro.wav", "cara6.svg", "marcada6.svg", "9", false},
}}};

namespace detalle {

constexpr bool CarasBienFormadas()
{
    for (int v = 1; v <= NumCaras; ++v) {
        const FichaCara& c = TablaCaras[v];
        if (std::string_view(c.nombreJugada).size() != LargoNombreJugada)
            return false;
        // A better face is worth more, and every worth fits the three bits
        // the hand evaluator gives it.
        if (c.puntos < 1 || c.puntos > 7 || (v > 1 && c.puntos >= TablaCaras[v - 1].puntos))
            return false;
    }
    return true;
}

} // namespace detalle

static_assert(detalle::CarasBienFormadas());

} // namespace poquer
