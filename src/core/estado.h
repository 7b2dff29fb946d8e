// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one game state of the program: four seats, the settings of the
// configuration window and the turn flags through which the match loops and
// the window handlers talk. Plain variables, one instance each, alive for the
// whole process; every rule reads and writes them directly.
#include "arreglo.h"
#include "caras.h"

#include <cstdint>
#include <string>

namespace poquer {

class Mesa;

struct dado {
    std::int32_t valor = 1;
    bool marcado = false;
    int imagen = 0; // die control 10 * player + die (J11..J45); 0 until bound
};

struct jugador {
    std::string nombre;
    Arreglo<dado, NumDados> dados;
    std::int32_t dinero = 0;
    Arreglo<bool, NumCaras> usados;
};

inline Arreglo<jugador, NumAsientos> jugadores;

// Face pictures by value: Image1..Image6 on grey, Image7..Image12 on yellow.
inline Arreglo<int, NumCaras> caras;
inline Arreglo<int, NumCaras> carasMarcadas;

// Settings, changed only by the configuration window.
inline std::int32_t NumJugadores = 2;
inline std::int32_t Apuesta = 10000;
inline bool SonidoActivo = true;

// Turn variables and flags.
inline std::int32_t JugadorActual = 1;
inline bool Cancelado = false;
inline bool TurnoHecho = false;
inline bool Plantado = false;
inline bool Automatico = false;
// A person's turn has been announced and waits for them: only then does a
// key on a die or a value act. A key queued before (the Return that closed
// the last hand's box, pressed once more) must not mark a die unheard.
inline bool TurnoPersonaAbierto = false;
inline std::int32_t NumDescarte = 0;
inline std::int32_t ValorElegido = 0;
inline std::int32_t Aciertos = 0;

// Puts every variable back to its value at process start (names empty, dice
// unbound). The program never needs it; tests start from it.
void ReiniciarEstado();

// Start-up, steps 4 to 6: the default names, then the dice and face pictures
// bound to their controls.
void PonerNombresIniciales();
void EnlazarImagenes();

// Deals a fresh dice-poker table: money labels shown, LRonda at "Descarte 0",
// a random grey face on every die of all four seats, marks cleared, 100000 a
// purse.
void NuevaPartida(Mesa& mesa);

// Shows face `valor` on the die, grey or yellow.
void MostrarCara(Mesa& mesa, const dado& d, bool amarilla);

} // namespace poquer
