# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the scripts that start the real program on a real X server
# (tests/sistema and bench): a scratch folder removed on exit, an Xvfb that
# picks a free display itself, and the game's media copied where the game
# looks for them, and windows found by their exact name. Source it; it sets
# `trabajo`, `pid_x` and `pid_juego`.

trabajo=$(mktemp -d)
# The records the game writes at a match's end go here, never to the data
# folder of the user who runs the check.
export XDG_DATA_HOME="$trabajo/datos"
pid_x=""
pid_juego=""
terminar() {
    [ -n "$pid_juego" ] && kill "$pid_juego" 2>/dev/null
    [ -n "$pid_x" ] && kill "$pid_x" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT
trap 'exit 2' INT TERM

# True when every named command is installed.
hay_ordenes() {
    for orden in "$@"; do
        command -v "$orden" >/dev/null || { echo "sin $orden" >&2; return 1; }
    done
}

# The visible window whose name is exactly $1 (xdotool's own search knows
# no case, and the boxes bear the main window's name in small letters).
buscar() {
    local w
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}

# Starts Xvfb (extra arguments are passed on) with a screen of
# $tamano_pantalla (1024x768 when unset) and exports DISPLAY once the server
# accepts connections. False, with its log on stderr, when it does not.
# The display number is drawn at random: X clients try the abstract socket
# first, and where another server holds that name (a machine shared by
# several users or containers) they would reach it instead of ours. Without
# -noreset the server starts over each time its last client leaves, and a
# client connecting meanwhile is refused. Tests run side by side, so a number
# already taken (the server ends at once) is drawn again, a few times.
arrancar_xvfb() {
    local intento
    for intento in 1 2 3 4 5; do
        rm -f "$trabajo/pantalla"
        Xvfb ":$((100 + RANDOM % 800))" -displayfd 3 -screen 0 "${tamano_pantalla:-1024x768}x24" -nolisten tcp -noreset "$@" \
            3>"$trabajo/pantalla" 2>"$trabajo/xvfb.log" &
        pid_x=$!
        for _ in $(seq 100); do
            [ -s "$trabajo/pantalla" ] && break
            kill -0 "$pid_x" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$trabajo/pantalla" ]; then
            export DISPLAY=":$(head -n1 "$trabajo/pantalla")"
            unset QT_QPA_PLATFORM
            return 0
        fi
        kill "$pid_x" 2>/dev/null
        wait "$pid_x" 2>/dev/null
        pid_x=""
    done
    cat "$trabajo/xvfb.log" >&2
    return 1
}

# Waits up to $1 tenths of a second (10 s when unset) for the game started as
# $pid_juego to end. True, with its exit status in $estado_juego, once it
# has; false while it still runs.
esperar_fin_juego() {
    for _ in $(seq "${1:-100}"); do
        kill -0 "$pid_juego" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid_juego" 2>/dev/null && return 1
    wait "$pid_juego"
    estado_juego=$?
    pid_juego=""
}

# A fresh folder $trabajo/juego holding the media and the help of the source
# tree $1: the game opens them by name in its working directory.
preparar_juego() {
    rm -rf "$trabajo/juego"
    mkdir "$trabajo/juego"
    cp "$1"/assets/*.wav "$1"/assets/*.mid "$1"/assets/poquer.html "$trabajo/juego/"
}
