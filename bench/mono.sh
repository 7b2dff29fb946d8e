#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A long run of random play on the real windows (offscreen, pauses off):
# at least 50 000 seeded random user actions across both game types, with
# the invariants checked as it goes. A failure prints the seed that repeats
# it (POQUER_MONO_SEMILLA=... build/.../prueba_mono).
#   bench/mono.sh [builddir] [actions] [seed]
#     (default build/default, 50000 actions, a seed from the clock)
# The count and the time are on the last line.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
acciones=${2:-50000}
semilla=${3:-azar}
[ "$acciones" -ge 50000 ] || echo "aviso: menos de 50000 acciones" >&2

mono="$construccion/tests/ui/prueba_mono"
[ -x "$mono" ] || { echo "falta $mono: compila con BUILD_TESTING=ON" >&2; exit 2; }

salida=$(mktemp)
trap 'rm -f "$salida"' EXIT

# Where the media are, so that the dice sound, the voices and the music play
# (on SDL's dummy driver); nothing is written there.
cd "$raiz/assets"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export POQUER_MONO_ACCIONES="$acciones" POQUER_MONO_SEMILLA="$semilla"
export QT_LOGGING_RULES="qt.qpa.*=false"
estado=0
"$mono" >"$salida" 2>&1 || estado=$?
grep -v "This plugin does not support" "$salida" | grep -v '^mono: [0-9]* acciones en' || true
linea=$(grep '^mono: [0-9]* acciones en' "$salida" | tail -n1 || true)
if [ "$estado" != 0 ] || [ -z "$linea" ]; then
    echo "FALLO: el juego al azar termina con estado $estado" >&2
    exit 1
fi
# "mono: N acciones en T s" → the figures alone.
echo "$linea" | sed 's/^mono: //'
