// SPDX-License-Identifier: GPL-2.0-or-later
// The balance of the game's sound, measured as a player hears it: each of
// the six tracks rendered by the program's own synth at its gain, the dice
// and the voice clips as the mixer plays them (a mono file on both
// channels, at the player's volume). The music must sit about 10 LU below
// the dice and the voices, and no sample of any track may reach full scale.
// The figures are printed, for the design notes.
#include "sonoridad.h"
#include "ui/sonido/dispositivo.h"
#include "ui/sonido/niveles.h"
#include "ui/sonido/reproductor.h"
#include "ui/sonido/sintetizador.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace poquer::prueba {
namespace {

const char* const kPistas[] = {"m1.mid", "m2.mid", "m3.mid", "m4.mid", "m5.mid", "m6.mid"};
const char* const kVoces[] = {"as.wav", "rey.wav", "dama.wav", "valet.wav", "rojo.wav", "negro.wav"};

std::string Ruta(const char* nombre) { return std::string(POQUER_ASSETS) + "/" + nombre; }

std::uint32_t Leer32(const std::vector<unsigned char>& b, std::size_t i)
{
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
}

// A 16-bit PCM WAV as the mixer plays it: both channels of the device carry a
// mono file, scaled by the channel's volume as SDL_mixer scales it.
Sonoridad MedirWav(const char* nombre, double volumen)
{
    std::ifstream f(Ruta(nombre), std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_GE(b.size(), 44u) << nombre;
    int canales = 0, bits = 0;
    double frecuencia = 0;
    std::vector<std::int16_t> muestras;
    for (std::size_t i = 12; i + 8 <= b.size();) {
        const std::uint32_t largo = Leer32(b, i + 4);
        const std::size_t datos = i + 8;
        if (std::memcmp(&b[i], "fmt ", 4) == 0 && datos + 16 <= b.size()) {
            EXPECT_EQ(b[datos] | (b[datos + 1] << 8), 1) << nombre << " is not PCM";
            canales = b[datos + 2] | (b[datos + 3] << 8);
            frecuencia = Leer32(b, datos + 4);
            bits = b[datos + 14] | (b[datos + 15] << 8);
        } else if (std::memcmp(&b[i], "data", 4) == 0) {
            const std::size_t fin = std::min<std::size_t>(b.size(), datos + largo);
            for (std::size_t j = datos; j + 1 < fin; j += 2)
                muestras.push_back(static_cast<std::int16_t>(b[j] | (b[j + 1] << 8)));
        }
        i = datos + largo + (largo & 1);
    }
    EXPECT_EQ(bits, 16) << nombre;
    EXPECT_GT(frecuencia, 0) << nombre;
    const int escala = static_cast<int>(std::lround(volumen * MIX_MAX_VOLUME));
    std::vector<std::int16_t> oido;
    for (std::size_t m = 0; m + static_cast<std::size_t>(canales) <= muestras.size();
         m += static_cast<std::size_t>(canales))
        for (int c = 0; c < 2; ++c) {
            const int s = muestras[m + static_cast<std::size_t>(canales == 1 ? 0 : c)];
            oido.push_back(static_cast<std::int16_t>(s * escala / MIX_MAX_VOLUME));
        }
    return MedirSonoridad(oido, 2, frecuencia > 0 ? frecuencia : 44100);
}

// A track as the music's device pulls it from the synth, pulled here faster
// than real time: that device stays locked meanwhile, so its audio thread
// takes no block of it. Up to `bloques` blocks of 2048 frames, fewer when
// the track ends first.
std::vector<std::int16_t> PistaComoSuena(const char* nombre, std::size_t bloques)
{
    MediaPlayer musica;
    musica.SetFileName(Ruta(nombre));
    musica.Open();
    std::vector<std::int16_t> todo;
    CierreDispositivo retenido(Salida::Musica);
    musica.Play();
    std::vector<std::uint8_t> bloque(2048 * 4);
    bool quedaMusica = true;
    for (std::size_t b = 0; quedaMusica && b < bloques; ++b) {
        quedaMusica = MezclarMusica(bloque.data(), static_cast<int>(bloque.size()));
        const auto* s = reinterpret_cast<const std::int16_t*>(bloque.data());
        todo.insert(todo.end(), s, s + bloque.size() / 2);
    }
    return todo;
}

// The whole track, and its length.
Sonoridad RenderizarPista(const char* nombre, double& segundos)
{
    const std::size_t limite = static_cast<std::size_t>(FrecuenciaDispositivo()) * 600 / 2048;  // 10 min
    const std::vector<std::int16_t> todo = PistaComoSuena(nombre, limite);
    EXPECT_LT(todo.size(), limite * 2048 * 2) << nombre << " never ends";
    segundos = static_cast<double>(todo.size()) / 2 / FrecuenciaDispositivo();
    return MedirSonoridad(todo, 2, FrecuenciaDispositivo());
}

// The same on a synth of FluidSynth's own, with the whole SoundFont and the
// program's settings, at the interpolation asked for.
std::vector<std::int16_t> PrincipioConInterpolacion(const char* nombre, std::size_t bloques, int interpolacion)
{
    fluid_settings_t* ajustes = new_fluid_settings();
    fluid_settings_setnum(ajustes, "synth.sample-rate", FrecuenciaDispositivo());
    fluid_settings_setnum(ajustes, "synth.gain", kGananciaMusica);
    fluid_settings_setint(ajustes, "synth.reverb.active", 0);
    fluid_settings_setint(ajustes, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(ajustes);
    fluid_synth_sfload(synth, "/usr/share/sounds/sf2/TimGM6mb.sf2", 1);
    fluid_synth_set_interp_method(synth, -1, interpolacion);
    fluid_player_t* jugador = new_fluid_player(synth);
    fluid_player_add(jugador, Ruta(nombre).c_str());
    fluid_player_play(jugador);
    std::vector<std::int16_t> todo(bloques * 2048 * 2);
    for (std::size_t b = 0; b < bloques; ++b)
        fluid_synth_write_s16(synth, 2048, todo.data() + b * 4096, 0, 2, todo.data() + b * 4096, 1, 2);
    delete_fluid_player(jugador);
    delete_fluid_synth(synth);
    delete_fluid_settings(ajustes);
    return todo;
}

int MayorDiferencia(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b)
{
    int mayor = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        mayor = std::max(mayor, std::abs(a[i] - b[i]));
    return mayor;
}

double Decibelios(double pico) { return pico > 0 ? 20 * std::log10(pico) : -1000.0; }

// The mean loudness of several clips: the mean of their energies.
double Media(const std::vector<double>& lufs)
{
    double energia = 0;
    for (double l : lufs)
        energia += std::pow(10.0, l / 10.0);
    return 10 * std::log10(energia / static_cast<double>(lufs.size()));
}

TEST(Sonoridad, LaMusicaQuedaDiezLuPorDebajoDeLosDadosYLasVoces)
{
    AbrirAudio();
    const Sonoridad dados = MedirWav("dados.wav", 1.0);
    std::printf("%-10s %7.1f LUFS, pico %6.1f dBFS\n", "dados.wav", dados.integrada, Decibelios(dados.pico));
    std::vector<double> voces;
    for (const char* voz : kVoces) {
        const Sonoridad s = MedirWav(voz, kVolumenVoces);
        std::printf("%-10s %7.1f LUFS, pico %6.1f dBFS\n", voz, s.integrada, Decibelios(s.pico));
        voces.push_back(s.integrada);
    }
    const double mediaVoces = Media(voces);
    std::printf("voces      %7.1f LUFS (media)\n", mediaVoces);
    // The voices are brought to the dice, and the music is set 10 LU below.
    EXPECT_NEAR(mediaVoces, dados.integrada, 2.0);
    EXPECT_NEAR(kSonoridadMusica, dados.integrada - 10.0, 2.0);

    std::vector<double> pistas;
    for (const char* pista : kPistas) {
        SCOPED_TRACE(pista);
        double segundos = 0;
        const Sonoridad s = RenderizarPista(pista, segundos);
        std::printf("%-10s %7.1f LUFS, pico %6.1f dBFS, %5.1f s\n", pista, s.integrada, Decibelios(s.pico), segundos);
        pistas.push_back(s.integrada);
        EXPECT_NEAR(s.integrada, kSonoridadMusica, 2.0);
        EXPECT_EQ(s.recortadas, 0u) << "samples at full scale";
    }
    std::printf("musica     %7.1f LUFS (media)\n", Media(pistas));
    CerrarAudio();
}

// The meter itself, on EBU Tech 3341's first case: a 1 kHz sine whose peaks
// stand at -20 dBFS on both channels reads -20.0 LUFS; silence is gated out.
// Opening a track resets the synth (reading the file, and again before it
// plays), and a reset puts every channel back to FluidSynth's default
// interpolation (fourth order, a fifth more work): the music must still be
// rendered with linear interpolation. A fresh synth and one track, so that
// FluidSynth's own synth, with the whole SoundFont, renders the same.
TEST(Sonoridad, LaPistaAbiertaSeInterpolaLinealmente)
{
    if (!std::ifstream("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        GTEST_SKIP() << "sin TimGM6mb";
    CerrarAudio();
    AbrirAudio();
    const std::size_t bloques = 64;  // 3 s
    const auto programa = PistaComoSuena("m1.mid", bloques);
    const int lineal = MayorDiferencia(programa, PrincipioConInterpolacion("m1.mid", bloques, FLUID_INTERP_LINEAR));
    const int cuarto = MayorDiferencia(programa, PrincipioConInterpolacion("m1.mid", bloques, FLUID_INTERP_4THORDER));
    // The dither of the 16-bit samples is all that may differ.
    EXPECT_LE(lineal, 4) << "fourth order differs by " << cuarto;
    EXPECT_GT(cuarto, 4 * lineal + 8);
    CerrarAudio();
}

TEST(Sonoridad, ElMedidorLeeLoQueDiceLaNorma)
{
    const double frecuencia = 48000;
    std::vector<std::int16_t> seno;
    for (int m = 0; m < 48000 * 5; ++m) {
        const auto s = static_cast<std::int16_t>(std::lround(3276.8 * std::sin(2 * std::numbers::pi * 1000 * m / frecuencia)));
        seno.push_back(s);
        seno.push_back(s);
    }
    const Sonoridad s = MedirSonoridad(seno, 2, frecuencia);
    EXPECT_NEAR(s.integrada, -20.0, 0.1);
    EXPECT_EQ(s.recortadas, 0u);
    std::vector<std::int16_t> silencio(48000 * 2 * 2, 0);
    EXPECT_EQ(MedirSonoridad(silencio, 2, frecuencia).integrada, -70.0);
}

} // namespace
} // namespace poquer::prueba
