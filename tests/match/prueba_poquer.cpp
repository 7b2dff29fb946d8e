// SPDX-License-Identifier: GPL-2.0-or-later
// Whole dice-poker matches on the fake table: scripted faces, scripted
// people, every message and label checked.
#include "guion_poquer.h"

#include "core/aritmetica.h"
#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace poquer::prueba {
namespace {

const std::string PlantaUno = "El jugador Sin Nombre se planta.";
const std::string GanaUno = "Juego para Sin Nombre con REPOQUER de Ases  ";

class Poquer : public MesaPoquer {
protected:
    void SetUp() override
    {
        MesaPoquer::SetUp();
        Guion(mesa, Reparto());
    }

    void Computadoras() { mesa.cajas = {"", "", "", "", ""}; }

    // A two-player hand started by seat 1, both played by the computer:
    // seat 1 throws five As and stands at once; seat 2 throws an escalera,
    // keeps its K and ends with a pair of Negros.
    void ManoGanaUno()
    {
        Guion(mesa, Tirada({1, 1, 1, 1, 1}));
        Guion(mesa, Tirada({2, 3, 4, 5, 6}));
        Guion(mesa, Tirada({6, 6, 5, 4}));
    }

    // Faces nobody should draw: a match that ends early leaves them.
    void Centinela() { mesa.caras.insert(mesa.caras.end(), {6, 6, 6, 6, 6}); }
};

TEST_F(Poquer, DosComputadorasHastaLaRuina)
{
    Computadoras();
    for (int mano = 1; mano <= 10; ++mano)
        ManoGanaUno();

    PartidaPoquer(mesa);

    std::vector<std::string> esperados;
    for (int mano = 1; mano <= 10; ++mano) {
        esperados.push_back(PlantaUno);
        esperados.push_back(GanaUno);
    }
    esperados.push_back("Jugador 2 ha sido Desplumado. UHHHHH!");
    EXPECT_EQ(mesa.mensajes, esperados);
    // The box names the ruined player; the end and the winner are heard
    // after it.
    ASSERT_GE(mesa.oido.size(), 2u);
    EXPECT_EQ(mesa.oido[mesa.oido.size() - 2], "Jugador 2 ha sido Desplumado. UHHHHH!");
    EXPECT_EQ(mesa.oido.back(), "Fin de la partida. Gana Sin Nombre con $200000");
    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(jugadores[1].dinero, 200000);
    EXPECT_EQ(jugadores[2].dinero, 0);
    EXPECT_EQ(Texto(Etiqueta::Label5), "$200000");
    EXPECT_EQ(Texto(Etiqueta::Label6), "$0");
    EXPECT_EQ(Texto(Etiqueta::lmesa), "20000"); // the pot last won stays shown
    EXPECT_FALSE(Cancelado);

    // A stand in round 1 ends the discarding after the round: no hand ever
    // reached a second round.
    for (const auto& t : Historia(mesa, Etiqueta::LRonda))
        EXPECT_TRUE(t == "Descarte 0" || t == "Descarte 1") << t;

    // The stand turn itself: buttons off, highlight, pump and 100 ms; the
    // message; 1000 ms; then the move to the next seat with its pump and
    // 100 ms. Seat 2 still plays its turn of the round after the stand.
    const std::vector<std::string> turno = {
        "deshabilitar 0", "deshabilitar 1", "bombear", "pausa 100", "mensaje " + PlantaUno,
        "pausa 1000", "bombear", "pausa 100", "deshabilitar 0", "deshabilitar 1", "bombear", "pausa 100",
    };
    EXPECT_NE(std::search(mesa.registro.begin(), mesa.registro.end(), turno.begin(), turno.end()),
              mesa.registro.end());
}

TEST_F(Poquer, LoQueOyeUnJugadorCiegoEnUnaMano)
{
    // What a sighted player sees, in the order it happens: the new hand,
    // the round, the stakes, each turn and each throw once it stops, the
    // computer's discard (its stand is the message box), the result, where
    // the pot went and every purse.
    Computadoras();
    ManoGanaUno();
    Centinela();
    mesa.alMensaje = [](MesaFalsa&, const std::string& t) {
        if (t.rfind("Juego para", 0) == 0)
            Cancelado = true;
    };

    PartidaPoquer(mesa);

    const std::vector<std::string> mano = {
        "Nueva mano",
        "Descarte 0",
        "Dinero en la mesa: 10000",
        "Dinero de Sin Nombre: $90000",
        "Dinero en la mesa: 20000",
        "Dinero de Jugador 2: $90000",
        "Turno de Sin Nombre",
        "Sin Nombre: As, As, As, As, As",
        "Turno de Jugador 2",
        "Jugador 2: Rey, Dama, Valet, Rojo, Negro",
        "Descarte 1",
        "Turno de Sin Nombre",
        PlantaUno,
        "Turno de Jugador 2",
        "Jugador 2 descarta: Dama, Valet, Rojo, Negro",
        "Jugador 2: Rey, Negro, Negro, Rojo, Valet",
        GanaUno,
        "Sin Nombre se lleva el bote: 20000",
        "Dinero de Sin Nombre: $110000",
        "Dinero de Jugador 2: $90000",
        "Nueva mano",
    };
    ASSERT_GE(mesa.oido.size(), mano.size());
    EXPECT_EQ(std::vector<std::string>(mesa.oido.begin(), mesa.oido.begin() + static_cast<long>(mano.size())), mano);
    EXPECT_TRUE(mesa.focos.empty()) << "no person played";
}

TEST_F(Poquer, EmpateDejaElBoteParaLaSiguienteMano)
{
    // Five As each: neither may stand against the other, both "throw" with
    // nothing marked, twice, and tie.
    Computadoras();
    Guion(mesa, Tirada({1, 1, 1, 1, 1}));
    Guion(mesa, Tirada({1, 1, 1, 1, 1}));
    ManoGanaUno();
    Centinela();
    mesa.alMensaje = [](MesaFalsa&, const std::string& t) {
        if (t.rfind("Juego para", 0) == 0)
            Cancelado = true; // stop after the second hand
    };

    PartidaPoquer(mesa);

    EXPECT_EQ(mesa.mensajes,
              (std::vector<std::string>{
                  "Hay Empate (REPOQUER de Ases  ). Se deja el dinero en la mesa para la proxima jugada.",
                  PlantaUno, GanaUno}));
    // The pot stays, and every purse is told as it is.
    const std::vector<std::string> empate = {
        "El bote se queda en la mesa: 20000",
        "Dinero de Sin Nombre: $90000",
        "Dinero de Jugador 2: $90000",
        "Nueva mano",
    };
    const auto tras = std::find(mesa.oido.begin(), mesa.oido.end(), mesa.mensajes.front());
    ASSERT_GE(mesa.oido.end() - tras, 5);
    EXPECT_EQ(std::vector<std::string>(tras + 1, tras + 5), empate);
    const auto botes = Historia(mesa, Etiqueta::lmesa);
    ASSERT_GE(botes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(botes.begin(), botes.begin() + 4),
              (std::vector<std::string>{"10000", "20000", "30000", "40000"}));
    EXPECT_EQ(Historia(mesa, Etiqueta::Label5)[3], "$120000");
    const auto rondas = Historia(mesa, Etiqueta::LRonda);
    EXPECT_EQ(std::vector<std::string>(rondas.begin(), rondas.begin() + 5),
              (std::vector<std::string>{"Descarte 0", "Descarte 0", "Descarte 1", "Descarte 2", "Descarte 0"}));
    EXPECT_EQ(mesa.caras.size(), 5u);
}

TEST_F(Poquer, TurnoHumanoConDescarteYMePlanto)
{
    // Seat 1 is a person (its name box holds "Sin Nombre"), seat 2 the
    // computer.
    Guion(mesa, Tirada({2, 2, 3, 4, 5}));
    Guion(mesa, Tirada({6, 6, 5, 4, 3}));
    Guion(mesa, Tirada({2, 1, 1})); // seat 1 throws dice 3, 4 and 5: a full of Reyes
    Guion(mesa, Tirada({6, 5, 5})); // seat 2 keeps its Negros
    Guion(mesa, Tirada({4, 3}));    // round 2: seat 2 throws its pair
    Centinela();

    bool seguiaAbierto = false;
    mesa.alBombear = {
        Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { Button1Click(m); }),
        Cuando(EsperaHumano(1, 1),
               [&](MesaFalsa& m) {
                   // The refusal left the turn open with both buttons on.
                   seguiaAbierto = m.habilitados[Control::Button2];
                   for (int k : {3, 4, 5})
                       J11Click(m, k);
                   Button1Click(m);
               }),
        Cuando(EsperaHumano(1, 2),
               [&](MesaFalsa& m) {
                   J11Click(m, 1);
                   Button2Click(m);
               }),
    };
    mesa.alMensaje = [](MesaFalsa&, const std::string& t) {
        if (t.rfind("Juego para", 0) == 0)
            Cancelado = true;
    };

    PartidaPoquer(mesa);

    EXPECT_TRUE(mesa.alBombear.empty());
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_EQ(mesa.mensajes, (std::vector<std::string>{"No hay dados seleccionados para descartar.",
                                                       "Juego para Sin Nombre con FULL de Reyes "}));
    EXPECT_EQ(mesa.caras.size(), 5u);
    EXPECT_EQ(Historia(mesa, Etiqueta::Label5)[2], "$110000");
    // Both rounds were played: nobody stood in round 1.
    const auto rondas = Historia(mesa, Etiqueta::LRonda);
    EXPECT_NE(std::find(rondas.begin(), rondas.end(), "Descarte 2"), rondas.end());
    // The die marked before standing stays marked and yellow.
    const dado& d1 = jugadores[1].dados[1];
    EXPECT_TRUE(d1.marcado);
    EXPECT_EQ(mesa.imagenes[11], carasMarcadas[d1.valor]);
    EXPECT_FALSE(mesa.habilitados[Control::Button1]);
    EXPECT_FALSE(mesa.habilitados[Control::Button2]);
    // Each of the person's two turns put the keyboard on their first die,
    // right after whose turn it is was said; their throw was heard.
    EXPECT_EQ(mesa.focos, (std::vector<std::string>{"dado 11", "dado 11"}));
    for (auto foco = mesa.oido.begin(); (foco = std::find(foco, mesa.oido.end(), "foco dado 11")) != mesa.oido.end();
         ++foco)
        EXPECT_EQ(*std::prev(foco), "Turno de Sin Nombre");
    const auto tirada = std::find(mesa.oido.begin(), mesa.oido.end(), "Sin Nombre: Rey, Rey, Rey, As, As");
    ASSERT_NE(tirada, mesa.oido.end());
    EXPECT_LT(std::find(mesa.oido.begin(), mesa.oido.end(), "foco dado 11"), tirada);
}

TEST_F(Poquer, ApuestaQueNoSePuedePagar)
{
    Computadoras();
    ManoGanaUno();
    Centinela();
    mesa.alMensaje = [](MesaFalsa&, const std::string& t) {
        if (t == GanaUno)
            Apuesta = 100000; // seat 1 can pay it, seat 2 cannot
    };

    PartidaPoquer(mesa);

    EXPECT_EQ(mesa.mensajes.back(), "Jugador 2 ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!");
    EXPECT_EQ(mesa.oido.back(), "Fin de la partida. Gana Sin Nombre con $10000");
    EXPECT_TRUE(Cancelado);
    EXPECT_EQ(jugadores[1].dinero, 10000);
    EXPECT_EQ(jugadores[2].dinero, -10000);
    EXPECT_EQ(Texto(Etiqueta::Label5), "$10000");
    EXPECT_EQ(Texto(Etiqueta::Label6), "$90000"); // the old money stays shown
    EXPECT_EQ(Texto(Etiqueta::lmesa), "200000");  // the unpaid stake is counted
    EXPECT_EQ(mesa.caras.size(), 5u);
}

TEST_F(Poquer, ApuestaCambiadaAValoresExtremos)
{
    // The bet is changed once the first hand is won: seat 1 then holds
    // 110000, seat 2 90000, and the pot is empty.
    struct Caso {
        std::int32_t apuesta;
        std::string ultimo; // last message
        std::string bote;   // lmesa at the end
        std::int32_t dinero1, dinero2;
    };
    const Caso casos[] = {
        // Played on; stopped after hand 2 and the stakes of hand 3.
        {0, GanaUno, "0", 110000, 90000},
        {-5, GanaUno, "-10", 110000, 90010},
        // Seat 1 cannot pay: only its stake reaches the pot.
        {INT32_MAX, "Sin Nombre ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!", "2147483647",
         110000 - INT32_MAX, 90000},
        {INT32_MIN, "Sin Nombre ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!", "-2147483648",
         Restar32(110000, INT32_MIN), 90000},
        {-INT32_MAX, "Sin Nombre ha perdido. No tiene dinero para hacer esta apuesta. UHHHHH!", "-2147483647",
         Restar32(110000, -INT32_MAX), 90000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.apuesta);
        SetUp();
        mesa = MesaLimitada{};
        Guion(mesa, Reparto());
        Computadoras();
        ManoGanaUno();
        ManoGanaUno();
        int ganadas = 0;
        mesa.alMensaje = [&](MesaFalsa&, const std::string& t) {
            if (t == GanaUno && ++ganadas == 1)
                Apuesta = c.apuesta;
            else if (t == GanaUno)
                Cancelado = true;
        };

        PartidaPoquer(mesa);

        EXPECT_EQ(mesa.mensajes.back(), c.ultimo);
        EXPECT_EQ(Texto(Etiqueta::lmesa), c.bote);
        EXPECT_EQ(jugadores[1].dinero, c.dinero1);
        EXPECT_EQ(jugadores[2].dinero, c.dinero2);
    }
}

TEST_F(Poquer, CancelarMientrasEsperaUnHumano)
{
    Guion(mesa, Tirada({2, 2, 3, 4, 5}));
    Guion(mesa, Tirada({6, 6, 5, 4, 3}));
    Centinela();
    mesa.alBombear = {Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); })};

    PartidaPoquer(mesa);

    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
    // The wait's pause, the buttons off, then nothing: seat 2 never moves.
    ASSERT_GE(mesa.registro.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(mesa.registro.end() - 4, mesa.registro.end()),
              (std::vector<std::string>{"mensaje Se ha CANCELADO la Partida en Curso.", "pausa 100", "deshabilitar 0",
                                        "deshabilitar 1"}));
    EXPECT_EQ(mesa.caras.size(), 5u);
    EXPECT_EQ(JugadorActual, 1);
    EXPECT_TRUE(Cancelado);
    EXPECT_FALSE(mesa.habilitados[Control::Button1]);
    EXPECT_FALSE(mesa.habilitados[Control::Button2]);
}

TEST_F(Poquer, CancelarEntreDosTurnosDejaLosBotonesApagados)
{
    // A cancel clicked during the pause after a turn lands in the pump that
    // follows it; the next seat is a person, whose turn turns the buttons on
    // and then sees the flag. With the match over they must stay off.
    Guion(mesa, Reparto());
    mesa.cajas = {"", "Ana", "Luis", "", ""};
    mesa.alBombear = {
        Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { Button2Click(m); }),
        Cuando([](MesaFalsa& m) { return TurnoHecho && JugadorActual == 2 && !m.habilitados[Control::Button1]; },
               [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); }),
    };

    PartidaPoquer(mesa);

    EXPECT_TRUE(mesa.alBombear.empty());
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
    EXPECT_FALSE(mesa.habilitados[Control::Button1]);
    EXPECT_FALSE(mesa.habilitados[Control::Button2]);
}

// The "Descarte" button with the dice sound broken: the report, then the
// roll, the turn over, and the match on to its end (the whole purse at
// stake: one hand ruins a seat).
TEST_F(Poquer, SonidoRotoEnDescarteSeInformaTiraYLaPartidaSigue)
{
    Apuesta = 100000;
    Guion(mesa, Tirada({2, 2, 3, 4, 5}));
    Guion(mesa, Tirada({6, 6, 5, 4, 3}));
    Guion(mesa, Tirada({1})); // seat 1's die 2, thrown by the button
    std::size_t informe = 0, primeraImagen = 0;
    bool turnoHecho = false;
    mesa.alBombear = {
        Cuando(EsperaHumano(1, 1),
               [&](MesaFalsa& m) {
                   J11Click(m, 2);
                   m.ficherosRotos = {"dados.wav"};
                   const std::size_t antes = m.registro.size();
                   Button1Click(m);
                   for (std::size_t i = antes; i < m.registro.size(); ++i) {
                       if (informe == 0 && m.registro[i].rfind("error ", 0) == 0)
                           informe = i;
                       if (primeraImagen == 0 && m.registro[i].rfind("imagen 12 ", 0) == 0)
                           primeraImagen = i;
                   }
                   turnoHecho = TurnoHecho && !m.habilitados[Control::Button1] && !m.habilitados[Control::Button2];
               }),
        Cuando(EsperaHumano(1, 2), [](MesaFalsa& m) { Button2Click(m); }),
    };

    PartidaPoquer(mesa);

    ASSERT_FALSE(mesa.errores.empty());
    EXPECT_EQ(mesa.errores[0], "No se puede abrir dados.wav");
    EXPECT_GT(informe, 0u);
    EXPECT_GT(primeraImagen, informe) << "reported before the first frame";
    EXPECT_TRUE(turnoHecho);
    EXPECT_NE(std::find(mesa.oido.begin(), mesa.oido.end(), "Sin Nombre: Rey, As, Dama, Valet, Rojo"), mesa.oido.end())
        << "the button's throw was made and heard";
    // Every later roll of the match failed the same way, and was made.
    EXPECT_EQ(mesa.errores.size(), static_cast<std::size_t>(Contar(mesa.registro, "abrir 1 dados.wav")) - 2);
    ASSERT_FALSE(mesa.mensajes.empty());
    EXPECT_TRUE(mesa.mensajes.back().ends_with(" ha sido Desplumado. UHHHHH!")) << mesa.mensajes.back();
    EXPECT_EQ(mesa.actas.size(), 1u);
    EXPECT_FALSE(Cancelado);
}

TEST_F(Poquer, DineroMasBoteSeConservaEnCadaMano)
{
    for (unsigned semilla = 1; semilla <= 24; ++semilla) {
        SetUp();
        mesa = MesaLimitada{};
        mesa.generador.seed(semilla);
        Computadoras();
        const std::int32_t n = 2 + static_cast<std::int32_t>(semilla % 3);
        NumJugadores = n;
        SCOPED_TRACE("semilla " + std::to_string(semilla) + ", jugadores " + std::to_string(n));

        int manos = 0;
        bool empate = false, arruinado = false;
        mesa.alMensaje = [&](MesaFalsa& m, const std::string& t) {
            const std::int32_t bote = std::stoi(m.textos[Etiqueta::lmesa]);
            std::int32_t suma = 0;
            for (int i = 1; i <= n; ++i) {
                suma += jugadores[i].dinero;
                EXPECT_EQ(m.textos[EtiquetaDinero(i)], "$" + std::to_string(jugadores[i].dinero));
            }
            const bool liquidacion = t.rfind("Juego para", 0) == 0 || t.rfind("Hay Empate", 0) == 0;
            if (liquidacion) {
                ++manos;
                EXPECT_EQ(suma + bote, 100000 * n) << "mano " << manos;
                empate = t.rfind("Hay Empate", 0) == 0;
            } else if (t.find("Desplumado") != std::string::npos) {
                arruinado = true;
                EXPECT_EQ(suma + (empate ? bote : 0), 100000 * n);
            }
        };

        PartidaPoquer(mesa);

        EXPECT_TRUE(arruinado);
        EXPECT_GT(manos, 0);
    }
}

} // namespace
} // namespace poquer::prueba
