#include "conversion.h"

#include <cstddef>

namespace poquer {

namespace {

bool EsBlanco(char c)
{
    // Control characters count as blanks too, as in the classic conversion.
    return c == ' ' || (static_cast<unsigned char>(c) < 0x20 && c != '\0');
}

} // namespace

std::int32_t TextoAEntero(const std::string& texto)
{
    auto fallo = [&texto]() {
        return ErrorConversion("'" + texto + "' no es un valor entero válido.");
    };

    std::size_t i = 0;
    while (i < texto.size() && EsBlanco(texto[i]))
        ++i;

    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    if (i == texto.size())
        throw fallo();

    // Accumulate the magnitude in 64 bits and stop as soon as it can no
    // longer fit, so that any number of digits is safe.
    constexpr std::int64_t limite = 2147483648LL; // |INT32_MIN|
    std::int64_t valor = 0;
    for (; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9')
            throw fallo();
        valor = valor * 10 + (c - '0');
        if (valor > limite)
            throw fallo();
    }
    if (negativo)
        return static_cast<std::int32_t>(-valor);
    if (valor == limite)
        throw fallo();
    return static_cast<std::int32_t>(valor);
}

} // namespace poquer
