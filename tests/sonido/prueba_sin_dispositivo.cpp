// SPDX-License-Identifier: GPL-2.0-or-later
// Run with SDL_AUDIODRIVER naming a driver that does not exist: every
// attempt to make sound fails with SDL's own words.
#include "comun.h"
#include "ui/sonido/reproductor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace poquer {
namespace {

using namespace prueba;

// Opens SDL's audio subsystem directly, under the same driver setting, and returns SDL's error
// text so the tests can expect exactly those words. If the subsystem does open, it is shut again
// and a sentence no error would match is returned.
std::string LoQueDiceSdl()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return "(SDL abrió el audio)";
    }
    return SDL_GetError();
}

TEST(SinDispositivo, AbrirElAudioFallaConElTextoDeSdl)
{
    const std::string esperado = LoQueDiceSdl();
    try {
        AbrirAudio();
        FAIL() << "the device opened";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), esperado);
        EXPECT_NE(std::string(e.what()).find("no_existe"), std::string::npos) << e.what();
    }
}

TEST(SinDispositivo, AbrirUnFicheroFallaConElTextoDeSdlYNoQuedaNadaAbierto)
{
    CarpetaTemporal carpeta;
    // Taken once, before the loop, and used for both the WAV file and the MIDI file.
    const std::string esperado = LoQueDiceSdl();
    for (const auto& [nombre, datos] :
         {std::pair{"dados.wav", WavConstante(44100, 441, 1000)}, std::pair{"m1.mid", MelodiaCorta(4)}}) {
        MediaPlayer p;
        p.SetFileName(carpeta.Crear(nombre, datos));
        try {
            p.Open();
            FAIL() << nombre << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), esperado) << nombre;
        }
        // After a failed Open, the player is left neither open nor playable, and Play throws.
        EXPECT_FALSE(p.IsOpen());
        EXPECT_FALSE(p.CanPlay());
        EXPECT_THROW(p.Play(), std::runtime_error);
    }
}

} // namespace
} // namespace poquer
