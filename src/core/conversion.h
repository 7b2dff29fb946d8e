// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Decimal text to a 32-bit integer, the way the bet box reads it: leading
// blanks, an optional sign, decimal digits, nothing after them, and a value
// that fits in 32 bits. Anything else throws ErrorConversion, whose text names
// the rejected text in Spanish.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace poquer {

class ErrorConversion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::int32_t TextoAEntero(const std::string& texto);

} // namespace poquer
