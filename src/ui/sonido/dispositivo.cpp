// SPDX-License-Identifier: GPL-2.0-or-later
#include "dispositivo.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace poquer {

namespace {

constexpr int kFrecuenciaPedida = 44100;
// 46 ms a block. The audio thread wakes once a block even while the device
// is paused, and on a waiting table those wake-ups are all the program does;
// half as many of them is worth a sound effect starting a few milliseconds
// later, which nobody hears.
constexpr int kMuestrasPorBloque = 2048;

bool gAbierto = false;
int gFrecuencia = kFrecuenciaPedida;
int gCanales = 0;
// SDL_mixer's device while it is open, else 0.
SDL_AudioDeviceID gDispositivo = 0;
std::atomic<void (*)()> gEsperaAntesDeDormir{nullptr};
std::atomic<MezclaMusica> gMezclaMusica{nullptr};

bool PedirMusica(Uint8* flujo, int bytes)
{
    if (const MezclaMusica mezcla = gMezclaMusica.load())
        return mezcla(flujo, bytes);
    std::memset(flujo, 0, static_cast<std::size_t>(bytes));
    return false;
}

// SDL's numbers of the audio devices open in this process, in order. SDL
// gives an open device a small number from 1 (below 16 in SDL 2.26) and says
// "stopped" of any number that is not open.
std::vector<SDL_AudioDeviceID> DispositivosAbiertos()
{
    std::vector<SDL_AudioDeviceID> abiertos;
    for (SDL_AudioDeviceID id = 1; id <= 256; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            abiertos.push_back(id);
    return abiertos;
}

// Whether a sound effect is under way: a channel that plays and is not
// paused. Runs with the device locked.
bool AlgunCanalSuena()
{
    const int canales = Mix_AllocateChannels(-1);
    for (int c = 0; c < canales; ++c)
        if (Mix_Playing(c) && !Mix_Paused(c))
            return true;
    return false;
}

// Runs on the audio thread with the device locked, before the channels are
// mixed into the same block.
void Mezclar(void*, Uint8* flujo, int bytes)
{
    // This block holds the last of the music or silence; when nothing is due
    // after it the device sleeps until the next play wakes it. Pausing only
    // ever follows silence, so it cannot cut a sound short or click.
    if (PedirMusica(flujo, bytes) || gDispositivo == 0 || AlgunCanalSuena())
        return;
    if (const auto espera = gEsperaAntesDeDormir.load())
        espera();
    SDL_PauseAudioDevice(gDispositivo, 1);
}

} // namespace

void AbrirDispositivo()
{
    if (gAbierto)
        return;
    // Otherwise SDL takes SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(SDL_GetError());
    const std::vector<SDL_AudioDeviceID> antes = DispositivosAbiertos();
    if (Mix_OpenAudioDevice(kFrecuenciaPedida, AUDIO_S16SYS, kCanalesAudio, kMuestrasPorBloque, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)
        != 0) {
        const std::string texto = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(texto);
    }
    // SDL_mixer keeps its device's number to itself: it is the one device
    // that was not open before. Without it the lock would hold nothing and a
    // play could fall between the hook's last look and its pause, so a
    // device that cannot be told apart is a failure to open.
    std::vector<SDL_AudioDeviceID> nuevos;
    const std::vector<SDL_AudioDeviceID> ahora = DispositivosAbiertos();
    std::set_difference(ahora.begin(), ahora.end(), antes.begin(), antes.end(), std::back_inserter(nuevos));
    if (nuevos.size() != 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("No se sabe cuál es el dispositivo de audio que ha abierto SDL_mixer: "
                                 + std::to_string(nuevos.size()) + " dispositivos nuevos");
    }
    gDispositivo = nuevos.front();
    Uint16 formato = 0;
    int canales = 0;
    Mix_QuerySpec(&gFrecuencia, &formato, &canales);
    gAbierto = true;
    gCanales = Mix_AllocateChannels(8);
    // The hook runs whether or not music was ever opened: it is where the
    // device is put to sleep.
    Mix_HookMusic(Mezclar, nullptr);
}

void CerrarDispositivo()
{
    if (!gAbierto)
        return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDispositivo = 0;
    gAbierto = false;
    gCanales = 0;
}

bool DispositivoAbierto() { return gAbierto; }

SDL_AudioDeviceID NumeroDispositivo() { return gDispositivo; }

int FrecuenciaDispositivo() { return gFrecuencia; }

void AsegurarCanales(int canales)
{
    if (gAbierto && canales > gCanales)
        gCanales = Mix_AllocateChannels(canales);
}

CierreDispositivo::CierreDispositivo() : dispositivo_(gDispositivo)
{
    if (dispositivo_ != 0)
        SDL_LockAudioDevice(dispositivo_);
}

CierreDispositivo::~CierreDispositivo()
{
    if (dispositivo_ != 0)
        SDL_UnlockAudioDevice(dispositivo_);
}

void CierreDispositivo::Despertar()
{
    if (dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_PAUSED)
        SDL_PauseAudioDevice(dispositivo_, 0);
}

void FijarMezclaMusica(MezclaMusica mezcla) { gMezclaMusica.store(mezcla); }

void FijarEsperaAntesDeDormir(void (*espera)()) { gEsperaAntesDeDormir.store(espera); }

} // namespace poquer
