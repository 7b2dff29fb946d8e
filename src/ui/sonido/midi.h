// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the program reads of a Standard MIDI File itself, before FluidSynth
// sees it: the instruments it selects, and whether its events are spread
// thinly enough for the synth to render them as the music plays.
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace poquer {

// The instruments a Standard MIDI File selects: program numbers 0..127 on the
// ordinary channels and on the drum channel (channel 10, numbered 9 here).
// A channel that plays before any program change uses program 0.
struct ProgramasMidi {
    std::set<int> melodicos;
    std::set<int> percusion;
    // False when the file could not be read to its end: take every preset.
    bool completo = true;
};

ProgramasMidi LeerProgramasMidi(std::span<const unsigned char> datos);

// The span of time over which events are counted, about one block of the
// audio device (46 ms): every event due in a block is rendered inside it, on
// the audio thread, with the synth's lock held.
constexpr std::int64_t kMicrosVentanaMidi = 50000;
// The most events of a file that may fall into one such span. The game's
// own tracks need at most a few dozen; a chord on every channel with its
// controllers, a few hundred.
constexpr std::size_t kEventosMaximosPorVentana = 1000;

// The largest number of events (notes, controllers, system and meta events,
// every track together) that fall within one kMicrosVentanaMidi of the
// music, following its tempo changes. What cannot be read is not counted.
std::size_t EventosEnLaPeorVentana(std::span<const unsigned char> datos);

// Throws std::runtime_error, in Spanish, naming `ruta`, when the file piles
// more than kEventosMaximosPorVentana events into one span.
void ComprobarDensidadMidi(std::span<const unsigned char> datos, const std::string& ruta);

} // namespace poquer
