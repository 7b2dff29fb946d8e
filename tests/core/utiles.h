// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Shared by the core tests: a fresh state with the dice bound to their
// pictures, and a way to lay given faces on a seat.
#include "comun/mesa_falsa.h"
#include "core/estado.h"

#include <array>
#include <gtest/gtest.h>

namespace poquer::prueba {

using Mano = std::array<int, 5>;

inline void PonerDados(int p, const Mano& caras)
{
    for (int k = 1; k <= 5; ++k) {
        jugadores[p].dados[k].valor = caras[static_cast<std::size_t>(k - 1)];
        jugadores[p].dados[k].marcado = false;
    }
}

inline Mano Dados(int p)
{
    Mano m{};
    for (int k = 1; k <= 5; ++k)
        m[static_cast<std::size_t>(k - 1)] = jugadores[p].dados[k].valor;
    return m;
}

class ConEstado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciarEstado();
        PonerNombresIniciales();
        EnlazarImagenes();
        // Every seat holds some hand, so a rule that reads a seat it should
        // not still finds valid dice.
        for (int p = 1; p <= 4; ++p)
            PonerDados(p, {6, 6, 5, 4, 3});
    }
    void TearDown() override { ReiniciarEstado(); }

    MesaFalsa mesa;
};

} // namespace poquer::prueba
