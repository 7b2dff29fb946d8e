// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A second reading of the bet box's conversion, written from the rule rather
// than from the game's code, so that the two can be run side by side: leading
// blanks, an optional sign, decimal digits and nothing after them, with a
// value in the signed 32-bit range.
//
// "Blanks" are space and tab, the blank class of the C library (isblank):
// what a player types or pastes in front of a number. Every other byte,
// NUL and the other control characters included, is no blank, and neither is
// any non-ASCII space (NBSP and the like): the box holds UTF-8, and a
// conversion that skipped such bytes would accept text the player cannot see.
//
// The range is checked on the digit string itself (length, then order), not
// by accumulating, so an overflow in the game's arithmetic cannot hide
// behind the same overflow here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace poquer::fuzz {

inline bool EsBlancoModelo(char c) { return c == ' ' || c == '\t'; }

inline std::optional<std::int32_t> ModeloEntero(std::string_view texto)
{
    std::size_t i = 0;
    while (i < texto.size() && EsBlancoModelo(texto[i]))
        ++i;
    std::string_view resto = texto.substr(i);

    bool negativo = false;
    if (!resto.empty() && (resto.front() == '+' || resto.front() == '-')) {
        negativo = resto.front() == '-';
        resto.remove_prefix(1);
    }
    if (resto.empty())
        return std::nullopt;
    for (char c : resto)
        if (c < '0' || c > '9')
            return std::nullopt;

    const std::size_t primera = resto.find_first_not_of('0');
    if (primera == std::string_view::npos)
        return 0;
    const std::string_view cifras = resto.substr(primera);
    // |INT32_MIN| = 2147483648, INT32_MAX = 2147483647: ten digits each, so
    // equal lengths compare as numbers when compared as text.
    const std::string_view tope = negativo ? "2147483648" : "2147483647";
    if (cifras.size() > tope.size() || (cifras.size() == tope.size() && cifras > tope))
        return std::nullopt;

    std::int64_t magnitud = 0;
    for (char c : cifras)
        magnitud = magnitud * 10 + (c - '0');
    return static_cast<std::int32_t>(negativo ? -magnitud : magnitud);
}

// The error text the box's report must show for a rejected text. The report
// reads it as a C string, so a NUL in the box appears as the symbol for null
// (U+2400); a text cut short at the NUL would name the wrong text and lose
// the rest of the sentence.
inline std::string TextoDeError(std::string_view texto)
{
    std::string nombrado;
    for (char c : texto) {
        if (c == '\0')
            nombrado += "\xe2\x90\x80";
        else
            nombrado += c;
    }
    return "'" + nombrado + "' no es un valor entero válido.";
}

// The text with every byte outside printable ASCII spelled as an escape, so
// that a failing input can be read and pasted back into a test.
inline std::string Escapar(std::string_view texto)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string s = "\"";
    for (char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (b >= 0x20 && b < 0x7f) {
            s += c;
        } else {
            // Split the literal after each escape so a following hex digit
            // is not swallowed by it.
            s += "\\x";
            s += hex[b >> 4];
            s += hex[b & 15];
            s += "\" \"";
        }
    }
    s += '"';
    return s;
}

} // namespace poquer::fuzz
