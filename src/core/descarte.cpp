// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"
#include "mesa.h"
#include "reglas.h"

namespace poquer {

bool DescarteAutomatico(Mesa& mesa, std::int32_t jugador)
{
    Arreglo<std::int32_t, NumAsientos> puntos;
    std::int32_t mejorOtro = 0;
    std::string caraPropia;
    std::string descripcion;

    const std::int32_t numJugadores = NumJugadores;
    for (std::int32_t i = 1; i <= numJugadores; ++i) {
        puntos[i] = EvaluarJugada(i, descripcion);
        if (i != jugador && puntos[i] > mejorOtro)
            mejorOtro = puntos[i];
        if (i == jugador)
            caraPropia = descripcion.substr(descripcion.size() - LargoNombreJugada);
    }

    // The player count can be lowered in the configuration window while a
    // hand runs, so the seat whose turn it is may lie beyond the players in
    // play. It still rates its own hand and measures it against the seats
    // still in play, as any computer turn does: otherwise it would have no
    // score to stand on and would keep the As whatever it holds.
    if (jugador < 1 || jugador > numJugadores) {
        puntos[jugador] = EvaluarJugada(jugador, descripcion);
        caraPropia = descripcion.substr(descripcion.size() - LargoNombreJugada);
    }

    std::int32_t guardar = As;
    for (int v = 1; v <= NumCaras; ++v)
        if (caraPropia == TablaCaras[v].nombreJugada) {
            guardar = v;
            break;
        }

    // 90000 is just under the gap between two neighbouring categories: stand
    // only a category ahead, or on a clearly better hand of the same one.
    // Scores are at most 765432, so the difference cannot overflow.
    if (puntos[jugador] - 90000 > mejorOtro)
        return false;

    for (int k = 1; k <= NumDados; ++k) {
        dado& d = jugadores[jugador].dados[k];
        if (d.valor != guardar) {
            d.marcado = true;
            MostrarCara(mesa, d, true);
            // Paint each mark as it is made, so the players see the
            // computer pick its dice one by one.
            mesa.Bombear();
            mesa.Pausa(200);
        }
    }
    return true;
}

} // namespace poquer
