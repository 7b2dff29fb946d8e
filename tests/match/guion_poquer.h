// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scripting helpers for the dice and dice-poker tests: the faces a roll
// draws, pump actions that fire once a condition holds, and a fixture that
// starts from the state of a freshly started program.
#include "comun/mesa_falsa.h"
#include "core/estado.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace poquer::prueba {

// The faces one roll of `marcados` dice draws: nineteen frames of filler, then
// the final faces in die order.
inline std::vector<int> Tirada(std::initializer_list<int> finales)
{
    std::vector<int> caras;
    const int marcados = static_cast<int>(finales.size());
    for (int f = 1; f < 20; ++f)
        for (int k = 0; k < marcados; ++k)
            caras.push_back((f + k) % 6 + 1);
    caras.insert(caras.end(), finales);
    return caras;
}

// The twenty faces NuevaPartida deals, one per die of the four seats.
inline std::vector<int> Reparto()
{
    std::vector<int> caras;
    for (int i = 0; i < 20; ++i)
        caras.push_back(i % 6 + 1);
    return caras;
}

inline void Guion(MesaFalsa& mesa, const std::vector<int>& caras)
{
    mesa.caras.insert(mesa.caras.end(), caras.begin(), caras.end());
}

// A pump action that waits for `condicion` and then runs `accion` once.
// It takes itself off the queue before it acts, so that the pumps the action
// makes itself (a roll, a message) go on to the next actions instead of
// running it again.
inline std::function<bool(MesaFalsa&)> Cuando(std::function<bool(MesaFalsa&)> condicion,
                                              std::function<void(MesaFalsa&)> accion)
{
    return [condicion, accion](MesaFalsa& m) {
        if (!condicion(m))
            return false;
        m.alBombear.pop_front();
        accion(m);
        return false;
    };
}

// A human turn of `jugador` in discard round `ronda` is waiting.
inline std::function<bool(MesaFalsa&)> EsperaHumano(int jugador, int ronda)
{
    return [jugador, ronda](MesaFalsa& m) {
        return m.habilitados[Control::Button1] && !TurnoHecho && JugadorActual == jugador &&
               NumDescarte == ronda + 1;
    };
}

inline int Contar(const std::vector<std::string>& lineas, const std::string& linea)
{
    int n = 0;
    for (const auto& l : lineas)
        n += l == linea;
    return n;
}

// A fake table that gives up after too many pumps, so that a match that
// never ends fails its test instead of hanging it.
class MesaLimitada : public MesaFalsa {
public:
    long limiteBombeos = 2'000'000;

    void Bombear() override
    {
        if (bombeos >= limiteBombeos)
            throw std::runtime_error("la partida no termina");
        MesaFalsa::Bombear();
    }
};

// The texts a label was given, in order, as the recording saw them.
inline std::vector<std::string> Historia(const MesaFalsa& mesa, Etiqueta e)
{
    const std::string prefijo = "texto " + std::to_string(static_cast<int>(e)) + " ";
    std::vector<std::string> textos;
    for (const auto& l : mesa.registro)
        if (l.rfind(prefijo, 0) == 0)
            textos.push_back(l.substr(prefijo.size()));
    return textos;
}

class MesaPoquer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciarEstado();
        PonerNombresIniciales();
        EnlazarImagenes();
    }

    // What the table shows in a label, as the recording saw it last.
    std::string Texto(Etiqueta e) { return mesa.textos[e]; }

    MesaLimitada mesa;
};

} // namespace poquer::prueba
