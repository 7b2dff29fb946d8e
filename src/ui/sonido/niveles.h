// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The balance of the game's sound, chosen from the integrated loudness
// (EBU R128) of each part as a player hears it: docs/DESIGN.md has the
// figures. The dice are the reference, played at their file's own level;
// the voices are brought down to them, and the music sits about 10 LU below
// both, so that a player who turns the music up to hear it is not deafened
// by the next throw.
namespace poquer {

// FluidSynth's master gain. At its own default of 0.2 the six tracks
// measured -40.2 to -37.7 LUFS, 14.6 LU below the dice; 0.34 is 4.6 dB more.
inline constexpr double kGananciaMusica = 0.34;

// The voice clips' level, of their files' own: normalised to their peaks,
// they measured -16.1 to -9.0 LUFS, 12.4 LU above the dice on average.
inline constexpr double kVolumenVoces = 0.24;

// The dice's loudness as played (-24.1 LUFS) less 10 LU, in LUFS: what the
// music measures, rendered by the synth at kGananciaMusica.
inline constexpr double kSonoridadMusica = -34.0;

} // namespace poquer
