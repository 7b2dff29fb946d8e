// SPDX-License-Identifier: GPL-2.0-or-later
// The dice roll, the turn highlight and the die click.
#include "guion_poquer.h"

#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>


namespace poquer::prueba {
namespace {

using Dados = MesaPoquer;

void PonerCaras(int jugador, std::initializer_list<int> valores)
{
    int k = 1;
    for (int v : valores)
        jugadores[jugador].dados[k++].valor = v;
}

TEST_F(Dados, SinDadosMarcadosNoHaceNada)
{
    PonerCaras(1, {1, 2, 3, 4, 5});
    mesa.caras = {6, 6, 6};

    EXPECT_FALSE(TirarDados(mesa, 1));

    EXPECT_TRUE(mesa.registro.empty()); // no sound, no pause, no picture, no pump
    EXPECT_EQ(mesa.caras.size(), 3u);
    EXPECT_EQ(jugadores[1].dados[3].valor, 3);
}

TEST_F(Dados, TiraSoloLosMarcadosConSonidoYPausas)
{
    PonerCaras(2, {1, 2, 3, 4, 5});
    for (int k = 1; k <= 5; ++k)
        MostrarCara(mesa, jugadores[2].dados[k], false);
    jugadores[2].dados[2].marcado = true;
    jugadores[2].dados[4].marcado = true;
    MostrarCara(mesa, jugadores[2].dados[2], true);
    MostrarCara(mesa, jugadores[2].dados[4], true);
    Guion(mesa, Tirada({6, 1}));
    mesa.Limpiar();

    EXPECT_TRUE(TirarDados(mesa, 2));

    ASSERT_GE(mesa.registro.size(), 2u);
    EXPECT_EQ(mesa.registro[0], "abrir 1 dados.wav");
    EXPECT_EQ(mesa.registro[1], "tocar 1");
    std::vector<int> esperadas(20, 60);
    esperadas.push_back(200);
    EXPECT_EQ(mesa.pausas, esperadas);
    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(mesa.bombeos, 40); // one per changed die per frame

    // A rolling die shows its grey face in every frame, and nothing else on
    // the table is touched.
    for (const auto& l : mesa.registro)
        if (l.rfind("imagen ", 0) == 0) {
            EXPECT_TRUE(l.rfind("imagen 22 ", 0) == 0 || l.rfind("imagen 24 ", 0) == 0) << l;
            EXPECT_LE(std::stoi(l.substr(10)), 6) << l;
        }

    const int finales[] = {1, 6, 3, 1, 5};
    for (int k = 1; k <= 5; ++k) {
        const dado& d = jugadores[2].dados[k];
        EXPECT_EQ(d.valor, finales[k - 1]) << k;
        EXPECT_FALSE(d.marcado) << k;
        EXPECT_EQ(mesa.imagenes[d.imagen], caras[d.valor]) << k;
    }
}

TEST_F(Dados, ElSonidoSoloSuenaConSonidoActivo)
{
    SonidoActivo = false;
    mesa.ficherosRotos = {"dados.wav"}; // never touched while the sound is off
    jugadores[1].dados[1].marcado = true;

    EXPECT_TRUE(TirarDados(mesa, 1));

    for (const auto& l : mesa.registro) {
        EXPECT_NE(l.rfind("abrir", 0), 0u) << l;
        EXPECT_NE(l.rfind("tocar", 0), 0u) << l;
    }
    EXPECT_EQ(mesa.pausas.size(), 21u);
}

// A dice sound that cannot be played is reported before the first frame,
// and the dice then roll exactly as they do in silence: the same frames,
// pauses, pumps and faces.
TEST_F(Dados, SonidoRotoSeInformaYLaTiradaSigueComoEnSilencio)
{
    auto tirar = [&](bool sonido, bool roto) {
        SetUp();
        mesa = MesaLimitada{};
        SonidoActivo = sonido;
        if (roto)
            mesa.ficherosRotos = {"dados.wav"};
        PonerCaras(1, {1, 2, 3, 4, 5});
        jugadores[1].dados[1].marcado = true;
        jugadores[1].dados[5].marcado = true;
        Guion(mesa, Tirada({6, 4}));
        EXPECT_TRUE(TirarDados(mesa, 1));
        return mesa.registro;
    };
    const std::vector<std::string> enSilencio = tirar(false, false);

    const std::vector<std::string> registro = tirar(true, true);

    ASSERT_GE(registro.size(), 2u);
    EXPECT_EQ(registro[0], "abrir 1 dados.wav");
    EXPECT_EQ(registro[1], "error No se puede abrir dados.wav");
    EXPECT_EQ(std::vector<std::string>(registro.begin() + 2, registro.end()), enSilencio);
    EXPECT_EQ(mesa.errores, std::vector<std::string>{"No se puede abrir dados.wav"});
    EXPECT_TRUE(mesa.caras.empty());
    const int finales[] = {6, 2, 3, 4, 4};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(jugadores[1].dados[k].valor, finales[k - 1]) << k;
        EXPECT_FALSE(jugadores[1].dados[k].marcado) << k;
    }
    EXPECT_FALSE(TiradaEnCurso());
}

TEST_F(Dados, UnClicDuranteLaTiradaParaOSumaUnDado)
{
    // Die 2 is unmarked in the first pump after it changed; die 5, unmarked
    // at the start, is marked in the same pump and rolls in the rest.
    JugadorActual = 1;
    for (int k = 1; k <= 3; ++k)
        jugadores[1].dados[k].marcado = true;
    mesa.caras = {4, 3}; // frame 1: die 1 shows 4, die 2 shows 3
    int caraDado2 = 0;
    mesa.alBombear.push_back([](MesaFalsa&) { return true; }); // after die 1
    mesa.alBombear.push_back([&](MesaFalsa& m) {               // after die 2
        caraDado2 = jugadores[1].dados[2].valor;
        J11Click(m, 2);
        J11Click(m, 5);
        return true;
    });

    EXPECT_TRUE(TirarDados(mesa, 1));

    EXPECT_EQ(caraDado2, 3);
    const dado& d2 = jugadores[1].dados[2];
    EXPECT_EQ(d2.valor, 3);
    EXPECT_EQ(mesa.imagenes[12], caras[3]); // the grey picture the click put up
    int imagenesDado5 = 0;
    for (const auto& l : mesa.registro)
        imagenesDado5 += l.rfind("imagen 15 ", 0) == 0;
    EXPECT_EQ(imagenesDado5, 1 + 20); // the click's yellow one, then frames 1..20
    EXPECT_EQ(mesa.imagenes[15], caras[jugadores[1].dados[5].valor]);
    for (const dado& d : jugadores[1].dados)
        EXPECT_FALSE(d.marcado);
}

TEST_F(Dados, SegundaTiradaAnidadaTiraLosMismosDados)
{
    // A second "Descarte" while the first roll animates: the inner roll
    // throws the dice; the outer one finds nothing marked and waits it out.
    JugadorActual = 1;
    jugadores[1].dados[3].marcado = true;
    mesa.alBombear.push_back(Cuando([](MesaFalsa&) { return true; },
                                    [](MesaFalsa& m) { TirarDados(m, 1); }));

    EXPECT_TRUE(TirarDados(mesa, 1));

    EXPECT_EQ(Contar(mesa.registro, "abrir 1 dados.wav"), 2);
    EXPECT_EQ(mesa.Pausas(60), 40);
    EXPECT_EQ(mesa.Pausas(200), 2);
    EXPECT_EQ(mesa.bombeos, 1 + 20);
    EXPECT_FALSE(jugadores[1].dados[3].marcado);
}

// What a screen reader is told of the dice catches up once a throw: after the
// last frame, with every mark cleared, before the throw is announced. A
// refused throw tells nothing, and a throw nested in another's pump settles
// on its own, once.
TEST_F(Dados, LosDadosQuedanQuietosUnaVezPorTirada)
{
    JugadorActual = 1;
    jugadores[1].dados[2].marcado = true;
    jugadores[1].dados[5].marcado = true;
    int llamadas = 0;
    mesa.alQuedarQuietos = [&](MesaFalsa& m, int jugador) {
        ++llamadas;
        EXPECT_EQ(jugador, 1);
        EXPECT_EQ(m.Pausas(60), 20) << "after the last frame";
        EXPECT_EQ(m.Pausas(200), 0);
        EXPECT_TRUE(m.anuncios.empty()) << "before the throw is announced";
        for (const dado& d : jugadores[1].dados)
            EXPECT_FALSE(d.marcado);
    };

    EXPECT_TRUE(TirarDados(mesa, 1));
    EXPECT_EQ(mesa.quietos, std::vector<int>{1});
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(mesa.anuncios.size(), 1u);

    mesa.alQuedarQuietos = nullptr;
    mesa.Limpiar();
    EXPECT_FALSE(TirarDados(mesa, 1));
    EXPECT_TRUE(mesa.quietos.empty());

    jugadores[1].dados[3].marcado = true;
    mesa.alBombear.push_back(Cuando([](MesaFalsa&) { return true; },
                                    [](MesaFalsa& m) { TirarDados(m, 1); }));
    EXPECT_TRUE(TirarDados(mesa, 1));
    EXPECT_EQ(mesa.quietos, (std::vector<int>{1, 1})) << "the inner throw, then the outer one";
}

TEST_F(Dados, MarcarTurnoIluminaSoloAlJugador)
{
    for (int p : {0, 1, 2, 3, 4, 5}) {
        MesaFalsa m;
        MarcarTurno(m, p);
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(m.colores[EtiquetaNombre(q)], q == p ? Color::Lima : Color::Negro)
                << "turno " << p << ", etiqueta " << q;
    }
}

TEST_F(Dados, ClicMarcaElDadoDelJugadorActual)
{
    struct Caso {
        int jugadorActual;
        int numeroDado;
    };
    for (Caso c : {Caso{1, 3}, Caso{2, 1}, Caso{4, 5}}) {
        SetUp();
        MesaFalsa m;
        JugadorActual = c.jugadorActual;
        PonerCaras(c.jugadorActual, {6, 5, 4, 3, 2});
        const dado& d = jugadores[c.jugadorActual].dados[c.numeroDado];

        J11Click(m, c.numeroDado);
        EXPECT_TRUE(d.marcado);
        EXPECT_EQ(m.imagenes, (std::map<int, int>{{d.imagen, carasMarcadas[d.valor]}}));

        J11Click(m, c.numeroDado);
        EXPECT_FALSE(d.marcado);
        EXPECT_EQ(m.imagenes, (std::map<int, int>{{d.imagen, caras[d.valor]}}));
        EXPECT_TRUE(m.mensajes.empty());
    }
}

TEST_F(Dados, ClicIgnoradoEnTurnoAutomaticoYAvisadoEnLaRonda)
{
    for (bool ronda : {false, true}) {
        MesaFalsa m;
        m.ronda = ronda;
        Automatico = true;
        J11Click(m, 1);
        EXPECT_TRUE(m.registro.empty());
        EXPECT_FALSE(jugadores[1].dados[1].marcado);
    }

    Automatico = false;
    mesa.ronda = true;
    J11Click(mesa, 4);
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{
                                 "El descarte es Automático. Seleccione el VALOR por el que apuesta."});
    EXPECT_FALSE(jugadores[1].dados[4].marcado);
    EXPECT_TRUE(mesa.imagenes.empty());
}

TEST_F(Dados, LaTeclaSigueLasReglasDelClicYSoloEnElAsientoQueJuega)
{
    // Space or Enter on a die goes through the click's handler, but only
    // for a die of the player to move, once their turn has opened, and never
    // while dice roll.
    struct Caso {
        const char* que;
        int imagen;
        bool automatico;
        bool ronda;
        bool marca;
        const char* mensaje;
        bool abierto = true;
        bool hecho = false;
    } casos[] = {
        {"a die of the player to move", 23, false, false, true, nullptr},
        {"a die of another seat", 13, false, false, false, nullptr},
        {"a computer's turn", 23, true, false, false, nullptr},
        {"La Ronda", 23, false, true, false, "El descarte es Automático. Seleccione el VALOR por el que apuesta."},
        {"no such die", 26, false, false, false, nullptr},
        // The Return that closed the last box, pressed once more, waits in
        // the queue for the first pump of the turn, before it is announced.
        {"before the turn opens", 23, false, false, false, nullptr, false},
        {"before the turn opens, La Ronda", 23, false, true, false, nullptr, false},
        {"after the turn has ended", 23, false, false, false, nullptr, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SetUp();
        MesaFalsa m;
        m.ronda = c.ronda;
        JugadorActual = 2;
        Automatico = c.automatico;
        TurnoPersonaAbierto = c.abierto;
        TurnoHecho = c.hecho;
        J11KeyPress(m, c.imagen);
        EXPECT_EQ(jugadores[2].dados[3].marcado, c.marca);
        EXPECT_FALSE(jugadores[1].dados[3].marcado);
        EXPECT_EQ(m.mensajes, c.mensaje ? std::vector<std::string>{c.mensaje} : std::vector<std::string>{});
    }
}

TEST_F(Dados, UnaTeclaDuranteLaTiradaNoHaceNada)
{
    // A click in a roll's pump stops a die (above); a key does nothing, nor
    // does it after the roll has ended in the same pump's reach.
    JugadorActual = 1;
    jugadores[1].dados[2].marcado = true;
    bool enCurso = false;
    mesa.alBombear.push_back([&](MesaFalsa& m) {
        enCurso = TiradaEnCurso();
        J11KeyPress(m, 12);
        J11KeyPress(m, 15);
        return true;
    });

    EXPECT_TRUE(TirarDados(mesa, 1));

    EXPECT_TRUE(enCurso);
    EXPECT_FALSE(TiradaEnCurso());
    EXPECT_EQ(Contar(mesa.registro, "imagen 15 " + std::to_string(carasMarcadas[jugadores[1].dados[5].valor])), 0);
    for (const dado& d : jugadores[1].dados)
        EXPECT_FALSE(d.marcado);
    // The roll went its twenty frames: die 2 was not stopped.
    EXPECT_EQ(mesa.Pausas(60), 20);
    EXPECT_EQ(mesa.bombeos, 20);
}

TEST_F(Dados, ElTurnoYLaTiradaSeAnuncian)
{
    // What a sighted player sees: the name lit, then the faces once they
    // stop, in the words of the dice's own accessible names.
    PonerCaras(2, {6, 6, 6, 6, 6});
    jugadores[2].dados[2].marcado = true;
    jugadores[2].dados[4].marcado = true;
    Guion(mesa, Tirada({1, 3}));
    MarcarTurno(mesa, 2);
    EXPECT_TRUE(TirarDados(mesa, 2));
    EXPECT_EQ(mesa.oido, (std::vector<std::string>{"Turno de Jugador 2", "Jugador 2: Negro, As, Negro, Dama, Negro"}));

    // No roll, no announcement; no seat lit, no turn announced.
    mesa.Limpiar();
    EXPECT_FALSE(TirarDados(mesa, 2));
    MarcarTurno(mesa, 0);
    EXPECT_TRUE(mesa.anuncios.empty());
}

} // namespace
} // namespace poquer::prueba
