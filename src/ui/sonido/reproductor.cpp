// SPDX-License-Identifier: GPL-2.0-or-later
#include "reproductor.h"

#include "dispositivo.h"
#include "ui/ficheros.h"
#include "midi.h"
#include "sintetizador.h"
#include "wav.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace poquer {

namespace {

[[noreturn]] void Fallar(const std::string& texto) { throw std::runtime_error(texto); }

[[noreturn]] void FallarCerrado() { Fallar("El reproductor no tiene ningún fichero abierto"); }

bool EsMidi(const std::string& nombre)
{
    std::string extension = std::filesystem::path(nombre).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mid" || extension == ".midi";
}

// The largest media files read. The game's own are under 100 KiB; these
// leave room for any sound effect or tune a player might put in their place,
// and keep what a stray file can take well within a modest machine.
constexpr std::uint64_t kLimiteWav = 8u << 20;
constexpr std::uint64_t kLimiteMidi = 1u << 20;

struct BorrarChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

void ContarBytes(int, void*, int bytes, void* contador)
{
    if (bytes > 0)
        static_cast<std::atomic<std::uint64_t>*>(contador)->fetch_add(static_cast<std::uint64_t>(bytes),
                                                                      std::memory_order_relaxed);
}

std::int64_t Milisegundos(std::uint64_t bytes)
{
    return static_cast<std::int64_t>(bytes / kBytesPorMarco) * 1000 / FrecuenciaDispositivo();
}

// What one player has open: a WAV on the mixer channel that is its own for
// its lifetime, or a MIDI track on the synth.
struct Medio {
    std::string nombre;
    int canal = -1;
    std::unique_ptr<Mix_Chunk, BorrarChunk> chunk;
    std::atomic<std::uint64_t> bytesSonados{0};
    std::unique_ptr<PistaMidi> pista;
    int volumen = MIX_MAX_VOLUME;

    void Cerrar()
    {
        if (chunk) {
            // Halted first: that also takes the byte counter off the channel.
            // A resting device has no channels, and nothing on them.
            if (DispositivoEnMarcha())
                Mix_HaltChannel(canal);
            chunk.reset();
        }
        pista.reset();
    }
    std::int64_t LongitudWav() const { return Milisegundos(chunk->alen); }
};

// Every player, by mixer channel; only the program's thread touches it.
std::vector<Medio*>& Reproductores()
{
    static auto* const reproductores = new std::vector<Medio*>;
    return *reproductores;
}

} // namespace

struct MediaPlayer::Impl : Medio {};

void AbrirAudio() { AbrirDispositivo(); }

void CerrarAudio()
{
    for (Medio* r : Reproductores())
        if (r != nullptr)
            r->Cerrar();
    CerrarSintetizador();
    CerrarDispositivo();
}

MediaPlayer::MediaPlayer() : impl_(std::make_unique<Impl>())
{
    auto& todos = Reproductores();
    auto libre = std::find(todos.begin(), todos.end(), nullptr);
    if (libre == todos.end())
        libre = todos.insert(todos.end(), nullptr);
    *libre = impl_.get();
    impl_->canal = static_cast<int>(libre - todos.begin());
}

MediaPlayer::~MediaPlayer()
{
    Close();
    Reproductores()[static_cast<std::size_t>(impl_->canal)] = nullptr;
}

void MediaPlayer::SetFileName(const std::string& nombre) { impl_->nombre = nombre; }

const std::string& MediaPlayer::FileName() const { return impl_->nombre; }

void MediaPlayer::Open()
{
    Close();
    AbrirAudio();
    const std::string ruta = RutaDatos(impl_->nombre);
    if (EsMidi(impl_->nombre)) {
        std::vector<unsigned char> datos = LeerFichero(ruta, kLimiteMidi);
        ComprobarDensidadMidi(datos, ruta);
        impl_->pista = std::make_unique<PistaMidi>(ruta, std::move(datos));
        return;
    }
    // Whatever the name, SDL_mixer is given only RIFF/WAVE sound, from memory.
    std::vector<unsigned char> datos = LeerFichero(ruta, kLimiteWav);
    ComprobarWav(datos, ruta);
    SDL_RWops* memoria = SDL_RWFromConstMem(datos.data(), static_cast<int>(datos.size()));
    if (memoria == nullptr)
        Fallar(SDL_GetError());
    Mix_Chunk* chunk = Mix_LoadWAV_RW(memoria, 1);
    if (chunk == nullptr)
        Fallar(SDL_GetError());
    impl_->chunk.reset(chunk);
    impl_->bytesSonados.store(0);
    AsegurarCanales(impl_->canal + 1);
}

void MediaPlayer::Close() { impl_->Cerrar(); }

bool MediaPlayer::IsOpen() const { return impl_->chunk || impl_->pista; }

bool MediaPlayer::CanPlay() const { return IsOpen() && DispositivoAbierto(); }

void MediaPlayer::Play()
{
    if (!IsOpen())
        FallarCerrado();
    CierreDispositivo cierre(impl_->pista ? Salida::Musica : Salida::Efectos);
    if (impl_->pista) {
        impl_->pista->Tocar(cierre);
        return;
    }
    cierre.Despertar();
    const int canal = impl_->canal;
    if (Mix_Playing(canal)) {
        if (Mix_Paused(canal))
            Mix_Resume(canal);
        return;
    }
    // Finished or never started: from the beginning. The byte counter goes
    // on the channel before the sound does, so no block escapes it.
    Mix_HaltChannel(canal);
    impl_->bytesSonados.store(0);
    Mix_RegisterEffect(canal, ContarBytes, nullptr, &impl_->bytesSonados);
    Mix_Volume(canal, impl_->volumen);
    Mix_PlayChannelTimed(canal, impl_->chunk.get(), 0, -1);
}

void MediaPlayer::Stop()
{
    if (impl_->pista)
        impl_->pista->Parar();
    else if (!impl_->chunk)
        FallarCerrado();
    else if (DispositivoEnMarcha() && Mix_Playing(impl_->canal))
        Mix_Pause(impl_->canal);
}

void MediaPlayer::SetVolume(double volumen)
{
    impl_->volumen = static_cast<int>(std::lround(std::clamp(volumen, 0.0, 1.0) * MIX_MAX_VOLUME));
}

std::int64_t MediaPlayer::Length() const
{
    if (impl_->pista)
        return impl_->pista->Longitud();
    if (!impl_->chunk)
        FallarCerrado();
    return impl_->LongitudWav();
}

std::int64_t MediaPlayer::Position() const
{
    if (impl_->pista)
        return impl_->pista->Posicion();
    if (!impl_->chunk)
        FallarCerrado();
    return std::min(Milisegundos(impl_->bytesSonados.load()), impl_->LongitudWav());
}

} // namespace poquer
