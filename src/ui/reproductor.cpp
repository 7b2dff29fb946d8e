// SPDX-License-Identifier: GPL-2.0-or-later
#include "reproductor.h"

#include "dispositivo.h"
#include "ficheros.h"
#include "sintetizador.h"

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

// Opens a media file for reading. A folder or a named pipe bearing a media
// file's name is refused first: the one opens and reads as an endless file,
// the other blocks the program for good. A missing file is left to SDL, whose
// text names the cause.
SDL_RWops* AbrirParaLeer(const std::string& ruta)
{
    std::error_code error;
    const std::filesystem::file_status estado = std::filesystem::status(ruta, error);
    if (!error && std::filesystem::exists(estado) && !std::filesystem::is_regular_file(estado))
        Fallar("\"" + ruta + "\" no es un fichero");
    SDL_RWops* rw = SDL_RWFromFile(ruta.c_str(), "rb");
    if (rw == nullptr)
        Fallar(SDL_GetError());
    return rw;
}

std::vector<unsigned char> LeerFicheroEntero(const std::string& ruta)
{
    SDL_RWops* rw = AbrirParaLeer(ruta);
    std::vector<unsigned char> datos;
    const Sint64 tamano = SDL_RWsize(rw);
    if (tamano > 0)
        datos.resize(static_cast<std::size_t>(tamano));
    std::size_t leidos = 0;
    while (leidos < datos.size()) {
        const std::size_t n = SDL_RWread(rw, datos.data() + leidos, 1, datos.size() - leidos);
        if (n == 0)
            break;
        leidos += n;
    }
    SDL_RWclose(rw);
    datos.resize(leidos);
    return datos;
}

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
        impl_->pista = std::make_unique<PistaMidi>(ruta, LeerFicheroEntero(ruta));
        return;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(AbrirParaLeer(ruta), 1);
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
    CierreDispositivo cierre;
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
