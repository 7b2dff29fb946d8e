// SPDX-License-Identifier: GPL-2.0-or-later
#include "match/partida.h"

#include "core/estado.h"
#include "core/mesa.h"

namespace poquer {

namespace {

bool partidaEnCurso = false;

} // namespace

bool PartidaEnCurso() { return partidaEnCurso; }

// One match at a time. Chosen from a pump of a running match, a further
// match would play there to its end and then hand the interrupted one a
// table, a turn and a scoreboard that are no longer its own: it would throw
// again for a player who had already scored, write into another player's
// column and name a second winner. To start again the player cancels first.
void Jugar1Click(Mesa& mesa)
{
    if (partidaEnCurso)
        return;
    partidaEnCurso = true;
    // Cleared however the match ends, an error report included.
    struct Fin {
        ~Fin() { partidaEnCurso = false; }
    } fin;
    Cancelado = false;
    // The shortcut works from the configuration window too, where nothing
    // on the table shows that a match has begun.
    const bool ronda = mesa.RondaElegida();
    mesa.Anunciar(ronda ? "Empieza la partida de La Ronda" : "Empieza la partida de Poker de Dados");
    if (ronda)
        PartidaRonda(mesa);
    else
        PartidaPoquer(mesa);
}

void CancelarJuegoenCurso1Click(Mesa& mesa)
{
    mesa.Habilitar(Control::Button1, false);
    mesa.Habilitar(Control::Button2, false);
    mesa.Habilitar(Control::Button3, false);
    mesa.Mensaje("Se ha CANCELADO la Partida en Curso.");
    // Set only once the box is closed; the match lies further down this same
    // chain of calls, so it still sees the flag at its next test.
    Cancelado = true;
}

void Salir1Click(Mesa& mesa)
{
    Cancelado = true;
    mesa.PedirSalida();
}

} // namespace poquer
