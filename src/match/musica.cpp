// SPDX-License-Identifier: GPL-2.0-or-later
// The background music: a random track of six, another one a second after it
// ends, and the "Música" box that stops and resumes it. The player itself
// (MediaPlayer3) lives behind the table port; this is only when to open, play
// and stop it.
#include "core/mesa.h"
#include "match/partida.h"

#include <string>

namespace poquer {

namespace {
constexpr Reproductor musica = Reproductor::MediaPlayer3;
}

void AbrirPistaAleatoria(Mesa& mesa)
{
    const int n = mesa.CaraAleatoria();
    // A failed open throws with the device's text and leaves no track open;
    // the caller's error report shows it.
    // 'm', not "m": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-letter literal + std::string.
    mesa.Abrir(musica, 'm' + std::to_string(n) + ".mid");
    if (mesa.PuedeTocar(musica))
        mesa.Tocar(musica);
}

void Timer1Timer(Mesa& mesa)
{
    // With the box unchecked the track stands where it was stopped, and the
    // tick must not even look at it.
    if (!mesa.MusicaActiva())
        return;
    // No track open means an earlier open failed and was already reported.
    // Retrying here would report the same missing file every second; the
    // music box is the way to try again.
    if (!mesa.Abierto(musica))
        return;
    // Still playing, stopped part way, or a track that could not play and so
    // never moves: leave it alone.
    if (mesa.Longitud(musica) != mesa.Posicion(musica))
        return;
    mesa.Pausa(1000);
    AbrirPistaAleatoria(mesa);
}

void CheckBox2Click(Mesa& mesa, bool marcada)
{
    if (!mesa.Abierto(musica)) {
        // Nothing to resume or stop after a failed open. Checking the box is
        // the player's way to try the music again; unchecking has nothing to
        // stop.
        if (marcada)
            AbrirPistaAleatoria(mesa);
        return;
    }
    // Resuming plays the same track on from where it stood: no new track and
    // no can-play test. A device that refuses is not reported (the player
    // behind the port swallows it).
    if (marcada)
        mesa.Tocar(musica);
    else
        mesa.Parar(musica);
}

} // namespace poquer
