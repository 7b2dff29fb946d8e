// SPDX-License-Identifier: GPL-2.0-or-later
// La Ronda: six rounds in which every player throws five dice, picks a value
// not yet used, has the other dice thrown again twice and scores the hits on
// the scoreboard. The loop runs inside "Jugar" and sees the other handlers
// (the "Descarte" button, cancel, the configuration window) only through the
// game state's flags, which it tests at fixed points.
#include "core/conversion.h"
#include "core/estado.h"
#include "core/mesa.h"
#include "core/reglas.h"
#include "match/actas.h"
#include "match/partida.h"

#include <optional>
#include <string>

namespace poquer {

namespace {

bool ValorValido(std::int32_t v) { return v >= 1 && v <= NumCaras; }

// One re-roll: the dice that miss the value are thrown (all five when none
// misses). False when the match was cancelled meanwhile.
bool Relanzar(Mesa& mesa, std::int32_t p, int pausa)
{
    MarcarNoIguales(p);
    TirarDados(mesa, p);
    if (Cancelado)
        return false;
    mesa.Pausa(pausa);
    return true;
}

// One turn of player p. False when the match must end (cancelled).
bool JugarTurno(Mesa& mesa, std::int32_t p)
{
    JugadorActual = p;
    Aciertos = 0;
    MarcarTurno(mesa, p);

    // The first throw marks all five without showing them yellow.
    for (dado& d : jugadores[p].dados)
        d.marcado = true;
    TirarDados(mesa, p);
    if (Cancelado)
        return false;
    mesa.Pausa(400);

    // Computer or person is decided afresh every turn, so a name typed or
    // erased mid-match takes effect from that seat's next turn. Only a box
    // with no character at all is the computer; blanks are a name.
    Automatico = mesa.CajaNombre(p).empty();

    for (int v = 1; v <= NumCaras; ++v)
        mesa.Marcar(BotonValor(v), false);
    for (int v = 1; v <= NumCaras; ++v)
        mesa.Habilitar(BotonValor(v), true);

    if (Automatico) {
        ElegirValor(mesa);
        if (ValorValido(ValorElegido))
            mesa.Anunciar(jugadores[p].nombre + " elige " + TablaCaras[ValorElegido].etiqueta);
        if (SonidoActivo)
            LocutarValor(mesa, ValorElegido);
        if (!Relanzar(mesa, p, 800) || !Relanzar(mesa, p, 800))
            return false;
    } else {
        mesa.Habilitar(Control::Button3, true);
        // The keyboard starts on the first value still free.
        for (int v = 1; v <= NumCaras; ++v)
            if (!jugadores[p].usados[v]) {
                mesa.Enfocar(BotonValor(v));
                break;
            }
        ValorElegido = -1;
        TurnoHecho = false;
        {
            TurnoPersonaAbierto = true;
            struct Cerrar {
                ~Cerrar() { TurnoPersonaAbierto = false; }
            } cerrar;
            // TurnoHecho alone is not enough: the dice-poker buttons set it
            // too and scoring value -1 would fail. Only this player's own
            // "Descarte", with a value chosen, ends the wait.
            do {
                mesa.Bombear();
                mesa.Pausa(100);
            } while (!(TurnoHecho && ValorValido(ValorElegido)) && !Cancelado);
        }
        if (Cancelado)
            return false;
        mesa.Anunciar(jugadores[p].nombre + " elige " + TablaCaras[ValorElegido].etiqueta);
        if (SonidoActivo)
            LocutarValor(mesa, ValorElegido);
        if (!Relanzar(mesa, p, 1200) || !Relanzar(mesa, p, 800))
            return false;
    }

    PuntuarTurno(mesa);
    // The two cells just written, as a player who sees the board reads them.
    mesa.Anunciar(jugadores[p].nombre + ", " + TablaCaras[ValorElegido].etiqueta + ": " + mesa.Celda(p, ValorElegido) +
                  " puntos. TOTAL: " + mesa.Celda(p, FilaTotal));
    return true;
}

std::optional<std::int32_t> Total(Mesa& mesa, std::int32_t p)
{
    const std::string texto = mesa.Celda(p, FilaTotal);
    if (texto.empty())
        return std::nullopt;
    return TextoAEntero(texto);
}

} // namespace

void PrepararRonda(Mesa& mesa)
{
    mesa.Habilitar(Control::Button3, false);
    for (int p = 1; p <= NumAsientos; ++p)
        mesa.PonerVisible(EtiquetaDinero(p), false);
    for (jugador& j : jugadores)
        for (bool& usado : j.usados)
            usado = false;

    for (int fila = 0; fila <= FilaTotal; ++fila)
        for (int columna = 0; columna <= NumAsientos; ++columna)
            mesa.PonerCelda(columna, fila, "");
    for (int v = 1; v <= NumCaras; ++v)
        mesa.PonerCelda(0, v, TablaCaras[v].etiqueta);
    mesa.PonerCelda(0, FilaTotal, "TOTAL");
    for (int p = 1; p <= NumAsientos; ++p)
        mesa.PonerCelda(p, 0, jugadores[p].nombre);
}

void PartidaRonda(Mesa& mesa)
{
    PrepararRonda(mesa);

    // One round a value.
    for (int ronda = 1; ronda <= NumCaras; ++ronda) {
        mesa.Anunciar("Ronda " + std::to_string(ronda));
        // Read once a round: a change of players made mid-round waits for
        // the next one.
        const std::int32_t n = NumJugadores;
        for (std::int32_t p = 1; p <= n; ++p)
            if (!JugarTurno(mesa, p))
                return;
    }

    // The highest total wins; between equal totals the lower seat. A seat
    // whose TOTAL is still empty never played (it was added during the last
    // round) and is left out of the comparison rather than counted as 0.
    std::int32_t ganador = 1;
    std::optional<std::int32_t> mejor = Total(mesa, ganador);
    const std::int32_t n = NumJugadores;
    for (std::int32_t q = 1; q <= n; ++q) {
        const std::optional<std::int32_t> total = Total(mesa, q);
        if (total && (!mejor || *total > *mejor)) {
            ganador = q;
            mejor = total;
        }
    }

    mesa.Anunciar("Fin de la partida");
    mesa.Mensaje("Ha ganado " + jugadores[ganador].nombre + " con " + mesa.Celda(ganador, FilaTotal) + " puntos.");
    mesa.Habilitar(Control::Button3, false);
    AnotarFinRonda(mesa, ganador);
}

void Button3Click(Mesa& mesa)
{
    const jugador& j = jugadores[JugadorActual];
    for (int v = 1; v <= NumCaras; ++v)
        if (mesa.Marcado(BotonValor(v)) && !j.usados[v])
            ValorElegido = v;

    if (ValorElegido == -1) {
        mesa.Mensaje("Se ha de seleccionar un valor por el que apostar que no hubiera sido ya seleccionado. "
                     "Utiliza para ello los botones redondos.");
        return;
    }

    mesa.Habilitar(Control::Button3, false);
    for (int v = 1; v <= NumCaras; ++v)
        mesa.Habilitar(BotonValor(v), false);
    TurnoHecho = true;
}

void LocutarValor(Mesa& mesa, std::int32_t valor)
{
    // Opening closes the clip still open from the last call, so every
    // announcement starts from its beginning. A clip that cannot be played
    // is reported, and the turn goes on as with the sound off: no wait for
    // a voice that is not there.
    if (!Sonar(mesa, Reproductor::MediaPlayer2, TablaCaras[valor].locucion))
        return;
    mesa.Pausa(1300);
    mesa.Bombear();
}

} // namespace poquer
