// SPDX-License-Identifier: GPL-2.0-or-later
#include "core/conversion.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace poquer::prueba {
namespace {

struct Caso {
    std::string texto;
    std::optional<std::int32_t> valor; // none: the text is no integer
};

void PrintTo(const Caso& c, std::ostream* os) { *os << "'" << c.texto << "'"; }

class TextoAEnteroPrueba : public ::testing::TestWithParam<Caso> {};

TEST_P(TextoAEnteroPrueba, ConvierteORechaza)
{
    const Caso& c = GetParam();
    // A row with a value must convert to exactly that value; the streamed text names the failing
    // row.
    if (c.valor) {
        EXPECT_EQ(TextoAEntero(c.texto), *c.valor) << "'" << c.texto << "'";
        return;
    }
    // A row without a value must throw ErrorConversion. If the conversion returns instead, the
    // test records a failure that shows the value it produced.
    try {
        const std::int32_t v = TextoAEntero(c.texto);
        ADD_FAILURE() << "'" << c.texto << "' dio " << v;
    } catch (const ErrorConversion& e) {
        // The report names the text exactly as the box holds it.
        EXPECT_EQ(std::string(e.what()), "'" + c.texto + "' no es un valor entero válido.");
    }
}

// The int32 limits. The rows "2147483647" and "-2147483648" must give exactly these, and one step
// past either end must be rejected, as must a very long run of digits.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// Accepted forms take leading blanks or tabs, one sign and any number of leading zeros. Rejected
// forms include empty or blank text, a lone or doubled sign, a blank after the sign, trailing or
// inner blanks, a decimal point, a hex prefix, a control byte, full-width digits and a non-ASCII
// letter.
INSTANTIATE_TEST_SUITE_P(CajaDeApuesta, TextoAEnteroPrueba, ::testing::Values(
    Caso{"10000", 10000},
    Caso{"0", 0},
    Caso{"-0", 0},
    Caso{"+25", 25},
    Caso{"-500", -500},
    Caso{"   1200", 1200},
    Caso{"\t 7", 7},
    Caso{"  -3", -3},
    Caso{"000000000000000000000042", 42},
    Caso{"100001", 100001},
    Caso{"2147483647", Max},
    Caso{"-2147483648", Min},
    Caso{"2147483648", std::nullopt},
    Caso{"-2147483649", std::nullopt},
    Caso{"99999999999999999999999999999999", std::nullopt},
    Caso{"", std::nullopt},
    Caso{"   ", std::nullopt},
    Caso{"-", std::nullopt},
    Caso{"+", std::nullopt},
    Caso{"- 5", std::nullopt},
    Caso{"+-5", std::nullopt},
    Caso{"abc", std::nullopt},
    Caso{"12abc", std::nullopt},
    Caso{"12 ", std::nullopt},
    Caso{"1 000", std::nullopt},
    Caso{"1.5", std::nullopt},
    Caso{"0x10", std::nullopt},
    Caso{"\x01" "5", std::nullopt},
    Caso{"１２", std::nullopt},
    Caso{"ñ", std::nullopt}));

} // namespace
} // namespace poquer::prueba
