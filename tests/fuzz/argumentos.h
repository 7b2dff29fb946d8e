// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The counts and seeds that the randomised tests take from their command line
// or environment, so that a failing run can be repeated exactly.
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace poquer::fuzz {

// A decimal number, or the end of the program with a message naming the
// argument: a mistyped seed must not silently become another run.
inline std::uint64_t Numero(const char* texto, const char* nombre)
{
    char* fin = nullptr;
    const unsigned long long v = std::strtoull(texto, &fin, 10);
    if (*texto == '\0' || *fin != '\0') {
        std::cerr << nombre << ": '" << texto << "' no es un número\n";
        std::exit(2);
    }
    return v;
}

} // namespace poquer::fuzz
