// SPDX-License-Identifier: GPL-2.0-or-later
#include "sintetizador.h"

#include "dispositivo.h"
#include "niveles.h"
#include "soundfont.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <tuple>

namespace poquer {

namespace {

// Debian's own names for a General MIDI SoundFont, best first. Plain
// pointers, with nothing to destroy: the synth's state may first be made on
// the audio thread while the program's static objects are torn down.
constexpr const char* kSoundFontsDebian[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

// Enough polyphony for a few instruments with their release tails; more only
// costs CPU when a track piles notes up.
constexpr int kPolifonia = 48;

[[noreturn]] void Fallar(const std::string& texto) { throw std::runtime_error(texto); }

// FluidSynth reports its errors only through its log. Messages are kept for
// the thread that asked for them (opening happens on the program's thread,
// the audio thread's own messages are of no use to anyone) and dropped
// otherwise: the program writes no log.
thread_local std::string* tCapturaLog = nullptr;

void AnotarLog(int nivel, const char* mensaje, void*)
{
    if (tCapturaLog == nullptr || mensaje == nullptr || (nivel != FLUID_PANIC && nivel != FLUID_ERR))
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
    // The library's own text, or `otro` when it said nothing.
    std::string Texto(const std::string& otro) const { return texto_.empty() ? otro : texto_; }

private:
    std::string texto_;
};

struct BorrarAjustes {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct BorrarSynth {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using Ajustes = std::unique_ptr<fluid_settings_t, BorrarAjustes>;
using Synth = std::unique_ptr<fluid_synth_t, BorrarSynth>;

// The synth and everything on it, for the whole program.
struct EstadoSynth {
    std::vector<std::string> soundFonts{std::begin(kSoundFontsDebian), std::end(kSoundFontsDebian)};

    // The music's device pulls on its audio thread; this mutex serialises it
    // with every call of the program's thread that touches the tracks or
    // their players. The device takes it inside its own lock, so no SDL call
    // is made while holding it.
    std::mutex mutex;
    std::vector<PistaMidi*> pistas;
    Ajustes ajustes;
    Synth synth;
    Ajustes ajustesSonda;
    Synth sonda;  // reads files beside a track on the synth that plays; never heard

    // The SoundFont, taken apart so that only the presets the tracks ask for
    // are loaded; null when it could not be, and then it is loaded whole.
    std::unique_ptr<SoundFontRecortable> soundFont;
    std::map<std::size_t, int> fuenteDePreset;  // preset index -> the cut font that holds it
    int fuenteEntera = -1;
    // The instruments whose samples are held in memory: font, bank, program.
    std::set<std::tuple<int, int, int>> fijados;
};

EstadoSynth& Estado()
{
    // Never destroyed: a program that leaves without CerrarAudio still has
    // SDL's audio thread pulling music while static objects are torn down.
    static EstadoSynth* const estado = new EstadoSynth;
    return *estado;
}

Ajustes NuevosAjustes(int polifonia)
{
    Ajustes s(new_fluid_settings());
    if (!s)
        Fallar("FluidSynth: no se pudieron crear los ajustes del sintetizador");
    fluid_settings_setnum(s.get(), "synth.sample-rate", FrecuenciaDispositivo());
    fluid_settings_setint(s.get(), "synth.polyphony", polifonia);
    fluid_settings_setint(s.get(), "synth.cpu-cores", 1);
    fluid_settings_setnum(s.get(), "synth.gain", kGananciaMusica);
    // Reverb and chorus would double the cost of a few quiet voices.
    fluid_settings_setint(s.get(), "synth.reverb.active", 0);
    fluid_settings_setint(s.get(), "synth.chorus.active", 0);
    // Only the samples of the instruments the tracks use are read in
    // (FijarInstrumentos), and they need not be locked in memory.
    fluid_settings_setint(s.get(), "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s.get(), "synth.lock-memory", 0);
    // The end of a track lets its last notes ring out; the synth is reset
    // by hand when a new track is opened.
    fluid_settings_setint(s.get(), "player.reset-synth", 0);
    return s;
}

int CargarSoundFontEntera(fluid_synth_t* synth, const std::string& ruta)
{
    CapturaLog log;
    const int id = fluid_synth_sfload(synth, ruta.c_str(), 1);
    if (id == FLUID_FAILED)
        Fallar(log.Texto("No se puede cargar la SoundFont \"" + ruta + "\""));
    return id;
}

// Every channel back to its start (programs, controllers, notes), with
// linear interpolation: the finer default costs a fifth more of the synth's
// work (0.92 % of a core against 1.10 % in a busy passage) for what a small
// speaker cannot tell. A reset sets every channel back to the default
// interpolation, so it is chosen again after each one.
void Reiniciar(fluid_synth_t* synth)
{
    fluid_synth_system_reset(synth);
    fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
}

// The synth and the SoundFont are made once, at the first MIDI file.
void PrepararSynth()
{
    EstadoSynth& e = Estado();
    if (e.synth)
        return;
    static std::once_flag logInstalado;
    std::call_once(logInstalado, [] {
        for (int nivel : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(nivel, AnotarLog, nullptr);
    });

    const auto soundFont = std::find_if(e.soundFonts.begin(), e.soundFonts.end(), [](const std::string& ruta) {
        std::error_code error;
        return std::filesystem::exists(ruta, error);
    });
    if (soundFont == e.soundFonts.end())
        Fallar("No se encuentra la SoundFont \"" + e.soundFonts.front() + "\"");

    Ajustes ajustes = NuevosAjustes(kPolifonia);
    Synth synth(new_fluid_synth(ajustes.get()));
    if (!synth)
        Fallar("FluidSynth: no se pudo crear el sintetizador");
    Reiniciar(synth.get());
    if (fluid_sfloader_t* cargador = CargadorRecortes(ajustes.get()))
        fluid_synth_add_sfloader(synth.get(), cargador);

    std::unique_ptr<SoundFontRecortable> recortable;
    int entera = -1;
    try {
        recortable = std::make_unique<SoundFontRecortable>(*soundFont);
    } catch (const std::exception&) {
        // A font this program cannot take apart is still FluidSynth's to
        // judge: loaded whole, or refused in FluidSynth's own words.
        entera = CargarSoundFontEntera(synth.get(), *soundFont);
    }

    std::lock_guard<std::mutex> cierre(e.mutex);
    e.ajustes = std::move(ajustes);
    e.synth = std::move(synth);
    e.soundFont = std::move(recortable);
    e.fuenteEntera = entera;
    FijarMezclaMusica(MezclarMusica);
}

// Loads the presets a track needs that are not loaded yet, as one more small
// font on the synth's stack. Idle channels select nothing from it.
void CargarPresetsDe(const ProgramasMidi& programas)
{
    EstadoSynth& e = Estado();
    if (!e.soundFont)
        return;
    std::vector<std::size_t> faltan;
    for (const std::size_t i : e.soundFont->Necesarios(programas))
        if (e.fuenteDePreset.count(i) == 0)
            faltan.push_back(i);
    if (faltan.empty())
        return;
    const std::string imagen = e.soundFont->Recortar(faltan);
    {
        CapturaLog log;
        const int id = fluid_synth_sfload(e.synth.get(), imagen.c_str(), 0);
        if (id != FLUID_FAILED) {
            for (const std::size_t i : faltan)
                e.fuenteDePreset[i] = id;
            return;
        }
    }
    // Should the cut ever be refused, the whole font still plays the music.
    e.fuenteEntera = CargarSoundFontEntera(e.synth.get(), e.soundFont->Ruta());
    e.soundFont.reset();
    e.fuenteDePreset.clear();
}

// Reads in the samples of every instrument the track may select and keeps
// them: left to the synth, they would be read from the file when the track
// selects them, on the audio thread, in the middle of a mix. When the track
// is the only one, the instruments that only earlier tracks used are let go.
void FijarInstrumentos(const ProgramasMidi& programas, bool unica)
{
    EstadoSynth& e = Estado();
    std::set<std::tuple<int, int, int>> necesarios;
    if (e.soundFont) {
        for (const std::size_t i : e.soundFont->Necesarios(programas)) {
            const PresetSf2& p = e.soundFont->Presets()[i];
            necesarios.emplace(e.fuenteDePreset.at(i), p.banco, p.programa);
        }
    } else {
        for (const int p : programas.melodicos)
            necesarios.emplace(e.fuenteEntera, 0, p);
        for (const int p : programas.percusion)
            necesarios.emplace(e.fuenteEntera, 128, p);
    }
    for (const auto& [fuente, banco, programa] : necesarios)
        if (e.fijados.emplace(fuente, banco, programa).second)
            fluid_synth_pin_preset(e.synth.get(), fuente, banco, programa);
    if (!unica)
        return;
    for (auto i = e.fijados.begin(); i != e.fijados.end();) {
        if (necesarios.count(*i) != 0) {
            ++i;
            continue;
        }
        const auto& [fuente, banco, programa] = *i;
        fluid_synth_unpin_preset(e.synth.get(), fuente, banco, programa);
        i = e.fijados.erase(i);
    }
}

// A synth of its own for reading files while another track is on the one
// that plays; made the first time that happens.
fluid_synth_t* Sonda()
{
    EstadoSynth& e = Estado();
    if (!e.sonda) {
        Ajustes ajustes = NuevosAjustes(1);
        Synth sonda(new_fluid_synth(ajustes.get()));
        if (!sonda)
            Fallar("FluidSynth: no se pudo crear el sintetizador");
        e.ajustesSonda = std::move(ajustes);
        e.sonda = std::move(sonda);
    }
    return e.sonda.get();
}

// Loads the file the way the player will and returns its length in ticks.
std::int64_t SondearMidi(const std::string& ruta, const std::vector<unsigned char>& datos)
{
    EstadoSynth& e = Estado();
    CapturaLog log;
    // Judged on the bytes already read: the file is never opened again by
    // name, so nothing can be put in its place meanwhile.
    const bool cabecera = datos.size() >= 4 && std::memcmp(datos.data(), "MThd", 4) == 0;

    // With no other track on it, the synth that plays reads the file: its
    // events are ignored, so nothing sounds, and the reset after it has
    // nothing to disturb. Beside another track, even one block rendered
    // would move that track on, so the file is read on a synth of its own.
    std::unique_lock<std::mutex> cierre(e.mutex, std::defer_lock);
    fluid_synth_t* synth = nullptr;
    if (!e.pistas.empty()) {
        synth = Sonda();
    } else {
        cierre.lock();
        synth = e.synth.get();
    }

    fluid_player_t* jugador = new_fluid_player(synth);
    if (jugador == nullptr)
        Fallar(log.Texto("FluidSynth: no se pudo crear el reproductor MIDI"));
    bool cargado = false;
    fluid_player_set_playback_callback(jugador, [](void*, fluid_midi_event_t*) { return FLUID_OK; }, nullptr);
    fluid_player_set_tick_callback(jugador, [](void* marca, int) { *static_cast<bool*>(marca) = true; return FLUID_OK; },
                                   &cargado);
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
    Reiniciar(synth);

    if (!cabecera || !cargado)
        Fallar(log.Texto("\"" + ruta + "\" no es un fichero MIDI estándar"));
    return ticks;
}

fluid_player_t* NuevoJugador(const std::vector<unsigned char>& datos)
{
    fluid_player_t* jugador = new_fluid_player(Estado().synth.get());
    if (jugador != nullptr && fluid_player_add_mem(jugador, datos.data(), datos.size()) != FLUID_OK) {
        delete_fluid_player(jugador);
        return nullptr;
    }
    return jugador;
}

} // namespace

bool PistaMidi::OtraSonando(const PistaMidi* salvo)
{
    const auto& pistas = Estado().pistas;
    return std::any_of(pistas.begin(), pistas.end(), [&](const PistaMidi* p) { return p != salvo && p->sonando_; });
}

void PistaMidi::BorrarJugador::operator()(fluid_player_t* jugador) const { delete_fluid_player(jugador); }

PistaMidi::PistaMidi(const std::string& ruta, std::vector<unsigned char> datos) : datos_(std::move(datos))
{
    EstadoSynth& e = Estado();
    PrepararSynth();
    ticks_ = SondearMidi(ruta, datos_);
    const ProgramasMidi programas = LeerProgramasMidi(datos_);
    CargarPresetsDe(programas);
    FijarInstrumentos(programas, e.pistas.empty());

    std::lock_guard<std::mutex> cierre(e.mutex);
    jugador_.reset(NuevoJugador(datos_));
    if (!jugador_)
        Fallar("FluidSynth: no se pudo crear el reproductor MIDI");
    // A new track starts from a clean synth: no controller or program left
    // over from the last one.
    if (!OtraSonando(this))
        Reiniciar(e.synth.get());
    e.pistas.push_back(this);
}

PistaMidi::~PistaMidi()
{
    EstadoSynth& e = Estado();
    std::lock_guard<std::mutex> cierre(e.mutex);
    e.pistas.erase(std::find(e.pistas.begin(), e.pistas.end(), this));
    jugador_.reset();
    // The notes it left on would hang forever.
    if (sonando_ && e.synth && !OtraSonando(this))
        Reiniciar(e.synth.get());
}

void PistaMidi::Tocar(CierreDispositivo& cierreDispositivo)
{
    EstadoSynth& e = Estado();
    {
        std::lock_guard<std::mutex> cierre(e.mutex);
        // The player's ticks run on past the last event while the notes fade,
        // and only then does it call itself done: the end is the last tick.
        const int estado = fluid_player_get_status(jugador_.get());
        const bool alFinal = estado != FLUID_PLAYER_READY
            && (fluid_player_get_current_tick(jugador_.get()) >= ticks_
                || (estado == FLUID_PLAYER_DONE && !pausadoEnFluid_));
        if (sonando_ && !alFinal)
            return;
        if (alFinal) {
            // At the end: a new player starts the file from its first tick,
            // whatever state the old one had reached.
            fluid_player_t* nuevo = NuevoJugador(datos_);
            if (nuevo == nullptr)
                return;
            jugador_.reset(nuevo);
        }
        // Every other track that stands still must stop for real, or the
        // synth would carry it along with this one.
        for (PistaMidi* p : e.pistas) {
            if (p != this && !p->sonando_ && fluid_player_get_status(p->jugador_.get()) == FLUID_PLAYER_PLAYING) {
                fluid_player_stop(p->jugador_.get());
                p->pausadoEnFluid_ = true;
            }
        }
        fluid_player_play(jugador_.get());
        pausadoEnFluid_ = false;
        sonando_ = true;
    }
    cierreDispositivo.Despertar();
}

void PistaMidi::Parar()
{
    std::lock_guard<std::mutex> cierre(Estado().mutex);
    if (!sonando_)
        return;
    sonando_ = false;
    // Alone on the synth it simply freezes, held notes and all, and goes on
    // exactly where it was. Beside another track it must stop for real.
    if (OtraSonando(this) && fluid_player_get_status(jugador_.get()) == FLUID_PLAYER_PLAYING) {
        fluid_player_stop(jugador_.get());
        pausadoEnFluid_ = true;
    }
}

std::int64_t PistaMidi::Posicion() const
{
    std::lock_guard<std::mutex> cierre(Estado().mutex);
    return std::clamp<std::int64_t>(fluid_player_get_current_tick(jugador_.get()), 0, ticks_);
}

bool MezclarMusica(std::uint8_t* flujo, int bytes)
{
    EstadoSynth& e = Estado();
    std::lock_guard<std::mutex> cierre(e.mutex);
    if (!e.synth || !PistaMidi::OtraSonando(nullptr)) {
        std::memset(flujo, 0, static_cast<std::size_t>(bytes));
        return false;
    }
    fluid_synth_write_s16(e.synth.get(), bytes / kBytesPorMarco, flujo, 0, 2, flujo, 1, 2);
    // Once every track has ended and its last notes have died away there is
    // nothing left to pull: the synth stands idle until the next play.
    bool quedaMusica = fluid_synth_get_active_voice_count(e.synth.get()) > 0;
    for (const PistaMidi* p : e.pistas)
        quedaMusica = quedaMusica
            || (p->sonando_ && fluid_player_get_status(p->jugador_.get()) == FLUID_PLAYER_PLAYING);
    if (!quedaMusica)
        for (PistaMidi* p : e.pistas)
            p->sonando_ = false;
    return quedaMusica;
}

void CerrarSintetizador()
{
    EstadoSynth& e = Estado();
    std::lock_guard<std::mutex> cierre(e.mutex);
    e.fijados.clear();
    e.fuenteDePreset.clear();
    e.fuenteEntera = -1;
    e.soundFont.reset();
    e.sonda.reset();
    e.ajustesSonda.reset();
    e.synth.reset();
    e.ajustes.reset();
}

void FijarSoundFonts(std::vector<std::string> rutas)
{
    if (rutas.empty())
        rutas.assign(std::begin(kSoundFontsDebian), std::end(kSoundFontsDebian));
    Estado().soundFonts = std::move(rutas);
}

} // namespace poquer
