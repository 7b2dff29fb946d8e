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
// 46 ms a block for the effects. The audio thread wakes once a block even
// while the device is paused, and on a waiting table those wake-ups are all
// the program does; half as many of them is worth a sound effect starting a
// few milliseconds later, which nobody hears.
constexpr int kMuestrasPorBloque = 2048;
// 186 ms for the music: through PipeWire's PulseAudio server a block of 2048
// or 4096 frames woke the program about 95 times a second whatever it played,
// one of 8192 half as often (docs/DESIGN.md). Nothing waits on the music but
// a stop, which is heard that much later.
constexpr int kMuestrasPorBloqueMusica = 8192;

bool gAbierto = false;
// Open for the program but closed for the time being: nothing sounded for a
// while (ReposarDispositivo), and the next play opens it again.
bool gReposando = false;
int gFrecuencia = kFrecuenciaPedida;
int gCanales = 0;
// SDL_mixer's device while it is open, else 0.
SDL_AudioDeviceID gDispositivo = 0;
// The music's device while it is open, else 0. Read by its own audio thread,
// which runs only while it is open.
std::atomic<SDL_AudioDeviceID> gMusica{0};
// The music is mixed on the effects' device, as one stream, when it could
// not have its own: SDL's drivers that have one device only (its dummy
// driver, for one) refuse a second.
std::atomic<bool> gMusicaEnEfectos{false};
std::atomic<void (*)()> gEsperaAntesDeDormir{nullptr};
std::atomic<void (*)()> gAvisoDormido{nullptr};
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

// On an audio thread, with its device locked: puts that device to sleep
// until the next play wakes it.
void Dormir(SDL_AudioDeviceID dispositivo)
{
    if (const auto espera = gEsperaAntesDeDormir.load())
        espera();
    SDL_PauseAudioDevice(dispositivo, 1);
    if (const auto aviso = gAvisoDormido.load())
        aviso();
}

// SDL_mixer's hook, on the effects' audio thread with the device locked,
// before the channels are mixed into the same block: the ground they are
// mixed on is silence, or the music when it has no device of its own. When
// nothing is due after this block the device sleeps; pausing only ever
// follows silence, so it cannot cut a sound short or click.
void Mezclar(void*, Uint8* flujo, int bytes)
{
    if (gMusicaEnEfectos.load()) {
        if (PedirMusica(flujo, bytes))
            return;
    } else {
        std::memset(flujo, 0, static_cast<std::size_t>(bytes));
    }
    if (gDispositivo == 0 || AlgunCanalSuena())
        return;
    Dormir(gDispositivo);
}

// The music's device, on its audio thread with the device locked: this block
// holds the last of the music or silence, and when nothing is due after it
// the device sleeps.
void MezclarMusicaSola(void*, Uint8* flujo, int bytes)
{
    const SDL_AudioDeviceID musica = gMusica.load();
    if (PedirMusica(flujo, bytes) || musica == 0)
        return;
    Dormir(musica);
}

// Opens the music's device, paused, in the effects' format (SDL converts to
// whatever the server wants). Throws with SDL's text.
void AbrirMusica()
{
    SDL_AudioSpec pedido{};
    pedido.freq = gFrecuencia;
    pedido.format = AUDIO_S16SYS;
    pedido.channels = kCanalesAudio;
    pedido.samples = kMuestrasPorBloqueMusica;
    pedido.callback = MezclarMusicaSola;
    // The name a desktop's volume control shows for the stream.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Música");
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &pedido, nullptr, 0);
    if (id == 0)
        throw std::runtime_error(SDL_GetError());
    gMusica.store(id);
}

void CerrarMusica()
{
    if (const SDL_AudioDeviceID id = gMusica.load()) {
        SDL_CloseAudioDevice(id);
        gMusica.store(0);
    }
}

// Opens SDL_mixer's device and finds its number: the one device that was
// not open before. Without it the lock would hold nothing and a play could
// fall between the hook's last look and its pause, so a device that cannot
// be told apart is a failure to open. Throws with SDL's text.
void AbrirMezclador(int frecuencia, int cambiosPermitidos)
{
    const std::vector<SDL_AudioDeviceID> antes = DispositivosAbiertos();
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Efectos");
    if (Mix_OpenAudioDevice(frecuencia, AUDIO_S16SYS, kCanalesAudio, kMuestrasPorBloque, nullptr, cambiosPermitidos)
        != 0)
        throw std::runtime_error(SDL_GetError());
    std::vector<SDL_AudioDeviceID> nuevos;
    const std::vector<SDL_AudioDeviceID> ahora = DispositivosAbiertos();
    std::set_difference(ahora.begin(), ahora.end(), antes.begin(), antes.end(), std::back_inserter(nuevos));
    if (nuevos.size() != 1) {
        Mix_CloseAudio();
        throw std::runtime_error("No se sabe cuál es el dispositivo de audio que ha abierto SDL_mixer: "
                                 + std::to_string(nuevos.size()) + " dispositivos nuevos");
    }
    gDispositivo = nuevos.front();
}

// Opens the device again after a rest, in the format it had: the chunks
// already loaded and the synth's rate stay right, whatever the server would
// rather have now (SDL converts).
void Reanudar()
{
    if (!gReposando)
        return;
    AbrirMezclador(gFrecuencia, 0);
    gReposando = false;
    gCanales = Mix_AllocateChannels(gCanales);
    Mix_HookMusic(Mezclar, nullptr);
}

} // namespace

void AbrirDispositivo()
{
    if (gAbierto) {
        Reanudar();
        return;
    }
    // Otherwise SDL takes SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(SDL_GetError());
    try {
        AbrirMezclador(kFrecuenciaPedida, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    } catch (const std::exception&) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw;
    }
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
    CerrarMusica();
    gMusicaEnEfectos.store(false);
    if (!gReposando) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDispositivo = 0;
    gAbierto = false;
    gReposando = false;
    gCanales = 0;
}

bool DispositivoAbierto() { return gAbierto; }

SDL_AudioDeviceID NumeroDispositivo() { return gDispositivo; }

bool DispositivoEnMarcha() { return gAbierto && !gReposando; }

bool ReposarDispositivo()
{
    bool cerrado = false;
    // Only a play wakes the music's device, and plays come from this thread:
    // asleep now, it stays asleep until closed. A track stopped half-way
    // lives in the synth, not on the device.
    if (const SDL_AudioDeviceID musica = gMusica.load();
        musica != 0 && SDL_GetAudioDeviceStatus(musica) == SDL_AUDIO_PAUSED) {
        CerrarMusica();
        cerrado = true;
    }
    if (!DispositivoEnMarcha() || gDispositivo == 0)
        return cerrado;
    // Asleep, and nothing that would want it again by itself: no channel
    // playing or paused half-way (Mix_Playing counts those too).
    SDL_LockAudioDevice(gDispositivo);
    const bool dormido = SDL_GetAudioDeviceStatus(gDispositivo) == SDL_AUDIO_PAUSED && Mix_Playing(-1) == 0;
    SDL_UnlockAudioDevice(gDispositivo);
    if (!dormido)
        return cerrado;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    gDispositivo = 0;
    gReposando = true;
    return true;
}

void FijarAvisoDormido(void (*aviso)()) { gAvisoDormido.store(aviso); }

int FrecuenciaDispositivo() { return gFrecuencia; }

void AsegurarCanales(int canales)
{
    if (canales <= gCanales)
        return;
    if (gReposando)
        gCanales = canales;  // made when it opens again
    else if (gAbierto)
        gCanales = Mix_AllocateChannels(canales);
}

CierreDispositivo::CierreDispositivo(Salida salida)
{
    // Whoever takes the lock is about to play: a resting device opens again
    // first.
    if (gAbierto && salida == Salida::Musica && !gMusicaEnEfectos.load() && gMusica.load() == 0) {
        try {
            AbrirMusica();
        } catch (const std::exception&) {
            gMusicaEnEfectos.store(true);
        }
    }
    const bool propia = salida == Salida::Musica && !gMusicaEnEfectos.load();
    if (gAbierto && !propia)
        Reanudar();
    dispositivo_ = propia ? gMusica.load() : gDispositivo;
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
