// SPDX-License-Identifier: GPL-2.0-or-later
#include "bibliotecas_sonido.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace poquer {

namespace {

// The names the packages give their run-time libraries (the major version
// the headers above belong to).
constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kFluid = "libfluidsynth.so.3";

FuncionesSonido gFunciones;
std::atomic<bool> gCargado{false};
std::mutex gMutexCarga;

// Never closed: the device's thread and the synth live until the end.
void* Abrir(const char* nombre)
{
    void* biblioteca = dlopen(nombre, RTLD_LAZY | RTLD_LOCAL);
    if (biblioteca == nullptr) {
        const char* texto = dlerror();
        throw std::runtime_error(texto != nullptr ? texto : std::string("No se puede cargar ") + nombre);
    }
    return biblioteca;
}

template <typename Funcion>
void Buscar(void* biblioteca, const char* bibliotecaNombre, const char* nombre, Funcion& destino)
{
    void* simbolo = dlsym(biblioteca, nombre);
    if (simbolo == nullptr)
        throw std::runtime_error(std::string(bibliotecaNombre) + ": falta la función " + nombre);
    destino = reinterpret_cast<Funcion>(simbolo);
}

void Cargar()
{
    FuncionesSonido f;
    void* sdl = Abrir(kSdl);
    void* mixer = Abrir(kMixer);
    void* fluid = Abrir(kFluid);
#define POQUER_BUSCAR_SDL(nombre) Buscar(sdl, kSdl, #nombre, f.nombre);
#define POQUER_BUSCAR_MIXER(nombre) Buscar(mixer, kMixer, #nombre, f.nombre);
#define POQUER_BUSCAR_FLUID(nombre) Buscar(fluid, kFluid, #nombre, f.nombre);
    POQUER_FUNCIONES_SDL(POQUER_BUSCAR_SDL)
    POQUER_FUNCIONES_MIXER(POQUER_BUSCAR_MIXER)
    POQUER_FUNCIONES_FLUID(POQUER_BUSCAR_FLUID)
#undef POQUER_BUSCAR_SDL
#undef POQUER_BUSCAR_MIXER
#undef POQUER_BUSCAR_FLUID
    gFunciones = f;
}

} // namespace

const FuncionesSonido& Sonido()
{
    // The audio thread's hook calls this for every block: once loaded it is
    // one atomic read.
    if (gCargado.load(std::memory_order_acquire))
        return gFunciones;
    std::lock_guard<std::mutex> cierre(gMutexCarga);
    if (!gCargado.load(std::memory_order_relaxed)) {
        Cargar();
        gCargado.store(true, std::memory_order_release);
    }
    return gFunciones;
}

bool SonidoCargado() { return gCargado.load(std::memory_order_acquire); }

} // namespace poquer
