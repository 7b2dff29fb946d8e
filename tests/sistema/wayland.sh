#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program on Wayland: sway's headless back end, a 1280 x 720 output,
# the game started by the compositor on Qt's Wayland platform and, where
# Xwayland is installed, on X through XWayland. Each time the table must map
# with its name and its designed size (559 x 354 floating, sway's frame being
# outside it), take keys (Ctrl+C opens the configuration window, typed with
# wtype on Wayland and xdotool on XWayland), write nothing on stderr (Qt
# warns there), and
# end with status 0 when the compositor closes its window. sway refuses to run as root, so
# as root the compositor and the game run as the user "nobody".
#   tests/sistema/wayland.sh <poquer> <source tree>
# Skipped (77) without sway, python3 or Qt's Wayland platform.
set -u
juego=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fuentes=$(cd "$2" && pwd)

command -v sway >/dev/null && command -v swaymsg >/dev/null && command -v python3 >/dev/null \
    || { echo "sin sway" >&2; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || { echo "sin la plataforma Wayland de Qt (qt6-wayland)" >&2; exit 77; }

trabajo=$(mktemp -d)
chmod 755 "$trabajo"
pid_sway=""
terminar() {
    [ -n "$pid_sway" ] && kill "$pid_sway" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$trabajo"
}
trap terminar EXIT

como=()
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "sin setpriv" >&2; exit 77; }
    como=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
runtime="$trabajo/runtime"
mkdir -m 700 "$runtime"
mkdir "$trabajo/juego"
# A checkout in root's home is closed to "nobody": the game is then run from
# a copy (it needs only system libraries beside it).
if [ ${#como[@]} -gt 0 ] && ! "${como[@]}" test -x "$juego"; then
    cp "$juego" "$trabajo/poquer"
    juego="$trabajo/poquer"
    # and so are the sanitizers' suppressions
    if [ -n "${LSAN_OPTIONS:-}" ]; then
        cp "$fuentes/tests/lsan.supp" "$trabajo/lsan.supp"
        LSAN_OPTIONS=${LSAN_OPTIONS//"$fuentes/tests/lsan.supp"/"$trabajo/lsan.supp"}
    fi
fi
cp "$fuentes"/assets/*.wav "$fuentes"/assets/*.mid "$fuentes"/assets/poquer.html "$trabajo/juego/"
[ ${#como[@]} -gt 0 ] && chown -R 65534:65534 "$runtime" "$trabajo/juego"

xwayland=disable
command -v Xwayland >/dev/null && xwayland=enable
cat >"$trabajo/sway.conf" <<FIN
output HEADLESS-1 resolution 1280x720
xwayland $xwayland
for_window [title="^POQUER DE DADOS\$"] floating enable
FIN

env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${como[@]}" sway -c "$trabajo/sway.conf" >"$trabajo/sway.log" 2>&1 &
pid_sway=$!
socket=""
for _ in $(seq 100); do
    socket=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1)
    [ -n "$socket" ] && [ -S "$runtime/wayland-1" ] && break
    sleep 0.1
done
[ -n "$socket" ] || { echo "sway no arranca" >&2; cat "$trabajo/sway.log" >&2; exit 1; }
mandar() { env XDG_RUNTIME_DIR="$runtime" "${como[@]}" swaymsg -s "$socket" "$@"; }

# The window named $1 in the compositor's tree: "shell width height" of the
# window's own rectangle, or nothing.
ventana() {
    mandar -t get_tree 2>/dev/null | python3 -c '
import json, sys
def nodos(n):
    yield n
    for h in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from nodos(h)
for n in nodos(json.load(sys.stdin)):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        r = n["window_rect"]
        print(n.get("shell"), r["width"], r["height"])
        break' "$1"
}
mesa() { ventana "POQUER DE DADOS"; }

fallos=0
probar() {
    local plataforma=$1 esperado=$2 visto="" estado=""
    rm -f "$trabajo/juego/estado" "$trabajo/juego/juego.err"
    # sway splits its commands at ';': the game is started by a script.
    cat >"$trabajo/juego/lanzar.sh" <<FIN
cd '$trabajo/juego' || exit 1
echo "\$DISPLAY" >'$trabajo/juego/display'
# The compositor starts the game with its own environment: the sanitizers'
# settings of the test run (their suppressions among them) come along here.
export ASAN_OPTIONS='${ASAN_OPTIONS:-}' LSAN_OPTIONS='${LSAN_OPTIONS:-}' UBSAN_OPTIONS='${UBSAN_OPTIONS:-}'
QT_QPA_PLATFORM=$plataforma SDL_AUDIODRIVER=dummy '$juego' 2>'$trabajo/juego/juego.err'
echo \$? >'$trabajo/juego/estado'
FIN
    mandar exec "sh $trabajo/juego/lanzar.sh" >/dev/null
    for _ in $(seq 60); do
        visto=$(mesa)
        [ -n "$visto" ] || [ -s "$trabajo/juego/estado" ] && break
        sleep 0.25
    done
    # Time for a late warning, and for a fit to settle.
    sleep 1
    visto=$(mesa)
    if [ "$visto" != "$esperado" ]; then
        echo "$plataforma: la mesa es \"$visto\", no \"$esperado\"" >&2
        fallos=$((fallos + 1))
    fi
    # Keys reach it: Ctrl+C opens the configuration window. On XWayland
    # through X's own test extension (xdotool); on Wayland through the
    # compositor's virtual keyboard (wtype). The headless back end has no
    # keyboard of its own, so the virtual one is the seat's only keyboard:
    # the window gets a keyboard only once wtype has made it, and a key
    # struck at once was lost (held before the window's keyboard existed, or
    # read with a keymap other than wtype's). wtype therefore waits half a
    # second after making its keyboard, and a moment before taking it away.
    local teclear=()
    if [ "$plataforma" = xcb ] && command -v xdotool >/dev/null; then
        teclear=(env DISPLAY="$(cat "$trabajo/juego/display")" "${como[@]}" xdotool key --clearmodifiers ctrl+c)
    elif [ "$plataforma" = wayland ] && command -v wtype >/dev/null; then
        teclear=(env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1 "${como[@]}"
            wtype -s 500 -M ctrl -k c -m ctrl -s 200)
    fi
    local intentos=0
    if [ ${#teclear[@]} -gt 0 ]; then
        # A key struck before the window has the keyboard is lost: a few
        # tries (a second Ctrl+C only shows the window again).
        local configuracion=""
        for intentos in 1 2 3; do
            mandar '[title="^POQUER DE DADOS$"] focus' >/dev/null
            sleep 0.5
            "${teclear[@]}"
            for _ in $(seq 12); do
                configuracion=$(ventana "Configuración.")
                [ -n "$configuracion" ] && break 2
                sleep 0.25
            done
        done
        if [ -z "$configuracion" ]; then
            echo "$plataforma: Ctrl+C no abre la configuración" >&2
            fallos=$((fallos + 1))
        fi
    fi
    mandar '[title="^POQUER DE DADOS$"] kill' >/dev/null
    for _ in $(seq 100); do
        [ -s "$trabajo/juego/estado" ] && break
        sleep 0.1
    done
    estado=$(cat "$trabajo/juego/estado" 2>/dev/null)
    if [ "$estado" != 0 ]; then
        echo "$plataforma: el juego no terminó con 0 al cerrar su ventana (\"$estado\")" >&2
        fallos=$((fallos + 1))
    fi
    if [ -s "$trabajo/juego/juego.err" ]; then
        echo "$plataforma: el juego escribió en stderr:" >&2
        cat "$trabajo/juego/juego.err" >&2
        fallos=$((fallos + 1))
    fi
    echo "$plataforma: $visto, estado $estado, Ctrl+C al intento $intentos"
}

probar wayland "xdg_shell 559 354"
if [ "$xwayland" = enable ]; then
    probar xcb "xwayland 559 354"
else
    echo "sin Xwayland: solo Wayland"
fi
[ "$fallos" -eq 0 ]
