// SPDX-License-Identifier: GPL-2.0-or-later
#include "ficheros.h"

#include <filesystem>
#include <system_error>

namespace poquer {

namespace {

bool Existe(const std::filesystem::path& ruta)
{
    std::error_code error;
    return std::filesystem::exists(ruta, error);
}

// The data directory beside the installed program (<prefix>/bin/poquer →
// <prefix>/share/poquer), so that an installation moved or made with
// `cmake --install --prefix` elsewhere still finds its files.
std::filesystem::path DatosJuntoAlPrograma()
{
    std::error_code error;
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return programa.parent_path().parent_path() / "share" / "poquer";
}

} // namespace

std::string RutaDatos(const std::string& nombre)
{
    if (Existe(nombre))
        return nombre;
    // Only plain names are looked up elsewhere: the game asks for fixed names
    // and a path must not wander out of the data directory.
    if (nombre.empty() || nombre.find('/') != std::string::npos)
        return nombre;
    for (const std::filesystem::path& carpeta : {DatosJuntoAlPrograma(), std::filesystem::path(POQUER_DATADIR)}) {
        if (carpeta.empty())
            continue;
        const std::filesystem::path ruta = carpeta / nombre;
        if (Existe(ruta))
            return ruta.string();
    }
    return nombre;
}

} // namespace poquer
