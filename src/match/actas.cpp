// SPDX-License-Identifier: GPL-2.0-or-later
#include "match/actas.h"

#include "core/conversion.h"
#include "core/estado.h"
#include "core/mesa.h"
#include "core/records.h"
#include "core/reglas.h"

#include <string>

namespace poquer {

namespace {

// Keeps the larger value. An empty optional takes the first value offered, so a seat with no
// figure yet is never compared against zero.
template <typename T>
void Mayor(std::optional<T>& actual, T valor)
{
    if (!actual || valor > *actual)
        actual = valor;
}

// Starts a seat's entry with only its name and whether the computer plays it. The caller adds the
// game's figures.
ActaJugador Asiento(Mesa& mesa, std::int32_t p)
{
    ActaJugador a;
    a.nombre = jugadores[p].nombre;
    // As the match loops decide it at every turn: no character at all in
    // the name box is the computer.
    a.computadora = mesa.CajaNombre(p).empty();
    return a;
}

// Reads one scoreboard cell as a number. An empty cell gives nullopt, which keeps an unplayed cell
// apart from a score of 0.
std::optional<std::int32_t> Numero(Mesa& mesa, std::int32_t columna, int fila)
{
    const std::string texto = mesa.Celda(columna, fila);
    if (texto.empty())
        return std::nullopt;
    return TextoAEntero(texto);
}

} // namespace

void AnotarMano(NotasPoquer& notas, std::int32_t ganador, std::int32_t bote)
{
    std::string descripcion;
    for (std::int32_t p = 1; p <= NumJugadores; ++p)
        Mayor(notas.mejorJugada[p], EvaluarJugada(p, descripcion));
    // A tie (-1) counts no hand won and no pot.
    if (ganador >= 1) {
        ++notas.manosGanadas[ganador];
        Mayor(notas.mayorBote[ganador], bote);
    }
}

void AnotarFinPoquer(Mesa& mesa, const NotasPoquer& notas)
{
    ActaPartida acta;
    acta.juego = Juego::Poquer;
    std::int32_t ganador = 0;
    bool empate = false;
    for (std::int32_t p = 1; p <= NumJugadores; ++p) {
        // Example: purses 50, 80, 80 make seat 2 lead and seat 3 tie, so nobody is marked; 80, 80,
        // 90 make seat 3 lead and clear the tie.
        if (ganador == 0 || jugadores[p].dinero > jugadores[ganador].dinero) {
            ganador = p;
            empate = false;
        } else if (jugadores[p].dinero == jugadores[ganador].dinero) {
            empate = true;
        }
        ActaJugador a = Asiento(mesa, p);
        a.manosGanadas = notas.manosGanadas[p];
        a.mayorBote = notas.mayorBote[p];
        a.mejorJugada = notas.mejorJugada[p];
        acta.jugadores.push_back(a);
    }
    if (!empate && ganador >= 1)
        acta.jugadores[static_cast<std::size_t>(ganador - 1)].ganador = true;
    mesa.AnotarPartida(acta);
}

void AnotarFinRonda(Mesa& mesa, std::int32_t ganador)
{
    ActaPartida acta;
    acta.juego = Juego::Ronda;
    for (std::int32_t p = 1; p <= NumJugadores; ++p) {
        // A seat that never played (added during the last round) has no
        // total and played no match.
        const std::optional<std::int32_t> total = Numero(mesa, p, FilaTotal);
        if (!total)
            continue;
        ActaJugador a = Asiento(mesa, p);
        a.ganador = p == ganador;
        a.total = total;
        // Rows 1..NumCaras hold each value's score; empty rows are skipped.
        for (int v = 1; v <= NumCaras; ++v)
            if (const std::optional<std::int32_t> tirada = Numero(mesa, p, v))
                Mayor(a.mejorTirada, *tirada);
        acta.jugadores.push_back(a);
    }
    mesa.AnotarPartida(acta);
}

} // namespace poquer
