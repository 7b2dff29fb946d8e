// SPDX-License-Identifier: GPL-2.0-or-later
#include "match/partida.h"

#include "match/actas.h"

#include "core/aritmetica.h"
#include "core/estado.h"
#include "core/mesa.h"
#include "core/reglas.h"

#include <string>

namespace poquer {

namespace {

constexpr int PausaTurno = 100;
constexpr int PausaTrasComputadora = 1000;

void MostrarDescarte(Mesa& mesa)
{
    const std::string texto = "Descarte " + std::to_string(Restar32(NumDescarte, 1));
    mesa.PonerTexto(Etiqueta::LRonda, texto);
    mesa.Anunciar(texto);
}

std::string Dinero(std::int32_t jugador)
{
    // '$', not "$": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-letter literal + std::string.
    return '$' + std::to_string(jugadores[jugador].dinero);
}

void AnunciarDinero(Mesa& mesa, std::int32_t jugador)
{
    mesa.Anunciar("Dinero de " + jugadores[jugador].nombre + ": " + Dinero(jugador));
}

void MostrarDinero(Mesa& mesa, std::int32_t jugador)
{
    mesa.PonerTexto(EtiquetaDinero(jugador), Dinero(jugador));
    AnunciarDinero(mesa, jugador);
}

// After the result of a hand a sighted player sees where the pot went and
// every purse at a glance; a blind player hears them in seat order.
void AnunciarReparto(Mesa& mesa, std::int32_t ganador, std::int32_t bote)
{
    if (ganador >= 1)
        mesa.Anunciar(jugadores[ganador].nombre + " se lleva el bote: " + std::to_string(bote));
    else
        mesa.Anunciar("El bote se queda en la mesa: " + std::to_string(bote));
    for (std::int32_t i = 1; i <= NumJugadores; ++i)
        AnunciarDinero(mesa, i);
}

// The match is over: the richest seat has won it.
void AnunciarFin(Mesa& mesa)
{
    std::int32_t ganador = 1;
    for (std::int32_t i = 2; i <= NumJugadores; ++i)
        if (jugadores[i].dinero > jugadores[ganador].dinero)
            ganador = i;
    mesa.Anunciar("Fin de la partida. Gana " + jugadores[ganador].nombre + " con " + Dinero(ganador));
}

// True from the moment a person's turn has been announced and the keyboard
// sent to it until the turn is over, however it ends.
struct TurnoDePersona {
    TurnoDePersona() { TurnoPersonaAbierto = true; }
    ~TurnoDePersona() { TurnoPersonaAbierto = false; }
    TurnoDePersona(const TurnoDePersona&) = delete;
    TurnoDePersona& operator=(const TurnoDePersona&) = delete;
};

void MostrarBote(Mesa& mesa, std::int32_t bote)
{
    const std::string texto = std::to_string(bote);
    mesa.PonerTexto(Etiqueta::lmesa, texto);
    mesa.Anunciar("Dinero en la mesa: " + texto);
}

// The dice a computer has just marked, as a player who sees them turn yellow
// reads them.
std::string Descartados(const jugador& j)
{
    std::string texto;
    for (const dado& d : j.dados)
        if (d.marcado) {
            if (!texto.empty())
                texto += ", ";
            texto += d.valor >= 1 && d.valor <= NumCaras ? TablaCaras[d.valor].nombre : "?";
        }
    return texto;
}

void HabilitarBotones(Mesa& mesa, bool habilitados)
{
    mesa.Habilitar(Control::Button1, habilitados);
    mesa.Habilitar(Control::Button2, habilitados);
}

std::int32_t Siguiente(std::int32_t jugador)
{
    jugador = Sumar32(jugador, 1);
    // NumJugadores is read at each move: the configuration window may have
    // changed it during the turn.
    return jugador > NumJugadores ? 1 : jugador;
}

// Every player pays the stake into the pot. False when one cannot: the match
// is over then.
bool CobrarApuestas(Mesa& mesa, std::int32_t& bote)
{
    const std::int32_t n = NumJugadores;
    for (std::int32_t i = 1; i <= n; ++i) {
        // The bet may be changed in the configuration window at any time, to
        // any 32-bit value: the arithmetic wraps instead of overflowing.
        const std::int32_t apuesta = Apuesta;
        bote = Sumar32(bote, apuesta);
        MostrarBote(mesa, bote);
        jugador& j = jugadores[i];
        j.dinero = Restar32(j.dinero, apuesta);
        if (j.dinero < 0) {
            mesa.Mensaje(j.nombre + " ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!");
            AnunciarFin(mesa);
            Cancelado = true;
            return false;
        }
        MostrarDinero(mesa, i);
    }
    return true;
}

// Every player throws all five dice once, from the player who starts the
// hand. False when the match was cancelled.
bool TiradasIniciales(Mesa& mesa, std::int32_t primerJugador)
{
    const std::int32_t n = NumJugadores;
    std::int32_t x = primerJugador;
    for (std::int32_t t = 1; t <= n; ++t) {
        if (Cancelado)
            return false;
        for (dado& d : jugadores[x].dados)
            d.marcado = true;
        MarcarTurno(mesa, x);
        TirarDados(mesa, x);
        if (Cancelado)
            return false;
        x = Siguiente(x);
    }
    return true;
}

// One turn of a discard round for JugadorActual. False when the match was
// cancelled.
bool TurnoDescarte(Mesa& mesa)
{
    HabilitarBotones(mesa, false);
    MarcarTurno(mesa, JugadorActual);
    mesa.Bombear();
    mesa.Pausa(PausaTurno);

    // Who plays a seat is decided afresh at every turn: an empty name box,
    // not even a blank in it, means the computer.
    Automatico = mesa.CajaNombre(JugadorActual).empty();

    if (Automatico) {
        if (DescarteAutomatico(mesa, JugadorActual)) {
            if (const std::string dados = Descartados(jugadores[JugadorActual]); !dados.empty())
                mesa.Anunciar(jugadores[JugadorActual].nombre + " descarta: " + dados);
            TirarDados(mesa, JugadorActual);
        } else {
            mesa.Mensaje("El jugador " + jugadores[JugadorActual].nombre + " se planta.");
            Plantado = true;
        }
        if (Cancelado)
            return false;
        mesa.Pausa(PausaTrasComputadora);
    } else {
        HabilitarBotones(mesa, true);
        mesa.EnfocarDado(ControlDado(JugadorActual, 1));
        TurnoHecho = false;
        const TurnoDePersona abierto;
        // No time limit: the turn ends only through the buttons or a cancel,
        // both of which run in these pumps.
        do {
            mesa.Bombear();
            mesa.Pausa(PausaTurno);
        } while (!TurnoHecho && !Cancelado);
        if (Cancelado) {
            // A cancel made between the last turn and this one turned the
            // buttons off before they were turned on above; the match ends
            // here, so leave them as the cancel meant them.
            HabilitarBotones(mesa, false);
            return false;
        }
    }

    JugadorActual = Siguiente(JugadorActual);
    mesa.Bombear();
    mesa.Pausa(PausaTurno);
    return true;
}

// Up to two discard rounds; a stand ends the discarding after the round in
// which it happened. False when the match was cancelled.
bool RondasDescarte(Mesa& mesa)
{
    Plantado = false;
    for (;;) {
        NumDescarte = Sumar32(NumDescarte, 1);
        MostrarDescarte(mesa);
        const std::int32_t n = NumJugadores;
        for (std::int32_t t = 1; t <= n; ++t)
            if (!TurnoDescarte(mesa))
                return false;
        if (Cancelado)
            return false;
        // Two discard rounds at most, fewer after a stand.
        if (NumDescarte >= 3 || Plantado)
            return true;
    }
}

} // namespace

void PartidaPoquer(Mesa& mesa)
{
    NuevaPartida(mesa);
    std::int32_t bote = 0;
    std::int32_t primerJugador = 1;
    NotasPoquer notas;

    for (;;) {
        NumDescarte = 1;
        JugadorActual = primerJugador;
        mesa.Anunciar("Nueva mano");
        MostrarDescarte(mesa);

        if (!CobrarApuestas(mesa, bote)) {
            // A stake that cannot be paid ends the match by its rules.
            AnotarFinPoquer(mesa, notas);
            return;
        }
        if (!TiradasIniciales(mesa, primerJugador))
            return;
        if (!RondasDescarte(mesa))
            return;

        const std::int32_t ganador = GanadorJugada(mesa);
        AnotarMano(notas, ganador, bote);
        if (ganador >= 1) {
            jugador& g = jugadores[ganador];
            g.dinero = Sumar32(g.dinero, bote);
            mesa.PonerTexto(EtiquetaDinero(ganador), Dinero(ganador));
            AnunciarReparto(mesa, ganador, bote);
            bote = 0;
            primerJugador = ganador;
        } else {
            // A tie leaves the pot on the table, and the seat that started
            // the tied hand starts again.
            AnunciarReparto(mesa, ganador, bote);
            primerJugador = JugadorActual;
        }

        std::int32_t arruinado = 0;
        for (std::int32_t i = 1; i <= NumJugadores; ++i)
            if (jugadores[i].dinero <= 0)
                arruinado = i;
        if (arruinado != 0) {
            mesa.Mensaje(jugadores[arruinado].nombre + " ha sido Desplumado. UHHHHH!");
            AnunciarFin(mesa);
            AnotarFinPoquer(mesa, notas);
            return;
        }
    }
}

void Button1Click(Mesa& mesa)
{
    if (!TirarDados(mesa, JugadorActual)) {
        mesa.Mensaje("No hay dados seleccionados para descartar.");
        return;
    }
    HabilitarBotones(mesa, false);
    TurnoHecho = true;
}

void Button2Click(Mesa& mesa)
{
    HabilitarBotones(mesa, false);
    Plantado = true;
    TurnoHecho = true;
}

} // namespace poquer
