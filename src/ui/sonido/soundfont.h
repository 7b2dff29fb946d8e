// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Loading only the part of a SoundFont that the music uses. A General MIDI
// font holds a hundred or more instruments; FluidSynth builds its zone tables
// for every one of them (several megabytes), and on a reset it selects a
// piano and a drum kit on every channel, whose samples it then reads in. The
// tracks use a handful of instruments, so the synth is given a SoundFont made
// on the fly: the real file's samples, seen through, and a preset table
// holding only the presets asked for.
#include "midi.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

typedef struct _fluid_sfloader_t fluid_sfloader_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace poquer {

// One preset of the font: bank and program as the synth looks them up.
struct PresetSf2 {
    int banco = 0;
    int programa = 0;
};

// The layout of an SF2 file, read once: where its samples lie and its preset
// tables. Throws std::runtime_error when the file is no SF2 it can take
// apart (the caller then loads the whole file the ordinary way).
class SoundFontRecortable {
public:
    explicit SoundFontRecortable(std::string ruta);

    const std::string& Ruta() const { return ruta_; }
    const std::vector<PresetSf2>& Presets() const { return presets_; }

    // The indices into Presets() that the programs need: for an ordinary
    // channel every bank below 128 with that program, for the drum channel
    // every bank from 128 on. Everything when the programs are incomplete.
    std::vector<std::size_t> Necesarios(const ProgramasMidi& programas) const;

    // A name that FluidSynth can load through CargadorRecortes(): an SF2
    // image with only the presets `indices`, its samples read from the real
    // file on demand. The image stays registered for the life of the process
    // (the synth reopens it whenever it reads samples in).
    std::string Recortar(const std::vector<std::size_t>& indices) const;

    struct Trozo;
    struct Imagen;

private:
    // The steps of reading a font: its RIFF lists, its nine preset tables,
    // and the check that every index in them stays in order and in range.
    std::pair<std::uint64_t, std::uint64_t> LeerListas(std::ifstream& f);
    void LeerTablas(std::ifstream& f, std::uint64_t inicio, std::uint64_t largo);
    void ComprobarIndices() const;

    // The steps of a cut: what to keep, the tables that keep it, the image.
    struct Seleccion {
        std::vector<std::size_t> presets;                          // in order
        std::map<std::size_t, std::size_t> instrumentos, muestras;  // old index -> new
    };
    Seleccion Elegir(const std::vector<std::size_t>& indices) const;
    std::vector<unsigned char> TablasRecortadas(const Seleccion& s) const;
    std::string Registrar(std::vector<unsigned char> pdta) const;

    struct Tabla {
        const char* id;
        std::vector<unsigned char> SoundFontRecortable::*miembro;
        std::size_t registro;
    };
    static const std::array<Tabla, 9>& Tablas();

    std::string ruta_;
    std::uint64_t tamanoFichero_ = 0;
    std::vector<unsigned char> info_;  // the INFO list, header included
    std::uint64_t inicioSdta_ = 0, largoSdta_ = 0;  // the sample list in the file
    std::vector<unsigned char> inst_, ibag_, imod_, igen_, shdr_;
    std::vector<unsigned char> phdr_, pbag_, pmod_, pgen_;
    std::vector<PresetSf2> presets_;
};

// A SoundFont loader that opens the images made by Recortar() and, for any
// other name, the file of that name. The synth takes ownership when it is
// added with fluid_synth_add_sfloader.
fluid_sfloader_t* CargadorRecortes(fluid_settings_t* ajustes);

// For tests: called on the reading thread before every read that loader
// makes from a file. Null for none.
void FijarObservadorDeLecturas(void (*observador)());

} // namespace poquer
