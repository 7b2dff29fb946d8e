// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A media player over SDL2_mixer (WAV) and FluidSynth (MIDI): opens one file
// by name, closing the one it had open, plays it in the background, stops,
// and tells the length and position of the file in one unit. Every failure
// throws std::runtime_error carrying the library's own text, or the
// program's own when it refuses a file before a library sees it.
//
// The top of the sound layers, the only one the windows use: below it the
// synth (sintetizador.h), and below that the device (dispositivo.h).
#include <cstdint>
#include <memory>
#include <string>

namespace poquer {

// Opens the audio device once for the whole program (later calls do nothing
// once it is open). Throws with SDL's text when no device can be opened.
void AbrirAudio();
// Closes the device and everything open on it; at the end of the program.
void CerrarAudio();
class MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    void SetFileName(const std::string& nombre);
    const std::string& FileName() const;

    // Closes what was open, then opens FileName() (looked up with RutaDatos).
    // A failure leaves nothing open and throws.
    void Open();
    void Close();
    bool IsOpen() const;

    bool CanPlay() const;
    // From the current position, or from the beginning when at the end.
    // Play and Stop throw when nothing is open.
    void Play();
    // Stops pulling samples, so Play resumes where it stopped.
    void Stop();
    // Length and position in one unit (milliseconds for WAV, ticks for MIDI);
    // the position never exceeds the length. Throw when nothing is open.
    std::int64_t Length() const;
    std::int64_t Position() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace poquer
