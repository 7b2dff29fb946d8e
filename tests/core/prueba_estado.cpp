// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/mesa.h"
#include "utiles.h"

namespace poquer::prueba {
namespace {

// The parameter is the number of seats in play: 2, 3 or 4.
class NuevaPartidaPrueba : public ConEstado, public ::testing::WithParamInterface<int> {};

TEST_P(NuevaPartidaPrueba, RepartePagaYMuestraLosCuatroAsientos)
{
    // The state is dirtied on purpose before the deal: negative purses, used flags, marked dice,
    // hidden purse labels, a name, the current player, a score cell and the table text. The checks
    // below show which of these the deal resets and which it keeps.
    NumJugadores = GetParam();
    for (int p = 1; p <= 4; ++p) {
        jugadores[p].dinero = -5 * p;
        jugadores[p].usados[3] = true;
        for (auto& d : jugadores[p].dados)
            d.marcado = true;
        mesa.visibles[EtiquetaDinero(p)] = false;
    }
    jugadores[2].nombre = "Ana";
    JugadorActual = 3;
    mesa.celdas[1][2] = "25";
    mesa.textos[Etiqueta::lmesa] = "$20000";

    // Twenty scripted faces, dealt seat by seat and die by die.
    for (int i = 0; i < 20; ++i)
        mesa.caras.push_back(i % 6 + 1);

    NuevaPartida(mesa);

    // After the deal NumDescarte is 1, while the round label still reads "Descarte 0".
    EXPECT_EQ(NumDescarte, 1);
    EXPECT_EQ(mesa.textos[Etiqueta::LRonda], "Descarte 0");
    // The log must be, in order: the round label, one picture per die for seats 1..4, and then the
    // four purse texts.
    std::vector<std::string> esperado{"texto " + std::to_string(static_cast<int>(Etiqueta::LRonda)) + " Descarte 0"};
    for (int p = 1; p <= 4; ++p) {
        for (int k = 1; k <= 5; ++k) {
            const dado& d = jugadores[p].dados[k];
            // Dice are dealt seat by seat from the scripted faces, so die k of seat p takes face
            // number 5(p-1)+k-1. For p=2, k=3 that is index 7, and 7%6+1 gives face 2.
            const int cara = (5 * (p - 1) + k - 1) % 6 + 1;
            EXPECT_EQ(d.valor, cara) << p << k;
            EXPECT_FALSE(d.marcado) << p << k;
            esperado.push_back("imagen " + std::to_string(10 * p + k) + " " + std::to_string(cara));
        }
        // All four seats are dealt and paid 100000, and their purse labels are shown, whatever
        // NumJugadores is.
        EXPECT_EQ(jugadores[p].dinero, 100000);
        EXPECT_TRUE(mesa.visibles[EtiquetaDinero(p)]);
        EXPECT_EQ(mesa.textos[EtiquetaDinero(p)], "$100000");
    }
    for (int p = 1; p <= 4; ++p)
        esperado.push_back("texto " + std::to_string(static_cast<int>(EtiquetaDinero(p))) + " $100000");
    // No animation, no pause, no pump, no sound.
    EXPECT_EQ(mesa.registro, esperado);

    // What the deal leaves alone.
    EXPECT_EQ(jugadores[1].nombre, "Sin Nombre");
    EXPECT_EQ(jugadores[2].nombre, "Ana");
    EXPECT_TRUE(jugadores[4].usados[3]);
    EXPECT_EQ(JugadorActual, 3);
    EXPECT_EQ(mesa.celdas[1][2], "25");
    EXPECT_EQ(mesa.textos[Etiqueta::lmesa], "$20000");
    EXPECT_EQ(NumJugadores, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Jugadores, NuevaPartidaPrueba, ::testing::Values(2, 3, 4));

TEST(Estado, ValoresIniciales)
{
    ReiniciarEstado();
    EXPECT_EQ(NumJugadores, 2);
    EXPECT_EQ(Apuesta, 10000);
    EXPECT_TRUE(SonidoActivo);
    EXPECT_EQ(JugadorActual, 1);
    EXPECT_FALSE(Cancelado || TurnoHecho || Plantado || Automatico);
    EXPECT_EQ(NumDescarte, 0);
    EXPECT_EQ(ValorElegido, 0);
    EXPECT_EQ(Aciertos, 0);

    // Seat 1 gets "Sin Nombre" and the other seats get "Jugador n".
    PonerNombresIniciales();
    EXPECT_EQ(jugadores[1].nombre, "Sin Nombre");
    EXPECT_EQ(jugadores[2].nombre, "Jugador 2");
    EXPECT_EQ(jugadores[4].nombre, "Jugador 4");

    // TablaCaras is indexed by face, 1..6.
    const char* etiquetas[] = {"As", "K", "Q", "J", "Rojo", "Negro"};
    for (int v = 1; v <= 6; ++v)
        EXPECT_STREQ(TablaCaras[v].etiqueta, etiquetas[v - 1]);
    // A second reset, so the names set here do not leak into later tests.
    ReiniciarEstado();
}

// The port's numbered controls stand in runs (names 1..4 then purses 1..4,
// then LRonda; value buttons after the turn buttons): a player, value or die
// out of range must be refused, not land on the neighbouring control.
TEST(ControlesDelPuerto, CadaNumeroDentroDeSuRangoYNingunoFuera)
{
    EXPECT_EQ(EtiquetaNombre(1), Etiqueta::Label1);
    EXPECT_EQ(EtiquetaNombre(4), Etiqueta::Label4);
    EXPECT_EQ(EtiquetaDinero(1), Etiqueta::Label5);
    EXPECT_EQ(EtiquetaDinero(4), Etiqueta::Label8);
    EXPECT_EQ(BotonValor(1), Control::RadioButton1);
    EXPECT_EQ(BotonValor(6), Control::RadioButton6);
    // Die controls are numbered 10*seat+die, and DadoDeControl inverts that: 23 gives seat 2, die
    // 3.
    EXPECT_EQ(ControlDado(1, 1), 11);
    EXPECT_EQ(ControlDado(4, 5), 45);
    EXPECT_EQ(DadoDeControl(23).jugador, 2);
    EXPECT_EQ(DadoDeControl(23).dado, 3);

    for (int fuera : {-1, 0, 5, 9}) {
        EXPECT_THROW(EtiquetaNombre(fuera), std::out_of_range) << fuera;
        EXPECT_THROW(EtiquetaDinero(fuera), std::out_of_range) << fuera;
        EXPECT_THROW(ControlDado(fuera, 1), std::out_of_range) << fuera;
    }
    for (int fuera : {-1, 0, 7})
        EXPECT_THROW(BotonValor(fuera), std::out_of_range) << fuera;
    for (int fuera : {-1, 0, 6})
        EXPECT_THROW(ControlDado(1, fuera), std::out_of_range) << fuera;
    // Numbers that fall between the die runs (10, 16, 20) or past them (46, 51, 111) must be
    // refused, as must zero and negative numbers.
    for (int fuera : {-11, 0, 10, 16, 20, 46, 51, 111})
        EXPECT_THROW(DadoDeControl(fuera), std::out_of_range) << fuera;
}

} // namespace
} // namespace poquer::prueba
