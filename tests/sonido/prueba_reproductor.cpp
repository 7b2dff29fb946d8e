// SPDX-License-Identifier: GPL-2.0-or-later
// The media player on the dummy audio driver: WAV and MIDI playing, their
// length and position, stop and resume, and the errors of bad files.
#include "comun.h"
#include "comun/texto_de_error.h"
#include "ui/sonido/dispositivo.h"
#include "ui/sonido/midi.h"
#include "ui/sonido/reproductor.h"
#include "ui/sonido/sintetizador.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

namespace poquer {
namespace {

using namespace prueba;

class Reproductor : public ::testing::Test {
protected:
    void SetUp() override { AbrirAudio(); }

    // Two players on two short tracks; `a` has played a while and stands
    // stopped. Returns where it stopped.
    std::int64_t DosPistasConLaPrimeraParada(MediaPlayer& a, MediaPlayer& b)
    {
        a.SetFileName(carpeta.Crear("a.mid", MelodiaCorta(16, 96, 250000)));
        b.SetFileName(carpeta.Crear("b.mid", MelodiaCorta(16, 96, 250000)));
        a.Open();
        b.Open();
        a.Play();
        EXPECT_TRUE(EsperarHasta([&] { return a.Position() >= 48; }));
        a.Stop();
        return a.Position();
    }

    CarpetaTemporal carpeta;
};

using prueba::TextoDeError;

// ---------------------------------------------------------------- device

// The lock that keeps a play from falling between the mixer's last look and
// its pause must be SDL_mixer's own device: SDL reports it open, and while
// the lock is held no block is mixed. (A lock on no device, or on another,
// would let the mixer run on.)
TEST(Dispositivo, ElCierreEsElDelDispositivoDelMezclador)
{
    CerrarAudio();
    EXPECT_EQ(NumeroDispositivo(), 0u);
    AbrirAudio();
    const SDL_AudioDeviceID propio = NumeroDispositivo();
    ASSERT_NE(propio, 0u);
    EXPECT_NE(SDL_GetAudioDeviceStatus(propio), SDL_AUDIO_STOPPED);

    static std::atomic<int> bloques{0};
    Mix_SetPostMix([](void*, Uint8*, int) { bloques.fetch_add(1); }, nullptr);
    CarpetaTemporal carpeta;
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("largo.wav", WavConstante(44100, 5 * 44100, 1000)));  // 5 s: the device stays awake
    p.Open();
    p.Play();
    ASSERT_TRUE(EsperarHasta([] { return bloques.load() > 2; }));
    int antes = 0;
    {
        CierreDispositivo cierre;
        antes = bloques.load();
        Dormir(300);  // six blocks' worth
        EXPECT_EQ(bloques.load(), antes) << "a block was mixed while the lock was held";
    }
    EXPECT_TRUE(EsperarHasta([&] { return bloques.load() > antes + 1; }));
    Mix_SetPostMix(nullptr, nullptr);
    p.Close();
    CerrarAudio();
    EXPECT_EQ(NumeroDispositivo(), 0u);
}

// ---------------------------------------------------------------- WAV

TEST_F(Reproductor, WavSuenaHastaElFinalYUnNuevoPlayEmpiezaDesdeElPrincipio)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 13230, 1000)));  // 300 ms
    p.Open();
    ASSERT_TRUE(p.IsOpen());
    EXPECT_TRUE(p.CanPlay());
    EXPECT_EQ(p.Length(), 300);
    EXPECT_EQ(p.Position(), 0);

    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > 0; }));
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() == p.Length(); }));
    Dormir(50);
    EXPECT_EQ(p.Position(), p.Length()) << "the position never passes the length";

    p.Play();  // at the end: from the beginning
    EXPECT_LT(p.Position(), p.Length());
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() == p.Length(); }));
}

TEST_F(Reproductor, WavReabiertoAMitadVuelveAEmpezar)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("largo.wav", WavConstante(44100, 88200, 1000)));  // 2 s
    p.Open();
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() >= 300; }));
    p.Open();
    EXPECT_EQ(p.Position(), 0);
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > 0; }));
    EXPECT_LT(p.Position(), 300);
}

TEST_F(Reproductor, WavParadoSeQuedaQuietoYSigueDondeParo)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("largo.wav", WavConstante(44100, 88200, 1000)));
    p.Open();
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() >= 200; }));
    p.Stop();
    const auto parado = p.Position();
    Dormir(200);
    EXPECT_EQ(p.Position(), parado);

    p.Play();
    EXPECT_GE(p.Position(), parado);
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > parado; }));
    p.Stop();
    p.Stop();  // twice is harmless
}

TEST_F(Reproductor, LaVozSuenaEnSuReproductorMientrasSuenanLosDados)
{
    MediaPlayer dados, voz;
    dados.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 44100, 1000)));  // 1 s
    voz.SetFileName(carpeta.Crear("as.wav", WavConstante(44100, 22050, 2000)));       // 500 ms
    dados.Open();
    voz.Open();
    dados.Play();
    voz.Play();
    // Both advance at once: neither waits for the other.
    ASSERT_TRUE(EsperarHasta([&] { return voz.Position() >= 100; }));
    EXPECT_GT(dados.Position(), 0);
    EXPECT_LT(dados.Position(), dados.Length());
    ASSERT_TRUE(EsperarHasta([&] { return voz.Position() == voz.Length(); }));
    EXPECT_LT(dados.Position(), dados.Length());
    ASSERT_TRUE(EsperarHasta([&] { return dados.Position() == dados.Length(); }));
}

TEST_F(Reproductor, ElNombreSeBuscaEnElDirectorioDeTrabajo)
{
    carpeta.Crear("dados.wav", WavConstante(22050, 2205, 1000));  // 100 ms at another rate
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(carpeta.Raiz());
    MediaPlayer p;
    p.SetFileName("dados.wav");
    EXPECT_NO_THROW(p.Open());
    std::filesystem::current_path(antes);
    EXPECT_EQ(p.FileName(), "dados.wav");
    EXPECT_EQ(p.Length(), 100) << "the length is the file's, whatever the device's rate";
}

// ---------------------------------------------------------------- MIDI

TEST_F(Reproductor, MidiLongitudEnTicksPosicionYFinal)
{
    MediaPlayer p;
    // 4 quarter notes of 96 ticks at 250 ms each: one second.
    p.SetFileName(carpeta.Crear("m1.mid", MelodiaCorta(4, 96, 250000)));
    p.Open();
    EXPECT_TRUE(p.CanPlay());
    EXPECT_EQ(p.Length(), 4 * 96);
    EXPECT_EQ(p.Position(), 0);
    Dormir(100);
    EXPECT_EQ(p.Position(), 0) << "an opened track waits for play";

    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > 0; }));
    EXPECT_LT(p.Position(), p.Length());
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() == p.Length(); }));
    Dormir(100);
    EXPECT_EQ(p.Position(), p.Length()) << "held at the end while the last notes fade";

    p.Play();  // at the end: from the beginning
    EXPECT_LT(p.Position(), p.Length());
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > 0 && p.Position() < p.Length(); }));
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() == p.Length(); }));
}

// A device that has slept a while is closed, so that a waiting table sends
// the sound server nothing; the next play opens it again, and what stood
// stopped half-way goes on where it stood.
TEST_F(Reproductor, ElDispositivoEnReposoSeCierraYVuelveAlTocar)
{
    MediaPlayer dados, musica;
    dados.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 4410, 1000)));  // 100 ms
    musica.SetFileName(carpeta.Crear("m1.mid", MelodiaCorta(16, 96, 250000)));     // 4 s
    dados.Open();
    musica.Open();
    musica.Play();
    ASSERT_TRUE(EsperarHasta([&] { return musica.Position() >= 48; }));
    musica.Stop();
    const auto parada = musica.Position();

    // A WAV stopped half-way keeps the device: its place is on a channel.
    dados.Play();
    dados.Stop();
    Dormir(300);
    EXPECT_FALSE(ReposarDispositivo());
    dados.Play();
    ASSERT_TRUE(EsperarHasta([&] { return dados.Position() == dados.Length(); }));

    ASSERT_TRUE(EsperarHasta([] { return ReposarDispositivo(); })) << "the device never went to sleep";
    EXPECT_FALSE(DispositivoEnMarcha());
    EXPECT_TRUE(DispositivoAbierto());
    EXPECT_EQ(musica.Position(), parada);

    // A play opens it again, and the whole sound is heard.
    for (int vez = 0; vez < 2; ++vez) {
        dados.Play();
        EXPECT_TRUE(DispositivoEnMarcha());
        ASSERT_TRUE(EsperarHasta([&] { return dados.Position() == dados.Length(); }));
        ASSERT_TRUE(EsperarHasta([] { return ReposarDispositivo(); }));
    }

    // The track goes on where it stood.
    musica.Play();
    ASSERT_TRUE(EsperarHasta([&] { return musica.Position() > parada; }));
    EXPECT_LT(musica.Position(), parada + 96);
    musica.Stop();
    ASSERT_TRUE(EsperarHasta([] { return ReposarDispositivo(); }));

    // Opening a file and closing players while it rests.
    MediaPlayer voz;
    voz.SetFileName(carpeta.Crear("as.wav", WavConstante(44100, 4410, 2000)));
    voz.Open();
    voz.Play();
    ASSERT_TRUE(EsperarHasta([&] { return voz.Position() == voz.Length(); }));
    ASSERT_TRUE(EsperarHasta([] { return ReposarDispositivo(); }));
    voz.Stop();
    voz.Close();
    dados.Close();
    EXPECT_FALSE(DispositivoEnMarcha());
}

TEST_F(Reproductor, MidiParadoSeQuedaQuietoYSigueDondeParo)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("m2.mid", MelodiaCorta(16, 96, 250000)));  // 4 s
    p.Open();
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() >= 96; }));
    p.Stop();
    const auto parado = p.Position();
    Dormir(250);
    EXPECT_EQ(p.Position(), parado);
    p.Stop();
    EXPECT_EQ(p.Position(), parado);

    p.Play();
    EXPECT_GE(p.Position(), parado);
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > parado; }));
    EXPECT_LT(p.Position(), parado + 96) << "the same track goes on, not a new start";
    EXPECT_EQ(p.Length(), 16 * 96);
}

TEST_F(Reproductor, UnNuevoOpenReemplazaLaPistaQueSonaba)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("m3.mid", MelodiaCorta(16, 96, 250000)));
    p.Open();
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() >= 96; }));

    p.SetFileName(carpeta.Crear("m4.mid", MelodiaCorta(6, 120, 250000)));
    p.Open();
    EXPECT_EQ(p.Length(), 6 * 120);
    EXPECT_EQ(p.Position(), 0);
    Dormir(150);
    EXPECT_EQ(p.Position(), 0) << "the new track waits for play";
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() > 0; }));
}

TEST_F(Reproductor, DosReproductoresMidiNoSeArrastranElUnoAlOtro)
{
    MediaPlayer a, b;
    const auto parado = DosPistasConLaPrimeraParada(a, b);
    b.Play();
    ASSERT_TRUE(EsperarHasta([&] { return b.Position() >= 96; }));
    EXPECT_EQ(a.Position(), parado) << "a stopped track stands still while another plays";
    a.Play();
    ASSERT_TRUE(EsperarHasta([&] { return a.Position() > parado; }));
    EXPECT_LT(a.Position(), parado + 96);
}

// Opening reads the file by running it for a moment on a synth; beside a
// stopped track that must not be the synth the stopped track stands on.
TEST_F(Reproductor, AbrirOtraPistaNoMueveLaQueEstaParada)
{
    MediaPlayer a, b;
    const auto parado = DosPistasConLaPrimeraParada(a, b);
    for (int vez = 0; vez < 5; ++vez) {
        b.Open();
        EXPECT_EQ(a.Position(), parado);
    }
    a.Play();
    ASSERT_TRUE(EsperarHasta([&] { return a.Position() > parado; }));
    EXPECT_LT(a.Position(), parado + 96);
}

TEST_F(Reproductor, MidiSinNotasDuraCeroYEstaSiempreAlFinal)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("vacia.mid", Smf(96, 500000, {})));
    p.Open();
    EXPECT_EQ(p.Length(), 0);
    p.Play();
    Dormir(50);
    EXPECT_EQ(p.Position(), 0);
    p.Play();
    EXPECT_EQ(p.Position(), p.Length());
}

// ---------------------------------------------------------------- errors

// What SDL_mixer itself says of a file that is not a sound it can read.
std::string TextoDeSdlMixer(const std::string& ruta)
{
    SDL_RWops* rw = SDL_RWFromFile(ruta.c_str(), "rb");
    if (rw == nullptr)
        return SDL_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
        return "(SDL_mixer lo acepta)";
    }
    return Mix_GetError();
}

struct CasoMalo {
    const char* que;
    const char* nombre;
    Bytes datos;
    bool existe;
    std::string porque;  // after the quoted path; empty: SDL_mixer's own text
};

Bytes Cortado(Bytes b, std::size_t n)
{
    b.resize(n);
    return b;
}

Bytes Texto(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A WAV whose format chunk says `canales`, `frecuencia` and `bits`, with
// `bytes` of data (all zero), and a data chunk that declares `declarados`.
Bytes WavCon(std::uint16_t formato, std::uint16_t canales, std::uint32_t frecuencia, std::uint16_t bits,
             std::uint32_t bytes, std::uint32_t declarados)
{
    Bytes b{'R', 'I', 'F', 'F'};
    Anadir32le(b, 36 + declarados);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Anadir32le(b, 16);
    Anadir16le(b, formato);
    Anadir16le(b, canales);
    Anadir32le(b, frecuencia);
    Anadir32le(b, frecuencia * canales * bits / 8);
    Anadir16le(b, static_cast<std::uint16_t>(canales * bits / 8));
    Anadir16le(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Anadir32le(b, declarados);
    b.resize(b.size() + bytes);
    return b;
}

// A Standard MIDI File of one note held for about a billion hours, under a
// sound's name: SDL_mixer would render all of it into memory.
Bytes NotaEterna()
{
    Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1};
    const Bytes pista{0x00, 0x90, 60, 100, 0x8F, 0xFF, 0xFF, 0x7F, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    b.insert(b.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(pista.size())});
    b.insert(b.end(), pista.begin(), pista.end());
    return b;
}

// Test names and messages that say which file was meant.
template <typename Caso>
std::string NombreDelCaso(const ::testing::TestParamInfo<Caso>& info)
{
    std::string nombre = info.param.nombre;
    for (char& c : nombre)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nombre;
}
void PrintTo(const CasoMalo& caso, std::ostream* os) { *os << caso.nombre; }

class FicheroMaloWav : public Reproductor, public ::testing::WithParamInterface<CasoMalo> {};

TEST_P(FicheroMaloWav, FallaDiciendoPorQueYNoDejaNadaAbierto)
{
    const CasoMalo& caso = GetParam();
    const std::string ruta =
        caso.existe ? carpeta.Crear(caso.nombre, caso.datos) : carpeta.Ruta(caso.nombre);
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("bueno.wav", WavConstante(44100, 4410, 1000)));
    p.Open();
    p.SetFileName(ruta);

    const std::string texto = TextoDeError([&] { p.Open(); });
    if (caso.porque.empty())
        EXPECT_EQ(texto, TextoDeSdlMixer(ruta)) << caso.que;
    else
        EXPECT_EQ(texto, "\"" + ruta + "\"" + caso.porque) << caso.que;
    EXPECT_FALSE(p.IsOpen());
    EXPECT_FALSE(p.CanPlay());
    EXPECT_THROW(p.Length(), std::runtime_error);
    EXPECT_THROW(p.Position(), std::runtime_error);
    EXPECT_THROW(p.Play(), std::runtime_error);
}

const std::string kNoEsWav = " no es un sonido WAV: no empieza como uno (RIFF, WAVE).";

INSTANTIATE_TEST_SUITE_P(
    Casos, FicheroMaloWav,
    ::testing::Values(
        CasoMalo{"empty", "vacio.wav", {}, true, kNoEsWav},
        CasoMalo{"header cut short", "cortado.wav", Cortado(WavConstante(44100, 4410, 1), 20), true,
                 " no es un sonido WAV completo: le falta el formato (fmt)."},
        CasoMalo{"no data chunk", "sin_datos.wav", Cortado(WavConstante(44100, 4410, 1), 36), true,
                 " no es un sonido WAV completo: le faltan los datos (data)."},
        CasoMalo{"text", "texto.wav", Texto("Esto no es un sonido, es un texto cualquiera.\n"), true, kNoEsWav},
        CasoMalo{"a picture", "dibujo.wav",
                 Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 32},
                 true, kNoEsWav},
        CasoMalo{"a MIDI file", "midi.wav", NotaEterna(), true, kNoEsWav},
        CasoMalo{"Ogg", "ogg.wav", Texto("OggS\0\2\0\0\0\0\0\0\0\0vorbis"), true, kNoEsWav},
        CasoMalo{"FLAC", "flac.wav", Texto("fLaC\0\0\0\x22 y lo que siga"), true, kNoEsWav},
        CasoMalo{"AIFF", "aiff.wav", Texto("FORM\0\0\0\x40" "AIFFCOMM\0\0\0\x12"), true, kNoEsWav},
        CasoMalo{"RIFF but no WAVE", "avi.wav", Texto("RIFF\0\0\0\x40" "AVI LIST"), true, kNoEsWav},
        CasoMalo{"31 seconds", "largo.wav", WavCon(1, 1, 8000, 8, 31 * 8000, 31 * 8000), true,
                 " es un sonido demasiado largo (31 s); el juego no lee sonidos de más de 30 s."},
        CasoMalo{"a few bytes at one sample a second", "lento.wav", WavCon(1, 1, 1, 8, 100, 100), true,
                 " es un sonido demasiado largo (100 s); el juego no lee sonidos de más de 30 s."},
        CasoMalo{"zero channels", "mudo.wav", WavCon(1, 0, 44100, 16, 100, 100), true,
                 " no es un sonido WAV que se pueda leer: su formato dice 0 canales, 0 Hz o 0 bits."},
        CasoMalo{"a codec SDL does not know", "mp3.wav", WavCon(0x55, 2, 44100, 16, 400, 400), true, ""}),
    NombreDelCaso<CasoMalo>);

// A header that promises gigabytes over a few bytes of sound: the sound is
// what the file holds, and nothing near the promise is ever allocated.
TEST_F(Reproductor, UnWavQuePrometeGigasSuenaLoQueTiene)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("promesa.wav", WavCon(1, 2, 44100, 16, 4 * 4410, 0x7FFFFFF0)));
    p.Open();
    EXPECT_EQ(p.Length(), 100);
    p.Play();
    ASSERT_TRUE(EsperarHasta([&] { return p.Position() == p.Length(); }));
}

TEST_F(Reproductor, UnWavDemasiadoGrandeSeRechazaSinLeerlo)
{
    const std::string ruta = carpeta.Crear("enorme.wav", WavCon(1, 2, 44100, 16, 0, 0x7FFFFFF0));
    std::filesystem::resize_file(ruta, std::uintmax_t{2} << 30);  // sparse
    MediaPlayer p;
    p.SetFileName(ruta);
    EXPECT_EQ(TextoDeError([&] { p.Open(); }),
              "\"" + ruta + "\" es demasiado grande (2,0 GiB); el juego no lee ficheros de más de 8,0 MiB.");
}

TEST_F(Reproductor, UnFicheroQueFaltaSeNombra)
{
    for (const char* nombre : {"no_esta_aqui.wav", "no_esta_aqui.mid"}) {
        MediaPlayer p;
        p.SetFileName(nombre);
        EXPECT_EQ(TextoDeError([&] { p.Open(); }), std::string("No se encuentra el fichero \"") + nombre + "\".");
    }
}

struct CasoMidi {
    const char* que;
    const char* nombre;
    Bytes datos;
    bool existe;
    std::string texto;  // empty: the text names the file
};

void PrintTo(const CasoMidi& caso, std::ostream* os) { *os << caso.nombre; }

class FicheroMaloMidi : public Reproductor, public ::testing::WithParamInterface<CasoMidi> {};

TEST_P(FicheroMaloMidi, FallaConElTextoDeLaBibliotecaYNoDejaNadaAbierto)
{
    const CasoMidi& caso = GetParam();
    const std::string ruta =
        caso.existe ? carpeta.Crear(caso.nombre, caso.datos) : carpeta.Ruta(caso.nombre);
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("buena.mid", MelodiaCorta(8)));
    p.Open();
    p.Play();
    p.SetFileName(ruta);

    const std::string texto = TextoDeError([&] { p.Open(); });
    if (caso.texto.empty())
        EXPECT_NE(texto.find(ruta), std::string::npos) << caso.que << ": " << texto;
    else
        EXPECT_EQ(texto, caso.texto) << caso.que;
    EXPECT_FALSE(p.IsOpen());
    EXPECT_FALSE(p.CanPlay());
    EXPECT_THROW(p.Length(), std::runtime_error);
    EXPECT_THROW(p.Stop(), std::runtime_error);

    // The player is not spoilt: a good file opens again.
    p.SetFileName(carpeta.Ruta("buena.mid"));
    EXPECT_NO_THROW(p.Open());
    EXPECT_EQ(p.Length(), 8 * 96);
}

Bytes MidiCortado()
{
    Bytes b = MelodiaCorta(8);
    b.resize(b.size() - 20);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FicheroMaloMidi,
    ::testing::Values(
        CasoMidi{"missing", "no_esta.mid", {}, false, ""},
        CasoMidi{"empty", "vacio.mid", {}, true, ""},
        CasoMidi{"truncated", "cortado.mid", MidiCortado(), true, "Unexpected end of file"},
        CasoMidi{"a WAV file", "sonido.mid", WavConstante(44100, 441, 5), true,
                 "Doesn't look like a MIDI file: invalid MThd header"},
        CasoMidi{"text", "texto.mid", Texto("MThd pero nada más que texto, ni pistas ni nada.\n"), true,
                 "Doesn't look like a MIDI file: invalid MThd header"}),
    NombreDelCaso<CasoMidi>);

TEST_F(Reproductor, UnaCarpetaOUnaTuberiaConNombreDeFicheroSeRechazan)
{
    // A folder used to read as an endless file (the report said only
    // "std::bad_alloc"), and opening a named pipe waited for a writer for good.
    std::filesystem::create_directory(carpeta.Ruta("carpeta.mid"));
    std::filesystem::create_directory(carpeta.Ruta("carpeta.wav"));
    ASSERT_EQ(mkfifo(carpeta.Ruta("tuberia.mid").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(carpeta.Ruta("tuberia.wav").c_str(), 0600), 0);
    for (const char* nombre : {"carpeta.mid", "carpeta.wav", "tuberia.mid", "tuberia.wav"}) {
        SCOPED_TRACE(nombre);
        MediaPlayer p;
        p.SetFileName(carpeta.Ruta(nombre));
        const std::string es = nombre[0] == 'c' ? "una carpeta" : "una tubería";
        EXPECT_EQ(TextoDeError([&] { p.Open(); }), "\"" + carpeta.Ruta(nombre) + "\" no es un fichero: es " + es + ".");
        EXPECT_FALSE(p.IsOpen());
    }
}

// Notes piled up at one moment: every event due in an audio block is
// rendered inside that block with the synth's lock held, and the program's
// thread would wait behind it. The file is weighed when it is opened.
Bytes Montonera(std::uint32_t notas, std::uint16_t division = 96, std::uint32_t microsPorNegra = 500000,
                std::uint32_t separacion = 0)
{
    Pista p{0, 0, {}};
    for (std::uint32_t i = 0; i < notas; ++i)
        p.notas.push_back({i * separacion, 96, 0, static_cast<unsigned char>(36 + i % 60), 100});
    return Smf(division, microsPorNegra, {p});
}

TEST(DensidadMidi, CuentaLosEventosDeLaPeorVentanaConSuTempo)
{
    struct Caso {
        const char* que;
        Bytes midi;
        std::size_t eventos;
    };
    const Caso casos[] = {
        // Each note is an on and an off; the tempo track adds its tempo and
        // end, the note track its program change and end.
        {"one note", Montonera(1), 4},
        {"notes at one tick, released together", Montonera(400), 3 + 400},
        {"one note a quarter, a quarter a half second", Montonera(400, 96, 500000, 96), 4},
        // Ticks a microsecond long: a quarter's worth of notes in one block.
        {"fast tempo", Montonera(600, 96, 1, 96), 600 * 2 + 4},
        // SMPTE, 25 frames of 40 ticks: a millisecond a tick.
        {"SMPTE time, a note a millisecond", Montonera(100, 0xE728, 500000, 1), 50 + 4},
        {"not MIDI", Bytes{'R', 'I', 'F', 'F'}, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EventosEnLaPeorVentana(c.midi), c.eventos) << c.que;
}

TEST_F(Reproductor, UnMidiQueAmontonaNotasSeRechazaAlAbrirlo)
{
    MediaPlayer p;
    p.SetFileName(carpeta.Crear("lleno.mid", Montonera(997)));
    EXPECT_NO_THROW(p.Open()) << "a thousand events in one moment are still music";
    p.SetFileName(carpeta.Crear("montonera.mid", Montonera(998)));
    const std::string texto = TextoDeError([&] { p.Open(); });
    EXPECT_EQ(texto, "\"" + carpeta.Ruta("montonera.mid")
                         + "\" tiene demasiados eventos MIDI a la vez (1001 en 50 ms); el juego toca hasta 1000, "
                           "para que la música no detenga la mesa.");
    EXPECT_FALSE(p.IsOpen());
}

TEST_F(Reproductor, UnMidiDemasiadoGrandeSeRechazaSinLeerlo)
{
    const std::string ruta = carpeta.Crear("enorme.mid", MelodiaCorta(4));
    std::filesystem::resize_file(ruta, std::uintmax_t{2} << 30);  // sparse
    MediaPlayer p;
    p.SetFileName(ruta);
    EXPECT_EQ(TextoDeError([&] { p.Open(); }),
              "\"" + ruta + "\" es demasiado grande (2,0 GiB); el juego no lee ficheros de más de 1,0 MiB.");
}

// The game's own tracks are far from the limit.
TEST(DensidadMidi, LasPistasDelJuegoCaben)
{
    for (int n = 1; n <= 6; ++n) {
        const std::string ruta = std::string(POQUER_ASSETS) + "/m" + std::to_string(n) + ".mid";
        std::ifstream f(ruta, std::ios::binary);
        const Bytes midi{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(midi.empty()) << ruta;
        EXPECT_LT(EventosEnLaPeorVentana(midi), kEventosMaximosPorVentana / 4) << ruta;
    }
}

TEST_F(Reproductor, SinNadaAbiertoLasOperacionesFallanConTextoPropio)
{
    MediaPlayer p;
    EXPECT_FALSE(p.IsOpen());
    EXPECT_FALSE(p.CanPlay());
    for (const auto& operacion : std::vector<std::function<void()>>{
             [&] { p.Play(); }, [&] { p.Stop(); }, [&] { (void)p.Length(); },
             [&] { (void)p.Position(); }}) {
        EXPECT_EQ(TextoDeError(operacion), "El reproductor no tiene ningún fichero abierto");
    }
    p.Close();  // closing nothing is harmless
}

TEST_F(Reproductor, SinSoundFontElMidiFallaNombrandolaYElWavSigueSonando)
{
    const std::string falta = carpeta.Ruta("no_hay.sf2");
    FijarSoundFonts({falta});
    CerrarAudio();
    AbrirAudio();
    MediaPlayer musica, dados;
    musica.SetFileName(carpeta.Crear("m1.mid", MelodiaCorta(4)));
    const std::string texto = TextoDeError([&] { musica.Open(); });
    EXPECT_NE(texto.find(falta), std::string::npos) << texto;
    EXPECT_FALSE(musica.IsOpen());

    dados.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 4410, 1000)));
    EXPECT_NO_THROW(dados.Open());

    const std::string rota = carpeta.Crear("rota.sf2", Texto("RIFF y nada más"));
    FijarSoundFonts({rota});
    EXPECT_NE(TextoDeError([&] { musica.Open(); }), "(ningún error)");

    FijarSoundFonts({});
    EXPECT_NO_THROW(musica.Open()) << "the synth is made on the next MIDI file";
    EXPECT_EQ(musica.Length(), 4 * 96);
}

TEST_F(Reproductor, CerrarElAudioCierraLoAbiertoYSePuedeVolverAAbrir)
{
    MediaPlayer musica, dados;
    musica.SetFileName(carpeta.Crear("m1.mid", MelodiaCorta(8)));
    dados.SetFileName(carpeta.Crear("dados.wav", WavConstante(44100, 44100, 1000)));
    musica.Open();
    dados.Open();
    musica.Play();
    dados.Play();
    CerrarAudio();
    EXPECT_FALSE(musica.IsOpen());
    EXPECT_FALSE(dados.IsOpen());
    CerrarAudio();  // twice is harmless

    musica.Open();  // opens the device again by itself
    EXPECT_TRUE(musica.CanPlay());
    dados.Open();
    dados.Play();
    ASSERT_TRUE(EsperarHasta([&] { return dados.Position() > 0; }));
}

} // namespace
} // namespace poquer
