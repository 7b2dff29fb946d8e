// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// SDL2, SDL2_mixer and FluidSynth, reached through a table of functions
// filled in by dlopen the first time sound is needed. Linked in, these
// libraries and the fifty-odd they pull with them were loaded, relocated and
// initialised before main on the program's thread, and every lazy symbol
// lookup of Qt's then searched them too; loaded here, that happens on the
// audio preparation thread while the windows are being built.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

namespace poquer {

#define POQUER_FUNCIONES_SDL(X)                                                                              \
    X(SDL_GetError) X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_TLSCleanup)              \
    X(SDL_GetAudioDeviceStatus) X(SDL_PauseAudioDevice) X(SDL_LockAudioDevice) X(SDL_UnlockAudioDevice)     \
    X(SDL_RWFromFile) X(SDL_RWsize) X(SDL_RWread) X(SDL_RWclose)

#define POQUER_FUNCIONES_MIXER(X)                                                                            \
    X(Mix_OpenAudioDevice) X(Mix_QuerySpec) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_HookMusic)      \
    X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Pause)             \
    X(Mix_Resume) X(Mix_Playing) X(Mix_Paused) X(Mix_RegisterEffect)

#define POQUER_FUNCIONES_FLUID(X)                                                                            \
    X(fluid_set_log_function) X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint)       \
    X(fluid_settings_setnum) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_set_interp_method)      \
    X(fluid_synth_sfload) X(fluid_synth_add_sfloader) X(fluid_synth_system_reset)                          \
    X(fluid_synth_write_s16) X(fluid_synth_write_float) X(fluid_synth_get_active_voice_count)              \
    X(new_fluid_defsfloader) X(fluid_sfloader_set_callbacks) X(fluid_is_midifile) X(new_fluid_player)       \
    X(delete_fluid_player) X(fluid_player_add_mem) X(fluid_player_play) X(fluid_player_stop)                \
    X(fluid_player_get_status) X(fluid_player_get_current_tick) X(fluid_player_get_total_ticks)            \
    X(fluid_player_set_playback_callback) X(fluid_player_set_tick_callback)

// Each member has the name and the type of the library's own function.
struct FuncionesSonido {
#define POQUER_PUNTERO_SONIDO(f) decltype(&::f) f = nullptr;
    POQUER_FUNCIONES_SDL(POQUER_PUNTERO_SONIDO)
    POQUER_FUNCIONES_MIXER(POQUER_PUNTERO_SONIDO)
    POQUER_FUNCIONES_FLUID(POQUER_PUNTERO_SONIDO)
#undef POQUER_PUNTERO_SONIDO
};

// The table, the libraries loaded at the first call from whichever thread
// makes it (the others wait for it). Throws std::runtime_error with the
// loader's text when a library or one of its functions is missing; the next
// call tries again.
const FuncionesSonido& Sonido();

// Whether Sonido() has succeeded; never loads anything.
bool SonidoCargado();

} // namespace poquer
