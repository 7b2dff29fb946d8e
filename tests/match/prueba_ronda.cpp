// SPDX-License-Identifier: GPL-2.0-or-later
// La Ronda's match loop over the fake table: whole matches with scripted
// faces and scripted people, the "Descarte" button, the voice clips, and the
// settings changed while a match runs.
#include "comun/mesa_falsa.h"
#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace poquer {
namespace {

using prueba::MesaFalsa;

const std::string mensajeValor =
    "Se ha de seleccionar un valor por el que apostar que no hubiera sido ya seleccionado. "
    "Utiliza para ello los botones redondos.";

// The fake, plus a line for every radio button checked: who checked it, as
// what kind of player, and which value. That is the trace of whose turn was
// whose.
class MesaRonda : public MesaFalsa {
public:
    std::vector<std::string> elecciones;

    void Marcar(Control c, bool m) override
    {
        if (m && c >= Control::RadioButton1)
            elecciones.push_back(std::to_string(JugadorActual) + (Automatico ? " maquina " : " humano ")
                                 + std::to_string(static_cast<int>(c) - static_cast<int>(Control::RadioButton1) + 1));
        MesaFalsa::Marcar(c, m);
    }

    std::vector<std::string> Abiertos(Reproductor r) const
    {
        const std::string prefijo = "abrir " + std::to_string(static_cast<int>(r)) + " ";
        std::vector<std::string> v;
        for (const std::string& l : registro)
            if (l.rfind(prefijo, 0) == 0)
                v.push_back(l.substr(prefijo.size()));
        return v;
    }
};

// Faces for one throw whose marked dice end on `finales`, in die order: a
// throw draws a face for every marked die in each of its twenty frames and
// keeps the last one.
void Tirada(MesaFalsa& mesa, const std::vector<int>& finales)
{
    for (std::size_t i = 0; i < 19 * finales.size(); ++i)
        mesa.caras.push_back(static_cast<int>(i % 6) + 1);
    for (int f : finales)
        mesa.caras.push_back(f);
}

// One turn's faces: the first throw of all five, then the faces of the dice
// that each re-roll throws.
struct Turno {
    std::vector<int> inicio, relanzo1, relanzo2;
};

void Guion(MesaFalsa& mesa, const Turno& t)
{
    Tirada(mesa, t.inicio);
    Tirada(mesa, t.relanzo1);
    Tirada(mesa, t.relanzo2);
}

// A computer turn on dice 1 2 3 4 5 that ends up choosing value v (the
// lowest unused value showing once, or the only one left) and scores it with
// `extra` hits more than the die it started on: every die it throws misses v
// except the first `extra` of the second re-roll.
Turno Sencillo(int v, int extra = 0)
{
    const int fallo = v == 1 ? 2 : 1;
    const std::size_t n = v == 6 ? 5 : 4;
    std::vector<int> r1(n, fallo), r2(n, fallo);
    std::fill_n(r2.begin(), extra, v);
    return {{1, 2, 3, 4, 5}, r1, r2};
}

// A person: waits until "Descarte" is there for them, checks value v (none
// when 0) and presses it.
std::function<bool(MesaFalsa&)> Elegir(int v)
{
    return [v](MesaFalsa& m) {
        if (!m.habilitados[Control::Button3])
            return false;
        if (v > 0)
            m.Marcar(BotonValor(v), true);
        Button3Click(m);
        return true;
    };
}

// Runs `accion` at the first pump where `cuando` holds.
std::function<bool(MesaFalsa&)> Cuando(std::function<bool()> cuando, std::function<void(MesaFalsa&)> accion)
{
    return [cuando, accion](MesaFalsa& m) {
        if (!cuando())
            return false;
        accion(m);
        return true;
    };
}

// Holds from the n-th turn of the match on (counted from 1). It counts the
// turns by watching JugadorActual change, so it must stand first in the queue
// from the start of the match, where it sees every pump.
std::function<bool()> DesdeTurno(int n)
{
    struct Cuenta {
        int turnos = 0;
        int ultimo = 0;
    };
    auto cuenta = std::make_shared<Cuenta>();
    return [cuenta, n] {
        if (JugadorActual != cuenta->ultimo) {
            cuenta->ultimo = JugadorActual;
            ++cuenta->turnos;
        }
        return cuenta->turnos >= n;
    };
}

// Pauses of one throw: twenty frames and the last pause.
std::vector<int> PausasTirada()
{
    std::vector<int> v(20, 60);
    v.push_back(200);
    return v;
}

// The pauses of one turn, step by step as the match table gives them.
std::vector<int> PausasTurno(bool humano, bool sonido)
{
    std::vector<int> v = PausasTirada();
    v.push_back(400);
    if (humano)
        v.push_back(100); // one pass of the wait: the choice comes at its first pump
    if (sonido)
        v.push_back(1300);
    for (int ms : PausasTirada())
        v.push_back(ms);
    v.push_back(humano ? 1200 : 800);
    for (int ms : PausasTirada())
        v.push_back(ms);
    v.push_back(800);
    return v;
}

class Ronda : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciarEstado();
        PonerNombresIniciales();
        EnlazarImagenes();
        mesa.ronda = true;
    }

    std::string Celda(int c, int f) { return mesa.celdas[static_cast<std::size_t>(c)][static_cast<std::size_t>(f)]; }
    std::vector<std::string> Columna(int c)
    {
        std::vector<std::string> v;
        for (int f = 1; f <= 7; ++f)
            v.push_back(Celda(c, f));
        return v;
    }

    MesaRonda mesa;
};

// --- A whole match with the initial settings --------------------------------

// Player 1 ("Sin Nombre", a person) picks As, K, Q, J, Rojo, Negro in turn;
// player 2 (empty box, the computer) is left to ElegirValor.
struct Partida {
    std::vector<Turno> turnos; // alternating: player 1, player 2
    std::vector<int> humano;   // player 1's value in each round
};

const Partida partidaInicial = {
    {
        {{1, 1, 2, 3, 4}, {1, 5, 6}, {1, 2}},                 // As: 4 hits, 24
        {{2, 2, 2, 3, 4}, {2, 2}, {2, 3, 4, 5, 6}},           // K: bonus 5 + 1, 30
        {{6, 6, 6, 6, 6}, {2, 2, 3, 3, 3}, {2, 1, 1}},        // K shown by no die: all five thrown; 3 hits, 15
        {{1, 1, 3, 3, 3}, {3, 4}, {5}},                       // Q: 4 hits, 16
        {{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}},  // Q: 5 + 5 + 5, 60
        {{1, 2, 2, 2, 6}, {4, 4, 4, 4}, {5, 5, 5, 5}},        // As (K, Q used): 1 hit, 6
        {{1, 2, 3, 5, 6}, {4, 4, 4, 4, 4}, {1, 1, 1, 1, 1}},  // J: bonus 5, 15
        {{1, 1, 1, 1, 1}, {4, 6, 6, 6, 6}, {4, 4, 5, 5}},     // J (As used): 3 hits, 9
        {{5, 5, 1, 1, 1}, {2, 2, 2}, {3, 3, 3}},              // Rojo: 2 hits, 4
        {{6, 6, 6, 5, 1}, {6, 6}, {6, 6, 6, 6, 6}},           // Negro: 5 + 5, 10
        {{1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},  // Negro: nothing, 0
        {{1, 1, 1, 1, 1}, {5, 5, 5, 5, 5}, {5, 5, 1, 1, 1}},  // Rojo, the last: 5 + 2, 14
    },
    {1, 2, 3, 4, 5, 6},
};

void Preparar(MesaFalsa& mesa, const Partida& partida, std::size_t turnos)
{
    for (std::size_t i = 0; i < turnos; ++i)
        Guion(mesa, partida.turnos[i]);
    for (std::size_t r = 0; r < (turnos + 1) / 2; ++r)
        mesa.alBombear.push_back(Elegir(partida.humano[r]));
}

TEST_F(Ronda, LoQueOyeUnJugadorCiego)
{
    // Every round and every turn is heard: whose it is, each throw once it
    // stops, the value chosen, and the two cells the turn writes; the end,
    // then the winner in the message box. The keyboard starts on the first
    // free value.
    SonidoActivo = false;
    Preparar(mesa, partidaInicial, 12);

    PartidaRonda(mesa);

    const std::vector<std::string> dosTurnos = {
        "Ronda 1",
        "Turno de Sin Nombre",
        "Sin Nombre: As, As, Rey, Dama, Valet",
        "foco control " + std::to_string(static_cast<int>(BotonValor(1))),
        "Sin Nombre elige As",
        "Sin Nombre: As, As, As, Rojo, Negro",
        "Sin Nombre: As, As, As, As, Rey",
        "Sin Nombre, As: 24 puntos. TOTAL: 24",
        "Turno de Jugador 2",
        "Jugador 2: Rey, Rey, Rey, Dama, Valet",
        "Jugador 2 elige K",
        "Jugador 2: Rey, Rey, Rey, Rey, Rey",
        "Jugador 2: Rey, Dama, Valet, Rojo, Negro",
        "Jugador 2, K: 30 puntos. TOTAL: 30",
        "Ronda 2",
    };
    ASSERT_GE(mesa.oido.size(), dosTurnos.size());
    EXPECT_EQ(std::vector<std::string>(mesa.oido.begin(), mesa.oido.begin() + static_cast<long>(dosTurnos.size())),
              dosTurnos);
    ASSERT_GE(mesa.oido.size(), 3u);
    EXPECT_EQ(mesa.oido[mesa.oido.size() - 3], "Jugador 2, Rojo: 14 puntos. TOTAL: 85");
    EXPECT_EQ(mesa.oido[mesa.oido.size() - 2], "Fin de la partida");
    EXPECT_EQ(mesa.oido.back(), "Ha ganado Sin Nombre con 118 puntos.");
    EXPECT_EQ(mesa.anuncios.size(), 12u * 6 + 6 + 1) << "six a turn, a round's number, the end";

    const auto valor = [](int v) { return "control " + std::to_string(static_cast<int>(BotonValor(v))); };
    EXPECT_EQ(mesa.focos, (std::vector<std::string>{valor(1), valor(2), valor(3), valor(4), valor(5), valor(6)}));
}

class RondaCompleta : public Ronda, public ::testing::WithParamInterface<bool> {};

TEST_P(RondaCompleta, DoceTurnosAlternosMarcadorYGanador)
{
    const bool sonido = GetParam();
    SonidoActivo = sonido;
    Preparar(mesa, partidaInicial, 12);

    PartidaRonda(mesa);

    EXPECT_TRUE(mesa.caras.empty()) << "faces left over: a throw drew fewer than scripted";
    EXPECT_TRUE(mesa.alBombear.empty());
    EXPECT_EQ(mesa.elecciones, (std::vector<std::string>{
                                   "1 humano 1", "2 maquina 2", "1 humano 2", "2 maquina 3",
                                   "1 humano 3", "2 maquina 1", "1 humano 4", "2 maquina 4",
                                   "1 humano 5", "2 maquina 6", "1 humano 6", "2 maquina 5",
                               }));

    EXPECT_EQ(Columna(0), (std::vector<std::string>{"As", "K", "Q", "J", "Rojo", "Negro", "TOTAL"}));
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"24", "15", "60", "15", "4", "0", "118"}));
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"6", "30", "16", "9", "14", "10", "85"}));
    EXPECT_EQ(Columna(3), std::vector<std::string>(7, ""));
    EXPECT_EQ(Celda(1, 0), "Sin Nombre");
    EXPECT_EQ(Celda(2, 0), "Jugador 2");
    EXPECT_EQ(Celda(0, 0), "");

    EXPECT_EQ(mesa.mensajes, (std::vector<std::string>{"Ha ganado Sin Nombre con 118 puntos."}));

    std::vector<int> esperadas;
    for (int t = 0; t < 12; ++t)
        for (int ms : PausasTurno(t % 2 == 0, sonido))
            esperadas.push_back(ms);
    EXPECT_EQ(mesa.pausas, esperadas);

    if (sonido) {
        EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer2),
                  (std::vector<std::string>{"as.wav", "rey.wav", "rey.wav", "dama.wav", "dama.wav", "as.wav",
                                            "valet.wav", "valet.wav", "rojo.wav", "negro.wav", "negro.wav", "rojo.wav"}));
        EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer1).size(), 36u);
    } else {
        // Neither the voices nor the dice touch a file.
        EXPECT_TRUE(mesa.Abiertos(Reproductor::MediaPlayer1).empty());
        EXPECT_TRUE(mesa.Abiertos(Reproductor::MediaPlayer2).empty());
    }

    // What the match leaves behind after a computer's last turn.
    EXPECT_FALSE(mesa.habilitados[Control::Button3]);
    for (int v = 1; v <= 6; ++v) {
        EXPECT_TRUE(mesa.habilitados[BotonValor(v)]) << v;
        EXPECT_EQ(mesa.marcados[BotonValor(v)], v == 5) << v;
    }
    for (int p = 1; p <= 4; ++p)
        EXPECT_FALSE(mesa.visibles[EtiquetaDinero(p)]) << p;
    EXPECT_EQ(mesa.colores[Etiqueta::Label2], Color::Lima);
    EXPECT_EQ(mesa.colores[Etiqueta::Label1], Color::Negro);
    EXPECT_FALSE(Cancelado);
    for (int p = 1; p <= 2; ++p)
        for (int v = 1; v <= 6; ++v)
            EXPECT_TRUE(jugadores[p].usados[v]) << p << " " << v;
}

INSTANTIATE_TEST_SUITE_P(ConYSinSonido, RondaCompleta, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ConSonido" : "SinSonido"; });

// --- The person's "Descarte" ------------------------------------------------

TEST_F(Ronda, DescarteSinValorOConValorUsadoAvisaYElTurnoEspera)
{
    // Round 1 as in the whole match, then player 1 tries round 2 with
    // nothing checked and with the As, already used, before the K.
    Guion(mesa, partidaInicial.turnos[0]);
    Guion(mesa, partidaInicial.turnos[1]);
    Guion(mesa, partidaInicial.turnos[2]);
    mesa.alBombear = {Elegir(1), Elegir(0), Elegir(1), Elegir(2),
                      Cuando([] { return JugadorActual == 2 && jugadores[1].usados[2]; },
                             [](MesaFalsa&) { Cancelado = true; })};
    mesa.alMensaje = [](MesaFalsa& m, const std::string&) {
        // The box is up while the turn still waits with everything usable.
        EXPECT_TRUE(m.habilitados[Control::Button3]);
        for (int v = 1; v <= 6; ++v)
            EXPECT_TRUE(m.habilitados[BotonValor(v)]) << v;
        EXPECT_FALSE(TurnoHecho);
        EXPECT_EQ(ValorElegido, -1);
    };

    PartidaRonda(mesa);

    EXPECT_EQ(mesa.mensajes, (std::vector<std::string>{mensajeValor, mensajeValor}));
    EXPECT_EQ(Celda(1, 2), "15");
    // Each refused press cost one more pass of the wait.
    EXPECT_EQ(mesa.Pausas(100), 1 + 3);
    // The accepted choice stays checked; the buttons are put away.
    EXPECT_TRUE(mesa.marcados[BotonValor(2)]);
    EXPECT_FALSE(mesa.marcados[BotonValor(1)]);
}

TEST_F(Ronda, UnValorQueNingunDadoMuestraHaceTirarLosCincoEnElPrimerRelanzo)
{
    Guion(mesa, partidaInicial.turnos[0]);
    Guion(mesa, partidaInicial.turnos[1]);
    Tirada(mesa, {6, 6, 6, 6, 6});
    Tirada(mesa, {2, 2, 3, 3, 3});
    // Cancelled in the voice clip's pump, right after the choice: the first
    // re-roll still happens, the second does not.
    mesa.alBombear = {Elegir(1), Elegir(2), Cuando([] { return true; }, [](MesaFalsa&) { Cancelado = true; })};

    PartidaRonda(mesa);

    EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer1).size(), 3u + 3u + 2u);
    EXPECT_EQ(Celda(1, 2), "");

    // All five dice of player 1 came up new in the first re-roll.
    std::vector<int> caras;
    for (const dado& d : jugadores[1].dados)
        caras.push_back(d.valor);
    EXPECT_EQ(caras, (std::vector<int>{2, 2, 3, 3, 3}));
    EXPECT_TRUE(mesa.caras.empty());
}

TEST_F(Ronda, Button3ClickAceptaSoloUnValorSinUsarDelJugadorActual)
{
    JugadorActual = 3;
    jugadores[3].usados[4] = true;
    jugadores[1].usados[5] = true; // another seat's use does not count

    struct Caso {
        int marcado; // 0: none
        int esperado;
    };
    for (const Caso& c : {Caso{0, -1}, Caso{4, -1}, Caso{5, 5}, Caso{1, 1}, Caso{6, 6}}) {
        SCOPED_TRACE(c.marcado);
        mesa.Limpiar();
        mesa.marcados.clear();
        ValorElegido = -1;
        TurnoHecho = false;
        mesa.Habilitar(Control::Button3, true);
        if (c.marcado)
            mesa.Marcar(BotonValor(c.marcado), true);

        Button3Click(mesa);

        EXPECT_EQ(ValorElegido, c.esperado);
        EXPECT_EQ(TurnoHecho, c.esperado != -1);
        EXPECT_EQ(mesa.habilitados[Control::Button3], c.esperado == -1);
        EXPECT_EQ(mesa.mensajes.size(), c.esperado == -1 ? 1u : 0u);
        if (c.esperado != -1) {
            for (int v = 1; v <= 6; ++v)
                EXPECT_FALSE(mesa.habilitados[BotonValor(v)]);
            EXPECT_TRUE(mesa.marcados[BotonValor(c.esperado)]);
        }
    }
}

TEST_F(Ronda, LaEsperaSigueSiTurnoHechoLlegaSinValorElegido)
{
    // TurnoHecho set by some other handler (the dice-poker "Me Planto")
    // with no value chosen here: the turn must go on waiting for this
    // player's own "Descarte" instead of scoring value -1.
    Guion(mesa, partidaInicial.turnos[0]);
    mesa.alBombear = {Cuando([&] { return mesa.habilitados[Control::Button3]; }, [](MesaFalsa&) { TurnoHecho = true; }),
                      Elegir(1),
                      Cuando([] { return JugadorActual == 2; }, [](MesaFalsa&) { Cancelado = true; })};

    PartidaRonda(mesa);

    EXPECT_EQ(Celda(1, 1), "24");
    EXPECT_EQ(mesa.Pausas(100), 2);
    EXPECT_TRUE(mesa.mensajes.empty());
}

// --- The end of the match ---------------------------------------------------

struct Empate {
    const char* nombre;
    std::vector<int> extras; // extra hits on the As of each seat, round 1
    const char* mensaje;
};

void PrintTo(const Empate& e, std::ostream* os) { *os << e.nombre; }

class RondaEmpate : public Ronda, public ::testing::WithParamInterface<Empate> {};

TEST_P(RondaEmpate, ALaIgualdadGanaElDeMenorNumero)
{
    // Three computers on the same simple turns: As 6, K 5, Q 4, J 3, Rojo 2,
    // Negro 0, that is 20 each, plus 6 a hit of extra on the As.
    mesa.cajas = {"", "", "", "", ""};
    NumJugadores = 3;
    for (int r = 1; r <= 6; ++r)
        for (int p = 1; p <= 3; ++p)
            Guion(mesa, Sencillo(r, r == 1 ? GetParam().extras[static_cast<std::size_t>(p - 1)] : 0));

    PartidaRonda(mesa);

    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{GetParam().mensaje});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RondaEmpate,
    ::testing::Values(Empate{"TodosIguales", {0, 0, 0}, "Ha ganado Sin Nombre con 20 puntos."},
                      Empate{"DosYTresEmpatanArriba", {0, 1, 1}, "Ha ganado Jugador 2 con 26 puntos."},
                      Empate{"UnoYTresEmpatanArriba", {2, 1, 2}, "Ha ganado Sin Nombre con 32 puntos."},
                      Empate{"GanaElTercero", {1, 1, 2}, "Ha ganado Jugador 3 con 32 puntos."}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ronda, ElNombreDelGanadorEsElDeAlFinal)
{
    mesa.cajas = {"", "", "", "", ""};
    for (int r = 1; r <= 6; ++r)
        for (int p = 1; p <= 2; ++p)
            Guion(mesa, Sencillo(r, p == 2 && r == 1 ? 1 : 0));
    mesa.alBombear = {Cuando([] { return JugadorActual == 2; }, [](MesaFalsa&) { jugadores[2].nombre = "Ana <b>"; })};

    PartidaRonda(mesa);

    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Ha ganado Ana <b> con 26 puntos."});
    EXPECT_EQ(Celda(2, 0), "Jugador 2"); // only the configuration window rewrites the header
}

// --- Cancelling and failing -------------------------------------------------

TEST_F(Ronda, CancelarDuranteLaEsperaNoEscribeNadaDeEseTurnoNiNombraGanador)
{
    Preparar(mesa, partidaInicial, 3);
    mesa.alBombear = {Elegir(1), Cuando([&] { return JugadorActual == 1 && mesa.habilitados[Control::Button3]; },
                                        [](MesaFalsa& m) { CancelarJuegoenCurso1Click(m); })};

    PartidaRonda(mesa);

    EXPECT_TRUE(Cancelado);
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Se ha CANCELADO la Partida en Curso."});
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"24", "", "", "", "", "", "24"}));
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"", "30", "", "", "", "", "30"}));
    EXPECT_FALSE(jugadores[1].usados[2]);
    // The wait ended at once: nothing after its pause, no clip, no re-roll.
    EXPECT_EQ(mesa.pausas.back(), 100);
    EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer2).size(), 2u);
    for (int v = 1; v <= 6; ++v)
        EXPECT_TRUE(mesa.habilitados[BotonValor(v)]) << v;
}

TEST_F(Ronda, CancelarDuranteUnaTiradaTerminaAlAcabarEsa)
{
    struct Caso {
        const char* nombre;
        int tiradasAntes; // throws of player 2's turn before the one cancelled
        const char* ultimoClip;
    };
    for (const Caso& c : {Caso{"primera", 0, "as.wav"}, Caso{"primer relanzo", 1, "rey.wav"},
                          Caso{"segundo relanzo", 2, "rey.wav"}}) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        mesa = MesaRonda{};
        mesa.ronda = true;
        Preparar(mesa, partidaInicial, 2);
        // Player 2's turn: count its throws by the dice sound.
        const int objetivo = 3 + c.tiradasAntes + 1;
        mesa.alBombear = {Elegir(1), Cuando([&] { return static_cast<int>(mesa.Abiertos(Reproductor::MediaPlayer1).size()) == objetivo; },
                                            [](MesaFalsa&) { Cancelado = true; })};

        PartidaRonda(mesa);

        EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer1).size(), static_cast<std::size_t>(objetivo));
        EXPECT_EQ(mesa.Abiertos(Reproductor::MediaPlayer2).back(), c.ultimoClip);
        EXPECT_EQ(mesa.pausas.back(), 200); // the throw ran out, then nothing
        EXPECT_EQ(Celda(2, 2), "");
        EXPECT_EQ(Celda(2, 7), "");
        EXPECT_TRUE(mesa.mensajes.empty());
    }
}

// A voice clip that cannot be played is reported when its value is chosen,
// and that turn goes on as with the sound off (no wait for a voice that is
// not there): the match is played to its winner, every cell as it would be.
TEST_F(Ronda, UnaLocucionQueFaltaSeInformaYLaPartidaSigue)
{
    Preparar(mesa, partidaInicial, 12);
    mesa.ficherosRotos = {"rey.wav"};

    PartidaRonda(mesa);

    // Player 1 chose K in round 2, player 2 in round 1.
    EXPECT_EQ(mesa.errores, std::vector<std::string>(2, "No se puede abrir rey.wav"));
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"24", "15", "60", "15", "4", "0", "118"}));
    EXPECT_EQ(Columna(2), (std::vector<std::string>{"6", "30", "16", "9", "14", "10", "85"}));
    EXPECT_EQ(mesa.mensajes, (std::vector<std::string>{"Ha ganado Sin Nombre con 118 puntos."}));
    EXPECT_EQ(mesa.actas.size(), 1u);
    EXPECT_FALSE(Cancelado);
    std::vector<int> esperadas;
    const int valorDelTurno[12] = {1, 2, 2, 3, 3, 1, 4, 4, 5, 6, 6, 5};
    for (int t = 0; t < 12; ++t)
        for (int ms : PausasTurno(t % 2 == 0, valorDelTurno[t] != 2))
            esperadas.push_back(ms);
    EXPECT_EQ(mesa.pausas, esperadas);
    // Each report is heard right after the value is said, before the re-roll.
    for (auto e = mesa.oido.begin(); (e = std::find(e, mesa.oido.end(), "No se puede abrir rey.wav")) != mesa.oido.end(); ++e)
        EXPECT_TRUE(std::prev(e)->ends_with(" elige K")) << *std::prev(e);
}

// --- Settings changed during the match --------------------------------------

TEST_F(Ronda, MenosJugadoresDesdeLaRondaSiguienteYFueraDeLaComparacion)
{
    // Three computers; in round 2 the third seat is removed while the second
    // plays. The third still plays round 2, then no more, and although its
    // 44 beats the others' 20 it is not compared.
    mesa.cajas = {"", "", "", "", ""};
    NumJugadores = 3;
    for (int r = 1; r <= 6; ++r)
        for (int p = 1; p <= (r <= 2 ? 3 : 2); ++p)
            Guion(mesa, Sencillo(r, p == 3 ? 3 : 0));
    mesa.alBombear = {Cuando(DesdeTurno(5), [](MesaFalsa&) { NumJugadores = 2; })}; // player 2, round 2

    PartidaRonda(mesa);

    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(Columna(3), (std::vector<std::string>{"24", "20", "", "", "", "", "44"}));
    EXPECT_EQ(Columna(1), (std::vector<std::string>{"6", "5", "4", "3", "2", "0", "20"}));
    EXPECT_EQ(Celda(3, 0), "Jugador 3");
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Ha ganado Sin Nombre con 20 puntos."});
}

TEST_F(Ronda, MasJugadoresDesdeLaRondaSiguiente)
{
    // Two computers; the third seat is added while player 1 plays round 4,
    // so it plays rounds 5 and 6 only, starting with nothing used.
    mesa.cajas = {"", "", "", "", ""};
    for (int r = 1; r <= 6; ++r) {
        for (int p = 1; p <= 2; ++p)
            Guion(mesa, Sencillo(r));
        if (r == 5)
            Guion(mesa, Sencillo(1, 4)); // As, 5 hits: 30
        if (r == 6)
            Guion(mesa, Sencillo(2, 4)); // K, 5 hits: 25
    }
    mesa.alBombear = {Cuando(DesdeTurno(7), [](MesaFalsa&) { NumJugadores = 3; })}; // player 1, round 4

    PartidaRonda(mesa);

    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(Columna(3), (std::vector<std::string>{"30", "25", "", "", "", "", "55"}));
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Ha ganado Jugador 3 con 55 puntos."});
}

TEST_F(Ronda, UnAsientoAnadidoEnLaUltimaRondaSinTotalQuedaFuera)
{
    mesa.cajas = {"", "", "", "", ""};
    for (int r = 1; r <= 6; ++r)
        for (int p = 1; p <= 2; ++p)
            Guion(mesa, Sencillo(r, p == 2 && r == 1 ? 1 : 0));
    mesa.alBombear = {Cuando(DesdeTurno(11), [](MesaFalsa&) { NumJugadores = 4; })}; // player 1, round 6

    PartidaRonda(mesa);

    EXPECT_TRUE(mesa.caras.empty());
    EXPECT_EQ(Celda(3, 7), "");
    EXPECT_EQ(Celda(4, 7), "");
    EXPECT_EQ(mesa.mensajes, std::vector<std::string>{"Ha ganado Jugador 2 con 26 puntos."});
}

TEST_F(Ronda, LaCajaDeNombreDecideEnCadaTurnoQuienJuega)
{
    // Player 2 starts as the computer. A name typed during its round-1 turn
    // makes it a person from round 2; emptying player 1's box during round 2
    // hands seat 1 to the computer from round 3. A name of blanks is a name.
    for (int r = 1; r <= 3; ++r)
        for (int p = 1; p <= 2; ++p)
            Guion(mesa, Sencillo(r));
    mesa.alBombear = {
        Elegir(1),
        Cuando([] { return JugadorActual == 2 && Automatico; }, [](MesaFalsa& m) { m.cajas[2] = " "; }),
        Elegir(2),
        Cuando([] { return JugadorActual == 2; }, [](MesaFalsa& m) { m.cajas[1] = ""; }),
        Elegir(2),
        Cuando([] { return JugadorActual == 2 && jugadores[2].usados[3] == false && jugadores[1].usados[3]; },
               [](MesaFalsa&) { Cancelado = true; }),
    };

    PartidaRonda(mesa);

    EXPECT_EQ(mesa.elecciones, (std::vector<std::string>{"1 humano 1", "2 maquina 1", "1 humano 2", "2 humano 2",
                                                         "1 maquina 3"}));
}

// --- The pieces -------------------------------------------------------------

TEST_F(Ronda, PrepararRondaBorraElMarcadorYEscribeLasCabeceras)
{
    for (auto& columna : mesa.celdas)
        for (auto& celda : columna)
            celda = "viejo";
    for (int p = 1; p <= 4; ++p)
        for (int v = 1; v <= 6; ++v)
            jugadores[p].usados[v] = true;
    NumJugadores = 2;
    jugadores[4].nombre = "Eva";
    for (int p = 1; p <= 4; ++p)
        jugadores[p].dados[1].valor = p;
    mesa.Habilitar(Control::Button3, true);

    PrepararRonda(mesa);

    EXPECT_EQ(Columna(0), (std::vector<std::string>{"As", "K", "Q", "J", "Rojo", "Negro", "TOTAL"}));
    EXPECT_EQ(Celda(0, 0), "");
    const std::vector<std::string> nombres = {"Sin Nombre", "Jugador 2", "Jugador 3", "Eva"};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(Celda(p, 0), nombres[static_cast<std::size_t>(p - 1)]);
        EXPECT_EQ(Columna(p), std::vector<std::string>(7, "")) << p;
        EXPECT_FALSE(mesa.visibles.at(EtiquetaDinero(p))) << p;
        EXPECT_EQ(jugadores[p].dados[1].valor, p); // dice untouched
        for (int v = 1; v <= 6; ++v)
            EXPECT_FALSE(jugadores[p].usados[v]) << p << " " << v;
    }
    EXPECT_FALSE(mesa.habilitados[Control::Button3]);
    EXPECT_TRUE(mesa.pausas.empty());
}

TEST_F(Ronda, LocutarValorAbreElClipDelValorLoTocaYEspera)
{
    const std::vector<std::string> clips = {"as.wav", "rey.wav", "dama.wav", "valet.wav", "rojo.wav", "negro.wav"};
    for (int v = 1; v <= 6; ++v) {
        mesa.Limpiar();
        LocutarValor(mesa, v);
        EXPECT_EQ(mesa.registro, (std::vector<std::string>{"abrir 2 " + clips[static_cast<std::size_t>(v - 1)],
                                                           "tocar 2", "pausa 1300", "bombear"}));
    }
    // A clip that cannot be opened: the report, and nothing to wait for.
    mesa.Limpiar();
    mesa.ficherosRotos = {"valet.wav"};
    LocutarValor(mesa, 4);
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"abrir 2 valet.wav", "error No se puede abrir valet.wav"}));
}

// --- The records --------------------------------------------------------------

ActaJugador AsientoRonda(std::string nombre, bool computadora, bool ganador, std::int32_t total, std::int32_t tirada)
{
    ActaJugador a;
    a.nombre = std::move(nombre);
    a.computadora = computadora;
    a.ganador = ganador;
    a.total = total;
    a.mejorTirada = tirada;
    return a;
}

TEST_F(Ronda, LaPartidaTerminadaDaSusTotalesALosRecords)
{
    Preparar(mesa, partidaInicial, 12);

    PartidaRonda(mesa);

    EXPECT_EQ(mesa.mensajesAntesDeActa, std::vector<std::size_t>{1}) << "after the winner's message";
    ASSERT_EQ(mesa.actas.size(), 1u);
    EXPECT_EQ(mesa.actas[0], (ActaPartida{Juego::Ronda, {AsientoRonda("Sin Nombre", false, true, 118, 60),
                                                         AsientoRonda("Jugador 2", true, false, 85, 30)}}));

    // A seat added in the last round has no total: it played no match.
    SetUp();
    mesa = MesaRonda{};
    mesa.ronda = true;
    mesa.cajas = {"", "", "", "", ""};
    for (int r = 1; r <= 6; ++r)
        for (int p = 1; p <= 2; ++p)
            Guion(mesa, Sencillo(r, p == 2 && r == 1 ? 1 : 0));
    mesa.alBombear = {Cuando(DesdeTurno(11), [](MesaFalsa&) { NumJugadores = 4; })};

    PartidaRonda(mesa);

    ASSERT_EQ(mesa.actas.size(), 1u);
    EXPECT_EQ(mesa.actas[0], (ActaPartida{Juego::Ronda, {AsientoRonda("Sin Nombre", true, false, 20, 6),
                                                         AsientoRonda("Jugador 2", true, true, 26, 12)}}));
}

} // namespace
} // namespace poquer
