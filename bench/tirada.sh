#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Wall time of one roll of five dice on the real main window (offscreen), the
# median of 10 rolls, with the dice sound on a silent audio driver.
# Goal: 1.4 s +- 5 %.
#   bench/tirada.sh [builddir] [rolls]     (default build/default, 10)
# The figure is on the last line.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
veces=${2:-10}
programa="$construccion/bench/tirada/bench_tirada"
[ -x "$programa" ] || { echo "falta $programa: compila con POQUER_BENCH=ON" >&2; exit 2; }

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
# The game opens its sounds by name in its working directory.
cp "$raiz"/assets/*.wav "$raiz"/assets/*.mid "$trabajo/" 2>/dev/null || true
cd "$trabajo"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$programa" "$veces" 2>&1 | grep -v '^QStandardPaths'
