// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small media files written by the tests themselves, so that they depend on
// nothing the project ships.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace poquer::prueba {

using Bytes = std::vector<unsigned char>;

inline void Escribir(const std::filesystem::path& ruta, const Bytes& datos)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
}

inline void Anadir32be(Bytes& b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void Anadir16be(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}
inline void Anadir32le(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void Anadir16le(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

inline void AnadirVarLen(Bytes& b, std::uint32_t v)
{
    unsigned char grupos[5];
    int n = 0;
    do {
        grupos[n++] = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n-- > 0)
        b.push_back(static_cast<unsigned char>(grupos[n] | (n > 0 ? 0x80 : 0)));
}

// One note of a track: absolute start and length in ticks.
struct Nota {
    std::uint32_t inicio;
    std::uint32_t duracion;
    unsigned char canal;
    unsigned char tecla;
    unsigned char velocidad;
};

struct Pista {
    unsigned char canal = 0;
    unsigned char programa = 0;
    std::vector<Nota> notas;
};

// A format-1 Standard MIDI File: a tempo track, then one track per Pista.
// Its length in ticks is the end of the last note (or `final`, if later).
inline Bytes Smf(std::uint16_t division, std::uint32_t microsPorNegra, const std::vector<Pista>& pistas,
                 std::uint32_t final = 0)
{
    Bytes b{'M', 'T', 'h', 'd'};
    Anadir32be(b, 6);
    Anadir16be(b, 1);
    Anadir16be(b, static_cast<std::uint16_t>(pistas.size() + 1));
    Anadir16be(b, division);

    auto cerrarPista = [&b](const Bytes& eventos) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        Anadir32be(b, static_cast<std::uint32_t>(eventos.size()));
        b.insert(b.end(), eventos.begin(), eventos.end());
    };

    Bytes tempo;
    AnadirVarLen(tempo, 0);
    tempo.insert(tempo.end(), {0xFF, 0x51, 0x03});
    tempo.push_back(static_cast<unsigned char>(microsPorNegra >> 16));
    tempo.push_back(static_cast<unsigned char>(microsPorNegra >> 8));
    tempo.push_back(static_cast<unsigned char>(microsPorNegra));
    AnadirVarLen(tempo, final);
    tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
    cerrarPista(tempo);

    for (const Pista& p : pistas) {
        struct Ev {
            std::uint32_t tick;
            int orden;  // note-offs before note-ons at one tick
            unsigned char a, b, c;
        };
        std::vector<Ev> evs;
        for (const Nota& n : p.notas) {
            evs.push_back({n.inicio, 1, static_cast<unsigned char>(0x90 | n.canal), n.tecla, n.velocidad});
            evs.push_back({n.inicio + n.duracion, 0, static_cast<unsigned char>(0x80 | n.canal), n.tecla, 0});
        }
        std::stable_sort(evs.begin(), evs.end(), [](const Ev& x, const Ev& y) {
            return x.tick != y.tick ? x.tick < y.tick : x.orden < y.orden;
        });
        Bytes e;
        AnadirVarLen(e, 0);
        e.push_back(static_cast<unsigned char>(0xC0 | p.canal));
        e.push_back(p.programa);
        std::uint32_t ahora = 0;
        for (const Ev& ev : evs) {
            AnadirVarLen(e, ev.tick - ahora);
            ahora = ev.tick;
            e.insert(e.end(), {ev.a, ev.b, ev.c});
        }
        AnadirVarLen(e, 0);
        e.insert(e.end(), {0xFF, 0x2F, 0x00});
        cerrarPista(e);
    }
    return b;
}

// A short tune: a melody on a piano and a bass, `negras` quarter notes long.
inline Bytes MelodiaCorta(unsigned negras, std::uint16_t division = 96, std::uint32_t microsPorNegra = 500000)
{
    Pista melodia{0, 0, {}};
    Pista bajo{1, 32, {}};
    const unsigned char escala[] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (unsigned i = 0; i < negras; ++i) {
        melodia.notas.push_back({i * division, division, 0, escala[i % 8], 100});
        if (i % 2 == 0)
            bajo.notas.push_back({i * division, 2u * division, 1, 36, 90});
    }
    return Smf(division, microsPorNegra, {melodia, bajo}, 0);
}

// A 16-bit stereo PCM WAV holding one constant sample value: easy to find
// again in a recording of the mix.
inline Bytes WavConstante(std::uint32_t frecuencia, std::uint32_t marcos, std::int16_t valor)
{
    const std::uint32_t datos = marcos * 4;
    Bytes b{'R', 'I', 'F', 'F'};
    Anadir32le(b, 36 + datos);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Anadir32le(b, 16);
    Anadir16le(b, 1);   // PCM
    Anadir16le(b, 2);   // stereo
    Anadir32le(b, frecuencia);
    Anadir32le(b, frecuencia * 4);
    Anadir16le(b, 4);
    Anadir16le(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Anadir32le(b, datos);
    for (std::uint32_t i = 0; i < marcos * 2; ++i)
        Anadir16le(b, static_cast<std::uint16_t>(valor));
    return b;
}

} // namespace poquer::prueba
