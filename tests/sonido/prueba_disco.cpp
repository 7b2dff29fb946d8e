// SPDX-License-Identifier: GPL-2.0-or-later
// On SDL's disk driver the whole mix lands in a file (SDL_DISKAUDIOFILE), so
// these tests can prove that a sound was really heard, and what it was.
#include "comun.h"
#include "ui/sonido/reproductor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace poquer {
namespace {

using namespace prueba;

// The file the device opened next writes to: SDL's disk driver reads its
// name when a device opens. The music's own device, opened at the first play
// of a track, is given a file of its own.
std::string FicheroDeLaMezcla() { return std::getenv("SDL_DISKAUDIOFILE"); }

// The device writes 16-bit stereo at the rate the mixer asked for.
std::vector<std::int16_t> MuestrasDesde(std::uintmax_t desde)
{
    std::ifstream f(FicheroDeLaMezcla(), std::ios::binary);
    f.seekg(static_cast<std::streamoff>(desde & ~std::uintmax_t{3}));
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> muestras(bytes.size() / 2);
    std::memcpy(muestras.data(), bytes.data(), muestras.size() * 2);
    return muestras;
}

std::uintmax_t TamanoDeLaMezcla()
{
    std::error_code error;
    const auto tamano = std::filesystem::file_size(FicheroDeLaMezcla(), error);
    return error ? 0 : tamano;
}

class Disco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(std::getenv("SDL_DISKAUDIOFILE"), nullptr);
        AbrirAudio();
    }

    CarpetaTemporal carpeta;
};

TEST_F(Disco, LosDadosYLaVozSeOyenALaVez)
{
    MediaPlayer dados, voz;
    dados.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 26460, 1000)));  // 600 ms
    voz.SetFileName(carpeta.Crear("as.wav", WavConstante(44100, 8820, 2000)));        // 200 ms
    dados.Open();
    voz.Open();
    Dormir(100);
    const auto desde = TamanoDeLaMezcla();
    dados.Play();
    voz.Play();
    ASSERT_TRUE(EsperarHasta([&] { return dados.Position() == dados.Length(); }));
    Dormir(150);

    std::map<std::int16_t, std::size_t> cuenta;
    for (std::int16_t m : MuestrasDesde(desde))
        ++cuenta[m];
    // The clips are constant: 1000 alone, 3000 mixed with the voice, and
    // nothing else but silence around them.
    EXPECT_GT(cuenta[3000], 44100u / 10) << "the voice was mixed over the dice";
    EXPECT_GT(cuenta[1000], 44100u / 10) << "the dice went on after the voice";
    for (const auto& [valor, veces] : cuenta)
        EXPECT_TRUE(valor == 0 || valor == 1000 || valor == 2000 || valor == 3000)
            << valor << " x " << veces;
}

TEST_F(Disco, LaMusicaSuenaYAlPararseCalla)
{
    MediaPlayer musica;
    musica.SetFileName(carpeta.Crear("m1.mid", MelodiaCorta(16, 96, 250000)));
    musica.Open();
    const std::string suyo = FicheroDeLaMezcla() + ".musica";
    ::setenv("SDL_DISKAUDIOFILE", suyo.c_str(), 1);
    std::filesystem::remove(suyo);  // a past run's
    const auto desde = TamanoDeLaMezcla();
    musica.Play();
    ASSERT_TRUE(EsperarHasta([&] { return musica.Position() >= 192; }));
    Dormir(100);
    std::size_t sonoras = 0;
    for (std::int16_t m : MuestrasDesde(desde))
        sonoras += (m > 100 || m < -100) ? 1 : 0;
    EXPECT_GT(sonoras, 1000u) << "the synth was heard";

    musica.Stop();
    // The last block pulled before the stop may still be on its way: the
    // music's blocks are 186 ms long.
    Dormir(400);
    const auto parado = TamanoDeLaMezcla();
    Dormir(300);
    const auto silencio = MuestrasDesde(parado);
    ASSERT_GT(silencio.size(), 4410u);
    for (std::int16_t m : silencio)
        ASSERT_EQ(m, 0) << "a stopped track pulls no samples";
}

} // namespace
} // namespace poquer
