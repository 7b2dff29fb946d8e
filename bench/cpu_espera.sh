#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU used by the game while a human player's turn waits, music off: the
# real program under Xvfb, "Música" unchecked in the configuration window,
# a dice-poker match started with Ctrl+J (player 1 is a person and opens the
# first hand), then the process's CPU time over 20 seconds of waiting.
# Goal: at most 0.3 % of one core.
#   bench/cpu_espera.sh [builddir] [seconds]   (default build/default, 20)
# The figure is on the last line; a screenshot of the table is left in the
# build folder as cpu_espera.png.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
segundos=${2:-20}
juego="$construccion/poquer"
[ -x "$juego" ] || { echo "falta $juego" >&2; exit 2; }
. "$raiz/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool || exit 2
arrancar_xvfb || { echo "Xvfb no arranca" >&2; exit 1; }
preparar_juego "$raiz"
cd "$trabajo/juego"
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$juego" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!

mesa=$(timeout 30 xdotool search --sync --onlyvisible --name '^POQUER DE DADOS$' | head -n1)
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

# CPU time in nanoseconds from the scheduler's own accounting, per thread
# ("tid name ns"): the clock ticks of /proc/<pid>/stat are 10 ms each, too
# coarse for a process that wakes for a few microseconds at a time.
hilos() {
    for t in /proc/"$pid_juego"/task/*; do
        [ -r "$t/schedstat" ] || continue
        printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")"
    done 2>/dev/null
}
hilos >"$trabajo/hilos_antes"
t0=$(date +%s.%N)
sleep "$segundos"
t1=$(date +%s.%N)
hilos >"$trabajo/hilos_despues"
# A thread that began during the wait counts from zero.
join -a2 -o 2.1,2.2,1.3,2.3 -e 0 <(sort "$trabajo/hilos_antes") <(sort "$trabajo/hilos_despues") >"$trabajo/hilos"
echo "CPU de cada hilo en la espera (ms):"
awk '{ printf "  %s %-16s %8.2f\n", $1, $2, ($4 - $3) / 1e6 }' "$trabajo/hilos"
import -window root "$construccion/cpu_espera.png" 2>/dev/null || true

kill -0 "$pid_juego" 2>/dev/null || { echo "el juego terminó antes de tiempo" >&2; cat "$trabajo/juego.log" >&2; exit 1; }
awk -v t0="$t0" -v t1="$t1" '{ ns += $4 - $3 } END {
    p = ns / 1e9 / (t1 - t0) * 100
    printf "cpu en espera: %.3f %% de un núcleo en %.1f s (objetivo <= 0.3 %%, %s)\n", p, t1 - t0, (p <= 0.3 ? "cumple" : "NO cumple")
}' "$trabajo/hilos"
