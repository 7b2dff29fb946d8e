// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/reglas.h"
#include "utiles.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace poquer::prueba {
namespace {

// Expected points and the exact description for one hand. The description keeps its padding.
struct Ejemplo {
    Mano dados;
    const char* descripcion;
    std::int32_t puntos;
};

// Prints the dice as a run of digits, so a failing row shows up as, for example, 11333.
void PrintTo(const Ejemplo& e, std::ostream* os)
{
    for (int c : e.dados)
        *os << c;
}

// EvaluarJugada reads the global seats, so the state is reset before and after each row.
class EvaluarEjemplo : public ::testing::TestWithParam<Ejemplo> {
protected:
    void SetUp() override { ReiniciarEstado(); }
    void TearDown() override { ReiniciarEstado(); }
};

TEST_P(EvaluarEjemplo, PuntosYDescripcion)
{
    const Ejemplo& e = GetParam();
    PonerDados(2, e.dados);
    std::string descripcion;
    EXPECT_EQ(EvaluarJugada(2, descripcion), e.puntos);
    EXPECT_EQ(descripcion, e.descripcion);
}

// Face names are padded to six characters, so descriptions can end in blanks, as in "Ases  ".
// Within a category, points rise as the faces improve, and face 1 (As) ranks highest.
INSTANTIATE_TEST_SUITE_P(Ejemplos, EvaluarEjemplo, ::testing::Values(
    Ejemplo{{2, 2, 2, 2, 2}, "REPOQUER de Reyes ", 750000},
    Ejemplo{{1, 1, 1, 1, 1}, "REPOQUER de Ases  ", 760000},
    Ejemplo{{1, 3, 1, 1, 1}, "POQUER de Ases  ", 664000},
    Ejemplo{{5, 2, 5, 2, 5}, "FULL de Rojos ", 525000},
    Ejemplo{{6, 1, 3, 2, 5}, "ESCALERA de Ases  ", 465421},
    Ejemplo{{1, 2, 4, 5, 6}, "ESCALERA de Ases  ", 465321},
    Ejemplo{{2, 3, 4, 5, 6}, "ESCALERA de Reyes ", 454321},
    Ejemplo{{1, 1, 1, 2, 3}, "TRIO de Ases  ", 365400},
    Ejemplo{{4, 6, 4, 3, 4}, "TRIO de Jotas ", 334100},
    Ejemplo{{1, 1, 3, 3, 4}, "DOBLE PAREJA de Ases  ", 264300},
    Ejemplo{{6, 5, 6, 5, 1}, "DOBLE PAREJA de Rojos ", 221600},
    Ejemplo{{1, 1, 2, 3, 4}, "PAREJA de Ases  ", 165430},
    Ejemplo{{3, 6, 2, 3, 1}, "PAREJA de Reinas", 146510},
    Ejemplo{{6, 6, 5, 4, 3}, "PAREJA de Negros", 114320},
    // Named after the three although the pair is the better face.
    Ejemplo{{2, 6, 6, 2, 6}, "FULL de Negros", 515000},
    Ejemplo{{3, 3, 3, 3, 6}, "POQUER de Reinas", 641000}));

// Every ordered hand of five dice, rated once.
struct Valoracion {
    Mano dados;
    std::int32_t puntos;
    std::string descripcion;
};

// Index i runs through 0..6^5-1 read as five base-6 digits, and digit plus one is the face, with
// die 1 taking the lowest digit. For example, i=7 gives the faces 2,2,1,1,1.
std::vector<Valoracion> TodasLasManos()
{
    std::vector<Valoracion> todas;
    // One string is reused for every hand. This relies on EvaluarJugada replacing the description,
    // as a later test checks.
    std::string descripcion;
    for (int i = 0; i < 7776; ++i) {
        Mano m{};
        int resto = i;
        for (auto& cara : m) {
            cara = resto % 6 + 1;
            resto /= 6;
        }
        PonerDados(1, m);
        const std::int32_t puntos = EvaluarJugada(1, descripcion);
        todas.push_back({m, puntos, descripcion});
    }
    return todas;
}

Mano Ordenada(Mano m)
{
    std::sort(m.begin(), m.end());
    return m;
}

// All 7776 hands are rated once for the whole suite. The state is reset around that pass, because
// it writes seat 1.
class EvaluarTodas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ReiniciarEstado();
        todas = new std::vector<Valoracion>(TodasLasManos());
        ReiniciarEstado();
    }
    static void TearDownTestSuite()
    {
        delete todas;
        todas = nullptr;
    }
    static std::vector<Valoracion>* todas;
};

std::vector<Valoracion>* EvaluarTodas::todas = nullptr;

// Hands that differ only in the order of their dice must rate alike. There are 252 distinct sets
// of faces, C(10,5).
TEST_F(EvaluarTodas, ElOrdenDeLosDadosNoImporta)
{
    std::map<Mano, const Valoracion*> porCaras;
    for (const auto& v : *todas) {
        auto [it, nueva] = porCaras.emplace(Ordenada(v.dados), &v);
        if (!nueva) {
            EXPECT_EQ(v.puntos, it->second->puntos) << v.descripcion;
            EXPECT_EQ(v.descripcion, it->second->descripcion);
        }
    }
    EXPECT_EQ(porCaras.size(), 252u);
}

// No two distinct sets of faces may share a score, and each score maps to a single description.
TEST_F(EvaluarTodas, CadaManoDistintaTienePuntosDistintos)
{
    std::map<std::int32_t, std::set<Mano>> manosPorPuntos;
    std::map<std::int32_t, std::string> descripcionPorPuntos;
    for (const auto& v : *todas) {
        manosPorPuntos[v.puntos].insert(Ordenada(v.dados));
        auto [it, nueva] = descripcionPorPuntos.emplace(v.puntos, v.descripcion);
        if (!nueva) {
            EXPECT_EQ(it->second, v.descripcion) << v.puntos;
        }
    }
    EXPECT_EQ(manosPorPuntos.size(), 252u);
    for (const auto& [puntos, manos] : manosPorPuntos)
        EXPECT_EQ(manos.size(), 1u) << puntos;
}

// The category follows from how the dice group, and the range of each
// category is that of the rules' table; the first digit is the rank.
TEST_F(EvaluarTodas, CategoriasYSusLimites)
{
    // rango is the expected first digit, puntos/100000. menor and mayor track the lowest and
    // highest score seen, with menor starting at 1<<30, above any score.
    struct Limites {
        int rango;
        std::int32_t menor = 1 << 30, mayor = 0;
    };
    std::map<std::string, Limites> categorias{
        {"REPOQUER", {7}}, {"POQUER", {6}}, {"FULL", {5}}, {"ESCALERA", {4}},
        {"TRIO", {3}}, {"DOBLE PAREJA", {2}}, {"PAREJA", {1}}};

    // cuenta counts each face. forma lists the nonzero counts in descending order.
    for (const auto& v : *todas) {
        std::array<int, 7> cuenta{};
        for (int c : v.dados)
            ++cuenta[static_cast<std::size_t>(c)];
        std::vector<int> forma;
        for (int c = 1; c <= 6; ++c)
            if (cuenta[static_cast<std::size_t>(c)] > 0)
                forma.push_back(cuenta[static_cast<std::size_t>(c)]);
        std::sort(forma.rbegin(), forma.rend());

        std::string esperada;
        // Five distinct faces always count as ESCALERA, even with a gap, as in 1,2,4,5,6. The only
        // shape left, 2,1,1,1, is a pair.
        if (forma == std::vector<int>{5}) esperada = "REPOQUER";
        else if (forma == std::vector<int>{4, 1}) esperada = "POQUER";
        else if (forma == std::vector<int>{3, 2}) esperada = "FULL";
        else if (forma.size() == 5) esperada = "ESCALERA";
        else if (forma == std::vector<int>{3, 1, 1}) esperada = "TRIO";
        else if (forma == std::vector<int>{2, 2, 1}) esperada = "DOBLE PAREJA";
        else esperada = "PAREJA";

        // The face named: most dice first, then the better face.
        int cara = 0;
        // The strict comparison keeps the lower face number on a tie in count. For 6,5,6,5,1 the
        // pick is 5 (Rojo); for 2,6,6,2,6 it is 6, the three.
        for (int c = 1; c <= 6; ++c)
            if (cara == 0 || cuenta[static_cast<std::size_t>(c)] > cuenta[static_cast<std::size_t>(cara)])
                cara = c;

        ASSERT_EQ(v.descripcion, esperada + " de " + TablaCaras[cara].nombreJugada);
        Limites& l = categorias.at(esperada);
        EXPECT_EQ(v.puntos / 100000, l.rango) << v.descripcion;
        l.menor = std::min(l.menor, v.puntos);
        l.mayor = std::max(l.mayor, v.puntos);
    }

    // The expected lowest and highest score for each category across all hands.
    const std::map<std::string, std::pair<std::int32_t, std::int32_t>> tabla{
        {"REPOQUER", {710000, 760000}}, {"POQUER", {612000, 665000}},
        {"FULL", {512000, 565000}},     {"ESCALERA", {454321, 465432}},
        {"TRIO", {313200, 365400}},     {"DOBLE PAREJA", {221300, 265400}},
        {"PAREJA", {114320, 165430}}};
    for (const auto& [nombre, limites] : tabla) {
        EXPECT_EQ(categorias.at(nombre).menor, limites.first) << nombre;
        EXPECT_EQ(categorias.at(nombre).mayor, limites.second) << nombre;
    }
}

// The rules as a player reads them, step by step: bubble sort of the
// values, runs cut into groups, groups bubbled by size only where the later
// one is strictly larger, the category, then the worths weighted 10000 down
// to 1. Every hand must rate exactly so.
std::pair<std::int32_t, std::string> Referencia(Mano v)
{
    // Ascending bubble sort of the five faces.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4 - i; ++j)
            if (v[static_cast<std::size_t>(j)] > v[static_cast<std::size_t>(j + 1)])
                std::swap(v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(j + 1)]);
    std::vector<std::pair<int, int>> grupos; // (value, count)
    for (int c : v) {
        if (!grupos.empty() && grupos.back().first == c)
            ++grupos.back().second;
        else
            grupos.push_back({c, 1});
    }
    const std::size_t n = grupos.size();
    // Swapping only when the later group is strictly larger keeps groups of equal size in
    // ascending face order. For 6,5,6,5,1 the order becomes (5,2),(6,2),(1,1).
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = 0; j + 1 < n - i; ++j)
            if (grupos[j + 1].second > grupos[j].second)
                std::swap(grupos[j], grupos[j + 1]);

    std::string texto;
    std::int32_t puntos = 0;
    // n is the number of distinct faces. It picks the category, and for two or three groups the
    // size of the largest group decides between the two possible categories.
    switch (n) {
    case 1: texto = "REPOQUER"; puntos = 700000; break;
    case 2: texto = grupos[0].second == 4 ? "POQUER" : "FULL"; puntos = grupos[0].second == 4 ? 600000 : 500000; break;
    case 3: texto = grupos[0].second == 3 ? "TRIO" : "DOBLE PAREJA"; puntos = grupos[0].second == 3 ? 300000 : 200000; break;
    case 4: texto = "PAREJA"; puntos = 100000; break;
    default: texto = "ESCALERA"; puntos = 400000; break;
    }
    // Each group adds (7-face) times a weight that falls by ten per group. For 6,5,6,5,1: 200000 +
    // 10000*2 + 1000*1 + 100*6 = 221600.
    std::int32_t peso = 10000;
    for (const auto& [valor, cuenta] : grupos) {
        puntos += peso * (7 - valor);
        peso /= 10;
    }
    // Six-character face names indexed by face-1. The description names the face of the first
    // group after sorting.
    const char* nombres[] = {"Ases  ", "Reyes ", "Reinas", "Jotas ", "Rojos ", "Negros"};
    return {puntos, texto + " de " + nombres[grupos[0].first - 1]};
}

TEST_F(EvaluarTodas, CadaManoComoDicenLasReglas)
{
    for (const auto& v : *todas) {
        const auto [puntos, descripcion] = Referencia(v.dados);
        ASSERT_EQ(v.puntos, puntos) << descripcion;
        ASSERT_EQ(v.descripcion, descripcion);
    }
}

// Every face name is six characters long, and every description ends in " de " followed by one of
// those names.
TEST_F(EvaluarTodas, LaDescripcionAcabaEnUnNombreDeCaraDeSeisLetras)
{
    std::set<std::string> nombres;
    for (int v = 1; v <= 6; ++v) {
        nombres.insert(TablaCaras[v].nombreJugada);
        EXPECT_EQ(std::string(TablaCaras[v].nombreJugada).size(), 6u);
    }
    for (const auto& v : *todas) {
        ASSERT_GE(v.descripcion.size(), 10u);
        EXPECT_EQ(nombres.count(v.descripcion.substr(v.descripcion.size() - 6)), 1u) << v.descripcion;
        EXPECT_EQ(v.descripcion.substr(v.descripcion.size() - 10, 4), " de ");
    }
}

TEST(Evaluar, NoTocaLosDadosNiOtrosAsientosYReemplazaLaDescripcion)
{
    ReiniciarEstado();
    EnlazarImagenes();
    PonerDados(1, {1, 1, 1, 1, 1});
    PonerDados(2, {2, 2, 2, 2, 2});
    PonerDados(3, {6, 5, 6, 5, 1});
    PonerDados(4, {3, 3, 3, 3, 3});
    jugadores[3].dados[2].marcado = true;
    jugadores[3].dados[5].marcado = true;
    const auto antes = jugadores;

    // The description is pre-filled with 300 characters, to show that EvaluarJugada replaces the
    // text rather than appending to it.
    std::string descripcion(300, 'x');
    EXPECT_EQ(EvaluarJugada(3, descripcion), 221600);
    EXPECT_EQ(descripcion, "DOBLE PAREJA de Rojos ");

    // Rating seat 3 must leave every seat's values, marks and pictures unchanged, including the
    // marks set on seat 3.
    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(jugadores[p].dados[k].valor, antes[p].dados[k].valor) << p << k;
            EXPECT_EQ(jugadores[p].dados[k].marcado, antes[p].dados[k].marcado) << p << k;
            EXPECT_EQ(jugadores[p].dados[k].imagen, antes[p].dados[k].imagen) << p << k;
        }
    ReiniciarEstado();
}

TEST(Evaluar, AsientoOCaraFueraDeRangoLanzaSinTocarNada)
{
    ReiniciarEstado();
    PonerDados(1, {1, 2, 3, 4, 5});
    std::string descripcion = "antes";
    EXPECT_THROW(EvaluarJugada(0, descripcion), std::out_of_range);
    EXPECT_THROW(EvaluarJugada(5, descripcion), std::out_of_range);
    // A face outside 1..6, whether 7 or the int32 minimum, must throw just as a seat outside 1..4
    // does.
    jugadores[1].dados[3].valor = 7;
    EXPECT_THROW(EvaluarJugada(1, descripcion), std::out_of_range);
    jugadores[1].dados[3].valor = std::numeric_limits<std::int32_t>::min();
    EXPECT_THROW(EvaluarJugada(1, descripcion), std::out_of_range);
    // None of the throwing calls may touch the description.
    EXPECT_EQ(descripcion, "antes");
    ReiniciarEstado();
}

} // namespace
} // namespace poquer::prueba
