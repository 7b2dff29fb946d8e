// SPDX-License-Identifier: GPL-2.0-or-later
#include "aritmetica.h"
#include "conversion.h"
#include "estado.h"
#include "mesa.h"
#include "reglas.h"

namespace poquer {

void MarcarNoIguales(std::int32_t jugador)
{
    auto& dados = jugadores[jugador].dados;
    bool alguno = false;
    for (int k = 1; k <= NumDados; ++k)
        if (dados[k].valor != ValorElegido) {
            dados[k].marcado = true;
            alguno = true;
        }

    // All five already show the value: they are banked as five hits and the
    // whole hand is thrown again for more.
    if (!alguno) {
        Aciertos = Sumar32(Aciertos, NumDados);
        for (int k = 1; k <= NumDados; ++k)
            dados[k].marcado = true;
    }
}

void ElegirValor(Mesa& mesa)
{
    const jugador& j = jugadores[JugadorActual];
    std::int32_t elegido = -1;
    std::int32_t mejorCuenta = -1;
    // Only a strictly larger count replaces the candidate, so ties go to the
    // lower value, which is also the one worth more.
    for (int v = 1; v <= NumCaras; ++v) {
        if (j.usados[v])
            continue;
        std::int32_t cuenta = 0;
        for (const dado& d : j.dados)
            cuenta += d.valor == v;
        if (cuenta > mejorCuenta) {
            elegido = v;
            mejorCuenta = cuenta;
        }
    }

    ValorElegido = elegido;
    if (elegido >= 1 && elegido <= NumCaras)
        mesa.Marcar(BotonValor(elegido), true);
}

void PuntuarTurno(Mesa& mesa)
{
    const std::int32_t p = JugadorActual;
    const std::int32_t v = ValorElegido;
    jugador& j = jugadores[p];

    for (const dado& d : j.dados)
        if (d.valor == v)
            Aciertos = Sumar32(Aciertos, 1);
    j.usados[v] = true;
    const std::int32_t valia = TablaCaras[v].puntos;

    // Aciertos never exceeds 15, but it is a shared variable: multiply with
    // wrap-around so that no value of it can make this undefined.
    const std::int32_t puntos = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(valia) * static_cast<std::uint32_t>(Aciertos));
    mesa.PonerCelda(p, v, std::to_string(puntos));

    // The scoreboard is the only store of the scores: the total is read back
    // from it. An empty cell is a value not scored yet; "0" is a score.
    std::int32_t total = 0;
    for (int fila = 1; fila <= NumCaras; ++fila) {
        const std::string celda = mesa.Celda(p, fila);
        if (!celda.empty())
            total = Sumar32(total, TextoAEntero(celda));
    }
    mesa.PonerCelda(p, FilaTotal, std::to_string(total));
}

} // namespace poquer
