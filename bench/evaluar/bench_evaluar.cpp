// SPDX-License-Identifier: GPL-2.0-or-later
// Rates all 7 776 ordered hands of five dice per iteration, the way the
// settlement and the computer's discard call the evaluator: the dice lie on a
// seat and one description string is reused.
#include "core/estado.h"
#include "core/reglas.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using Mano = std::array<std::int32_t, 5>;

std::vector<Mano> TodasLasManos()
{
    std::vector<Mano> manos;
    manos.reserve(7776);
    for (int i = 0; i < 7776; ++i) {
        Mano m{};
        int resto = i;
        for (auto& cara : m) {
            cara = resto % 6 + 1;
            resto /= 6;
        }
        manos.push_back(m);
    }
    return manos;
}

void EvaluarTodas(benchmark::State& estado)
{
    using namespace poquer;
    const std::vector<Mano> manos = TodasLasManos();
    std::string descripcion;
    descripcion.reserve(32);
    auto& dados = jugadores[1].dados;

    for (auto _ : estado) {
        for (const Mano& m : manos) {
            for (int k = 1; k <= 5; ++k)
                dados[k].valor = m[static_cast<std::size_t>(k - 1)];
            benchmark::DoNotOptimize(EvaluarJugada(1, descripcion));
            benchmark::DoNotOptimize(descripcion.data());
        }
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(manos.size()));
}

BENCHMARK(EvaluarTodas);

} // namespace

BENCHMARK_MAIN();
