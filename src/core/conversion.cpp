// SPDX-License-Identifier: GPL-2.0-or-later
#include "conversion.h"

#include <cstddef>

namespace poquer {

namespace {

bool EsBlanco(char c)
{
    // A tab pasted in front of the number is as blank as a space; other
    // control characters are not blanks and make the text no number.
    return c == ' ' || c == '\t';
}

} // namespace

std::int32_t TextoAEntero(const std::string& texto)
{
    auto fallo = [&texto]() {
        // The report reads the error through what(), which ends at the first
        // NUL: a NUL in the box is shown as the symbol for null (U+2400), so
        // the report still names the whole text and ends as it should.
        std::string nombrado;
        for (const char c : texto)
            nombrado += c == '\0' ? std::string("\xe2\x90\x80") : std::string(1, c);
        return ErrorConversion("'" + nombrado + "' no es un valor entero válido.");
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
