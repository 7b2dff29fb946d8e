// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/mesa.h"
#include "core/reglas.h"
#include "utiles.h"

#include <deque>

namespace poquer::prueba {
namespace {

// S marks a die for rethrowing and N leaves it.
constexpr bool S = true, N = false;
using Marcas = std::array<bool, 5>;

// Die k, counted from 1, lands at index k - 1.
Marcas MarcasDe(int p)
{
    Marcas m{};
    for (int k = 1; k <= 5; ++k)
        m[static_cast<std::size_t>(k - 1)] = jugadores[p].dados[k].marcado;
    return m;
}

// What a throw does to the rules' state: the marked dice take the next
// scripted faces, in die order, and every mark is cleared.
void Tirar(int p, std::deque<int>& caras)
{
    for (auto& d : jugadores[p].dados) {
        if (d.marcado) {
            // If the script runs out of faces, the test fails and Tirar returns at once.
            ASSERT_FALSE(caras.empty());
            d.valor = caras.front();
            caras.pop_front();
        }
        // Every mark is cleared, even on unmarked dice, because a throw ends the marking.
        d.marcado = false;
    }
}

// The scripted turn gives the starting hand, a value or 0, and the value expected. For each of the
// two throws it gives the expected marks, the faces drawn and the hand after. At the end come the
// hits and the cell text.
struct Turno {
    const char* nombre;
    Mano inicio;
    int valor; // 0: chosen by ElegirValor
    int elegido;
    Marcas primera;
    std::vector<int> carasPrimera;
    Mano trasPrimera;
    Marcas segunda;
    std::vector<int> carasSegunda;
    Mano final;
    int aciertos;
    const char* puntos;
};

void PrintTo(const Turno& t, std::ostream* os) { *os << t.nombre; }

class TurnoRonda : public ConEstado, public ::testing::WithParamInterface<Turno> {};

TEST_P(TurnoRonda, ReTiradasYPuntos)
{
    const Turno& t = GetParam();
    const int p = 2;
    JugadorActual = p;
    // Aciertos is cleared because the marking and the scoring both add to it.
    Aciertos = 0;
    PonerDados(p, t.inicio);

    if (t.valor == 0)
        ElegirValor(mesa);
    else
        ValorElegido = t.valor;
    ASSERT_EQ(ValorElegido, t.elegido);

    std::deque<int> caras(t.carasPrimera.begin(), t.carasPrimera.end());
    // MarcarNoIguales marks every die not showing the value. When all five show it, it banks five
    // hits and marks all five for rethrowing.
    MarcarNoIguales(p);
    EXPECT_EQ(MarcasDe(p), t.primera);
    Tirar(p, caras);
    EXPECT_TRUE(caras.empty());
    EXPECT_EQ(Dados(p), t.trasPrimera);

    caras.assign(t.carasSegunda.begin(), t.carasSegunda.end());
    MarcarNoIguales(p);
    EXPECT_EQ(MarcasDe(p), t.segunda);
    Tirar(p, caras);
    EXPECT_TRUE(caras.empty());
    EXPECT_EQ(Dados(p), t.final);

    // Scoring adds the dice that show the value to Aciertos and writes Aciertos × (7 − value). In
    // the first example that is 5 × (7 − 2) = 25.
    PuntuarTurno(mesa);
    EXPECT_EQ(Aciertos, t.aciertos);
    EXPECT_TRUE(jugadores[p].usados[t.elegido]);
    EXPECT_EQ(mesa.celdas[p][static_cast<std::size_t>(t.elegido)], t.puntos);
    // The first score of the column is also its total.
    EXPECT_EQ(mesa.celdas[p][7], t.puntos);
    // The rules never touch a die picture, never pause, pump or speak.
    EXPECT_TRUE(mesa.registro.empty());
    // Of rows 1 to 6, only the chosen one is written.
    for (int fila = 1; fila <= 6; ++fila)
        if (fila != t.elegido) {
            EXPECT_EQ(mesa.celdas[p][static_cast<std::size_t>(fila)], "");
        }
}

const Marcas Todas{S, S, S, S, S};
const Marcas Ninguna{N, N, N, N, N};

// In CincoAsesAntesDeLaPrimera, the five 1s bank 5 and are all rethrown. The second marking
// rethrows three dice, and four 1s show at the end, so 9 × 6 = 54. In ElMejorTurnoDelAs, 5 + 5 + 5
// = 15 hits give 15 × 6 = 90.
INSTANTIATE_TEST_SUITE_P(Ejemplos, TurnoRonda, ::testing::Values(
    Turno{"ReyesElegidosPorElOrdenador", {2, 3, 2, 1, 2}, 0, 2,
          {N, S, N, S, N}, {6, 2}, {2, 6, 2, 2, 2},
          {N, S, N, N, N}, {2}, {2, 2, 2, 2, 2}, 5, "25"},
    Turno{"CincoAsesAntesDeLaPrimera", {1, 1, 1, 1, 1}, 1, 1,
          Todas, {1, 3, 1, 5, 6}, {1, 3, 1, 5, 6},
          {N, S, N, S, S}, {1, 4, 1}, {1, 1, 1, 4, 1}, 9, "54"},
    Turno{"CincoAsesAntesDeLaSegunda", {1, 1, 2, 3, 1}, 1, 1,
          {N, N, S, S, N}, {1, 1}, {1, 1, 1, 1, 1},
          Todas, {2, 1, 4, 1, 6}, {2, 1, 4, 1, 6}, 7, "42"},
    Turno{"CincoNegrosAlFinalSinBonificacion", {1, 2, 3, 4, 5}, 6, 6,
          Todas, {6, 6, 2, 6, 6}, {6, 6, 2, 6, 6},
          {N, N, S, N, N}, {6}, {6, 6, 6, 6, 6}, 5, "5"},
    Turno{"NingunAciertoPuntuaCero", {3, 3, 4, 5, 6}, 2, 2,
          Todas, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
          Todas, {3, 4, 5, 6, 1}, {3, 4, 5, 6, 1}, 0, "0"},
    Turno{"ElMejorTurnoDelAs", {1, 1, 1, 1, 1}, 1, 1,
          Todas, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
          Todas, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 15, "90"},
    Turno{"ElMejorTurnoDelNegro", {6, 6, 6, 6, 6}, 0, 6,
          Todas, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6},
          Todas, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}, 15, "15"}),
    [](const ::testing::TestParamInfo<Turno>& i) { return std::string(i.param.nombre); });

class RondaReglas : public ConEstado {};

TEST_F(RondaReglas, MarcarNoIgualesNoQuitaMarcas)
{
    PonerDados(1, {4, 2, 4, 4, 6});
    // A die that was already marked keeps its mark even though it shows the value.
    jugadores[1].dados[1].marcado = true; // shows the value, but was marked
    ValorElegido = 4;
    MarcarNoIguales(1);
    EXPECT_EQ(MarcasDe(1), (Marcas{S, S, N, N, S}));
    // Only three dice show 4, so nothing is banked.
    EXPECT_EQ(Aciertos, 0);

    // All five on the value, one of them already marked: a mark is no miss,
    // so the five are banked all the same.
    PonerDados(1, {4, 4, 4, 4, 4});
    // A die that shows the value and is already marked still counts toward the five.
    jugadores[1].dados[3].marcado = true;
    MarcarNoIguales(1);
    EXPECT_EQ(MarcasDe(1), Todas);
    EXPECT_EQ(Aciertos, 5);
}

struct Eleccion {
    const char* nombre;
    Mano dados;
    std::vector<int> usados;
    int valor;
};

void PrintTo(const Eleccion& e, std::ostream* os) { *os << e.nombre; }

class ElegirValorPrueba : public ConEstado, public ::testing::WithParamInterface<Eleccion> {};

TEST_P(ElegirValorPrueba, EligeYMarcaSuBoton)
{
    const Eleccion& e = GetParam();
    JugadorActual = 3;
    PonerDados(3, e.dados);
    for (int v : e.usados)
        jugadores[3].usados[v] = true;
    // Another seat's choices play no part.
    for (int v = 1; v <= 6; ++v)
        jugadores[1].usados[v] = true;
    // Button 4 is set beforehand, so the test can see that choosing clears it unless 4 is chosen.
    mesa.Marcar(Control::RadioButton4, true);
    const auto dadosAntes = Dados(3);

    // ElegirValor picks the unused value that the most dice show, the lowest one on a tie. It
    // changes no dice, marks or used values.
    ElegirValor(mesa);

    EXPECT_EQ(ValorElegido, e.valor);
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(mesa.marcados[BotonValor(v)], v == e.valor) << "RadioButton" << v;
    EXPECT_EQ(Dados(3), dadosAntes);
    EXPECT_EQ(MarcasDe(3), Ninguna);
    for (int v = 1; v <= 6; ++v)
        EXPECT_EQ(jugadores[3].usados[v],
                  std::find(e.usados.begin(), e.usados.end(), v) != e.usados.end());
}

// With {1,1,1,2,2} and both 1 and 2 used, no free value shows on any die, so the lowest free
// value, 3, is chosen.
INSTANTIATE_TEST_SUITE_P(Casos, ElegirValorPrueba, ::testing::Values(
    Eleccion{"EmpateVaAlValorMasBajo", {1, 1, 2, 2, 6}, {}, 1},
    Eleccion{"ConElAsUsadoElRey", {1, 1, 2, 2, 6}, {1}, 2},
    Eleccion{"CincoAsesUsadosDanElRey", {1, 1, 1, 1, 1}, {1}, 2},
    Eleccion{"SinDadoQueLoMuestreElMasBajoLibre", {1, 1, 1, 2, 2}, {1, 2}, 3},
    Eleccion{"SoloCuentaElNumeroDeDados", {6, 6, 6, 1, 2}, {}, 6},
    Eleccion{"QuedaUnoSolo", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 6},
    Eleccion{"JotaQueYaSeVe", {4, 5, 4, 3, 3}, {3}, 4}),
    [](const ::testing::TestParamInfo<Eleccion>& i) { return std::string(i.param.nombre); });

TEST_F(RondaReglas, TodosLosValoresUsadosNoEligeNingunoNiTocaLosBotones)
{
    JugadorActual = 2;
    PonerDados(2, {1, 1, 1, 1, 1});
    for (int v = 1; v <= 6; ++v)
        jugadores[2].usados[v] = true;
    mesa.Marcar(Control::RadioButton3, true);
    ValorElegido = 3;

    ElegirValor(mesa);

    // With no free value, ElegirValor sets -1 and leaves every button as it was, so RadioButton3
    // stays set.
    EXPECT_EQ(ValorElegido, -1);
    EXPECT_TRUE(mesa.marcados[Control::RadioButton3]);
    for (int v : {1, 2, 4, 5, 6})
        EXPECT_FALSE(mesa.marcados[BotonValor(v)]);
}

TEST_F(RondaReglas, ElTotalSumaLasCeldasEscritasYSaltaLasVacias)
{
    JugadorActual = 4;
    mesa.celdas[4][1] = "54";
    mesa.celdas[4][2] = "25";
    mesa.celdas[4][7] = "79";
    mesa.celdas[3][3] = "60"; // another column
    PonerDados(4, {3, 3, 3, 5, 6});
    ValorElegido = 3;
    Aciertos = 0;

    // Three hits × (7 − 3) = 12 go in row 3. The total is rebuilt from rows 1 to 6 as 54 + 25 + 12
    // = 91, ignoring the old 79 and the other column.
    PuntuarTurno(mesa);

    EXPECT_EQ(Aciertos, 3);
    EXPECT_EQ(mesa.celdas[4][3], "12");
    EXPECT_EQ(mesa.celdas[4][7], "91");
    EXPECT_TRUE(jugadores[4].usados[3]);
    for (int fila : {4, 5, 6})
        EXPECT_EQ(mesa.celdas[4][static_cast<std::size_t>(fila)], "");
}

TEST_F(RondaReglas, UnCeroEsUnaPuntuacionYGastaElValor)
{
    JugadorActual = 1;
    PonerDados(1, {2, 3, 4, 5, 6});
    ValorElegido = 1;
    Aciertos = 0;
    PuntuarTurno(mesa);
    // A zero is written as "0" rather than left empty, and it uses up the value.
    EXPECT_EQ(mesa.celdas[1][1], "0");
    EXPECT_EQ(mesa.celdas[1][7], "0");
    EXPECT_TRUE(jugadores[1].usados[1]);

    // The next turn adds to the 0, and the used As is never chosen again.
    PonerDados(1, {1, 1, 1, 2, 2});
    // The As is used, so 2 is chosen even though three dice show 1.
    ElegirValor(mesa);
    EXPECT_EQ(ValorElegido, 2);
    // Five banked hits plus the two dice showing 2 make 7, and 7 × 5 = 35. The total is 0 + 35.
    Aciertos = 5;
    PuntuarTurno(mesa);
    EXPECT_EQ(mesa.celdas[1][2], "35");
    EXPECT_EQ(mesa.celdas[1][7], "35");
}

TEST_F(RondaReglas, SinValorElegidoNoSeEscribeNada)
{
    JugadorActual = 1;
    ValorElegido = -1;
    // Scoring with -1 throws out_of_range before any cell is written.
    EXPECT_THROW(PuntuarTurno(mesa), std::out_of_range);
    for (const auto& columna : mesa.celdas)
        for (const auto& celda : columna)
            EXPECT_EQ(celda, "");
}

// Six turns of the best kind make the highest total a match can reach.
TEST_F(RondaReglas, SeisTurnosPerfectosSuman315)
{
    JugadorActual = 1;
    for (int v = 1; v <= 6; ++v) {
        PonerDados(1, {v, v, v, v, v});
        ElegirValor(mesa);
        ASSERT_EQ(ValorElegido, v);
        Aciertos = 0;
        // The dice are never rethrown, so both markings find five v and bank 5 each. With the 5
        // added at scoring, each row gets 15 × (7 − v), and the six rows sum to 15 × 21 = 315.
        MarcarNoIguales(1);
        MarcarNoIguales(1);
        PuntuarTurno(mesa);
        EXPECT_EQ(mesa.celdas[1][static_cast<std::size_t>(v)], std::to_string(15 * (7 - v)));
    }
    EXPECT_EQ(mesa.celdas[1][7], "315");
}

} // namespace
} // namespace poquer::prueba
