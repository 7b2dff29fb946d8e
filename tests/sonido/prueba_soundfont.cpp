// SPDX-License-Identifier: GPL-2.0-or-later
// Loading only the presets the music uses, and the audio device that sleeps
// while nothing sounds.
#include "comun.h"
#include "ui/sonido/dispositivo.h"
#include "ui/sonido/reproductor.h"
#include "ui/sonido/sintetizador.h"
#include "ui/sonido/soundfont.h"

#include <SDL.h>
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

namespace poquer {
namespace {

using prueba::Bytes;
using prueba::Nota;
using prueba::Pista;
using prueba::Smf;

const char* const kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// ---------------------------------------------------------------------------
// Which instruments a file asks for

struct CasoProgramas {
    const char* nombre;
    Bytes midi;
    std::set<int> melodicos, percusion;
};

// Two instruments and the drums: a sound file to spoil.
Bytes TresCanales()
{
    return Smf(96, 500000,
               {{0, 71, {{0, 96, 0, 60, 100}}},
                {1, 46, {{0, 96, 1, 48, 90}, {200, 96, 1, 50, 90}}},
                {9, 0, {{0, 96, 9, 36, 100}}}});
}

// A track by hand: the note first, then the program change, at one tick;
// and running status over several notes.
Bytes NotaAntesDelCambio()
{
    Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    const Bytes eventos{0x00, 0x91, 60, 100,  // note on, channel 1
                        0x00, 61, 100,        // running status
                        0x00, 0xC1, 46,       // then program 46
                        0x60, 0x81, 60, 0,    //
                        0x00, 0xFF, 0x2F, 0x00};
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    prueba::Anadir32be(b, static_cast<std::uint32_t>(eventos.size()));
    b.insert(b.end(), eventos.begin(), eventos.end());
    return b;
}

class Programas : public ::testing::TestWithParam<CasoProgramas> {};

TEST_P(Programas, SonLosQueSuenan)
{
    const CasoProgramas& c = GetParam();
    const ProgramasMidi p = LeerProgramasMidi(c.midi);
    EXPECT_TRUE(p.completo);
    EXPECT_EQ(p.melodicos, c.melodicos);
    EXPECT_EQ(p.percusion, c.percusion);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Programas,
    ::testing::Values(
        CasoProgramas{"ElCambioAntesDeLaPrimeraNota", prueba::MelodiaCorta(4), {0, 32}, {}},
        CasoProgramas{"CadaCanalSuInstrumento",
                      Smf(96, 500000,
                          {{0, 71, {{0, 96, 0, 60, 100}}},
                           {1, 46, {{10, 96, 1, 48, 90}}},
                           {9, 0, {{0, 96, 9, 36, 100}}}}),
                      {46, 71},
                      {0}},
        CasoProgramas{"UnCanalMudoNoPideNada", Smf(96, 500000, {{3, 42, {}}, {0, 5, {{0, 96, 0, 60, 1}}}}), {5}, {}},
        CasoProgramas{"NotaAntesDelCambioPideElDeSiempre", NotaAntesDelCambio(), {0, 46}, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ProgramasMalos, UnFicheroQueNoSeLeeEnteroLoPideTodo)
{
    const Bytes bueno = TresCanales();
    const Bytes casos[] = {
        {},
        {'M', 'T', 'h', 'd'},
        Bytes(bueno.begin(), bueno.begin() + static_cast<std::ptrdiff_t>(bueno.size() - 5)),
        // Running status before any status byte.
        {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 60, 100},
        // A system message that has no place in a file.
        {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 2, 0x00, 0xF8},
    };
    for (const Bytes& caso : casos)
        EXPECT_FALSE(LeerProgramasMidi(caso).completo) << caso.size() << " bytes";

    // Whatever the bytes, the reader stays inside them (the sanitizers watch).
    std::mt19937 azar(7);
    for (int i = 0; i < 2000; ++i) {
        Bytes b = bueno;
        for (int k = 0; k < 4; ++k)
            b[azar() % b.size()] = static_cast<unsigned char>(azar());
        b.resize(azar() % (b.size() + 1));
        (void)LeerProgramasMidi(b);
    }
}

// ---------------------------------------------------------------------------
// The cut font, against the whole one

struct SynthDePrueba {
    fluid_settings_t* ajustes = new_fluid_settings();
    fluid_synth_t* synth = nullptr;

    explicit SynthDePrueba(bool recortes)
    {
        fluid_settings_setint(ajustes, "synth.reverb.active", 0);
        fluid_settings_setint(ajustes, "synth.chorus.active", 0);
        fluid_settings_setint(ajustes, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(ajustes);
        if (recortes)
            fluid_synth_add_sfloader(synth, CargadorRecortes(ajustes));
    }
    ~SynthDePrueba()
    {
        delete_fluid_synth(synth);
        delete_fluid_settings(ajustes);
    }

    std::set<std::pair<int, int>> Presets(int id) const
    {
        std::set<std::pair<int, int>> presets;
        fluid_sfont_t* fuente = fluid_synth_get_sfont_by_id(synth, id);
        fluid_sfont_iteration_start(fuente);
        while (fluid_preset_t* p = fluid_sfont_iteration_next(fuente))
            presets.insert({fluid_preset_get_banknum(p), fluid_preset_get_num(p)});
        return presets;
    }

    // A chord on `canal` with `programa`, rendered for half a second.
    std::vector<float> Tocar(int id, int canal, int banco, int programa)
    {
        std::vector<float> muestras(2 * 22050);
        if (fluid_synth_program_select(synth, canal, id, banco, programa) != FLUID_OK)
            return {};
        for (int tecla : {36, 48, 60, 64, 67, 72, 84})
            fluid_synth_noteon(synth, canal, tecla, 110);
        fluid_synth_write_float(synth, 22050, muestras.data(), 0, 2, muestras.data(), 1, 2);
        return muestras;
    }
};

class Recorte : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kTimGM6mb))
            GTEST_SKIP() << "falta " << kTimGM6mb;
        fuente = std::make_unique<SoundFontRecortable>(kTimGM6mb);
    }
    std::unique_ptr<SoundFontRecortable> fuente;
};

TEST_F(Recorte, SoloLosPresetsPedidosYSuenanComoEnLaFuenteEntera)
{
    ProgramasMidi pedidos;
    pedidos.melodicos = {0, 46, 73};
    pedidos.percusion = {0};
    const std::vector<std::size_t> indices = fuente->Necesarios(pedidos);
    std::set<std::pair<int, int>> esperados;
    for (std::size_t i : indices)
        esperados.insert({fuente->Presets()[i].banco, fuente->Presets()[i].programa});
    ASSERT_TRUE(esperados.count({0, 46}) && esperados.count({0, 73}) && esperados.count({128, 0}));
    ASSERT_LT(indices.size(), fuente->Presets().size() / 4);

    SynthDePrueba recortado(true), entero(false);
    const int idRecorte = fluid_synth_sfload(recortado.synth, fuente->Recortar(indices).c_str(), 0);
    const int idEntero = fluid_synth_sfload(entero.synth, kTimGM6mb, 0);
    ASSERT_NE(idRecorte, FLUID_FAILED);
    ASSERT_NE(idEntero, FLUID_FAILED);
    EXPECT_EQ(recortado.Presets(idRecorte), esperados);

    // Same zones, same samples read from the same places: the same sound,
    // sample for sample, stereo pairs and the drum kit included.
    struct {
        int canal, banco, programa;
    } const tocados[] = {{0, 0, 0}, {1, 0, 46}, {2, 0, 73}, {9, 128, 0}};
    for (const auto& t : tocados) {
        const std::vector<float> a = recortado.Tocar(idRecorte, t.canal, t.banco, t.programa);
        const std::vector<float> b = entero.Tocar(idEntero, t.canal, t.banco, t.programa);
        ASSERT_FALSE(a.empty()) << t.programa;
        double energia = 0;
        for (float m : a)
            energia += std::fabs(m);
        EXPECT_GT(energia, 1.0) << "programa " << t.programa << " callado";
        EXPECT_EQ(a, b) << "programa " << t.programa;
        fluid_synth_all_notes_off(recortado.synth, t.canal);
        fluid_synth_all_notes_off(entero.synth, t.canal);
    }
    // What was left out is not there.
    EXPECT_TRUE(recortado.Tocar(idRecorte, 3, 0, 24).empty());
}

TEST_F(Recorte, IncompletoLoPideTodo)
{
    ProgramasMidi todo;
    todo.completo = false;
    EXPECT_EQ(fuente->Necesarios(todo).size(), fuente->Presets().size());
    EXPECT_TRUE(fuente->Necesarios(ProgramasMidi{}).empty());
}

TEST(RecorteMalo, UnaFuenteQueNoSeEntiendeSeRechaza)
{
    prueba::CarpetaTemporal carpeta;
    Bytes truncada;
    if (std::filesystem::exists(kTimGM6mb)) {
        std::ifstream f(kTimGM6mb, std::ios::binary);
        truncada.resize(4096);
        f.read(reinterpret_cast<char*>(truncada.data()), 4096);
    }
    const Bytes casos[] = {
        {},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
        truncada,
    };
    for (const Bytes& caso : casos) {
        const std::string ruta = carpeta.Crear("mala.sf2", caso);
        EXPECT_THROW(SoundFontRecortable{ruta}, std::runtime_error) << caso.size() << " bytes";
    }
    EXPECT_THROW(SoundFontRecortable{carpeta.Ruta("no_existe.sf2")}, std::runtime_error);
}

// A zone, generator or modulator index that points past its table would send
// the cut astray: the font is refused, whichever of the six indices it is.
TEST(RecorteMalo, UnIndiceFueraDeSuTablaSeRechaza)
{
    if (!std::filesystem::exists(kTimGM6mb))
        GTEST_SKIP() << "falta " << kTimGM6mb;
    Bytes fuente;
    {
        std::ifstream f(kTimGM6mb, std::ios::binary);
        fuente.assign(std::istreambuf_iterator<char>(f), {});
    }
    prueba::CarpetaTemporal carpeta;
    struct Caso {
        const char* tabla;
        std::size_t registro, desplazamiento;
    } casos[] = {{"phdr", 38, 24}, {"pbag", 4, 0}, {"pbag", 4, 2},
                 {"inst", 22, 20}, {"ibag", 4, 0}, {"ibag", 4, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " +" + std::to_string(c.desplazamiento));
        Bytes mala = fuente;
        const auto trozo = std::search(mala.begin(), mala.end(), c.tabla, c.tabla + 4);
        ASSERT_NE(trozo, mala.end());
        // The second record's index, beyond any table of this font.
        auto indice = trozo + 8 + static_cast<std::ptrdiff_t>(c.registro + c.desplazamiento);
        indice[0] = 0xFF;
        indice[1] = 0xFF;
        EXPECT_THROW(SoundFontRecortable{carpeta.Crear("mala.sf2", mala)}, std::runtime_error);
    }
    EXPECT_NO_THROW(SoundFontRecortable{carpeta.Crear("buena.sf2", fuente)});
}

// A SoundFont of one preset, one instrument and one sample, its nine preset
// tables kept apart so that a test can change any record before the file is
// put together.
struct Sf2Minima {
    struct Tabla {
        const char* id;
        std::size_t registro;
        Bytes datos;
    };
    std::vector<Tabla> tablas;
    // Added to the length the last table declares, beyond what it holds.
    std::uint32_t largoDeMas = 0;
    // A chunk of this many bytes after the preset list; none for 0.
    std::size_t trozoDespues = 0;

    Sf2Minima()
    {
        const auto nombre = [](Bytes& b, const char* texto) {
            Bytes n(20, 0);
            std::copy(texto, texto + std::strlen(texto), n.begin());
            b.insert(b.end(), n.begin(), n.end());
        };
        const auto par = [](Bytes& b, std::uint16_t x, std::uint16_t y) {
            prueba::Anadir16le(b, x);
            prueba::Anadir16le(b, y);
        };
        Bytes phdr, pbag, pmod(10, 0), pgen, inst, ibag, imod(10, 0), igen, shdr;
        for (std::uint16_t i = 0; i < 2; ++i) {
            nombre(phdr, i == 0 ? "Piano" : "EOP");
            par(phdr, 0, 0);                        // program, bank
            prueba::Anadir16le(phdr, i);            // first zone
            phdr.insert(phdr.end(), 12, 0);         // library, genre, morphology
            par(pbag, i, 0);                        // first generator, modulator
            par(pgen, i == 0 ? 41 : 0, 0);          // instrument 0, then the end
            nombre(inst, i == 0 ? "Instrumento" : "EOI");
            prueba::Anadir16le(inst, i);
            par(ibag, i, 0);
            par(igen, i == 0 ? 53 : 0, 0);          // sample 0, then the end
            nombre(shdr, i == 0 ? "Muestra" : "EOS");
            for (std::uint32_t v : {0u, i == 0 ? 48u : 0u, i == 0 ? 8u : 0u, i == 0 ? 40u : 0u, i == 0 ? 22050u : 0u})
                prueba::Anadir32le(shdr, v);        // start, end, loop, rate
            shdr.insert(shdr.end(), {60, 0});       // key, correction
            par(shdr, 0, i == 0 ? 1 : 0);           // link, mono
        }
        tablas = {{"phdr", 38, phdr}, {"pbag", 4, pbag}, {"pmod", 10, pmod}, {"pgen", 4, pgen}, {"inst", 22, inst},
                  {"ibag", 4, ibag},  {"imod", 10, imod}, {"igen", 4, igen}, {"shdr", 46, shdr}};
    }

    Bytes& Datos(const char* id)
    {
        for (Tabla& t : tablas)
            if (std::strcmp(t.id, id) == 0)
                return t.datos;
        throw std::out_of_range(id);
    }
    std::size_t Registros(const char* id) { return Datos(id).size() / RegistroDe(id); }
    std::size_t RegistroDe(const char* id) const
    {
        for (const Tabla& t : tablas)
            if (std::strcmp(t.id, id) == 0)
                return t.registro;
        throw std::out_of_range(id);
    }

    Bytes Montar() const
    {
        const auto trozo = [](Bytes& b, const char* id, const Bytes& contenido, std::uint32_t largo) {
            b.insert(b.end(), id, id + 4);
            prueba::Anadir32le(b, largo);
            b.insert(b.end(), contenido.begin(), contenido.end());
        };
        const auto lista = [&trozo](Bytes& b, const char* tipo, const Bytes& contenido) {
            Bytes cuerpo(tipo, tipo + 4);
            cuerpo.insert(cuerpo.end(), contenido.begin(), contenido.end());
            trozo(b, "LIST", cuerpo, static_cast<std::uint32_t>(cuerpo.size()));
        };
        Bytes info, sdta, pdta, cuerpo;
        trozo(info, "ifil", {2, 0, 1, 0}, 4);
        trozo(sdta, "smpl", Bytes(2 * 96, 0), 2 * 96);
        for (const Tabla& t : tablas) {
            const bool ultima = &t == &tablas.back();
            trozo(pdta, t.id, t.datos, static_cast<std::uint32_t>(t.datos.size() + (ultima ? largoDeMas : 0)));
        }
        lista(cuerpo, "INFO", info);
        lista(cuerpo, "sdta", sdta);
        lista(cuerpo, "pdta", pdta);
        if (trozoDespues > 0)
            trozo(cuerpo, "junk", Bytes(trozoDespues, 0xAA), static_cast<std::uint32_t>(trozoDespues));
        Bytes fichero{'R', 'I', 'F', 'F'};
        prueba::Anadir32le(fichero, static_cast<std::uint32_t>(cuerpo.size() + 4));
        fichero.insert(fichero.end(), {'s', 'f', 'b', 'k'});
        fichero.insert(fichero.end(), cuerpo.begin(), cuerpo.end());
        return fichero;
    }
};

TEST(RecorteMalo, LaFuenteMinimaSeEntiende)
{
    prueba::CarpetaTemporal carpeta;
    const SoundFontRecortable fuente(carpeta.Crear("minima.sf2", Sf2Minima().Montar()));
    ASSERT_EQ(fuente.Presets().size(), 1u);
    EXPECT_EQ(fuente.Presets()[0].banco, 0);
    EXPECT_EQ(fuente.Presets()[0].programa, 0);
}

// Each record's first index into the next table, at the edge: the next
// table's last record is still inside it, its count is one past the end.
TEST(RecorteMalo, UnIndiceJustoFueraDeSuTablaSeRechaza)
{
    prueba::CarpetaTemporal carpeta;
    struct Caso {
        const char* tabla;
        std::size_t desplazamiento;
        const char* siguiente;
    } const casos[] = {{"phdr", 24, "pbag"}, {"pbag", 0, "pgen"}, {"pbag", 2, "pmod"},
                       {"inst", 20, "ibag"}, {"ibag", 0, "igen"}, {"ibag", 2, "imod"}};
    for (const Caso& c : casos) {
        for (const bool fuera : {false, true}) {
            SCOPED_TRACE(std::string(c.tabla) + " +" + std::to_string(c.desplazamiento) + (fuera ? ", fuera" : ", dentro"));
            Sf2Minima sf2;
            const std::size_t limite = sf2.Registros(c.siguiente);
            Bytes& tabla = sf2.Datos(c.tabla);
            // The closing record, whose index is the largest of its table.
            unsigned char* indice = tabla.data() + tabla.size() - sf2.RegistroDe(c.tabla) + c.desplazamiento;
            const auto valor = static_cast<std::uint16_t>(fuera ? limite : limite - 1);
            indice[0] = static_cast<unsigned char>(valor);
            indice[1] = static_cast<unsigned char>(valor >> 8);
            const std::string ruta = carpeta.Crear("borde.sf2", sf2.Montar());
            if (fuera)
                EXPECT_THROW(SoundFontRecortable{ruta}, std::runtime_error);
            else
                EXPECT_NO_THROW(SoundFontRecortable{ruta});
        }
    }
}

// The last table's length is measured against the end of the preset list,
// not of the file: a chunk after the list must not be read as its records.
TEST(RecorteMalo, UnaTablaQueSeSaleDeLaListaSeRechaza)
{
    prueba::CarpetaTemporal carpeta;
    Sf2Minima sf2;
    sf2.trozoDespues = 4 * 46;
    EXPECT_NO_THROW(SoundFontRecortable{carpeta.Crear("con_trozo.sf2", sf2.Montar())});
    sf2.largoDeMas = 46;
    EXPECT_THROW(SoundFontRecortable{carpeta.Crear("larga.sf2", sf2.Montar())}, std::runtime_error);
}

// The samples of a track's instruments are read from the font when it is
// opened, on the program's thread: read when the track first selects them,
// on the audio thread, the mix would wait for the disk at every track change.
std::atomic<bool> gLecturaEnOtroHilo{false};
std::thread::id gHiloDelPrograma;

void AnotarLectura()
{
    if (std::this_thread::get_id() != gHiloDelPrograma)
        gLecturaEnOtroHilo = true;
}

TEST(Muestras, SeLeenAlAbrirLaPistaNoMientrasSuena)
{
    if (!std::filesystem::exists(kTimGM6mb))
        GTEST_SKIP() << "falta " << kTimGM6mb;
    prueba::CarpetaTemporal carpeta;
    CerrarAudio();
    FijarSoundFonts({kTimGM6mb});
    AbrirAudio();
    gHiloDelPrograma = std::this_thread::get_id();
    gLecturaEnOtroHilo = false;
    FijarObservadorDeLecturas(AnotarLectura);
    MediaPlayer musica;
    for (const Bytes& pista : {TresCanales(), NotaAntesDelCambio(), prueba::MelodiaCorta(4, 96, 100000)}) {
        musica.SetFileName(carpeta.Crear("m1.mid", pista));
        musica.Open();
        musica.Play();
        ASSERT_TRUE(prueba::EsperarHasta([&] { return musica.Position() == musica.Length(); }));
    }
    FijarObservadorDeLecturas(nullptr);
    EXPECT_FALSE(gLecturaEnOtroHilo);
    CerrarAudio();
    FijarSoundFonts({});
}

// ---------------------------------------------------------------------------
// The device sleeps while nothing sounds

SDL_AudioDeviceID DispositivoAbierto()
{
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            return id;
    return 0;
}

// The device opened anew, with the default SoundFonts.
SDL_AudioDeviceID DispositivoNuevo()
{
    CerrarAudio();
    FijarSoundFonts({});
    AbrirAudio();
    return DispositivoAbierto();
}

TEST(Dispositivo, DuermeEnSilencioYDespiertaConCadaSonido)
{
    prueba::CarpetaTemporal carpeta;
    const SDL_AudioDeviceID id = DispositivoNuevo();
    ASSERT_NE(id, 0u);
    auto dormido = [id] { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PAUSED; };
    EXPECT_TRUE(prueba::EsperarHasta(dormido)) << "nothing plays after the device opens";

    MediaPlayer dados, musica;
    dados.SetFileName(carpeta.Crear("dados.wav", prueba::WavConstante(44100, 4410, 1000)));
    dados.Open();
    for (int vez = 0; vez < 3; ++vez) {
        dados.Play();
        // Woken at once, and the whole sound is heard.
        EXPECT_FALSE(dormido());
        ASSERT_TRUE(prueba::EsperarHasta([&] { return dados.Position() == dados.Length(); }));
        EXPECT_TRUE(prueba::EsperarHasta(dormido));
    }

    // A stopped sound lets it sleep, and goes on where it stood.
    dados.Play();
    dados.Stop();
    EXPECT_TRUE(prueba::EsperarHasta(dormido));
    const auto donde = dados.Position();
    dados.Play();
    ASSERT_TRUE(prueba::EsperarHasta([&] { return dados.Position() == dados.Length(); }));
    EXPECT_LT(donde, dados.Length());

    // Music keeps it awake until the track is over and its notes are gone.
    musica.SetFileName(carpeta.Crear("m1.mid", prueba::MelodiaCorta(2, 96, 100000)));
    musica.Open();
    musica.Play();
    EXPECT_FALSE(dormido());
    ASSERT_TRUE(prueba::EsperarHasta([&] { return musica.Position() == musica.Length(); }));
    EXPECT_TRUE(prueba::EsperarHasta(dormido));
    musica.Play();  // from the beginning again
    EXPECT_FALSE(dormido());
    EXPECT_TRUE(prueba::EsperarHasta([&] { return musica.Position() > 0; }));
    CerrarAudio();
}

// The mixer finds nothing left to play and, before it puts the device to
// sleep, a play of the music comes in: the play must not be lost. The hook
// between the two steps holds the mixer there until that play has returned,
// or for half a second if the play cannot get in meanwhile.
struct Hueco {
    std::mutex mutex;
    std::condition_variable cambio;
    bool armado = false, dentro = false, playHecho = false;
};
Hueco gHueco;

void EsperarEnElHueco()
{
    std::unique_lock<std::mutex> cierre(gHueco.mutex);
    if (!gHueco.armado)
        return;
    gHueco.armado = false;
    gHueco.dentro = true;
    gHueco.cambio.notify_all();
    gHueco.cambio.wait_for(cierre, std::chrono::milliseconds(500), [] { return gHueco.playHecho; });
}

TEST(Dispositivo, UnPlayEntreElSilencioYLaPausaDespiertaLaMusica)
{
    prueba::CarpetaTemporal carpeta;
    const SDL_AudioDeviceID id = DispositivoNuevo();
    ASSERT_NE(id, 0u);
    auto dormido = [id] { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PAUSED; };
    ASSERT_TRUE(prueba::EsperarHasta(dormido));

    MediaPlayer musica;
    musica.SetFileName(carpeta.Crear("m1.mid", prueba::MelodiaCorta(2, 96, 100000)));
    musica.Open();
    FijarEsperaAntesDeDormir(EsperarEnElHueco);
    {
        std::lock_guard<std::mutex> cierre(gHueco.mutex);
        gHueco.armado = true;
        gHueco.dentro = gHueco.playHecho = false;
    }
    musica.Play();
    // The track ends, its notes die away, and the mixer stops in the hook.
    {
        std::unique_lock<std::mutex> cierre(gHueco.mutex);
        ASSERT_TRUE(gHueco.cambio.wait_for(cierre, std::chrono::seconds(10), [] { return gHueco.dentro; }));
    }
    musica.Play();  // from the beginning again
    {
        std::lock_guard<std::mutex> cierre(gHueco.mutex);
        gHueco.playHecho = true;
    }
    gHueco.cambio.notify_all();

    EXPECT_TRUE(prueba::EsperarHasta([&] { return musica.Position() > 0; })) << "the music stays silent";
    EXPECT_FALSE(dormido());
    FijarEsperaAntesDeDormir(nullptr);
    CerrarAudio();
}

} // namespace
} // namespace poquer
