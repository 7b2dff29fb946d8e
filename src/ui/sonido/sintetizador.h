// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music: one FluidSynth synth for the whole program, given only the part
// of the SoundFont that the tracks use (soundfont.h), and the MIDI tracks
// open on it, which the music's device pulls from. The layer above the
// device: it hands the device its mix function (MezclarMusica) when the
// synth is made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _fluid_player_t fluid_player_t;

namespace poquer {

class CierreDispositivo;

// One Standard MIDI File open on the synth, with a player of its own.
class PistaMidi {
public:
    // Reads the file's bytes the way the player will, so that a broken file
    // is refused at once in FluidSynth's own words; makes the synth at the
    // first track, and reads in the instruments the track uses, here on the
    // program's thread. Throws std::runtime_error.
    PistaMidi(const std::string& ruta, std::vector<unsigned char> datos);
    ~PistaMidi();
    PistaMidi(const PistaMidi&) = delete;
    PistaMidi& operator=(const PistaMidi&) = delete;

    // From where it stood, or from the beginning when at the end. The music
    // device's lock (`cierre`, taken for Salida::Musica) is held from marking
    // the track as sounding to waking the device.
    void Tocar(CierreDispositivo& cierre);
    void Parar();
    // In ticks; the position never exceeds the length.
    std::int64_t Longitud() const { return ticks_; }
    std::int64_t Posicion() const;

private:
    struct BorrarJugador {
        void operator()(fluid_player_t* jugador) const;
    };
    friend bool MezclarMusica(std::uint8_t* flujo, int bytes);
    // Is a track other than `salvo` being pulled by the device? Under the mutex.
    static bool OtraSonando(const PistaMidi* salvo);

    std::vector<unsigned char> datos_;
    std::int64_t ticks_ = 0;
    // Guarded by the synth's mutex, which the music's device takes.
    std::unique_ptr<fluid_player_t, BorrarJugador> jugador_;
    bool sonando_ = false;         // the device pulls samples for it
    bool pausadoEnFluid_ = false;  // stopped through fluid_player_stop
};

// On the music's audio thread, with its device locked: one block of the music, or
// silence when no track sounds. False when nothing is left to play after it.
bool MezclarMusica(std::uint8_t* flujo, int bytes);

// Deletes the synth and its SoundFont; every track must have been closed.
void CerrarSintetizador();

// The SoundFonts tried in turn for MIDI, the first that exists is used
// (Debian's TimGM6mb and its default-GM links when the list is empty, as it
// is unless told otherwise). Read when the synthesizer starts: at the first
// MIDI file after the device opens.
void FijarSoundFonts(std::vector<std::string> rutas);

} // namespace poquer
