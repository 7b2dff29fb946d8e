// SPDX-License-Identifier: GPL-2.0-or-later
#include "estado.h"

#include "mesa.h"

namespace poquer {

const Arreglo<const char*, 6> EtiquetaValor = [] {
    Arreglo<const char*, 6> e;
    e[1] = "As";
    e[2] = "K";
    e[3] = "Q";
    e[4] = "J";
    e[5] = "Rojo";
    e[6] = "Negro";
    return e;
}();

void ReiniciarEstado()
{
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
    NumDescarte = 0;
    ValorElegido = 0;
    Aciertos = 0;
}

void PonerNombresIniciales()
{
    for (int p = 1; p <= 4; ++p)
        jugadores[p].nombre = "Jugador " + std::to_string(p);
    jugadores[1].nombre = "Sin Nombre";
}

void EnlazarImagenes()
{
    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 5; ++k)
            jugadores[p].dados[k].imagen = 10 * p + k;
    for (int v = 1; v <= 6; ++v) {
        caras[v] = v;
        carasMarcadas[v] = 6 + v;
    }
}

void MostrarCara(Mesa& mesa, const dado& d, bool amarilla)
{
    mesa.MostrarImagen(d.imagen, amarilla ? carasMarcadas[d.valor] : caras[d.valor]);
}

void NuevaPartida(Mesa& mesa)
{
    for (int p = 1; p <= 4; ++p)
        mesa.PonerVisible(EtiquetaDinero(p), true);

    NumDescarte = 1;
    mesa.PonerTexto(Etiqueta::LRonda, "Descarte " + std::to_string(NumDescarte - 1));

    for (int p = 1; p <= 4; ++p) {
        for (int k = 1; k <= 5; ++k) {
            dado& d = jugadores[p].dados[k];
            d.valor = mesa.CaraAleatoria();
            d.marcado = false;
            MostrarCara(mesa, d, false);
        }
        jugadores[p].dinero = 100000;
    }

    for (int p = 1; p <= 4; ++p)
        mesa.PonerTexto(EtiquetaDinero(p), "$" + std::to_string(jugadores[p].dinero));
}

} // namespace poquer
