// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"

#include "mesa.h"

namespace poquer {

void ReiniciarEstado()
{
    // Value-initialising the seats gives empty names, dice at 1, unmarked and unbound (imagen 0),
    // no money and no face used.
    jugadores = {};
    caras = {};
    carasMarcadas = {};
    NumJugadores = 2;
    Apuesta = 10000;
    SonidoActivo = true;
    JugadorActual = 1;
    Cancelado = false;
    TurnoHecho = false;
    Plantado = false;
    Automatico = false;
    TurnoPersonaAbierto = false;
    NumDescarte = 0;
    ValorElegido = 0;
    Aciertos = 0;
}

void PonerNombresIniciales()
{
    for (int p = 1; p <= NumAsientos; ++p)
        jugadores[p].nombre = "Jugador " + std::to_string(p);
    // Seat 1 is renamed after the loop, so it ends as "Sin Nombre" and seats 2 to 4 as "Jugador 2"
    // to "Jugador 4".
    jugadores[1].nombre = "Sin Nombre";
}

void EnlazarImagenes()
{
    for (int p = 1; p <= NumAsientos; ++p)
        for (int k = 1; k <= NumDados; ++k)
            jugadores[p].dados[k].imagen = ControlDado(p, k);
    for (int v = 1; v <= NumCaras; ++v) {
        caras[v] = v;
        // Face v maps to picture v on grey and 6 + v on yellow: face 3 to 3 and 9, the
        // Image1..Image12 numbering MostrarImagen expects.
        carasMarcadas[v] = NumCaras + v;
    }
}

void MostrarCara(Mesa& mesa, const dado& d, bool amarilla)
{
    mesa.MostrarImagen(d.imagen, amarilla ? carasMarcadas[d.valor] : caras[d.valor]);
}

void NuevaPartida(Mesa& mesa)
{
    for (int p = 1; p <= NumAsientos; ++p)
        mesa.PonerVisible(EtiquetaDinero(p), true);

    NumDescarte = 1;
    // The label shows NumDescarte - 1, so it reads "Descarte 0" while NumDescarte is 1.
    mesa.PonerTexto(Etiqueta::LRonda, "Descarte " + std::to_string(NumDescarte - 1));

    for (int p = 1; p <= NumAsientos; ++p) {
        for (int k = 1; k <= NumDados; ++k) {
            dado& d = jugadores[p].dados[k];
            d.valor = mesa.CaraAleatoria();
            d.marcado = false;
            MostrarCara(mesa, d, false);
        }
        jugadores[p].dinero = 100000;
    }

    // '$', not "$": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-letter literal + std::string.
    for (int p = 1; p <= NumAsientos; ++p)
        mesa.PonerTexto(EtiquetaDinero(p), '$' + std::to_string(jugadores[p].dinero));
}

} // namespace poquer
