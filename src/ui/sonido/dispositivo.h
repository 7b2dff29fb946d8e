// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one audio device, opened through SDL_mixer for the whole program, and
// the mixer's hook that feeds the music into every block. While nothing
// sounds the device is paused, so that the mixer is not run to make silence
// dozens of times a second while the table waits; a play wakes it.
//
// The bottom of the sound layers: it knows nothing of the synth or of the
// players above it. The synth hands it the function that mixes the music.
#include <SDL.h>

#include <cstdint>

namespace poquer {

// The mixer's format, which the music is rendered in directly; SDL converts
// to whatever the device wants.
constexpr int kCanalesAudio = 2;
constexpr int kBytesPorMarco = kCanalesAudio * 2;

// Opens the device once (later calls do nothing while it is open). Throws
// std::runtime_error with SDL's text, or when the device SDL_mixer opened
// cannot be told apart from others of the process.
void AbrirDispositivo();
// Closes it; everything playing on it must have been closed first.
void CerrarDispositivo();
bool DispositivoAbierto();
// SDL's number for the device while it is open, else 0: the one device SDL
// opened for SDL_mixer, told apart from any other for certain, or the open
// failed.
SDL_AudioDeviceID NumeroDispositivo();
// The frequency the device was opened at.
int FrecuenciaDispositivo();
// At least `canales` mixer channels, when the device is open.
void AsegurarCanales(int canales);

// What fills a block with music, on the audio thread with the device locked:
// writes `bytes` bytes of the mixer's format and says whether music is left
// to play after them. Null (as it starts): silence, and nothing left.
using MezclaMusica = bool (*)(std::uint8_t* flujo, int bytes);
void FijarMezclaMusica(MezclaMusica mezcla);

// For tests: called on the audio thread, with the device locked, each time
// the mixer has found nothing left to play and is about to put the device to
// sleep. Null for none.
void FijarEsperaAntesDeDormir(void (*espera)());

// Holds SDL's device lock: the mixer cannot run a block meanwhile, and the
// hook's "nothing left to play" and its pause are one step for whoever holds
// it. Taken before the synth's mutex, in the order the mixer takes them.
class CierreDispositivo {
public:
    CierreDispositivo();
    ~CierreDispositivo();
    CierreDispositivo(const CierreDispositivo&) = delete;
    CierreDispositivo& operator=(const CierreDispositivo&) = delete;

    // Only while the lock is held may the device be woken: a sound marked
    // as playing under the lock is then always heard.
    void Despertar();

private:
    SDL_AudioDeviceID dispositivo_;
};

} // namespace poquer
