// SPDX-License-Identifier: GPL-2.0-or-later
// The background music's logic over the fake table: when the tick looks at
// the track, when it picks the next one, and what the "Música" box does.
#include "comun/mesa_falsa.h"
#include "core/estado.h"
#include "match/partida.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace poquer {
namespace {

using prueba::MesaFalsa;

constexpr Reproductor musica = Reproductor::MediaPlayer3;

// Counts every question the music asks of its player, which the fake does
// not record: the tick with the box unchecked must not even ask. Like the
// real player, it fails to tell length or position with no track open.
class MesaMusical : public MesaFalsa {
public:
    int consultas = 0;

    bool Abierto(Reproductor r) override
    {
        ++consultas;
        return MesaFalsa::Abierto(r);
    }
    bool PuedeTocar(Reproductor r) override
    {
        ++consultas;
        return MesaFalsa::PuedeTocar(r);
    }
    std::int64_t Longitud(Reproductor r) override
    {
        ++consultas;
        SinPista(r);
        return MesaFalsa::Longitud(r);
    }
    std::int64_t Posicion(Reproductor r) override
    {
        ++consultas;
        SinPista(r);
        return MesaFalsa::Posicion(r);
    }

private:
    void SinPista(Reproductor r)
    {
        if (!Rep(r).abierto)
            throw std::runtime_error("no hay pista abierta");
    }
};

class Musica : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciarEstado();
        PonerNombresIniciales();
        EnlazarImagenes();
    }

    // A track open and playing, as start-up leaves it, then a clean record.
    void EmpezarCon(int pista)
    {
        mesa.caras = {pista};
        AbrirPistaAleatoria(mesa);
        mesa.Limpiar();
        mesa.consultas = 0;
    }

    MesaMusical mesa;
};

TEST_F(Musica, AbrirPistaAleatoriaAbreLaPistaDelNumeroSacadoYLaToca)
{
    for (int n = 1; n <= 6; ++n) {
        mesa.caras = {n};
        AbrirPistaAleatoria(mesa);
        // 'm', not "m": GCC 12 at -O3 warns falsely (-Wrestrict) on a one-letter literal + std::string.
        const std::string fichero = 'm' + std::to_string(n) + ".mid";
        EXPECT_EQ(mesa.Rep(musica).fichero, fichero);
        EXPECT_TRUE(mesa.Rep(musica).tocando) << fichero;
    }
    EXPECT_TRUE(mesa.pausas.empty());
}

TEST_F(Musica, UnaPistaQueNoPuedeTocarNoSeToca)
{
    // The fake resets its player on every open, so the refusing device is
    // a table of its own.
    struct MesaSinDispositivo : MesaMusical {
        bool PuedeTocar(Reproductor) override { return false; }
    } sin;
    sin.caras = {4};
    AbrirPistaAleatoria(sin);
    EXPECT_EQ(sin.Rep(musica).fichero, "m4.mid");
    EXPECT_TRUE(sin.Rep(musica).abierto);
    EXPECT_FALSE(sin.Rep(musica).tocando);
    EXPECT_EQ(sin.registro, (std::vector<std::string>{"abrir 3 m4.mid"}));

    // It never moves, so its position stays short of its length and the
    // tick never replaces it.
    sin.Limpiar();
    for (int i = 0; i < 3; ++i)
        Timer1Timer(sin);
    EXPECT_TRUE(sin.registro.empty());
}

TEST_F(Musica, ConLaCasillaDesmarcadaElTicNoHaceNadaNiPregunta)
{
    EmpezarCon(2);
    mesa.musica = false;
    mesa.Rep(musica).posicion = mesa.Rep(musica).longitud; // even at the end
    Timer1Timer(mesa);
    EXPECT_EQ(mesa.consultas, 0);
    EXPECT_TRUE(mesa.registro.empty());
    EXPECT_EQ(mesa.Rep(musica).fichero, "m2.mid");
}

TEST_F(Musica, MientrasLaPistaNoHaTerminadoElTicNoHaceNadaMas)
{
    EmpezarCon(5);
    for (std::int64_t posicion : {std::int64_t{0}, std::int64_t{1}, std::int64_t{999}}) {
        mesa.Rep(musica).posicion = posicion;
        Timer1Timer(mesa);
    }
    EXPECT_TRUE(mesa.registro.empty());
    EXPECT_TRUE(mesa.pausas.empty());
    EXPECT_EQ(mesa.Rep(musica).fichero, "m5.mid");
    EXPECT_TRUE(mesa.Rep(musica).tocando);
}

TEST_F(Musica, AlTerminarLaPistaEsperaUnSegundoYAbreOtraAlAzar)
{
    EmpezarCon(3);
    mesa.Rep(musica).posicion = mesa.Rep(musica).longitud;
    mesa.caras = {3, 6};
    Timer1Timer(mesa);
    // The same track may follow itself: each pick is one of six.
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"pausa 1000", "abrir 3 m3.mid", "tocar 3"}));
    EXPECT_TRUE(mesa.Rep(musica).tocando);

    mesa.Limpiar();
    mesa.Rep(musica).posicion = mesa.Rep(musica).longitud;
    Timer1Timer(mesa);
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"pausa 1000", "abrir 3 m6.mid", "tocar 3"}));
}

TEST_F(Musica, LasPistasSalenDeLasSeisYTodasPuedenSalir)
{
    // The fake's own seeded generator stands for the program's.
    std::vector<int> vistas(7, 0);
    for (int i = 0; i < 300; ++i) {
        AbrirPistaAleatoria(mesa);
        const std::string& f = mesa.Rep(musica).fichero;
        ASSERT_EQ(f.size(), 6u) << f;
        ASSERT_EQ(f.substr(0, 1), "m");
        ASSERT_EQ(f.substr(2), ".mid");
        const int n = f[1] - '0';
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        ++vistas[static_cast<std::size_t>(n)];
    }
    for (int n = 1; n <= 6; ++n)
        EXPECT_GT(vistas[static_cast<std::size_t>(n)], 0) << n;
}

TEST_F(Musica, DesmarcarParaEnSeguidaYMarcarSigueLaMismaPista)
{
    EmpezarCon(4);
    mesa.Rep(musica).posicion = 400;

    CheckBox2Click(mesa, false);
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"parar 3"}));
    EXPECT_FALSE(mesa.Rep(musica).tocando);

    // While unchecked the tick leaves the stopped track where it stands.
    mesa.musica = false;
    Timer1Timer(mesa);

    mesa.Limpiar();
    mesa.musica = true;
    CheckBox2Click(mesa, true);
    // No new track, no pick, and no can-play test.
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"tocar 3"}));
    EXPECT_EQ(mesa.Rep(musica).fichero, "m4.mid");
    EXPECT_EQ(mesa.Rep(musica).posicion, 400);
    EXPECT_TRUE(mesa.Rep(musica).tocando);
}

TEST_F(Musica, UnaPistaQueFaltaSeInformaUnaVezYLaCasillaEsLaFormaDeReintentar)
{
    mesa.ficherosRotos = {"m1.mid"};
    mesa.caras = {1};
    EXPECT_THROW(AbrirPistaAleatoria(mesa), std::runtime_error);
    EXPECT_FALSE(mesa.Rep(musica).abierto);

    // With no track open the tick does nothing, so the error is not raised
    // again every second.
    mesa.Limpiar();
    for (int i = 0; i < 5; ++i)
        EXPECT_NO_THROW(Timer1Timer(mesa));
    EXPECT_TRUE(mesa.registro.empty());

    // Unchecking has nothing to stop; checking tries a new random track.
    CheckBox2Click(mesa, false);
    EXPECT_TRUE(mesa.registro.empty());
    mesa.caras = {6};
    CheckBox2Click(mesa, true);
    EXPECT_EQ(mesa.registro, (std::vector<std::string>{"abrir 3 m6.mid", "tocar 3"}));
    EXPECT_TRUE(mesa.Rep(musica).tocando);
}

TEST_F(Musica, UnFalloAlAbrirLaSiguientePistaLlegaAlInformeYDejaElTicQuieto)
{
    EmpezarCon(2);
    mesa.Rep(musica).posicion = mesa.Rep(musica).longitud;
    mesa.ficherosRotos = {"m5.mid"};
    mesa.caras = {5};
    EXPECT_THROW(Timer1Timer(mesa), std::runtime_error);

    mesa.Limpiar();
    Timer1Timer(mesa);
    EXPECT_TRUE(mesa.registro.empty());
}

TEST_F(Musica, ElSonidoDesactivadoNoTocaLaMusica)
{
    EmpezarCon(1);
    SonidoActivo = false;
    mesa.Rep(musica).posicion = mesa.Rep(musica).longitud;
    mesa.caras = {2};
    Timer1Timer(mesa);
    EXPECT_EQ(mesa.Rep(musica).fichero, "m2.mid");
    EXPECT_TRUE(mesa.Rep(musica).tocando);
}

} // namespace
} // namespace poquer
