#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Speed of the hand evaluator: evaluations per second over all 7 776 hands,
# the median of five repetitions. Builds nothing: run it on a configured and
# built tree (a release build, e.g. the `default` preset).
#
#   bench/evaluar.sh [build dir]      (default: build/default of this checkout)
#
# The last line gives the figure and the goal; the exit status is 1 when the
# goal is missed.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$raiz/build/default}
programa="$dir/bench/evaluar/bench_evaluar"
objetivo=20000000

if [ ! -x "$programa" ]; then
    echo "No se encuentra $programa: compila antes (cmake --build --preset default)." >&2
    exit 2
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT

"$programa" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json

# The median aggregate's items_per_second, as a whole number.
n=$(awk '
    /"aggregate_name"/ { mediana = ($0 ~ /"median"/) }
    /"items_per_second"/ && mediana {
        gsub(/[^0-9.eE+-]/, "", $2); printf "%.0f\n", $2; exit
    }' "$json")

if [ -z "$n" ]; then
    echo "No se pudo leer el resultado del benchmark." >&2
    exit 2
fi

echo "EvaluarJugada: $n evaluaciones/s (objetivo >= $objetivo)"
[ "$n" -ge "$objetivo" ]
