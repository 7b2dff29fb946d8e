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
en_sesion_orca "$0" "$@"

. "$fuentes/tests/sistema/xvfb.sh"
trap terminar_sesion_orca EXIT

fallo() {
    echo "FALLO: $*" >&2
    tail -n 20 "$dichos" >&2
    exit 1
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
    # What follows that first utterance is still to be waited for.
    visto=$(head -n "$((antes + 1))" "$dichos" | palabras | wc -l)
}

arrancar_escritorio || exit 1
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1
SDL_AUDIODRIVER=dummy "$programa" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!
tecla() {
    xdotool key --clearmodifiers "$@"
}
esperar 'POQUER DE DADOS' 60

# "Cancelar Juego Actual", each key timed: F10, its letter, Return on the box.
cancelar() {
    medir F10
    medir a
    esperar 'CANCELADO' 60
    medir Return
}

# Dice poker: the person's turns until the hand's result. Each turn: the
# arrows round the dice, Space on a die, Tab on to the buttons; the first
# turn throws the die it marked, the second stands.
xdotool key ctrl+j
ronda=1
while :; do
    jugar_hasta "Descarte $ronda|Juego para|Hay Empate"
    dicho_visto 'Juego para|Hay Empate' && break
    jugar_hasta 'Turno de Sin Nombre'
    jugar_hasta 'Sin Nombre, dado 1'
    if [ "$ronda" -eq 1 ]; then
        for tecla in Right Right Right Left Left space space space Tab Tab Tab Tab Tab; do medir "$tecla"; done
    else
        for tecla in Right Right Right Left Left space space Tab Tab Tab Tab; do medir "$tecla"; done
    fi
    xdotool key space
    ronda=$((ronda + 1))
done
esperar 'OK.*button' 60
medir Return
cancelar

# La Ronda, chosen in the configuration window: the person's turn of the
# first round, the arrows over the values, one chosen, Tab to "Descarte".
sleep 2
xdotool key ctrl+c
esperar 'Configuraci' 30
for _ in 1 2 3; do xdotool key Tab; sleep 0.3; done
xdotool key Right
esperar '^La Ronda$' 30
medir Escape
xdotool key ctrl+j
jugar_hasta '^As( |$)'
for tecla in Down Down Down Up Up Up space Tab shift+Tab; do medir "$tecla"; done
cancelar
sleep 1
xdotool key alt+x
esperar_fin_juego 100

grep -c DELUGE "$registro_orca" | awk '{print "DELUGE en el registro de Orca: " $1}'
sort -n "$tiempos" | awk '{t[NR] = $1} END {
    if (NR == 0) exit 1
    m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "teclas: %d  mediana: %.3f s  peor: %.3f s  (objetivo: 0.5 s y 1.5 s)\n", NR, m, t[NR]}'
