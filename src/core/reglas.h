// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The rules that need no animation: the dice-poker hand evaluator, the
// settlement of a hand, the computer's discard, and La Ronda's re-roll rule,
// choice of value and scoring.
#include "caras.h"

#include <cstdint>
#include <optional>
#include <string>

namespace poquer {

class Mesa;

// The La Ronda scoreboard: row 0 and column 0 are headers, rows 1..6 the
// values, row 7 the totals; columns 1..4 the players.
constexpr int FilaTotal = NumCaras + 1;

// Rates the five dice of player `jugador` (1..4) as a dice-poker hand. Returns
// the score (higher is better, six decimal digits: category rank, then the
// worths of the groups) and replaces `descripcion` with the category, " de "
// and the face name of the leading group. Touches nothing else.
std::int32_t EvaluarJugada(std::int32_t jugador, std::string& descripcion);

// The description EvaluarJugada gives with the score `puntos`, read back from
// the score alone; nothing for a number no hand scores.
std::optional<std::string> DescribirPuntos(std::int32_t puntos);

// Rates players 1..NumJugadores, announces the winner or a tie, and returns
// the winner's index or -1 for a tie.
std::int32_t GanadorJugada(Mesa& mesa);

// A computer player's decision in one discard round: false to stand (nothing
// changed), true after marking, yellow and one by one with a pump and 200 ms
// each, every die that does not show the face to keep.
bool DescarteAutomatico(Mesa& mesa, std::int32_t jugador);

// La Ronda: marks the dice of `jugador` that miss ValorElegido; when none
// misses, banks 5 hits and marks all five. Pictures are not touched.
void MarcarNoIguales(std::int32_t jugador);

// La Ronda: the computer's value for JugadorActual, stored in ValorElegido and
// shown on its radio button.
void ElegirValor(Mesa& mesa);

// La Ronda: counts the hits of JugadorActual on ValorElegido, uses the value
// up, and writes the score and the new total on the scoreboard.
void PuntuarTurno(Mesa& mesa);

} // namespace poquer
