// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target: the bet box's conversion must agree with the model on
// every byte string, and must neither crash nor trip a sanitizer. A
// disagreement aborts, so libFuzzer keeps the input that shows it.
#include "comprobar.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    if (auto fallo = poquer::fuzz::Desacuerdo(texto)) {
        std::fprintf(stderr, "desacuerdo: %s\n", fallo->c_str());
        std::abort();
    }
    return 0;
}
