// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a match gives the records when it ends by its own rules: the seats in
// play then, each under its name, computer or person as its name box says,
// with its figures. A cancelled match, or one left by "Salir", gives nothing.
#include "core/arreglo.h"
#include "core/caras.h"

#include <cstdint>
#include <optional>

namespace poquer {

class Mesa;

// What a dice-poker match notes of each seat as it goes, by seat.
struct NotasPoquer {
    Arreglo<std::int64_t, NumAsientos> manosGanadas;
    Arreglo<std::optional<std::int32_t>, NumAsientos> mayorBote;
    Arreglo<std::optional<std::int32_t>, NumAsientos> mejorJugada;
};

// After a settlement: every hand in play, and the pot to the winner (none
// after a tie, -1).
void AnotarMano(NotasPoquer& notas, std::int32_t ganador, std::int32_t bote);

// The end of a dice-poker match: a ruin, or a stake that cannot be paid. The
// winner is the seat left with the most money; between equal purses nobody
// is.
void AnotarFinPoquer(Mesa& mesa, const NotasPoquer& notas);

// The end of a La Ronda match, won by `ganador` as its message said: the
// totals and each seat's best turn, read from the scoreboard.
void AnotarFinRonda(Mesa& mesa, std::int32_t ganador);

} // namespace poquer
