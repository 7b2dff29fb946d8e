#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU used by the game while its background music plays and the table sits
# idle: the real program under Xvfb, playing through a sound server of the
# script's own (PipeWire with pipewire-pulse and a null sink,
# bench/servidor_sonido.sh) on SDL's default driver, as a player hears it;
# the process's CPU time over 30 seconds, from a few seconds after its
# window shows. Goal: at most 1.5 % of one core, for every track.
#   bench/cpu_musica.sh [builddir] [seconds] [track] [from]
# (default build/default, 30, the track the game draws at random, and 3 s
# after the window shows). A track 1 to 6 is played whatever the game draws:
# the script's copy of the game's media has mN.mid under every track's name.
# `from` starts the measurement later, at a track's busiest passage (the
# synth's work follows the number of notes sounding).
# The last line reads "CPU musica: X % de un núcleo ...".
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
segundos=${2:-30}
pista=${3:-}
desde=${4:-3}
case "$pista" in
    "" | [1-6]) ;;
    *) echo "pista: 1 a 6, no \"$pista\"" >&2; exit 2 ;;
esac
. "$raiz/tests/sistema/xvfb.sh"
. "$raiz/bench/servidor_sonido.sh"
arrancar_juego_con_sonido "$construccion" "$pista"
[ -n "$mesa" ] || { echo "no aparece la mesa" >&2; cat "$trabajo/juego.log" >&2; exit 1; }
# The music starts with the program; the first seconds load the window.
sleep "$desde"

medir_cpu_juego "$segundos"
kill -0 "$pid_juego" 2>/dev/null || { echo "el juego terminó antes de tiempo" >&2; cat "$trabajo/juego.log" >&2; exit 1; }
echo "El sonido del juego:"
describir_flujo
[ -n "$(pactl list short sink-inputs 2>/dev/null)" ] || { echo "el juego no suena por el servidor" >&2; exit 1; }
echo "Carga de la máquina: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$cpu_juego" -v s="$segundos_medidos" -v pista="${pista:+, pista m$pista desde $desde s}" 'BEGIN {
    printf "CPU musica: %.3f %% de un núcleo en %.1f s (objetivo <= 1.5 %%, %s)%s\n", p, s, (p <= 1.5 ? "cumple" : "NO cumple"), pista
}'
