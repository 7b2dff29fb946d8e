#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck disable=SC2086 # FORMATO and entradas are word lists, split on purpose
# Synthesises the dice sound (assets/dados.wav): five dice thrown onto the
# cloth of a card table. Built from nothing but sox:
#   golpe  - a die landing on the cloth: a short low thump (a damped sine
#            under low-passed noise), dull because the felt soaks up the highs;
#   clic   - two dice knocking together: a bright noise burst of a few
#            milliseconds with a ringing band, like bone or hard plastic;
#   roce   - the dice tumbling over the felt: a soft, fluttering band of noise.
# The events are placed by hand on a time line: a first hard landing, a
# tumble that thins out, and the last die rocking to rest. A fixed table and
# sox's repeatable mode make the file identical on every run.
#
# Usage: tools/hacer_dados.sh [output file]   (default: assets/dados.wav of the repo)
set -eu

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
SALIDA=${1:-"$RAIZ/assets/dados.wav"}

if ! command -v sox >/dev/null 2>&1; then
    echo "Falta sox (paquete sox)" >&2
    exit 1
fi

TEMPORAL=$(mktemp -d)
trap 'rm -rf "$TEMPORAL"' EXIT
trap 'exit 130' INT TERM HUP

# Intermediate files are 32-bit float so that nothing is dithered or clipped
# before the final mix.
FORMATO="-r 44100 -c 1 -e floating-point -b 32"
n=0

# golpe START_S VOLUME PITCH_HZ
golpe() {
    n=$((n + 1))
    sox -R -n $FORMATO "$TEMPORAL/tono.wav" synth 0.09 sine "$3" fade l 0.002 0.09 0.085
    sox -R -n $FORMATO "$TEMPORAL/ruido.wav" synth 0.05 brownnoise lowpass 700 fade l 0.001 0.05 0.048
    sox -R -m -v 0.8 "$TEMPORAL/tono.wav" -v 0.9 "$TEMPORAL/ruido.wav" $FORMATO "$TEMPORAL/e$n.wav" \
        vol "$2" pad "$1"
}

# clic START_S VOLUME RING_HZ
clic() {
    n=$((n + 1))
    sox -R -n $FORMATO "$TEMPORAL/ruido.wav" synth 0.012 whitenoise gain -6 highpass 1800 fade l 0.0005 0.012 0.0115
    sox -R -n $FORMATO "$TEMPORAL/tono.wav" synth 0.025 sine "$3" fade l 0.0005 0.025 0.0245
    sox -R -m -v 0.7 "$TEMPORAL/ruido.wav" -v 0.5 "$TEMPORAL/tono.wav" $FORMATO "$TEMPORAL/e$n.wav" \
        vol "$2" pad "$1"
}

# roce START_S LENGTH_S VOLUME
roce() {
    n=$((n + 1))
    sox -R -n $FORMATO "$TEMPORAL/e$n.wav" synth "$2" pinknoise sinc 300-2500 \
        tremolo 23 70 fade q 0.02 "$2" "$(echo "$2" | awk '{ print $1 * 0.7 }')" \
        vol "$3" pad "$1"
}

# The landing: the handful of dice hits the cloth almost at once.
golpe 0.000 1.00 110
clic  0.004 0.80 4300
golpe 0.017 0.85 135
clic  0.022 0.95 3700
golpe 0.031 0.70 120
clic  0.041 0.70 5100
clic  0.058 0.55 3900
# The tumble over the felt, thinning out and fading.
roce  0.010 0.55 0.35
golpe 0.085 0.55 150
clic  0.097 0.60 4600
clic  0.131 0.45 3500
golpe 0.160 0.45 125
clic  0.188 0.50 4100
clic  0.214 0.35 5400
golpe 0.262 0.35 140
clic  0.291 0.40 3800
clic  0.345 0.28 4700
golpe 0.390 0.25 130
clic  0.433 0.30 4000
# The last die rocks on an edge and settles, faster and softer each time.
golpe 0.540 0.30 160
clic  0.548 0.22 4400
golpe 0.640 0.22 165
clic  0.646 0.16 4400
golpe 0.705 0.16 170
clic  0.709 0.11 4400
golpe 0.745 0.10 175
golpe 0.772 0.06 180

i=1
entradas=""
while [ "$i" -le "$n" ]; do
    entradas="$entradas $TEMPORAL/e$i.wav"
    i=$((i + 1))
done

mkdir -p "$(dirname "$SALIDA")"
# The mix goes to a file of its own first: sox -m does not tell the effects
# after it how long the mixed sound is, and the end fade needs to know.
sox -R -m $entradas $FORMATO "$TEMPORAL/mezcla.wav"
# Peak at -3 dBFS: the dice sit below the voices (-1 dBFS) and above the music.
sox -R "$TEMPORAL/mezcla.wav" -r 44100 -c 1 -e signed-integer -b 16 "$SALIDA" \
    pad 0 0.12 highpass 40 reverb 12 20 10 0 channels 1 \
    fade t 0 -0 0.06 \
    gain -n -3

printf '%s %ss\n' "$SALIDA" "$(soxi -D "$SALIDA")"
