// SPDX-License-Identifier: GPL-2.0-or-later
#include "reproductor.h"

#include "ficheros.h"
#include "soundfont.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace poquer {

namespace {

// Debian's own names for a General MIDI SoundFont, best first.
const std::vector<std::string> kSoundFontsDebian = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

// The mixer works in one format that the MIDI hook writes directly; SDL
// converts to whatever the device wants.
constexpr int kFrecuenciaPedida = 44100;
constexpr Uint16 kFormato = AUDIO_S16SYS;
constexpr int kCanales = 2;
constexpr int kBytesPorMuestra = 2;
// 46 ms a block. The audio thread wakes once a block even while the device
// is paused, and on a waiting table those wake-ups are all the program does;
// half as many of them is worth a sound effect starting a few milliseconds
// later, which nobody hears.
constexpr int kMuestrasPorBloque = 2048;

// Enough polyphony for a few instruments with their release tails; more only
// costs CPU when a track piles notes up.
constexpr int kPolifonia = 48;

[[noreturn]] void Fallar(const std::string& texto) { throw std::runtime_error(texto); }

bool EsMidi(const std::string& nombre)
{
    std::string extension = std::filesystem::path(nombre).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".mid" || extension == ".midi";
}

// FluidSynth reports its errors only through its log. Messages are kept for
// the thread that asked for them (opening happens on the program's thread,
// the audio thread's own messages are of no use to anyone) and dropped
// otherwise: the program writes no log.
thread_local std::string* tCapturaLog = nullptr;

void AnotarLog(int nivel, const char* mensaje, void*)
{
    if (tCapturaLog == nullptr || mensaje == nullptr)
        return;
    if (nivel != FLUID_PANIC && nivel != FLUID_ERR)
        return;
    if (!tCapturaLog->empty())
        tCapturaLog->append("\n");
    tCapturaLog->append(mensaje);
}

class CapturaLog {
public:
    CapturaLog() { tCapturaLog = &texto_; }
    ~CapturaLog() { tCapturaLog = nullptr; }
    CapturaLog(const CapturaLog&) = delete;
    CapturaLog& operator=(const CapturaLog&) = delete;
    const std::string& Texto() const { return texto_; }

private:
    std::string texto_;
};

void InstalarLog()
{
    static std::once_flag hecho;
    std::call_once(hecho, [] {
        for (int nivel : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(nivel, AnotarLog, nullptr);
    });
}

struct SettingsBorrador {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthBorrador {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using Settings = std::unique_ptr<fluid_settings_t, SettingsBorrador>;
using Synth = std::unique_ptr<fluid_synth_t, SynthBorrador>;

Settings NuevosSettings(double frecuencia, int polifonia)
{
    Settings s(new_fluid_settings());
    if (!s)
        Fallar("FluidSynth: no se pudieron crear los ajustes del sintetizador");
    fluid_settings_setnum(s.get(), "synth.sample-rate", frecuencia);
    fluid_settings_setint(s.get(), "synth.polyphony", polifonia);
    fluid_settings_setint(s.get(), "synth.cpu-cores", 1);
    // Reverb and chorus would double the cost of a few quiet voices.
    fluid_settings_setint(s.get(), "synth.reverb.active", 0);
    fluid_settings_setint(s.get(), "synth.chorus.active", 0);
    // Only the samples of the instruments a track selects are read in, and
    // they need not be pinned in memory.
    fluid_settings_setint(s.get(), "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s.get(), "synth.lock-memory", 0);
    // The end of a track lets its last notes ring out; the synth is reset
    // by hand when a new track is opened.
    fluid_settings_setint(s.get(), "player.reset-synth", 0);
    return s;
}

int IgnorarEvento(void*, fluid_midi_event_t*) { return FLUID_OK; }

int MarcarCargado(void* datos, int)
{
    *static_cast<bool*>(datos) = true;
    return FLUID_OK;
}

enum class Tipo { Ninguno, Wav, Midi };

// What one player has open; the mixer channel is its own for its lifetime.
struct Datos {
    std::string nombre;
    Tipo tipo = Tipo::Ninguno;
    int canal = -1;

    // WAV
    Mix_Chunk* chunk = nullptr;
    std::atomic<std::uint64_t> bytesSonados{0};

    // MIDI; everything below is guarded by the audio state's mutex.
    std::vector<unsigned char> datosMidi;
    fluid_player_t* jugador = nullptr;
    std::int64_t ticksTotales = 0;
    bool sonando = false;          // the hook pulls samples for it
    bool pausadoEnFluid = false;   // stopped through fluid_player_stop

    std::int64_t LongitudWav() const;
};

// The audio device and everything that lives on it, for the whole program.
struct EstadoAudio {
    bool abierto = false;
    // SDL_mixer's device, found once it is open (0: unknown, never paused).
    // While nothing sounds it is paused, so that the mixer is not run to
    // make silence dozens of times a second while the table waits.
    SDL_AudioDeviceID dispositivo = 0;
    int frecuencia = kFrecuenciaPedida;
    int canalesMezcla = 0;
    std::vector<Datos*> reproductores;  // index = mixer channel

    std::vector<std::string> soundFonts = kSoundFontsDebian;

    // The MIDI hook runs on the audio thread; this mutex serialises it with
    // every FluidSynth call of the program's thread. No Mix_* call is ever
    // made while holding it: SDL holds the device lock around the hook.
    std::mutex mutexMidi;
    Settings ajustes;
    Synth synth;
    Settings ajustesSonda;
    Synth sonda;  // reads files on the program's thread beside a track; never heard

    // The SoundFont, taken apart so that only the presets the tracks ask for
    // are loaded; null when it could not be, and then it is loaded whole.
    std::unique_ptr<SoundFontRecortable> soundFont;
    std::set<std::size_t> presetsCargados;
};

EstadoAudio& Audio()
{
    // Never destroyed: a program that leaves without CerrarAudio still has
    // SDL's audio thread in the hook while static objects are torn down.
    static EstadoAudio* const estado = new EstadoAudio;
    return *estado;
}

// Whether a sound effect is under way: a channel that plays and is not
// paused. Runs with the device locked (from the mixer, or inside
// CierreDispositivo).
bool AlgunCanalSuena()
{
    const int canales = Mix_AllocateChannels(-1);
    for (int c = 0; c < canales; ++c)
        if (Mix_Playing(c) && !Mix_Paused(c))
            return true;
    return false;
}

std::atomic<void (*)()> gEsperaAntesDeDormir{nullptr};

// Runs on the audio thread with the device locked, before the channels are
// mixed into the same block.
void MezclarMidi(void*, Uint8* flujo, int bytes)
{
    EstadoAudio& a = Audio();
    bool quedaMusica = false;
    {
        std::lock_guard<std::mutex> cierre(a.mutexMidi);
        bool alguno = false;
        for (Datos* r : a.reproductores)
            alguno = alguno || (r != nullptr && r->sonando);
        if (!a.synth || !alguno) {
            std::memset(flujo, 0, static_cast<std::size_t>(bytes));
        } else {
            const int marcos = bytes / (kCanales * kBytesPorMuestra);
            fluid_synth_write_s16(a.synth.get(), marcos, flujo, 0, 2, flujo, 1, 2);

            // Once every track has ended and its last notes have died away
            // there is nothing left to pull: the synth stands idle until the
            // next play.
            quedaMusica = fluid_synth_get_active_voice_count(a.synth.get()) > 0;
            for (Datos* r : a.reproductores) {
                if (r != nullptr && r->sonando && r->jugador != nullptr
                    && fluid_player_get_status(r->jugador) == FLUID_PLAYER_PLAYING)
                    quedaMusica = true;
            }
            if (!quedaMusica) {
                for (Datos* r : a.reproductores) {
                    if (r != nullptr)
                        r->sonando = false;
                }
            }
        }
    }
    // This block is silence and nothing is due after it: the device sleeps
    // until the next play wakes it. Pausing only ever follows silence, so it
    // cannot cut a sound short or click. The decision above and the pause
    // are one step for every play: SDL holds the device lock around this
    // hook, and a play marks its sound and wakes the device under that lock.
    if (!quedaMusica && a.dispositivo != 0 && !AlgunCanalSuena()) {
        if (const auto espera = gEsperaAntesDeDormir.load())
            espera();
        SDL_PauseAudioDevice(a.dispositivo, 1);
    }
}

// Holds SDL's device lock: the mixer cannot run a block meanwhile, so
// starting a sound and waking the device are one step for it. Taken before
// the MIDI mutex, as the mixer takes them.
class CierreDispositivo {
public:
    CierreDispositivo() : dispositivo_(Audio().dispositivo)
    {
        if (dispositivo_ != 0)
            SDL_LockAudioDevice(dispositivo_);
    }
    ~CierreDispositivo()
    {
        if (dispositivo_ != 0)
            SDL_UnlockAudioDevice(dispositivo_);
    }
    CierreDispositivo(const CierreDispositivo&) = delete;
    CierreDispositivo& operator=(const CierreDispositivo&) = delete;

    // Only while the lock is held may the device be woken.
    void Despertar()
    {
        if (dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_PAUSED)
            SDL_PauseAudioDevice(dispositivo_, 0);
    }

private:
    SDL_AudioDeviceID dispositivo_;
};

void ContarBytes(int, void*, int bytes, void* datos)
{
    if (bytes > 0)
        static_cast<Datos*>(datos)->bytesSonados.fetch_add(
            static_cast<std::uint64_t>(bytes), std::memory_order_relaxed);
}

std::int64_t BytesPorMarco() { return kCanales * kBytesPorMuestra; }

void CargarSoundFontEntera(fluid_synth_t* synth, const std::string& ruta)
{
    CapturaLog log;
    if (fluid_synth_sfload(synth, ruta.c_str(), 1) == FLUID_FAILED)
        Fallar(log.Texto().empty() ? "No se puede cargar la SoundFont \"" + ruta + "\"" : log.Texto());
}

// Loads the presets a track needs that are not loaded yet, as one more small
// font on the synth's stack. Idle channels select nothing from it, so only
// the samples of instruments that really play are ever read in.
void CargarPresetsDe(const std::vector<unsigned char>& datosMidi)
{
    EstadoAudio& a = Audio();
    if (!a.soundFont)
        return;
    std::vector<std::size_t> faltan;
    for (const std::size_t i : a.soundFont->Necesarios(LeerProgramasMidi(datosMidi)))
        if (a.presetsCargados.count(i) == 0)
            faltan.push_back(i);
    if (faltan.empty())
        return;
    const std::string imagen = a.soundFont->Recortar(faltan);
    {
        CapturaLog log;
        if (fluid_synth_sfload(a.synth.get(), imagen.c_str(), 0) != FLUID_FAILED) {
            a.presetsCargados.insert(faltan.begin(), faltan.end());
            return;
        }
    }
    // Should the cut ever be refused, the whole font still plays the music.
    CargarSoundFontEntera(a.synth.get(), a.soundFont->Ruta());
    a.soundFont.reset();
}

// The synth and the SoundFont are made once, at the first MIDI file.
void PrepararSynth()
{
    EstadoAudio& a = Audio();
    if (a.synth)
        return;
    InstalarLog();

    std::string soundFont;
    for (const std::string& ruta : a.soundFonts) {
        std::error_code error;
        if (std::filesystem::exists(ruta, error)) {
            soundFont = ruta;
            break;
        }
    }
    if (soundFont.empty())
        Fallar("No se encuentra la SoundFont \"" + a.soundFonts.front() + "\"");

    Settings ajustes = NuevosSettings(a.frecuencia, kPolifonia);
    Synth synth(new_fluid_synth(ajustes.get()));
    if (!synth)
        Fallar("FluidSynth: no se pudo crear el sintetizador");
    // Linear interpolation keeps a whole track well under 1 % of a core;
    // the finer default costs more than a small speaker can tell.
    fluid_synth_set_interp_method(synth.get(), -1, FLUID_INTERP_LINEAR);
    if (fluid_sfloader_t* cargador = CargadorRecortes(ajustes.get()))
        fluid_synth_add_sfloader(synth.get(), cargador);

    std::unique_ptr<SoundFontRecortable> recortable;
    try {
        recortable = std::make_unique<SoundFontRecortable>(soundFont);
    } catch (const std::exception&) {
        // A font this program cannot take apart is still FluidSynth's to
        // judge: loaded whole, or refused in FluidSynth's own words.
        CargarSoundFontEntera(synth.get(), soundFont);
    }

    {
        std::lock_guard<std::mutex> cierre(a.mutexMidi);
        a.ajustes = std::move(ajustes);
        a.synth = std::move(synth);
        a.soundFont = std::move(recortable);
        a.presetsCargados.clear();
    }
}

// Has a MIDI player other than `salvo` a track on the synth, sounding or
// not? Only the program's thread changes that, so it may ask unlocked.
bool OtroMidiAbierto(const EstadoAudio& a, const Datos* salvo)
{
    for (const Datos* r : a.reproductores) {
        if (r != nullptr && r != salvo && r->jugador != nullptr)
            return true;
    }
    return false;
}

// A synth of its own for reading files while another track is on the one
// that plays; made the first time that happens.
fluid_synth_t* Sonda()
{
    EstadoAudio& a = Audio();
    if (!a.sonda) {
        Settings ajustes = NuevosSettings(a.frecuencia, 1);
        Synth sonda(new_fluid_synth(ajustes.get()));
        if (!sonda)
            Fallar("FluidSynth: no se pudo crear el sintetizador");
        a.ajustesSonda = std::move(ajustes);
        a.sonda = std::move(sonda);
    }
    return a.sonda.get();
}

// Loads a Standard MIDI File the way the player will, on the program's
// thread, so that a broken file is refused at once with FluidSynth's own
// words. Returns the track's length in ticks. `lector` is the player that
// opens it.
std::int64_t SondearMidi(const std::string& ruta, const std::vector<unsigned char>& datos, const Datos* lector)
{
    EstadoAudio& a = Audio();
    CapturaLog log;
    const bool cabecera = fluid_is_midifile(ruta.c_str()) != 0;

    // With no other track on it, the synth that plays reads the file: its
    // events are ignored, so nothing sounds, and the reset after it has
    // nothing to disturb. Beside another track, even one block rendered
    // would move that track on, so the file is read on a synth of its own.
    std::unique_lock<std::mutex> cierre(a.mutexMidi, std::defer_lock);
    fluid_synth_t* synth = nullptr;
    if (OtroMidiAbierto(a, lector)) {
        synth = Sonda();
    } else {
        cierre.lock();
        synth = a.synth.get();
    }

    fluid_player_t* jugador = new_fluid_player(synth);
    if (jugador == nullptr)
        Fallar(log.Texto().empty() ? "FluidSynth: no se pudo crear el reproductor MIDI" : log.Texto());
    bool cargado = false;
    fluid_player_set_playback_callback(jugador, IgnorarEvento, nullptr);
    fluid_player_set_tick_callback(jugador, MarcarCargado, &cargado);
    std::int64_t ticks = 0;
    if (!datos.empty() && fluid_player_add_mem(jugador, datos.data(), datos.size()) == FLUID_OK
        && fluid_player_play(jugador) == FLUID_OK) {
        // The player reads its file at its first tick, inside the synth's
        // rendering: one block is enough.
        float muestras[2 * 128];
        fluid_synth_write_float(synth, 128, muestras, 0, 2, muestras, 1, 2);
        if (cargado)
            ticks = fluid_player_get_total_ticks(jugador);
    }
    delete_fluid_player(jugador);
    fluid_synth_system_reset(synth);

    if (!cabecera || !cargado)
        Fallar(log.Texto().empty() ? "\"" + ruta + "\" no es un fichero MIDI estándar" : log.Texto());
    return ticks;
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

std::vector<unsigned char> LeerFichero(const std::string& ruta)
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

// Is any MIDI player other than `salvo` being pulled by the hook?
bool OtroMidiSonando(const EstadoAudio& a, const Datos* salvo)
{
    for (const Datos* r : a.reproductores) {
        if (r != nullptr && r != salvo && r->sonando)
            return true;
    }
    return false;
}

fluid_player_t* NuevoJugadorMidi(EstadoAudio& a, const std::vector<unsigned char>& datos)
{
    fluid_player_t* jugador = new_fluid_player(a.synth.get());
    if (jugador == nullptr)
        return nullptr;
    if (fluid_player_add_mem(jugador, datos.data(), datos.size()) != FLUID_OK) {
        delete_fluid_player(jugador);
        return nullptr;
    }
    return jugador;
}

void AsegurarCanales(int necesarios)
{
    EstadoAudio& a = Audio();
    if (a.abierto && necesarios > a.canalesMezcla)
        a.canalesMezcla = Mix_AllocateChannels(necesarios);
}

} // namespace

struct MediaPlayer::Impl : Datos {};

void AbrirAudio()
{
    EstadoAudio& a = Audio();
    if (a.abierto)
        return;
    // Otherwise SDL takes SIGINT and SIGTERM for itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Fallar(SDL_GetError());
    if (Mix_OpenAudioDevice(kFrecuenciaPedida, kFormato, kCanales, kMuestrasPorBloque, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)
        != 0) {
        const std::string texto = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Fallar(texto);
    }
    int frecuencia = kFrecuenciaPedida;
    Uint16 formato = 0;
    int canales = 0;
    Mix_QuerySpec(&frecuencia, &formato, &canales);
    a.frecuencia = frecuencia;
    a.abierto = true;
    a.canalesMezcla = Mix_AllocateChannels(std::max<int>(8, static_cast<int>(a.reproductores.size())));
    // SDL_mixer keeps its device's number to itself; it is the one device
    // this program opens, and it has just started.
    for (SDL_AudioDeviceID id = 1; id < 64 && a.dispositivo == 0; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            a.dispositivo = id;
    // The hook runs whether or not music was ever opened: it is where the
    // device is put to sleep.
    Mix_HookMusic(MezclarMidi, nullptr);
}

void CerrarAudio()
{
    EstadoAudio& a = Audio();
    if (!a.abierto)
        return;
    for (Datos* r : a.reproductores) {
        if (r == nullptr)
            continue;
        // Close through the public path would need the owner; the state is
        // all here.
        if (r->chunk != nullptr) {
            Mix_HaltChannel(r->canal);
            Mix_FreeChunk(r->chunk);
            r->chunk = nullptr;
        }
    }
    Mix_HookMusic(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> cierre(a.mutexMidi);
        for (Datos* r : a.reproductores) {
            if (r == nullptr)
                continue;
            if (r->jugador != nullptr)
                delete_fluid_player(r->jugador);
            r->jugador = nullptr;
            r->sonando = false;
            r->pausadoEnFluid = false;
            r->datosMidi.clear();
            r->tipo = Tipo::Ninguno;
        }
        a.sonda.reset();
        a.ajustesSonda.reset();
        a.soundFont.reset();
        a.presetsCargados.clear();
        a.synth.reset();
        a.ajustes.reset();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.dispositivo = 0;
    a.abierto = false;
    a.canalesMezcla = 0;
}

void FijarEsperaAntesDeDormir(void (*espera)()) { gEsperaAntesDeDormir.store(espera); }

void FijarSoundFonts(std::vector<std::string> rutas)
{
    Audio().soundFonts = rutas.empty() ? kSoundFontsDebian : std::move(rutas);
}

std::int64_t Datos::LongitudWav() const
{
    if (chunk == nullptr)
        return 0;
    const std::int64_t marcos = static_cast<std::int64_t>(chunk->alen) / BytesPorMarco();
    return marcos * 1000 / Audio().frecuencia;
}

MediaPlayer::MediaPlayer() : impl_(std::make_unique<Impl>())
{
    EstadoAudio& a = Audio();
    // The hook walks this list.
    std::lock_guard<std::mutex> cierre(a.mutexMidi);
    auto libre = std::find(a.reproductores.begin(), a.reproductores.end(), nullptr);
    if (libre == a.reproductores.end())
        libre = a.reproductores.insert(a.reproductores.end(), nullptr);
    *libre = impl_.get();
    impl_->canal = static_cast<int>(libre - a.reproductores.begin());
}

MediaPlayer::~MediaPlayer()
{
    Close();
    EstadoAudio& a = Audio();
    std::lock_guard<std::mutex> cierre(a.mutexMidi);
    a.reproductores[static_cast<std::size_t>(impl_->canal)] = nullptr;
}

void MediaPlayer::SetFileName(const std::string& nombre) { impl_->nombre = nombre; }

const std::string& MediaPlayer::FileName() const { return impl_->nombre; }

void MediaPlayer::Open()
{
    Close();
    AbrirAudio();
    EstadoAudio& a = Audio();
    const std::string ruta = RutaDatos(impl_->nombre);

    if (!EsMidi(impl_->nombre)) {
        SDL_RWops* rw = AbrirParaLeer(ruta);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (chunk == nullptr)
            Fallar(SDL_GetError());
        AsegurarCanales(impl_->canal + 1);
        impl_->chunk = chunk;
        impl_->bytesSonados.store(0);
        impl_->tipo = Tipo::Wav;
        return;
    }

    std::vector<unsigned char> datos = LeerFichero(ruta);
    PrepararSynth();
    const std::int64_t ticks = SondearMidi(ruta, datos, impl_.get());
    CargarPresetsDe(datos);

    std::lock_guard<std::mutex> cierre(a.mutexMidi);
    fluid_player_t* jugador = NuevoJugadorMidi(a, datos);
    if (jugador == nullptr)
        Fallar("FluidSynth: no se pudo crear el reproductor MIDI");
    // A new track starts from a clean synth: no controller or program left
    // over from the last one.
    if (!OtroMidiSonando(a, impl_.get()))
        fluid_synth_system_reset(a.synth.get());
    impl_->jugador = jugador;
    impl_->datosMidi = std::move(datos);
    impl_->ticksTotales = ticks;
    impl_->sonando = false;
    impl_->pausadoEnFluid = false;
    impl_->tipo = Tipo::Midi;
}

void MediaPlayer::Close()
{
    EstadoAudio& a = Audio();
    if (impl_->tipo == Tipo::Wav) {
        if (a.abierto) {
            Mix_HaltChannel(impl_->canal);
            Mix_FreeChunk(impl_->chunk);
        }
        impl_->chunk = nullptr;
        impl_->bytesSonados.store(0);
    } else if (impl_->tipo == Tipo::Midi) {
        std::lock_guard<std::mutex> cierre(a.mutexMidi);
        if (impl_->jugador != nullptr) {
            delete_fluid_player(impl_->jugador);
            // The notes it left on would hang forever.
            if (a.synth && impl_->sonando && !OtroMidiSonando(a, impl_.get()))
                fluid_synth_system_reset(a.synth.get());
        }
        impl_->jugador = nullptr;
        impl_->sonando = false;
        impl_->pausadoEnFluid = false;
        impl_->datosMidi.clear();
        impl_->ticksTotales = 0;
    }
    impl_->tipo = Tipo::Ninguno;
}

bool MediaPlayer::IsOpen() const { return impl_->tipo != Tipo::Ninguno; }

bool MediaPlayer::CanPlay() const { return IsOpen() && Audio().abierto; }

namespace {
[[noreturn]] void FallarCerrado()
{
    Fallar("El reproductor no tiene ningún fichero abierto");
}
} // namespace

void MediaPlayer::Play()
{
    EstadoAudio& a = Audio();
    if (impl_->tipo == Tipo::Wav) {
        const int canal = impl_->canal;
        CierreDispositivo cierreDispositivo;
        cierreDispositivo.Despertar();
        if (Mix_Playing(canal)) {
            if (Mix_Paused(canal))
                Mix_Resume(canal);
            return;
        }
        // Finished or never started: from the beginning. The byte counter
        // goes on the channel before the sound does, so no block escapes it.
        Mix_HaltChannel(canal);
        impl_->bytesSonados.store(0);
        Mix_RegisterEffect(canal, ContarBytes, nullptr, impl_.get());
        Mix_PlayChannelTimed(canal, impl_->chunk, 0, -1);
        return;
    }
    if (impl_->tipo != Tipo::Midi)
        FallarCerrado();

    CierreDispositivo cierreDispositivo;
    {
        std::lock_guard<std::mutex> cierre(a.mutexMidi);
        // The player's ticks run on past the last event while the notes fade,
        // and only then does it call itself done: the end is the last tick.
        const int estado = fluid_player_get_status(impl_->jugador);
        const bool alFinal = estado != FLUID_PLAYER_READY
            && (fluid_player_get_current_tick(impl_->jugador) >= impl_->ticksTotales
                || (estado == FLUID_PLAYER_DONE && !impl_->pausadoEnFluid));
        if (impl_->sonando && !alFinal)
            return;
        if (alFinal) {
            // At the end: a new player starts the file from its first tick,
            // whatever state the old one had reached.
            fluid_player_t* nuevo = NuevoJugadorMidi(a, impl_->datosMidi);
            if (nuevo == nullptr)
                return;
            delete_fluid_player(impl_->jugador);
            impl_->jugador = nuevo;
        }
        // Every other MIDI player that stands still must stop for real, or
        // the synth would carry it along with this one.
        for (Datos* r : a.reproductores) {
            if (r != nullptr && r != impl_.get() && r->jugador != nullptr && !r->sonando
                && fluid_player_get_status(r->jugador) == FLUID_PLAYER_PLAYING) {
                fluid_player_stop(r->jugador);
                r->pausadoEnFluid = true;
            }
        }
        fluid_player_play(impl_->jugador);
        impl_->pausadoEnFluid = false;
        impl_->sonando = true;
    }
    cierreDispositivo.Despertar();
}

void MediaPlayer::Stop()
{
    EstadoAudio& a = Audio();
    if (impl_->tipo == Tipo::Wav) {
        if (Mix_Playing(impl_->canal))
            Mix_Pause(impl_->canal);
        return;
    }
    if (impl_->tipo != Tipo::Midi)
        FallarCerrado();

    std::lock_guard<std::mutex> cierre(a.mutexMidi);
    if (!impl_->sonando)
        return;
    impl_->sonando = false;
    // Alone on the synth it simply freezes, held notes and all, and goes on
    // exactly where it was. Beside another track it must stop for real.
    if (OtroMidiSonando(a, impl_.get())
        && fluid_player_get_status(impl_->jugador) == FLUID_PLAYER_PLAYING) {
        fluid_player_stop(impl_->jugador);
        impl_->pausadoEnFluid = true;
    }
}

std::int64_t MediaPlayer::Length() const
{
    switch (impl_->tipo) {
    case Tipo::Wav:
        return impl_->LongitudWav();
    case Tipo::Midi:
        return impl_->ticksTotales;
    case Tipo::Ninguno:
        break;
    }
    FallarCerrado();
}

std::int64_t MediaPlayer::Position() const
{
    switch (impl_->tipo) {
    case Tipo::Wav: {
        const std::int64_t marcos =
            static_cast<std::int64_t>(impl_->bytesSonados.load()) / BytesPorMarco();
        return std::min(marcos * 1000 / Audio().frecuencia, impl_->LongitudWav());
    }
    case Tipo::Midi: {
        std::lock_guard<std::mutex> cierre(Audio().mutexMidi);
        const std::int64_t tick = fluid_player_get_current_tick(impl_->jugador);
        return std::clamp<std::int64_t>(tick, 0, impl_->ticksTotales);
    }
    case Tipo::Ninguno:
        break;
    }
    FallarCerrado();
}

} // namespace poquer
