// The menu commands that start, nest, cancel and leave a match.
#include "guion_poquer.h"

#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        SetUp();
        mesa = MesaLimitada{};
        mesa.ronda = ronda;
        // Both games wait for seat 1, a person, before anything else; cancel
        // there.
        mesa.alBombear = {Cuando(
            [](MesaFalsa& m) { return m.habilitados[Control::Button1] || m.habilitados[Control::Button3]; },
            [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); })};

        Jugar1Click(mesa);

        EXPECT_TRUE(mesa.alBombear.empty());
        EXPECT_EQ(mesa.visibles[Etiqueta::Label5], !ronda); // La Ronda hides the purses
        EXPECT_EQ(Historia(mesa, Etiqueta::lmesa).empty(), ronda);
    }
}

TEST_F(Comandos, JugarDentroDeUnaPartidaYUnCancelarQueTerminaAmbas)
{
    GuionHastaElPrimerTurno(); // the outer match
    GuionHastaElPrimerTurno(); // the inner one
    Centinela();
    int anidadas = 0;
    mesa.alBombear = {
        Cuando(EsperaHumano(1, 1),
               [&](MesaFalsa& m) {
                   ++anidadas;
                   Jugar1Click(m);
               }),
        Cuando(EsperaHumano(1, 1), [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); }),
    };

    Jugar1Click(mesa);

    EXPECT_EQ(anidadas, 1);
    EXPECT_EQ(Partidas(), 2);
    EXPECT_TRUE(mesa.alBombear.empty());
    // One cancel, no winner, and nobody moved after it in either match.
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
    EXPECT_EQ(mesa.caras.size(), 5u);
    const auto fin = std::find(mesa.registro.begin(), mesa.registro.end(),
                               "mensaje Se ha CANCELADO la Partida en Curso.");
    EXPECT_EQ(std::vector<std::string>(fin + 1, mesa.registro.end()),
              (std::vector<std::string>{"pausa 100", "deshabilitar 0", "deshabilitar 1", // inner wait
                                        "pausa 100", "deshabilitar 0", "deshabilitar 1"})); // outer wait
}

TEST_F(Comandos, UnaPartidaAnidadaArruinadaNoAlargaLaManoDeFuera)
{
    // With a stake of all the money, a tie ruins: the inner match, started
    // during the outer one's first roll, ends that way after two discard
    // rounds and leaves Cancelado clear. The outer hand resumes on the count
    // of rounds the inner one left, and must still stop discarding.
    mesa.cajas = {"", "", "", "", ""};
    mesa.limiteBombeos = 10000;
    Apuesta = 100000;
    Guion(mesa, Reparto());
    Guion(mesa, {1}); // the outer roll's first die, before its first pump
    Guion(mesa, Reparto());
    Guion(mesa, Tirada({1, 1, 1, 1, 1}));
    Guion(mesa, Tirada({1, 1, 1, 1, 1}));
    Guion(mesa, Tirada({1, 1, 1, 1, 1})); // the outer roll of seat 2
    mesa.alBombear = {Cuando([](MesaFalsa&) { return true; }, [](MesaFalsa& m) { Jugar1Click(m); })};

    Jugar1Click(mesa);

    const std::string empate = "Hay Empate (REPOQUER de Ases  ). Se deja el dinero en la mesa para la proxima jugada.";
    const std::string ruina = "Jugador 2 ha sido Desplumado. UHHHHH!";
    EXPECT_EQ(mesa.mensajes, (std::vector<std::string>{empate, ruina, empate, ruina}));
    const auto rondas = Historia(mesa, Etiqueta::LRonda);
    EXPECT_EQ(rondas.back(), "Descarte 3");
    EXPECT_EQ(Contar(rondas, "Descarte 3"), 1);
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
