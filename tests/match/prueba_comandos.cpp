// SPDX-License-Identifier: GPL-2.0-or-later
// The menu commands that start, cancel and leave a match.
#include "guion_poquer.h"

#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <functional>

namespace poquer::prueba {
namespace {

class Comandos : public MesaPoquer {
protected:
    // Seat 1 is a person, seat 2 the computer; the faces of a first hand up
    // to seat 1's first discard turn, then faces nobody should draw.
    void GuionHastaElPrimerTurno()
    {
        Guion(mesa, Reparto());
        Guion(mesa, Tirada({2, 2, 3, 4, 5}));
        Guion(mesa, Tirada({6, 6, 5, 4, 3}));
    }
    void Centinela() { mesa.caras.insert(mesa.caras.end(), {6, 6, 6, 6, 6}); }

    int Partidas() { return Contar(Historia(mesa, Etiqueta::LRonda), "Descarte 0") / 2; }

    // A fresh table of either game, and `accion` run where both games first
    // wait: at seat 1, a person, before anything else.
    void EnLaPrimeraEspera(bool ronda, std::function<void(MesaFalsa&)> accion)
    {
        SetUp();
        mesa = MesaLimitada{};
        mesa.ronda = ronda;
        mesa.alBombear = {
            Cuando([](MesaFalsa& m) { return m.habilitados[Control::Button1] || m.habilitados[Control::Button3]; },
                   std::move(accion))};
    }
};

TEST_F(Comandos, CancelarSinPartida)
{
    bool cancelandoConCajaAbierta = true;
    mesa.alMensaje = [&](MesaFalsa&, const std::string&) { cancelandoConCajaAbierta = Cancelado; };
    mesa.habilitados = {{Control::Button1, true}, {Control::Button2, true}, {Control::Button3, true}};

    CancelarJuegoenCurso1Click(mesa);

    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
    EXPECT_FALSE(cancelandoConCajaAbierta); // the flag is set once the box is closed
    EXPECT_TRUE(Cancelado);
    for (Control c : {Control::Button1, Control::Button2, Control::Button3})
        EXPECT_FALSE(mesa.habilitados[c]);

    // The next "Jugar" clears the flag and plays normally, up to the
    // person's first turn.
    mesa.alMensaje = nullptr;
    GuionHastaElPrimerTurno();
    Centinela();
    bool llegoAlTurno = false;
    mesa.alBombear = {Cuando(EsperaHumano(1, 1), [&](MesaFalsa& m) {
        llegoAlTurno = true;
        CancelarJuegoenCurso1Click(m);
    })};

    Jugar1Click(mesa);

    EXPECT_TRUE(llegoAlTurno);
    EXPECT_EQ(mesa.caras.size(), 5u);
}

TEST_F(Comandos, JugarEligeElTipoDeJuego)
{
    for (bool ronda : {false, true}) {
        SCOPED_TRACE(ronda ? "La Ronda" : "Poker de Dados");
        EnLaPrimeraEspera(ronda, [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); });

        Jugar1Click(mesa);

        EXPECT_TRUE(mesa.alBombear.empty());
        EXPECT_EQ(mesa.visibles[Etiqueta::Label5], !ronda); // La Ronda hides the purses
        EXPECT_EQ(Historia(mesa, Etiqueta::lmesa).empty(), ronda);
    }
}

TEST_F(Comandos, JugarDuranteUnaPartidaNoHaceNada)
{
    // Chosen while seat 1's turn waits, in either game, "Jugar" leaves the
    // match untouched: nothing is dealt, drawn, shown or reset. Chosen right
    // after a cancel it must not clear the flag either, or the cancelled
    // match would go on.
    for (bool ronda : {false, true}) {
        SCOPED_TRACE(ronda ? "La Ronda" : "Poker de Dados");
        std::size_t antes = 0, despues = 0;
        EnLaPrimeraEspera(ronda, [&](MesaFalsa& m) {
            EXPECT_TRUE(PartidaEnCurso());
            antes = m.registro.size();
            Jugar1Click(m);
            despues = m.registro.size();
            CancelarJuegoenCurso1Click(m);
            Jugar1Click(m);
        });

        Jugar1Click(mesa);

        EXPECT_TRUE(mesa.alBombear.empty());
        EXPECT_GT(antes, 0u);
        EXPECT_EQ(despues, antes);
        EXPECT_TRUE(Cancelado);
        EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
        EXPECT_FALSE(PartidaEnCurso());
    }
}

TEST_F(Comandos, TrasUnaPartidaQueTerminaEnErrorSePuedeJugarOtra)
{
    mesa.ficherosRotos = {"dados.wav"};
    EXPECT_THROW(Jugar1Click(mesa), std::runtime_error);
    EXPECT_FALSE(PartidaEnCurso());

    mesa.ficherosRotos.clear();
    GuionHastaElPrimerTurno();
    Centinela();
    mesa.alBombear = {Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); })};

    Jugar1Click(mesa);

    EXPECT_TRUE(mesa.alBombear.empty()); // the new match reached seat 1's turn
    EXPECT_EQ(mesa.caras.size(), 5u);
}

TEST_F(Comandos, SalirDuranteUnaPartida)
{
    GuionHastaElPrimerTurno();
    Centinela();
    mesa.alBombear = {Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { Salir1Click(m); })};

    Jugar1Click(mesa);

    EXPECT_TRUE(mesa.salidaPedida);
    EXPECT_TRUE(Cancelado);
    EXPECT_TRUE(mesa.mensajes.empty());
    EXPECT_EQ(mesa.caras.size(), 5u);
    ASSERT_GE(mesa.registro.size(), 4u);
    // The wait's pause, and the buttons off as the match ends.
    EXPECT_EQ(std::vector<std::string>(mesa.registro.end() - 4, mesa.registro.end()),
              (std::vector<std::string>{"salir", "pausa 100", "deshabilitar 0", "deshabilitar 1"}));
}

TEST_F(Comandos, SalirSinPartida)
{
    Salir1Click(mesa);

    EXPECT_TRUE(Cancelado);
    EXPECT_TRUE(mesa.salidaPedida);
    EXPECT_EQ(mesa.registro, std::vector<std::string>{"salir"});
}

} // namespace
} // namespace poquer::prueba
