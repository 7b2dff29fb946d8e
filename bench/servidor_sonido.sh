# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the CPU benchmarks: a sound server of their own, as a desktop
# runs it (PipeWire, its session manager WirePlumber and its PulseAudio
# server pipewire-pulse), in a runtime folder of its own under $trabajo,
# playing into a null sink made the default. The game is then started with
# no SDL_AUDIODRIVER, so that SDL picks its driver as it would for a player.
# Source it after tests/sistema/xvfb.sh; it sets `pids_sonido`.

pids_sonido=""

parar_servidor_sonido() {
    local p
    for p in $pids_sonido; do
        kill "$p" 2>/dev/null || true
    done
    pids_sonido=""
}

# Starts the server and waits for its null sink. False, with the logs on
# stderr, when it does not come up.
arrancar_servidor_sonido() {
    hay_ordenes pipewire wireplumber pipewire-pulse pactl || return 1
    export XDG_RUNTIME_DIR="$trabajo/sonido"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # A session bus of its own, as a desktop session has: WirePlumber will
    # not run without one, and nothing may reach the user's own.
    hay_ordenes dbus-daemon || return 1
    dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --nopidfile \
        >"$trabajo/dbus.log" 2>&1 &
    pids_sonido="$pids_sonido $!"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    for _ in $(seq 50); do
        [ -S "$XDG_RUNTIME_DIR/bus" ] && break
        sleep 0.1
    done
    # The server keeps its state under the home folder.
    export HOME="$trabajo/casa"
    mkdir -p "$HOME"
    unset PULSE_SERVER PIPEWIRE_REMOTE SDL_AUDIODRIVER
    pipewire >"$trabajo/pipewire.log" 2>&1 &
    pids_sonido="$pids_sonido $!"
    for _ in $(seq 50); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.1
    done
    wireplumber >"$trabajo/wireplumber.log" 2>&1 &
    pids_sonido="$pids_sonido $!"
    pipewire-pulse >"$trabajo/pipewire-pulse.log" 2>&1 &
    pids_sonido="$pids_sonido $!"
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    if ! pactl load-module module-null-sink sink_name=nula >/dev/null 2>&1 \
        || ! pactl set-default-sink nula; then
        cat "$trabajo/dbus.log" "$trabajo/pipewire.log" "$trabajo/wireplumber.log" "$trabajo/pipewire-pulse.log" >&2
        return 1
    fi
}

# What the game's sound goes through, once it plays: the client library and
# the sample format of its stream, as the server sees them.
describir_flujo() {
    pactl list sink-inputs 2>/dev/null | grep -E 'Sample Spec|client.api|application.process.binary|node.latency|Buffer|Latency' \
        | sed 's/^[[:space:]]*/  /' | sort -u
}

# CPU time of the game started as $pid_juego over $1 seconds, from the
# scheduler's own accounting of each thread, in nanoseconds (the clock
# ticks of /proc/<pid>/stat are 10 ms each, too coarse for a process that
# wakes for a few microseconds at a time). Prints each thread's share, and
# leaves the share of one core, in per cent, in `cpu_juego`.
medir_cpu_juego() {
    local t0 t1
    hilos() {
        for t in /proc/"$pid_juego"/task/*; do
            [ -r "$t/schedstat" ] || continue
            printf '%s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")"
        done 2>/dev/null
    }
    hilos >"$trabajo/hilos_antes"
    t0=$(date +%s.%N)
    sleep "$1"
    t1=$(date +%s.%N)
    hilos >"$trabajo/hilos_despues"
    # A thread that began meanwhile counts from zero.
    join -a2 -o 2.1,2.2,1.3,2.3 -e 0 <(sort "$trabajo/hilos_antes") <(sort "$trabajo/hilos_despues") >"$trabajo/hilos"
    echo "CPU de cada hilo (ms):"
    awk '{ printf "  %s %-16s %8.2f\n", $1, $2, ($4 - $3) / 1e6 }' "$trabajo/hilos"
    cpu_juego=$(awk -v t0="$t0" -v t1="$t1" '{ ns += $4 - $3 } END { printf "%.3f", ns / 1e9 / (t1 - t0) * 100 }' \
        "$trabajo/hilos")
    segundos_medidos=$(awk -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", t1 - t0 }')
}

# The start shared by the CPU benchmarks: the game of build folder $1 under
# Xvfb, playing through a server of this script's own, both stopped when the
# script ends. With $2 (1 to 6) every track the game may draw is mN.mid. Sets `juego`, `pid_juego` and `mesa` (the table's window, or
# empty when it did not show within 30 s). Needs `raiz`, the source folder.
arrancar_juego_con_sonido() {
    juego="$1/poquer"
    [ -x "$juego" ] || { echo "falta $juego" >&2; exit 2; }
    trap 'parar_servidor_sonido; terminar' EXIT
    hay_ordenes Xvfb xdotool || exit 2
    arrancar_xvfb || { echo "Xvfb no arranca" >&2; exit 1; }
    arrancar_servidor_sonido || { echo "el servidor de sonido no arranca (tools/dependencias.sh lo instala)" >&2; exit 2; }
    preparar_juego "$raiz"
    cd "$trabajo/juego"
    if [ -n "${2:-}" ]; then
        for m in m?.mid; do
            [ "$m" = "m$2.mid" ] || cp "$raiz/assets/m$2.mid" "$m"
        done
    fi
    QT_QPA_PLATFORM=xcb "$juego" >"$trabajo/juego.log" 2>&1 &
    pid_juego=$!
    mesa=$(timeout 30 xdotool search --sync --onlyvisible --name '^POQUER DE DADOS$' | head -n1)
}
