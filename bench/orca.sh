#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Key to speech with Orca running: during a hand of dice poker and a round of
# La Ronda, each key a blind player presses in their turn (the arrows round
# the dice and the values, Space on a die or a value, Tab) is timed from the
# moment xdotool sends it to the moment speech-dispatcher starts saying the
# first thing Orca says after it. Goal: median at most 0.5 s, worst at most
# 1.5 s. Same desktop as tests/sistema/orca.sh (Xvfb, openbox, a private
# session bus, speech-dispatcher writing each utterance with its time).
#   bench/orca.sh <poquer> [sourcedir]
# Prints every key's time, then the median and the worst.
set -u

programa=$(realpath "$1")
fuentes=$(realpath "${2:-$(dirname "$0")/..}")

. "$fuentes/tests/sistema/sesion_orca.sh"
if [ -z "${DENTRO_DE_SESION_ORCA:-}" ]; then
    hay_sesion_orca || exit 77
    dentro_de_sesion_orca "$0" "$@"
    exit $?
fi

. "$fuentes/tests/sistema/xvfb.sh"
trap terminar_sesion_orca EXIT

fallo() {
    echo "FALLO: $*" >&2
    tail -n 20 "$dichos" >&2
    exit 1
}

# As in the test: waits for Orca to say $1 after what was last waited for.
visto=0
esperar() {
    local patron=$1 limite=$((${2:-60} * 10)) linea
    for _ in $(seq "$limite"); do
        linea=$(tail -n +"$((visto + 1))" "$dichos" | palabras | grep -nE -m1 -- "$patron" | cut -d: -f1)
        if [ -n "$linea" ]; then
            visto=$((visto + linea))
            return 0
        fi
        sleep 0.05
    done
    fallo "Orca no dijo «$patron»"
}

tiempos=$(mktemp)
# Presses the key $1 and times it to the first utterance that follows;
# waits until speech has been quiet for a moment first, so that one key's
# words are not taken for the next one's.
medir() {
    local antes despues inicio dicho
    sleep 0.8
    antes=$(wc -l <"$dichos")
    inicio=$(date +%s.%N)
    xdotool key --clearmodifiers "$1"
    for _ in $(seq 100); do
        despues=$(wc -l <"$dichos")
        [ "$despues" -gt "$antes" ] && break
        sleep 0.02
    done
    [ "$despues" -gt "$antes" ] || { echo "$1: sin respuesta en 5 s" >&2; echo "5.000" >>"$tiempos"; return; }
    dicho=$(sed -n "$((antes + 1))p" "$dichos")
    awk -v a="$inicio" -v b="${dicho%% *}" -v t="$1" -v d="${dicho#* }" \
        'BEGIN {printf "%-6s %6.3f s  %s\n", t, b - a, d; printf "%.3f\n", b - a >"/dev/stderr"}' 2>>"$tiempos"
    visto=$(wc -l <"$dichos")
}

arrancar_escritorio || exit 1
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1
SDL_AUDIODRIVER=dummy "$programa" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!
esperar 'POQUER DE DADOS' 60

# Dice poker: the person's turns, until the hand's result.
xdotool key ctrl+j
turno=0
while [ "$turno" -lt 2 ]; do
    esperar 'Turno de Sin Nombre|Juego para|Hay Empate' 120
    sed -n "${visto}p" "$dichos" | grep -q 'Turno de Sin Nombre' || break
    # The initial throw is no turn: the keyboard lands on die 1 only in a
    # discard round.
    esperar 'Sin Nombre, dado 1|Turno de Jugador 2' 60
    sed -n "${visto}p" "$dichos" | grep -q 'dado 1' || continue
    turno=$((turno + 1))
    for tecla in Right Right Right Left Left space space Down Up; do medir "$tecla"; done
    # Die 5 and on to "Me Planto", then "Descarte", which throws nothing
    # marked: the refusal's box, closed by Return.
    for tecla in Right Right Tab Tab; do medir "$tecla"; done
    if [ "$turno" -eq 1 ]; then
        xdotool key space
        esperar 'No hay dados seleccionados' 30
        sleep 1
        medir Return
        # Back to die 1 and mark it, then throw it.
        for tecla in shift+Tab shift+Tab space; do medir "$tecla"; done
        for _ in 1 2 3 4 5 6; do xdotool key Tab; sleep 0.2; done
        xdotool key space
    else
        xdotool key shift+Tab
        sleep 0.5
        xdotool key space
    fi
done
esperar 'Juego para|Hay Empate' 120
sleep 1
medir Return
xdotool key alt+o
sleep 1
xdotool key a
esperar 'CANCELADO' 30
sleep 1
xdotool key Return

# La Ronda: the person's turn of the first round.
sleep 2
xdotool key ctrl+c
esperar 'Configuración' 30
for _ in 1 2 3; do xdotool key Tab; sleep 0.3; done
xdotool key Right
esperar 'La Ronda' 30
xdotool key Escape
sleep 1
xdotool key ctrl+j
esperar 'Turno de Sin Nombre' 60
esperar '^As' 60
for tecla in Down Down Down Up Up Up space Tab shift+Tab Down Up; do medir "$tecla"; done
xdotool key alt+o
sleep 1
xdotool key a
esperar 'CANCELADO' 60
sleep 1
xdotool key Return
sleep 1
xdotool key alt+x
esperar_fin_juego 100

grep -c DELUGE "$registro_orca" | awk '{print "DELUGE en el registro de Orca: " $1}'
sort -n "$tiempos" | awk '{t[NR] = $1} END {
    if (NR == 0) exit 1
    m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "teclas: %d  mediana: %.3f s  peor: %.3f s  (objetivo: 0.5 s y 1.5 s)\n", NR, m, t[NR]}'
