// SPDX-License-Identifier: GPL-2.0-or-later
// The bet box's conversion against an independent model of it, on a large
// stream of texts made to hit its edges. Each run draws a fresh seed and
// prints it on failure; --semilla=S (or POQUER_FUZZ_SEMILLA) repeats a run,
// --entradas=N (or POQUER_FUZZ_ENTRADAS) sets how many texts it tries.
#include "argumentos.h"
#include "comprobar.h"
#include "generador.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <string>

namespace poquer::fuzz {
namespace {

std::uint64_t semilla = 0;
std::uint64_t entradas = 200000;

std::string Reproducir() { return "  (repetir con --semilla=" + std::to_string(semilla) + ")"; }

// The model itself is checked where the rule leaves no doubt, so that an
// agreement between two equal mistakes cannot pass for a proof.
TEST(ModeloConversion, LeeLoQueLaReglaDice)
{
    using namespace std::string_literals;
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::string texto;
        std::optional<std::int32_t> valor;
    } casos[] = {
        {"10000", 10000}, {" \t -42", -42}, {"+0", 0}, {"-0000", 0}, {"0002147483647", max},
        {"-2147483648", min}, {"-00000000002147483648", min}, {"2147483648", {}}, {"-2147483649", {}},
        {"18446744073709551616", {}}, {"4294967296", {}}, {"", {}}, {" ", {}}, {"-", {}}, {"+-1", {}},
        {"1 ", {}}, {"\n1", {}}, {"\r1", {}}, {"\x01" "1", {}}, {"\0" "1"s, {}}, {"1\0"s, {}},
        {"12\0" "34"s, {}}, {"\xc2\xa0" "1", {}}, {"\xef\xbc\x91", {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModeloEntero(c.texto), c.valor) << Escapar(c.texto);
}

TEST(PropiedadConversion, AcuerdaConElModeloEnTextosAlAzar)
{
    GeneradorTextos generador(semilla);
    std::uint64_t desacuerdos = 0;
    for (std::uint64_t n = 0; n < entradas; ++n) {
        const std::string texto = generador.Siguiente();
        if (auto fallo = Desacuerdo(texto)) {
            // A few are enough to see the pattern; the count tells the rest.
            if (++desacuerdos <= 10)
                ADD_FAILURE() << "texto " << n << ", " << *fallo << Reproducir();
        }
    }
    EXPECT_EQ(desacuerdos, 0u) << "de " << entradas << " textos" << Reproducir();
    std::cout << "conversion: " << entradas << " entradas, " << desacuerdos << " desacuerdos, semilla " << semilla
              << "\n";
}

// Every value within a thousand of either end of the range and of zero, with
// and without a sign, leading zeros and blanks: the exact spots where an
// off-by-one in the range check lives.
TEST(PropiedadConversion, AcuerdaConElModeloEnLosBordesDelRango)
{
    const long long centros[] = {0, 2147483647LL, 2147483648LL, 4294967296LL};
    const std::string prefijos[] = {"", "+", "-", "0", "-000", " \t+00"};
    for (long long centro : centros)
        for (long long v = centro - 1000; v <= centro + 1000; ++v) {
            if (v < 0)
                continue;
            for (const std::string& p : prefijos) {
                const std::string texto = p + std::to_string(v);
                if (auto fallo = Desacuerdo(texto))
                    FAIL() << *fallo;
            }
        }
}

} // namespace
} // namespace poquer::fuzz

int main(int argc, char** argv)
{
    using namespace poquer::fuzz;
    ::testing::InitGoogleTest(&argc, argv);

    if (const char* e = std::getenv("POQUER_FUZZ_SEMILLA"))
        semilla = Numero(e, "POQUER_FUZZ_SEMILLA");
    else
        semilla = std::random_device{}();
    if (const char* e = std::getenv("POQUER_FUZZ_ENTRADAS"))
        entradas = Numero(e, "POQUER_FUZZ_ENTRADAS");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--semilla=", 0) == 0)
            semilla = Numero(argv[i] + 10, "--semilla");
        else if (arg.rfind("--entradas=", 0) == 0)
            entradas = Numero(argv[i] + 11, "--entradas");
        else {
            std::cerr << "argumento desconocido: " << arg << "\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
