#include "ficheros.h"

#include <filesystem>
#include <system_error>

namespace poquer {

std::string RutaDatos(const std::string& nombre)
{
    std::error_code error;
    if (std::filesystem::exists(nombre, error))
        return nombre;
    const std::filesystem::path instalado = std::filesystem::path(POQUER_DATADIR) / nombre;
    if (std::filesystem::exists(instalado, error))
        return instalado.string();
    return nombre;
}

} // namespace poquer
