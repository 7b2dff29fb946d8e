// SPDX-License-Identifier: GPL-2.0-or-later
#include "match/partida.h"

#include "core/estado.h"
#include "core/mesa.h"

#include <exception>
#include <string>

namespace poquer {

namespace {

constexpr int FotogramasTirada = 20;
constexpr int PausaFotograma = 60;
constexpr int PausaFinalTirada = 200;

int tiradasEnCurso = 0;

// What a player who sees the table reads off a seat's dice once they stop.
std::string CarasDe(const jugador& j)
{
    std::string texto;
    for (const dado& d : j.dados) {
        if (!texto.empty())
            texto += ", ";
        texto += d.valor >= 1 && d.valor <= NumCaras ? TablaCaras[d.valor].nombre : "?";
    }
    return texto;
}

} // namespace

bool TiradaEnCurso()
{
    return tiradasEnCurso > 0;
}

bool Sonar(Mesa& mesa, Reproductor reproductor, const std::string& fichero)
{
    try {
        mesa.Abrir(reproductor, fichero);
        mesa.Tocar(reproductor);
    } catch (const std::exception& error) {
        mesa.InformarError(error.what());
        return false;
    }
    return true;
}

bool TirarDados(Mesa& mesa, std::int32_t jugador)
{
    Arreglo<dado, NumDados>& dados = jugadores[jugador].dados;

    bool alguno = false;
    for (const dado& d : dados)
        alguno = alguno || d.marcado;
    if (!alguno)
        return false;

    // A sound that fails is reported before the first frame, and the dice
    // then roll as they would in silence.
    if (SonidoActivo)
        Sonar(mesa, Reproductor::MediaPlayer1, "dados.wav");

    struct EnCurso {
        EnCurso() { ++tiradasEnCurso; }
        ~EnCurso() { --tiradasEnCurso; }
    } enCurso;

    for (int fotograma = 1; fotograma <= FotogramasTirada; ++fotograma) {
        for (int k = 1; k <= NumDados; ++k) {
            // Read the mark afresh: a click in the previous pump may have
            // stopped this die or sent it rolling.
            dado& d = dados[k];
            if (!d.marcado)
                continue;
            const int v = mesa.CaraAleatoria();
            mesa.MostrarImagen(d.imagen, caras[v]);
            d.valor = v;
            mesa.Bombear();
        }
        mesa.Pausa(PausaFotograma);
    }

    for (dado& d : dados)
        d.marcado = false;
    mesa.DadosQuietos(jugador);
    mesa.Anunciar(jugadores[jugador].nombre + ": " + CarasDe(jugadores[jugador]));
    mesa.Pausa(PausaFinalTirada);
    return true;
}

void MarcarTurno(Mesa& mesa, std::int32_t jugador)
{
    for (int p = 1; p <= NumAsientos; ++p)
        mesa.PonerColor(EtiquetaNombre(p), Color::Negro);
    if (jugador >= 1 && jugador <= NumAsientos) {
        mesa.PonerColor(EtiquetaNombre(jugador), Color::Lima);
        mesa.Anunciar("Turno de " + jugadores[jugador].nombre);
    }
}

void J11Click(Mesa& mesa, int numeroDado)
{
    if (Automatico)
        return;
    if (mesa.RondaElegida()) {
        mesa.Mensaje("El descarte es Automático. Seleccione el VALOR por el que apuesta.");
        return;
    }
    // Whichever seat's picture was clicked, the die belongs to the player
    // whose turn it is.
    dado& d = jugadores[JugadorActual].dados[numeroDado];
    d.marcado = !d.marcado;
    MostrarCara(mesa, d, d.marcado);
}

void J11KeyPress(Mesa& mesa, int imagen)
{
    // Stricter than a click: a key reaches only the seat it was pressed on,
    // only once that person's turn has been announced and waits for them,
    // and a key held down or struck during the animation must not stop a
    // rolling die or send another rolling.
    if (!EsControlDado(imagen) || TiradaEnCurso())
        return;
    const auto [jugador, numero] = DadoDeControl(imagen);
    if (jugador != JugadorActual || !TurnoPersonaAbierto || TurnoHecho)
        return;
    J11Click(mesa, numero);
}

} // namespace poquer
