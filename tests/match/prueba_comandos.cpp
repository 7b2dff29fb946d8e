// SPDX-License-Identifier: GPL-2.0-or-later
// The menu commands that start, cancel and leave a match.
#include "guion_poquer.h"

#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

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
    // An error the match does not survive (here the fake table's own, raised
    // from a pump) abandons it up to the window's guard.
    mesa.limiteBombeos = 3;
    EXPECT_THROW(Jugar1Click(mesa), std::runtime_error);
    EXPECT_FALSE(PartidaEnCurso());

    mesa = MesaLimitada{};
    GuionHastaElPrimerTurno();
    Centinela();
    mesa.alBombear = {Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); })};

    Jugar1Click(mesa);

    EXPECT_TRUE(mesa.alBombear.empty()); // the new match reached seat 1's turn
    EXPECT_EQ(mesa.caras.size(), 5u);
}

// A sound file that cannot be played costs the players nothing but that
// sound: each failure is reported in the error box, and the match is then
// played exactly as it would have been with that sound working (the dice
// sound broken) or with the sound off (every sound file broken), to its own
// end and its records. Both games, computers in every seat, a few seeds and
// table sizes.
TEST_F(Comandos, UnSonidoRotoSeInformaYLaPartidaSigueHastaSuFin)
{
    const std::set<std::string> clips = {"as.wav", "rey.wav", "dama.wav", "valet.wav", "rojo.wav", "negro.wav"};
    std::set<std::string> todos = clips;
    todos.insert("dados.wav");
    struct Caso {
        const char* que;
        std::set<std::string> rotos;
        bool sonidoDeReferencia; // the match it must equal: sound on, or off
    };
    const Caso casos[] = {
        {"el sonido de los dados", {"dados.wav"}, true},
        {"las locuciones", clips, false},
        {"todos", todos, false},
    };
    // What the match did, without its sounds and reports.
    const auto sinSonidos = [](const std::vector<std::string>& registro) {
        std::vector<std::string> v;
        for (const std::string& l : registro)
            if (l.rfind("abrir ", 0) != 0 && l.rfind("tocar ", 0) != 0 && l.rfind("error ", 0) != 0)
                v.push_back(l);
        return v;
    };
    const auto jugar = [&](bool ronda, unsigned semilla, std::int32_t asientos, bool sonido,
                           const std::set<std::string>& rotos) {
        SetUp();
        mesa = MesaLimitada{};
        mesa.ronda = ronda;
        mesa.cajas = {"", "", "", "", ""};
        mesa.generador.seed(semilla);
        mesa.ficherosRotos = rotos;
        SonidoActivo = sonido;
        NumJugadores = asientos;
        Jugar1Click(mesa);
        EXPECT_FALSE(PartidaEnCurso());
        return mesa;
    };

    for (bool ronda : {false, true})
        for (const Caso& c : casos)
            for (unsigned semilla : {1u, 2u, 3u}) {
                // The clips are La Ronda's alone.
                if (!ronda && c.rotos == clips)
                    continue;
                const std::int32_t asientos = 2 + static_cast<std::int32_t>(semilla % 3);
                SCOPED_TRACE(std::string(ronda ? "La Ronda" : "Poker de Dados") + ", " + c.que + " roto, semilla "
                             + std::to_string(semilla) + ", " + std::to_string(asientos) + " asientos");
                const MesaLimitada referencia = jugar(ronda, semilla, asientos, c.sonidoDeReferencia, {});
                const auto dineroDeReferencia = jugadores;

                const MesaLimitada rota = jugar(ronda, semilla, asientos, true, c.rotos);

                EXPECT_EQ(sinSonidos(rota.registro), sinSonidos(referencia.registro));
                EXPECT_EQ(rota.mensajes, referencia.mensajes);
                EXPECT_EQ(rota.anuncios, referencia.anuncios);
                EXPECT_EQ(rota.actas, referencia.actas);
                ASSERT_EQ(rota.actas.size(), 1u) << "the match ended by its own rules";
                for (int p = 1; p <= asientos; ++p)
                    EXPECT_EQ(jugadores[p].dinero, dineroDeReferencia[p].dinero) << p;
                EXPECT_FALSE(Cancelado);
                // Every broken file was reported, each time it was opened,
                // with its own text, right as it failed.
                std::size_t informes = 0;
                for (std::size_t i = 0; i < rota.registro.size(); ++i) {
                    const std::string& l = rota.registro[i];
                    if (l.rfind("abrir ", 0) != 0 || !c.rotos.count(l.substr(8)))
                        continue;
                    ++informes;
                    ASSERT_LT(i + 1, rota.registro.size());
                    EXPECT_EQ(rota.registro[i + 1], "error No se puede abrir " + l.substr(8));
                }
                EXPECT_GT(informes, 0u);
                EXPECT_EQ(rota.errores.size(), informes);
            }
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
