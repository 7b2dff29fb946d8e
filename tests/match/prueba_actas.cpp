// SPDX-License-Identifier: GPL-2.0-or-later
// What a dice-poker match hands the records as it ends, through the table's
// port; and that a match ended any other way hands them nothing.
#include "guion_poquer.h"

#include "core/estado.h"
#include "core/records.h"
#include "match/actas.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <functional>

namespace poquer::prueba {
namespace {

const std::string Ruina = "Jugador 2 ha sido Desplumado. UHHHHH!";

class Actas : public MesaPoquer {
protected:
    void SetUp() override
    {
        MesaPoquer::SetUp();
        Guion(mesa, Reparto());
        mesa.cajas = {"", "", "", "", ""};
    }

    // Seat 1 throws five As and stands; seat 2 throws an escalera, keeps its
    // K and ends with a pair of Negros: PAREJA, 115320 points.
    void ManoGanaUno()
    {
        Guion(mesa, Tirada({1, 1, 1, 1, 1}));
        Guion(mesa, Tirada({2, 3, 4, 5, 6}));
        Guion(mesa, Tirada({6, 6, 5, 4}));
    }

    static ActaJugador Asiento(std::string nombre, bool computadora, bool ganador, std::int64_t manos,
                               std::optional<std::int32_t> bote, std::int32_t jugada)
    {
        ActaJugador a;
        a.nombre = std::move(nombre);
        a.computadora = computadora;
        a.ganador = ganador;
        a.manosGanadas = manos;
        a.mayorBote = bote;
        a.mejorJugada = jugada;
        return a;
    }
};

TEST_F(Actas, UnaPartidaHastaLaRuinaDaLasCifrasDeCadaAsiento)
{
    for (int mano = 1; mano <= 10; ++mano)
        ManoGanaUno();
    // Who is a person is read when the match ends: seat 1's box gets a name
    // while the last message is open.
    mesa.alMensaje = [](MesaFalsa& m, const std::string& t) {
        if (t == Ruina)
            m.cajas[1] = "Sin Nombre";
    };

    PartidaPoquer(mesa);

    ASSERT_EQ(mesa.mensajes.size(), 21u);
    EXPECT_EQ(mesa.mensajes.back(), Ruina);
    ASSERT_EQ(mesa.actas.size(), 1u);
    EXPECT_EQ(mesa.mensajesAntesDeActa, std::vector<std::size_t>{21}) << "after the match's last message";
    EXPECT_EQ(mesa.actas[0], (ActaPartida{Juego::Poquer,
                                          {Asiento("Sin Nombre", false, true, 10, 20000, 760000),
                                           Asiento("Jugador 2", true, false, 0, std::nullopt, 115320)}}));
}

TEST_F(Actas, UnaApuestaQueNoSePuedePagarTambienTerminaLaPartida)
{
    ManoGanaUno();
    mesa.alMensaje = [](MesaFalsa&, const std::string& t) {
        if (t.rfind("Juego para", 0) == 0)
            Apuesta = 100000; // seat 1 can pay it, seat 2 cannot
    };

    PartidaPoquer(mesa);

    EXPECT_EQ(mesa.mensajes.back(), "Jugador 2 ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!");
    EXPECT_EQ(mesa.mensajesAntesDeActa, std::vector<std::size_t>{3});
    ASSERT_EQ(mesa.actas.size(), 1u);
    EXPECT_EQ(mesa.actas[0], (ActaPartida{Juego::Poquer,
                                          {Asiento("Sin Nombre", true, true, 1, 20000, 760000),
                                           Asiento("Jugador 2", true, false, 0, std::nullopt, 115320)}}));
}

TEST_F(Actas, GanaQuienAcabaConMasDineroYNadieSiEmpatan)
{
    struct Caso {
        std::vector<std::int32_t> dinero; // seats 1..NumJugadores
        int ganador;                      // 0: nobody
    };
    for (const Caso& c : {Caso{{0, 200000}, 2}, Caso{{200000, 0}, 1}, Caso{{0, 150000, 150000}, 0},
                          Caso{{0, 100000, 200000, 0}, 3}, Caso{{5000, -5000, 5000, 5000}, 0}}) {
        mesa = MesaLimitada{};
        NumJugadores = static_cast<std::int32_t>(c.dinero.size());
        for (int p = 1; p <= NumJugadores; ++p)
            jugadores[p].dinero = c.dinero[static_cast<std::size_t>(p - 1)];

        AnotarFinPoquer(mesa, NotasPoquer{});

        ASSERT_EQ(mesa.actas.size(), 1u);
        ASSERT_EQ(mesa.actas[0].jugadores.size(), c.dinero.size());
        for (int p = 1; p <= NumJugadores; ++p)
            EXPECT_EQ(mesa.actas[0].jugadores[static_cast<std::size_t>(p - 1)].ganador, p == c.ganador)
                << "seat " << p << " of " << NumJugadores;
    }
}

TEST_F(Actas, UnaPartidaQueNoTerminaPorSusReglasNoDaNada)
{
    struct Caso {
        const char* que;
        bool ronda;
        std::function<void(MesaFalsa&)> accion; // where seat 1, a person, first waits
        bool error;
    };
    const auto cancelar = [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); };
    const auto salir = [](MesaFalsa& m) { Salir1Click(m); };
    const Caso casos[] = {
        {"poker cancelado", false, cancelar, false},
        {"poker con Salir", false, salir, false},
        {"ronda cancelada", true, cancelar, false},
        {"ronda con Salir", true, salir, false},
        // An error the match does not survive (the fake table's own, raised
        // from a pump); a broken sound is survived, and its match counts.
        {"poker con un error", false, nullptr, true},
        {"ronda con un error", true, nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        mesa = MesaLimitada{};
        mesa.ronda = c.ronda;
        if (c.error)
            mesa.limiteBombeos = 3;
        else
            mesa.alBombear = {Cuando(
                [](MesaFalsa& m) { return m.habilitados[Control::Button1] || m.habilitados[Control::Button3]; },
                c.accion)};

        if (c.error)
            EXPECT_THROW(Jugar1Click(mesa), std::runtime_error);
        else
            Jugar1Click(mesa);

        EXPECT_TRUE(mesa.alBombear.empty());
        EXPECT_TRUE(mesa.actas.empty());
    }
}

} // namespace
} // namespace poquer::prueba
