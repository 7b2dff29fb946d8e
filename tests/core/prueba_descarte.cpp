// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/reglas.h"
#include "utiles.h"

namespace poquer::prueba {
namespace {

// One table row: numJugadores is the count of seats in play, jugador is the seat being decided,
// manos holds the hands of seats 1..4, tira is what DescarteAutomatico must return, and marcados
// holds the marks expected on that seat's dice.
struct Caso {
    const char* nombre;
    int numJugadores;
    int jugador;
    std::array<Mano, 4> manos;
    bool tira;
    std::array<bool, 5> marcados; // dice 1..5 of the player
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// The parameterized fixture runs the table. The plain fixture below it runs hand-built cases. Both
// share the ConEstado state and the fake table.
class DescarteAutomaticoPrueba : public ConEstado, public ::testing::WithParamInterface<Caso> {};
class DescarteAutomaticoDetalle : public ConEstado {};

TEST_P(DescarteAutomaticoPrueba, DecideYMarcaEnOrden)
{
    const Caso& c = GetParam();
    NumJugadores = c.numJugadores;
    // NumJugadores and Automatico are globals and must be set before DescarteAutomatico reads
    // them.
    Automatico = true;
    for (int p = 1; p <= 4; ++p)
        PonerDados(p, c.manos[static_cast<std::size_t>(p - 1)]);
    // A snapshot of every seat, so the test can check that no die value changes and that only the
    // decided seat gets marks.
    const auto antes = jugadores;

    EXPECT_EQ(DescarteAutomatico(mesa, c.jugador), c.tira);

    // Each marked die turns yellow, is painted by a pump, then 200 ms pass,
    // die by die in order; nothing else happens on the table.
    std::vector<std::string> esperado;
    // The expected log is built from the marks. For die k of seat p the control number is 10*p+k
    // and the picture is 6+valor: seat 1, die 4 showing 3 gives "imagen 14 9". Unmarked dice add
    // nothing to the log.
    for (int k = 1; k <= 5; ++k) {
        const dado& d = jugadores[c.jugador].dados[k];
        EXPECT_EQ(d.marcado, c.marcados[static_cast<std::size_t>(k - 1)]) << "dado " << k;
        EXPECT_EQ(d.valor, antes[c.jugador].dados[k].valor);
        if (d.marcado) {
            esperado.push_back("imagen " + std::to_string(10 * c.jugador + k) + " " +
                               std::to_string(6 + d.valor));
            esperado.push_back("bombear");
            esperado.push_back("pausa 200");
        }
    }
    EXPECT_EQ(mesa.registro, esperado);

    // Seats other than the decided one must keep their values and stay unmarked, whether or not
    // they are in play.
    for (int p = 1; p <= 4; ++p)
        if (p != c.jugador)
            for (int k = 1; k <= 5; ++k) {
                EXPECT_EQ(jugadores[p].dados[k].valor, antes[p].dados[k].valor);
                EXPECT_FALSE(jugadores[p].dados[k].marcado);
            }
    EXPECT_TRUE(mesa.mensajes.empty());
}

// Short names, so that the mark columns of the table line up.
constexpr bool S = true, N = false;
const Mano Nada{6, 6, 5, 4, 3}; // the lowest hand of all
// Used to fill the seats beyond NumJugadores. Such strong hands would change the decision if seats
// out of play were counted.
const Mano Repoquer{1, 1, 1, 1, 1};

// TrioDeReyesSePlanta and NoventaMilJustosNoBastan differ only in the opponent's last die, 5
// against 4. That single change turns standing into throwing the two loose dice.
INSTANTIATE_TEST_SUITE_P(Casos, DescarteAutomaticoPrueba, ::testing::Values(
    Caso{"FullDeRojosSePlanta", 2, 1,
         {{{5, 2, 5, 2, 5}, {1, 1, 1, 2, 3}, Repoquer, Repoquer}}, false, {N, N, N, N, N}},
    Caso{"FullDeJotasSePlanta", 2, 2,
         {{{3, 3, 5, 5, 1}, {4, 4, 4, 6, 6}, Repoquer, Repoquer}}, false, {N, N, N, N, N}},
    Caso{"TrioDeReyesSePlanta", 2, 1,
         {{{2, 2, 2, 3, 4}, {1, 1, 3, 3, 5}, Repoquer, Repoquer}}, false, {N, N, N, N, N}},
    Caso{"NoventaMilJustosNoBastan", 2, 1,
         {{{2, 2, 2, 3, 4}, {1, 1, 3, 3, 4}, Repoquer, Repoquer}}, true, {N, N, N, S, S}},
    Caso{"EscaleraSinAsGuardaElRey", 2, 1,
         {{{2, 3, 4, 5, 6}, {1, 1, 1, 2, 3}, Repoquer, Repoquer}}, true, {N, S, S, S, S}},
    Caso{"EscaleraPeorQueOtraManoGuardaElAs", 2, 1,
         {{{1, 2, 3, 4, 5}, {2, 2, 2, 1, 1}, Repoquer, Repoquer}}, true, {N, S, S, S, S}},
    Caso{"DoblePerejaGuardaSoloLaMejorPareja", 2, 1,
         {{{6, 5, 6, 5, 1}, {1, 1, 2, 3, 4}, Repoquer, Repoquer}}, true, {S, N, S, N, S}},
    Caso{"RepoquerQueNoSePlantaNoMarcaNada", 2, 1,
         {{{2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, Nada, Nada}}, true, {N, N, N, N, N}},
    Caso{"FullTiraSuParejaAunqueSeaMejorCara", 2, 1,
         {{{6, 1, 6, 1, 6}, {2, 2, 2, 2, 3}, Repoquer, Repoquer}}, true, {N, S, N, S, N}},
    Caso{"PoquerTiraElDadoSuelto", 2, 2,
         {{{6, 6, 6, 6, 5}, {4, 3, 3, 3, 3}, Repoquer, Repoquer}}, true, {S, N, N, N, N}},
    Caso{"ElMejorDeLosOtrosPuedeSentarseDetras", 4, 2,
         {{Nada, {4, 4, 4, 1, 2}, Nada, {5, 5, 5, 5, 6}}}, true, {N, N, N, S, S}},
    Caso{"LosAsientosFueraDeJuegoNoCuentan", 2, 2,
         {{Nada, {4, 4, 4, 1, 2}, Repoquer, Repoquer}}, false, {N, N, N, N, N}},
    // The count lowered while the hand runs: the seat left out still rates
    // its own hand against the seats in play.
    Caso{"FueraDeJuegoSePlantaConVentaja", 2, 3,
         {{Nada, {1, 2, 3, 4, 6}, {3, 3, 3, 3, 1}, Nada}}, false, {N, N, N, N, N}},
    Caso{"FueraDeJuegoGuardaSuPropiaCara", 3, 4,
         {{Nada, {1, 1, 1, 2, 3}, {5, 5, 5, 5, 5}, {6, 3, 1, 3, 2}}}, true, {S, N, S, N, S}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// Die 1 was marked earlier and shows picture 9. Dice 1 and 3 form the pair that is kept, and
// DescarteAutomatico must leave both of them, marks and pictures, as they were.
TEST_F(DescarteAutomaticoDetalle, LosDadosQueGuardaNoSeTocan)
{
    // A pair of Q kept: its two dice were marked by a stray click before and
    // show the yellow picture; they keep both.
    PonerDados(1, {3, 6, 3, 1, 2});
    PonerDados(2, {1, 1, 1, 1, 2});
    jugadores[1].dados[1].marcado = true;
    mesa.imagenes[11] = 9;
    mesa.imagenes[13] = 3;

    EXPECT_TRUE(DescarteAutomatico(mesa, 1));

    EXPECT_TRUE(jugadores[1].dados[1].marcado);
    EXPECT_FALSE(jugadores[1].dados[3].marcado);
    EXPECT_EQ(mesa.imagenes[11], 9);
    EXPECT_EQ(mesa.imagenes[13], 3);
    for (int k : {2, 4, 5})
        EXPECT_TRUE(jugadores[1].dados[k].marcado);
    // Three pauses mean one pause for each newly marked die (2, 4 and 5). The kept dice cause
    // none.
    EXPECT_EQ(mesa.pausas, (std::vector<int>{200, 200, 200}));
}

// A straight without an ace throws dice 2..5. Each pump hook records the marks as they stand when
// that pump runs.
TEST_F(DescarteAutomaticoDetalle, CadaMarcaSeVeAntesDeLaSiguiente)
{
    PonerDados(1, {2, 3, 4, 5, 6});
    PonerDados(2, {1, 1, 1, 1, 1});
    std::vector<std::array<bool, 5>> vistos;
    // One hook for each of the four expected pumps. Each hook copies seat 1's marks at that moment
    // and returns true.
    for (int i = 0; i < 4; ++i)
        mesa.alBombear.push_back([&vistos](MesaFalsa&) {
            std::array<bool, 5> m{};
            for (int k = 1; k <= 5; ++k)
                m[static_cast<std::size_t>(k - 1)] = jugadores[1].dados[k].marcado;
            vistos.push_back(m);
            return true;
        });

    EXPECT_TRUE(DescarteAutomatico(mesa, 1));

    // Exactly one more die is marked at each pump, in ascending order. So each mark is painted
    // before the next one is set.
    const std::vector<std::array<bool, 5>> esperado{
        {N, S, N, N, N}, {N, S, S, N, N}, {N, S, S, S, N}, {N, S, S, S, S}};
    EXPECT_EQ(vistos, esperado);
}

} // namespace
} // namespace poquer::prueba
