#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up of the game against a bare Qt 6 window of the same size built by
# the same toolchain: time from exec to the window mapped under Xvfb, over
# alternated runs (median and quartiles), and the peak resident memory
# (VmHWM) at that moment.
# Goal: median at most 1.6 times the bare window's, at most 40 MiB.
# Also measured, for what the game's own work costs: the same window with one
# line of text and the sound libraries linked (ventana_letra).
#   bench/arranque.sh [builddir] [runs]     (default build/default, 21 runs)
# Environment:
#   POQUER_AUDIO=pulse   a PulseAudio daemon of the script's own, with a null
#                        sink, instead of SDL's dummy driver (Debian package
#                        pulseaudio: apt-get install pulseaudio)
#   POQUER_BUS=1         a D-Bus session bus and the accessibility bus, as a
#                        desktop session has (dbus-daemon, at-spi2-core)
#   POQUER_COMPARAR=exe  a second build of the game, measured in the same
#                        alternation (to weigh one change)
# The figures are on the last line.
set -eu

raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=$(cd "${1:-$raiz/build/default}" && pwd)
veces=${2:-21}
[ "$veces" -ge 7 ] || { echo "hacen falta al menos 7 medidas" >&2; exit 2; }

juego="$construccion/poquer"
vacia="$construccion/bench/ventana_vacia/ventana_vacia"
letra="$construccion/bench/ventana_vacia/ventana_letra"
esperar="$construccion/bench/ventana_vacia/esperar_ventana"
otro=${POQUER_COMPARAR:-}
for f in "$juego" "$vacia" "$letra" "$esperar" ${otro:+"$otro"}; do
    [ -x "$f" ] || { echo "falta $f: compila con POQUER_BENCH=ON" >&2; exit 2; }
done
. "$raiz/tests/sistema/xvfb.sh"
hay_ordenes Xvfb || exit 2
pid_pulse=""
pid_bus=""
pid_a11y=""
terminar_bench() {
    for p in "$pid_a11y" "$pid_bus" "$pid_pulse"; do
        [ -n "$p" ] && kill "$p" 2>/dev/null
    done
    terminar
}
trap terminar_bench EXIT
arrancar_xvfb || { echo "Xvfb no arranca" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR="$trabajo/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

if [ "${POQUER_AUDIO:-dummy}" = pulse ]; then
    hay_ordenes pulseaudio || { echo "instala pulseaudio (apt-get install pulseaudio)" >&2; exit 2; }
    export HOME="$trabajo" PULSE_SERVER="unix:$trabajo/pulse.sock" SDL_AUDIODRIVER=pulseaudio
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$trabajo/pulse.sock" \
        --load="module-null-sink" 2>"$trabajo/pulse.log" &
    pid_pulse=$!
    for _ in $(seq 100); do [ -S "$trabajo/pulse.sock" ] && break; sleep 0.1; done
    [ -S "$trabajo/pulse.sock" ] || { cat "$trabajo/pulse.log" >&2; exit 1; }
else
    export SDL_AUDIODRIVER=dummy
fi

if [ "${POQUER_BUS:-0}" = 1 ]; then
    hay_ordenes dbus-daemon || exit 2
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" 2>"$trabajo/bus.log" &
    pid_bus=$!
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.1; done
    /usr/libexec/at-spi-bus-launcher 2>"$trabajo/a11y.log" &
    pid_a11y=$!
    sleep 1
fi

# The game as a player starts it: in a folder with its media and help.
preparar_juego "$raiz"
cd "$trabajo/juego"

# Median and quartiles (interpolated between neighbours) of one column.
cuartiles() {
    sort -g | awk '{ v[NR] = $1 }
        function q(p,   h, i) { h = (NR - 1) * p + 1; i = int(h); return v[i] + (h - i) * (v[i + 1] - v[i]) }
        END { printf "%.1f %.1f %.1f", q(0.25), q(0.5), q(0.75) }'
}

programas=("POQUER DE DADOS:$juego" "VENTANA VACIA:$vacia" "VENTANA CON LETRA:$letra")
[ -n "$otro" ] && programas+=("POQUER DE DADOS:$otro")
for i in "${!programas[@]}"; do : >"$trabajo/$i.txt"; done
# One run of each first, unmeasured, so that all find the libraries in the
# cache; then alternated, so that a slow spell of the machine weighs on all.
for i in "${!programas[@]}"; do
    "$esperar" "${programas[$i]%%:*}" 20000 "${programas[$i]#*:}" >/dev/null
done
for _ in $(seq "$veces"); do
    for i in "${!programas[@]}"; do
        "$esperar" "${programas[$i]%%:*}" 20000 "${programas[$i]#*:}" >>"$trabajo/$i.txt"
    done
    printf '.' >&2
done
echo >&2
for i in "${!programas[@]}"; do echo "${programas[$i]#*:} (ms KiB):"; paste -sd' ' "$trabajo/$i.txt"; done

resumen() {  # file -> "q1 median q3 peak-KiB-median peak-KiB-max"
    echo "$(cut -d' ' -f1 "$1" | cuartiles) $(cut -d' ' -f2 "$1" | cuartiles | cut -d' ' -f2)" \
        "$(cut -d' ' -f2 "$1" | sort -g | tail -n1)"
}
# "q1 median q3 KiB" -> "median [q1, q3] ms, MiB"
cifras() { awk -v a="$*" 'BEGIN { split(a, q, " "); printf "%.1f [%.1f, %.1f] ms, %.1f MiB", q[2], q[1], q[3], q[4] / 1024 }'; }
read -r j1 jm j3 mj xj <<<"$(resumen "$trabajo/0.txt")"
read -r v1 vm v3 mv _ <<<"$(resumen "$trabajo/1.txt")"
read -r l1 lm l3 ml _ <<<"$(resumen "$trabajo/2.txt")"
if [ -n "$otro" ]; then
    read -r o1 om o3 mo _ <<<"$(resumen "$trabajo/3.txt")"
    echo "comparado $otro: $(cifras "$o1 $om $o3 $mo")"
fi
echo "ventana con letra y las bibliotecas de sonido: $(cifras "$l1 $lm $l3 $ml");" \
    "$(awk -v j="$jm" -v v="$vm" -v l="$lm" -v mj="$mj" -v ml="$ml" 'BEGIN {
        printf "%.2f veces la vacía; el juego, %.2f veces su tiempo y %.1f MiB más", l / v, j / l, (mj - ml) / 1024 }')"
awk -v n="$veces" -v j="$j1 $jm $j3" -v v="$v1 $vm $v3" -v mj="$mj" -v mv="$mv" -v xj="$xj" \
    -v audio="${POQUER_AUDIO:-dummy}" -v bus="${POQUER_BUS:-0}" 'BEGIN {
    split(j, qj, " "); split(v, qv, " ")
    r = qj[2] / qv[2]; mib = mj / 1024
    printf "arranque (%d alternadas, audio %s, bus %s; mediana [cuartiles]): juego %.1f [%.1f, %.1f] ms, ventana vacía %.1f [%.1f, %.1f] ms, cociente %.2f (objetivo <= 1.60, %s); memoria máxima: juego %.1f MiB (la mayor %.1f), ventana vacía %.1f MiB (objetivo <= 40, %s)\n",
        n, audio, (bus ? "sí" : "no"), qj[2], qj[1], qj[3], qv[2], qv[1], qv[3], r, (r <= 1.6 ? "cumple" : "NO cumple"),
        mib, xj / 1024, mv / 1024, (xj / 1024 <= 40 ? "cumple" : "NO cumple")
}'
