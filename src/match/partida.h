// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The match flow: the dice roll and its animation, the turn highlight, the
// two match loops and the handlers through which people take part, and the
// menu commands and music logic that drive them. A match runs inside
// Jugar1Click; every other handler runs nested in one of its pumps and talks
// to it only through the flags of the game state.
#include <cstdint>
#include <string>

namespace poquer {

class Mesa;
enum class Reproductor;

// Opens `fichero` on `reproductor` (closing what it had open) and starts it.
// A sound that cannot be opened or played is told in the error report, and
// the game goes on without it: false then. A broken file beside the game
// must not cost a player the match in progress.
bool Sonar(Mesa& mesa, Reproductor reproductor, const std::string& fichero);

// Dice rolling and selection.
bool TirarDados(Mesa& mesa, std::int32_t jugador);
void MarcarTurno(Mesa& mesa, std::int32_t jugador);
// A click on a die picture; `numeroDado` is the last character of the clicked
// control's name (1..5).
void J11Click(Mesa& mesa, int numeroDado);
// Space or Enter on die control `imagen` (10 * player + die): the click's
// handler, for a die of the player to move only and never while dice roll.
void J11KeyPress(Mesa& mesa, int imagen);
// True while TirarDados animates, nested calls included.
bool TiradaEnCurso();

// Dice poker.
void PartidaPoquer(Mesa& mesa);
void Button1Click(Mesa& mesa); // "Descarte"
void Button2Click(Mesa& mesa); // "Me Planto"

// La Ronda.
void PrepararRonda(Mesa& mesa);
void PartidaRonda(Mesa& mesa);
void Button3Click(Mesa& mesa); // "Descarte" of La Ronda
void LocutarValor(Mesa& mesa, std::int32_t valor);

// Menu commands that reach the match. "Jugar" does nothing while a match runs.
void Jugar1Click(Mesa& mesa);
bool PartidaEnCurso();
void CancelarJuegoenCurso1Click(Mesa& mesa);
void Salir1Click(Mesa& mesa);

// Background music.
void AbrirPistaAleatoria(Mesa& mesa);
void Timer1Timer(Mesa& mesa);
void CheckBox2Click(Mesa& mesa, bool marcada);

} // namespace poquer
