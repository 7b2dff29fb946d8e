// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"
#include "mesa.h"
#include "reglas.h"

namespace poquer {

std::int32_t GanadorJugada(Mesa& mesa)
{
    const std::int32_t numJugadores = NumJugadores;
    // Every score is at least 100000, so the first seat always takes the lead and ganador is set.
    std::int32_t mejor = 0;
    std::int32_t ganador = 0;
    std::string mejorDescripcion;
    bool empate = false;
    std::string descripcion;

    for (std::int32_t i = 1; i <= numJugadores; ++i) {
        const std::int32_t puntos = EvaluarJugada(i, descripcion);
        if (puntos > mejor) {
            mejor = puntos;
            ganador = i;
            mejorDescripcion = descripcion;
            // A better hand breaks any tie among the worse ones before it.
            empate = false;
        } else if (puntos == mejor) {
            // Only an equal best score ties: if seats 1 and 2 score alike and seat 3 higher, the
            // tie set at seat 2 is cleared at seat 3, which wins.
            empate = true;
        }
    }

    if (empate) {
        mesa.Mensaje("Hay Empate (" + mejorDescripcion +
                     "). Se deja el dinero en la mesa para la proxima jugada.");
        // -1 means no winner this hand.
        return -1;
    }
    mesa.Mensaje("Juego para " + jugadores[ganador].nombre + " con " + mejorDescripcion);
    return ganador;
}

} // namespace poquer
