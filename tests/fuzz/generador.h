// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Texts for the bet box, drawn from a small grammar that lingers where a
// conversion goes wrong: blanks of every kind before the number, signs alone
// and doubled, runs of leading zeros, the edges of the 32-bit and 64-bit
// ranges, long digit strings, junk after the digits, UTF-8 look-alikes of
// digits, signs and spaces, and NUL bytes anywhere. One text in eight is
// plain random bytes.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace poquer::fuzz {

class GeneradorTextos {
public:
    explicit GeneradorTextos(std::uint64_t semilla) : azar_(semilla) {}

    std::string Siguiente()
    {
        if (Uno(8) == 0)
            return BytesAlAzar();
        std::string texto = Blancos() + Signo() + Ceros() + Cifras() + Cola();
        // Now and then one byte somewhere becomes something else, which
        // reaches the places no part of the grammar names.
        if (!texto.empty() && Uno(10) == 0)
            texto[Uno(texto.size())] = static_cast<char>(Uno(256));
        if (Uno(20) == 0)
            texto.insert(Uno(texto.size() + 1), 1, '\0');
        return texto;
    }

private:
    std::size_t Uno(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar_); }

    template <std::size_t N>
    std::string_view De(const std::string_view (&opciones)[N])
    {
        return opciones[Uno(N)];
    }

    std::string BytesAlAzar()
    {
        std::string s(Uno(24), '\0');
        for (char& c : s)
            c = static_cast<char>(Uno(256));
        return s;
    }

    std::string Blancos()
    {
        static constexpr std::string_view blancos[] = {
            " ", " ", " ", "\t", "\n", "\r", "\v", "\f", std::string_view("\0", 1), "\x01", "\x1f", "\x7f",
            "\xc2\xa0",     // no-break space
            "\xe3\x80\x80", // ideographic space
            "\xe2\x80\x8b", // zero-width space
        };
        std::string s;
        const std::size_t n = Uno(3) == 0 ? 0 : Uno(5);
        for (std::size_t i = 0; i < n; ++i)
            s += Uno(6) == 0 ? De(blancos) : " ";
        return s;
    }

    std::string Signo()
    {
        // Mostly a sign that is fine, so that values get compared too.
        if (Uno(3) != 0)
            return std::string(Uno(2) == 0 ? "" : Uno(2) == 0 ? "-" : "+");
        static constexpr std::string_view signos[] = {
            "", "", "", "-", "-", "+", "--", "+-", "-+", "++", "- ", "+ ",
            "\xe2\x88\x92", // minus sign
            "\xef\xbc\x8b", // fullwidth plus
        };
        return std::string(De(signos));
    }

    std::string Ceros() { return Uno(4) == 0 ? std::string(Uno(30), '0') : std::string(); }

    std::string Cifras()
    {
        static constexpr std::string_view bordes[] = {
            "0", "1", "9", "100000", "100001", "99999",
            "2147483646", "2147483647", "2147483648", "2147483649", "2147483650",
            "3000000000", "4294967295", "4294967296", "4294967297",
            "9223372036854775807", "9223372036854775808", "9223372036854775809",
            "18446744073709551615", "18446744073709551616", "18446744073709551617",
            "21474836470", "214748364", "1000000000", "9999999999", "10000000000",
            "\xef\xbc\x91\xef\xbc\x92", // fullwidth 1 2
            "\xd9\xa3",                 // Arabic-Indic 3
            "",
        };
        switch (Uno(6)) {
        case 0:
            return std::string(De(bordes));
        case 1: { // any 32-bit value, negative ones as their magnitude
            const auto v = static_cast<std::int32_t>(azar_());
            const std::string s = std::to_string(v);
            return s[0] == '-' ? s.substr(1) : s;
        }
        case 2: // around the top of the range, on either side
            return std::to_string(2147483648LL + static_cast<long long>(Uno(2001)) - 1000);
        case 3: { // long digit strings
            std::string s(1 + Uno(60), '0');
            for (char& c : s)
                c = static_cast<char>('0' + Uno(10));
            return s;
        }
        case 4:
            return std::to_string(Uno(1000));
        default:
            return std::to_string(azar_());
        }
    }

    std::string Cola()
    {
        static constexpr std::string_view colas[] = {
            " ", "\t", "\n", std::string_view("\0", 1), std::string_view("\0" "5", 2),
            "a", "abc", ".", ".0", ",5", "e5", "E2", "x", "h", "$", "%", "-", "+", "0x",
            "\xc3\xb1",             // ñ
            "\xf0\x9f\x8e\xb2",     // a die
            "\xcc\x81",             // combining acute accent
            "\xc2\xa0",             // no-break space
            "\xff", "\xc3",         // broken UTF-8
        };
        return Uno(4) == 0 ? std::string(De(colas)) : std::string();
    }

    std::mt19937_64 azar_;
};

} // namespace poquer::fuzz
