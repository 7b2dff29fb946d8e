// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/reglas.h"
#include "utiles.h"

namespace poquer::prueba {
namespace {

// The tail of the tie message. It follows the full, padded description of the tied hand.
const std::string Empate = "). Se deja el dinero en la mesa para la proxima jugada.";

// ganador is what GanadorJugada must return, and -1 means a tie. mensaje is the only text expected
// on the table.
struct Caso {
    const char* nombre;
    int numJugadores;
    std::array<Mano, 4> manos;
    int ganador;
    std::string mensaje;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class GanadorJugadaPrueba : public ConEstado, public ::testing::WithParamInterface<Caso> {};

TEST_P(GanadorJugadaPrueba, AnunciaYDevuelve)
{
    const Caso& c = GetParam();
    NumJugadores = c.numJugadores;
    // A name containing markup characters, to check that it reaches the message exactly as
    // written.
    jugadores[2].nombre = "<b>Ana</b> & Co";
    for (int p = 1; p <= 4; ++p) {
        PonerDados(p, c.manos[static_cast<std::size_t>(p - 1)]);
        // Marking die p of seat p and giving seat p a purse of 1000*p make any change to dice or
        // money visible in the checks below.
        jugadores[p].dados[p].marcado = true;
        jugadores[p].dinero = 1000 * p;
    }
    const auto antes = jugadores;

    EXPECT_EQ(GanadorJugada(mesa), c.ganador);

    // One message and nothing else: no payout, no die, picture or label.
    EXPECT_EQ(mesa.registro, std::vector<std::string>{"mensaje " + c.mensaje});
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(jugadores[p].dinero, antes[p].dinero);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(jugadores[p].dados[k].valor, antes[p].dados[k].valor);
            EXPECT_EQ(jugadores[p].dados[k].marcado, antes[p].dados[k].marcado);
        }
    }
}

// Fills the seats out of play. Their hands would win or tie if those seats were counted.
const Mano Repoquer{1, 1, 1, 1, 1};

// A tie needs equal points at the top: a worse hand between two equal best hands still ends in a
// tie. Equal pairs under a better hand lose to it. Seat 1's name appears as "Sin Nombre".
INSTANTIATE_TEST_SUITE_P(Casos, GanadorJugadaPrueba, ::testing::Values(
    Caso{"EmpateDeDosConBlancosAntesDelParentesis", 2,
         {{{1, 1, 3, 3, 5}, {3, 5, 1, 3, 1}, Repoquer, Repoquer}},
         -1, "Hay Empate (DOBLE PAREJA de Ases  " + Empate},
    Caso{"ParejasIgualesBajoElMejorNoEmpatan", 3,
         {{{1, 1, 2, 3, 4}, {4, 3, 2, 1, 1}, {2, 2, 2, 3, 4}, Repoquer}},
         3, "Juego para Jugador 3 con TRIO de Reyes "},
    Caso{"ElPrimeroGanaAUnEmpatePeor", 3,
         {{{6, 6, 6, 1, 1}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, Repoquer}},
         1, "Juego para Sin Nombre con FULL de Negros"},
    Caso{"UnoPeorEntreDosMejoresNoImpideElEmpate", 3,
         {{{4, 4, 4, 4, 2}, {1, 1, 1, 2, 2}, {2, 4, 4, 4, 4}, Repoquer}},
         -1, "Hay Empate (POQUER de Jotas " + Empate},
    Caso{"GanaElSegundoConFullDeRojos", 2,
         {{{1, 1, 2, 3, 4}, {5, 2, 5, 2, 5}, Repoquer, Repoquer}},
         2, "Juego para <b>Ana</b> & Co con FULL de Rojos "},
    Caso{"UnaManoMejorDeshaceElEmpateAnterior", 4,
         {{{6, 6, 5, 4, 3}, {2, 2, 3, 3, 1}, {3, 2, 3, 2, 1}, {2, 3, 4, 5, 6}}},
         4, "Juego para Jugador 4 con ESCALERA de Reyes "},
    Caso{"LosAsientosFueraDeJuegoNoCuentan", 2,
         {{{2, 2, 2, 3, 4}, {1, 1, 2, 3, 4}, Repoquer, Repoquer}},
         1, "Juego para Sin Nombre con TRIO de Reyes "},
    Caso{"CuatroJugadoresEmpatanEnLaPeorMano", 4,
         {{{6, 6, 5, 4, 3}, {3, 4, 5, 6, 6}, {6, 3, 6, 4, 5}, {5, 6, 4, 6, 3}}},
         -1, "Hay Empate (PAREJA de Negros" + Empate}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace
} // namespace poquer::prueba
