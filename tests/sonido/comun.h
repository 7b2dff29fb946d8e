// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the sound tests share: a private folder of fixtures and a patient wait
// for the audio thread.
#include "fixturas.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace poquer::prueba {

// A folder of this process's own, removed at the end.
class CarpetaTemporal {
public:
    CarpetaTemporal()
        : ruta_(std::filesystem::temp_directory_path()
                / ("poquer_sonido_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaTemporal()
    {
        std::error_code error;
        std::filesystem::remove_all(ruta_, error);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    std::string Crear(const std::string& nombre, const Bytes& datos) const
    {
        const auto ruta = ruta_ / nombre;
        Escribir(ruta, datos);
        return ruta.string();
    }
    std::string Ruta(const std::string& nombre) const { return (ruta_ / nombre).string(); }
    const std::filesystem::path& Raiz() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// The audio thread runs at the pace of the sound: wait for it, with a bound
// far above what a loaded machine needs so that a fault fails rather than hangs.
inline bool EsperarHasta(const std::function<bool()>& condicion,
                         std::chrono::milliseconds limite = std::chrono::seconds(10))
{
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > fin)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void Dormir(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace poquer::prueba
