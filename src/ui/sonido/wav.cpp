// SPDX-License-Identifier: GPL-2.0-or-later
#include "wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace poquer {

namespace {

std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void PonerLe32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

void ComprobarWav(std::vector<unsigned char>& datos, const std::string& ruta)
{
    const std::string nombre = "\"" + ruta + "\"";
    auto fallar = [&](const std::string& por) { throw std::runtime_error(nombre + por); };
    if (datos.size() < 12 || std::memcmp(datos.data(), "RIFF", 4) != 0 || std::memcmp(datos.data() + 8, "WAVE", 4) != 0)
        fallar(" no es un sonido WAV: no empieza como uno (RIFF, WAVE).");

    // The chunks as SDL walks them, each padded to an even length.
    bool hayFormato = false;
    std::uint32_t canales = 0, frecuencia = 0, bits = 0;
    const std::uint64_t total = datos.size();
    for (std::uint64_t pos = 12; pos + 8 <= total;) {
        unsigned char* cabecera = datos.data() + pos;
        const std::uint64_t cuerpo = pos + 8;
        const std::uint32_t largo = Le32(cabecera + 4);
        if (std::memcmp(cabecera, "fmt ", 4) == 0 && !hayFormato) {
            if (largo < 16 || cuerpo + 16 > total)
                break;
            canales = Le16(datos.data() + cuerpo + 2);
            frecuencia = Le32(datos.data() + cuerpo + 4);
            bits = Le16(datos.data() + cuerpo + 14);
            hayFormato = true;
        } else if (std::memcmp(cabecera, "data", 4) == 0) {
            if (!hayFormato)
                break;
            if (canales == 0 || frecuencia == 0 || bits == 0)
                fallar(" no es un sonido WAV que se pueda leer: su formato dice 0 canales, 0 Hz o 0 bits.");
            // What the file holds of the data, not what its header promises:
            // SDL would allocate the promise before finding it short.
            const std::uint64_t presentes = std::min<std::uint64_t>(largo, total - cuerpo);
            if (presentes < largo)
                PonerLe32(cabecera + 4, static_cast<std::uint32_t>(presentes));
            // At least one bit per sample of a channel, whatever the codec
            // (4 for ADPCM): a bound on the frames, so on the decoded length.
            const std::uint64_t marcos = presentes * 8 / (static_cast<std::uint64_t>(bits) * canales);
            if (marcos > static_cast<std::uint64_t>(kSegundosMaximosWav) * frecuencia)
                fallar(" es un sonido demasiado largo (" + std::to_string(marcos / frecuencia)
                       + " s); el juego no lee sonidos de más de " + std::to_string(kSegundosMaximosWav) + " s.");
            return;
        }
        pos = cuerpo + largo + (largo & 1u);
    }
    fallar(hayFormato ? " no es un sonido WAV completo: le faltan los datos (data)."
                      : " no es un sonido WAV completo: le falta el formato (fmt).");
}

} // namespace poquer
