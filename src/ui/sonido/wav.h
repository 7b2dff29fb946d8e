// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a ".wav" name may hand to SDL_mixer. SDL_mixer decodes whatever it
// recognises (MIDI, OGG, FLAC, AIFF) whole into memory, and its WAV reader
// allocates the length a header declares: a file with the right name could
// make it render a note held for years or allocate gigabytes. Only RIFF/WAVE
// sound of a bounded length gets that far.
#include <string>
#include <vector>

namespace poquer {

// The longest sound effect or voice clip played, in seconds (the game's own
// are under a second): decoded at 44.1 kHz in 16-bit stereo, 5 MiB.
constexpr int kSegundosMaximosWav = 30;

// Checks that `datos`, the file `ruta`, is RIFF/WAVE sound whose samples last
// at most kSegundosMaximosWav, and cuts the length its data chunk declares to
// the bytes the file holds. Throws std::runtime_error, in Spanish, naming the
// file. What is inside the chunks (the codec, a broken block) is left to
// SDL_mixer to judge.
void ComprobarWav(std::vector<unsigned char>& datos, const std::string& ruta);

} // namespace poquer
