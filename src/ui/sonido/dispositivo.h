// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's two audio devices: the sound effects' one, opened through
// SDL_mixer, and the music's own, which the synth fills. While nothing
// sounds on one it is paused, so that it is not run to make silence dozens
// of times a second while the table waits; a play wakes it.
//
// Two, because they want different blocks. A throw must be heard as it is
// made, so the effects' block is short; the music, which plays all evening,
// takes a long one, and the sound server then wakes the program half as
// often for it (docs/DESIGN.md has the figures). Where SDL's driver has one
// device only (its dummy driver, for one) the music is mixed on the
// effects' device instead, as one stream.
//
// The bottom of the sound layers: it knows nothing of the synth or of the
// players above it. The synth hands it the function that mixes the music.
#include <SDL.h>

#include <cstdint>

namespace poquer {

// The format of both devices, which the music is rendered in directly; SDL
// converts to whatever the sound server wants.
constexpr int kCanalesAudio = 2;
constexpr int kBytesPorMarco = kCanalesAudio * 2;

enum class Salida {
    Efectos,  // SDL_mixer's device: the dice and the voices
    Musica,   // the music's own device
};

// Opens the effects' device once (later calls do nothing while it is open);
// the music's opens at the first lock taken to play music. Throws
// std::runtime_error with SDL's text, or when the device SDL_mixer opened
// cannot be told apart from others of the process.
void AbrirDispositivo();
// Closes both; everything playing on them must have been closed first.
void CerrarDispositivo();
bool DispositivoAbierto();
// SDL's number for the effects' device while it is open, else 0: the one
// device SDL opened for SDL_mixer, told apart from any other for certain, or
// the open failed.
SDL_AudioDeviceID NumeroDispositivo();
// The frequency the effects' device was opened at; the music's is opened at
// the same.
int FrecuenciaDispositivo();
// At least `canales` mixer channels, when the device is open.
void AsegurarCanales(int canales);

// What fills a block with music, on the music's audio thread with its device
// locked: writes `bytes` bytes of the devices' format and says whether music
// is left to play after them. Null (as it starts): silence, and nothing left.
using MezclaMusica = bool (*)(std::uint8_t* flujo, int bytes);
void FijarMezclaMusica(MezclaMusica mezcla);

// For tests: called on a device's audio thread, with that device locked,
// each time it has found nothing left to play and is about to go to sleep.
// Null for none.
void FijarEsperaAntesDeDormir(void (*espera)());

// A paused device still sends silence to the sound server, waking a few
// dozen times a second (SDL2 has no way to hold the stream). Once one has
// slept a while the program closes it, and the next lock taken to play on
// it (or, for the effects, the next file opened) opens it again in the same
// format.
//
// On the program's thread: closes the effects' device when it sleeps and no
// channel is playing or paused half-way, and the music's when it sleeps;
// true when it closed either.
bool ReposarDispositivo();
// Whether the effects' device is open and not resting (mixer channels
// exist).
bool DispositivoEnMarcha();
// Called on an audio thread, with its device locked, each time that device
// has just gone to sleep; it may only post work to the program's thread.
// Null for none.
void FijarAvisoDormido(void (*aviso)());

// Holds SDL's lock of one device: no block is mixed on it meanwhile, and its
// "nothing left to play" and its pause are one step for whoever holds it.
// Taken before the synth's mutex, in the order the music's device takes
// them.
class CierreDispositivo {
public:
    // Opens the device first when it rests (or, for the music, was never
    // opened); throws std::runtime_error when it cannot be.
    explicit CierreDispositivo(Salida salida = Salida::Efectos);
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
