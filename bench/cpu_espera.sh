#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU used by the game while a human player's turn waits, music off: the
# real program under Xvfb, playing through a sound server of the script's
# own (PipeWire with pipewire-pulse and a null sink, bench/servidor_sonido.sh)
# on SDL's default driver, "Música" unchecked in the configuration window,
# a dice-poker match started with Ctrl+J (player 1 is a person and opens the
# first hand), then the process's CPU time over 30 seconds of waiting.
# Goal: at most 0.3 % of one core.
#   bench/cpu_espera.sh [builddir] [seconds]   (default build/default, 30)
# The figure is on the last line; a screenshot of the table is left in the
# build folder as cpu_espera.png.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
segundos=${2:-30}
. "$raiz/tests/sistema/xvfb.sh"
. "$raiz/bench/servidor_sonido.sh"
arrancar_juego_con_sonido "$construccion"
[ -n "$mesa" ] || { echo "no aparece la mesa" >&2; exit 1; }
sleep 0.5

# "Música" off: its box stands at 280, 240 of the configuration window.
xdotool windowfocus --sync "$mesa"
xdotool key --clearmodifiers ctrl+c
config=$(timeout 10 xdotool search --sync --onlyvisible --name '^Configuraci.{1,2}n\.$' | head -n1)
[ -n "$config" ] || { echo "no aparece la configuración" >&2; exit 1; }
sleep 0.3
xdotool mousemove --window "$config" 288 248 click 1
sleep 0.3

# The stakes and two initial rolls of 1.4 s each come before player 1's
# first discard turn.
xdotool windowfocus --sync "$mesa"
xdotool key --clearmodifiers ctrl+j
sleep 6

medir_cpu_juego "$segundos"
import -window root "$construccion/cpu_espera.png" 2>/dev/null || true

kill -0 "$pid_juego" 2>/dev/null || { echo "el juego terminó antes de tiempo" >&2; cat "$trabajo/juego.log" >&2; exit 1; }
echo "El sonido del juego:"
describir_flujo
echo "Carga de la máquina: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$cpu_juego" -v s="$segundos_medidos" 'BEGIN {
    printf "cpu en espera: %.3f %% de un núcleo en %.1f s (objetivo <= 0.3 %%, %s)\n", p, s, (p <= 0.3 ? "cumple" : "NO cumple")
}'
