#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up of the game against a bare Qt 6 window of the same size built by
# the same toolchain: median time from exec to the window mapped under Xvfb,
# over several runs, and the peak resident memory (VmHWM) at that moment.
# Goal: at most 1.3 times the bare window's time, at most 40 MiB.
#   bench/arranque.sh [builddir] [runs]     (default build/default, 9 runs)
# The figures are on the last line.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
veces=${2:-9}
[ "$veces" -ge 7 ] || { echo "hacen falta al menos 7 medidas" >&2; exit 2; }

juego="$construccion/poquer"
vacia="$construccion/bench/ventana_vacia/ventana_vacia"
esperar="$construccion/bench/ventana_vacia/esperar_ventana"
for f in "$juego" "$vacia" "$esperar"; do
    [ -x "$f" ] || { echo "falta $f: compila con POQUER_BENCH=ON" >&2; exit 2; }
done
. "$raiz/tests/sistema/xvfb.sh"
hay_ordenes Xvfb || exit 2
arrancar_xvfb || { echo "Xvfb no arranca" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy

# The game as a player starts it: in a folder with its media and help.
preparar_juego "$raiz"
cd "$trabajo/juego"

mediana() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$trabajo/juego.txt"
: >"$trabajo/vacia.txt"
# One run of each first, unmeasured, so both find the libraries in the cache.
"$esperar" "POQUER DE DADOS" 20000 "$juego" >/dev/null
"$esperar" "VENTANA VACIA" 20000 "$vacia" >/dev/null
# Alternated, so that a slow spell of the machine weighs on both alike.
for i in $(seq "$veces"); do
    "$esperar" "POQUER DE DADOS" 20000 "$juego" >>"$trabajo/juego.txt"
    "$esperar" "VENTANA VACIA" 20000 "$vacia" >>"$trabajo/vacia.txt"
    printf '.' >&2
done
echo >&2

t_juego=$(cut -d' ' -f1 "$trabajo/juego.txt" | mediana)
t_vacia=$(cut -d' ' -f1 "$trabajo/vacia.txt" | mediana)
m_juego=$(cut -d' ' -f2 "$trabajo/juego.txt" | sort -g | tail -n1)
m_vacia=$(cut -d' ' -f2 "$trabajo/vacia.txt" | sort -g | tail -n1)
echo "juego (ms KiB):"; cat "$trabajo/juego.txt"
echo "ventana vacía (ms KiB):"; cat "$trabajo/vacia.txt"

awk -v tj="$t_juego" -v tv="$t_vacia" -v mj="$m_juego" -v mv="$m_vacia" -v n="$veces" 'BEGIN {
    r = tj / tv; mib = mj / 1024
    printf "arranque (mediana de %d): juego %.1f ms, ventana vacía %.1f ms, cociente %.2f (objetivo <= 1.30, %s); memoria máxima: juego %.1f MiB, ventana vacía %.1f MiB (objetivo <= 40, %s)\n",
        n, tj, tv, r, (r <= 1.3 ? "cumple" : "NO cumple"), mib, mv / 1024, (mib <= 40 ? "cumple" : "NO cumple")
}'
