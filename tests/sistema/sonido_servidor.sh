#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program's sound through a real sound server (PipeWire with its
# PulseAudio server and a null sink, bench/servidor_sonido.sh), on SDL's
# default driver as a player has it: the music plays on a stream of its own,
# "Música", and the sound effects on another, "Efectos". With only the music
# playing the effects' stream is closed once it has rested; a match's throws
# open it again; "Música" unchecked closes the music's.
#   tests/sistema/sonido_servidor.sh <poquer> <source tree>
# Skipped (77) without Xvfb, xdotool, PipeWire, WirePlumber, pipewire-pulse,
# pactl or dbus-daemon.
set -u
raiz=$(cd "$2" && pwd)
construccion=$(cd "$(dirname "$1")" && pwd)
. "$raiz/tests/sistema/xvfb.sh"
. "$raiz/bench/servidor_sonido.sh"
hay_ordenes Xvfb xdotool pipewire wireplumber pipewire-pulse pactl dbus-daemon || exit 77
arrancar_juego_con_sonido "$construccion"
[ -n "$mesa" ] || { echo "no aparece la mesa" >&2; cat "$trabajo/juego.log" >&2; exit 1; }

# The names of the game's streams on the server, one a line, sorted.
flujos() {
    pactl list sink-inputs 2>/dev/null | sed -n 's/^[[:space:]]*media.name = "\(.*\)"$/\1/p' | sort | tr '\n' ' '
}
# Waits up to $2 seconds for the streams to be exactly $1.
esperar_flujos() {
    local visto=""
    for _ in $(seq $(($2 * 4))); do
        visto=$(flujos)
        [ "$visto" = "$1" ] && return 0
        sleep 0.25
    done
    echo "los flujos del juego son \"$visto\", no \"$1\"" >&2
    return 1
}

fallos=0
# The music plays from the start; the effects' device, with nothing to play,
# is closed after its rest of 3 s.
esperar_flujos "Música " 15 || fallos=$((fallos + 1))
# Ctrl+J deals a match: every seat throws, and the dice are heard.
xdotool windowfocus --sync "$mesa"
xdotool key --clearmodifiers ctrl+j
esperar_flujos "Efectos Música " 15 || fallos=$((fallos + 1))
# "Música" unchecked in the configuration window (its box stands at 280,
# 240): the music's stream goes once its device has rested.
xdotool key --clearmodifiers ctrl+c
config=$(timeout 10 xdotool search --sync --onlyvisible --name '^Configuraci.{1,2}n\.$' | head -n1)
if [ -z "$config" ]; then
    echo "no aparece la configuración" >&2
    fallos=$((fallos + 1))
else
    sleep 0.3
    xdotool mousemove --window "$config" 288 248 click 1
    for _ in $(seq 60); do
        case "$(flujos)" in *Música*) sleep 0.25 ;; *) break ;; esac
    done
    case "$(flujos)" in
        *Música*) echo "la música sigue abierta sin la casilla \"Música\": $(flujos)" >&2; fallos=$((fallos + 1)) ;;
    esac
fi
kill -0 "$pid_juego" 2>/dev/null || { echo "el juego terminó antes de tiempo" >&2; cat "$trabajo/juego.log" >&2; exit 1; }
echo "flujos al final: \"$(flujos)\""
[ "$fallos" -eq 0 ]
