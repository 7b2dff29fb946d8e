#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU of one core spent while the background music plays for 20 s on SDL's
# dummy audio driver (which still pulls the mix in real time).
#   bench/cpu_musica.sh [builddir]      (default: build/default)
# The last line reads "CPU musica: X % de un núcleo (objetivo <= 1.5 %)".
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$raiz/build/default"}
case $build in /*) ;; *) build="$(pwd)/$build" ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_musica -- -j2 >/dev/null

pista=""
[ -f "$raiz/assets/m1.mid" ] && pista="$raiz/assets/m1.mid"
SDL_AUDIODRIVER=dummy "$build/tests/sonido/bench_musica" $pista 20
