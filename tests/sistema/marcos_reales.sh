#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program under real window managers on Xvfb: at every start the
# main window's outer size (frame, caption and menu bar included) is
# 559 x 354, centred on the screen, and the configuration window's is
# 385 x 348 at 130, 70; a change of frame while the game runs is fitted
# again. Each start ends from the keyboard with status 0, by Alt+X, by F10
# then "S" ("Salir") or by Alt, "O", "S", in turn: real X key events, which
# the window tests cannot send. The outer rectangle is read from the window manager's own frame
# extents where it sets them, and from its frame window (border included)
# always.
#   openbox  sets _NET_FRAME_EXTENTS, a thin border and a title bar;
#   twm      reparents into a title bar and a border, and sets no frame
#            extents: the frame is only seen as the window tree;
#   evilwm   started with no border: a frame that adds nothing, floating
#            windows where they ask to be (no tiling, no maximising).
# Each on a 1024 x 768 and a 1280 x 1024 screen, a few starts each.
#   marcos_reales.sh <poquer> <sourcedir> <folder for the screenshots>
# Exit status 77 (skipped) without Xvfb, xdotool, the X utilities or one of
# the window managers.
set -u

programa=$1
fuentes=$2
salida=$3
arranques=${POQUER_ARRANQUES:-3}

. "$fuentes/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool xwininfo xprop openbox twm evilwm || exit 77

pid_wm=""
terminar_todo() {
    [ -n "$pid_wm" ] && kill "$pid_wm" 2>/dev/null
    terminar
}
trap terminar_todo EXIT

contexto=""
fallo() {
    echo "FALLO ($contexto): $*" >&2
    captura fallo
    [ -s "$trabajo/wm.log" ] && tail -n 5 "$trabajo/wm.log" >&2
    exit 1
}

captura() {
    command -v import >/dev/null && mkdir -p "$salida" \
        && import -display "$DISPLAY" -window root "$salida/marcos_reales_$1.png" 2>/dev/null
}

# "W x H at X, Y" of the frame window that holds client window $1 (the
# ancestor just below the root, the client itself when nothing frames it),
# its border included: xwininfo gives its outer corner and inner size.
marco_arbol() {
    local ventana=$1 padre raiz
    while :; do
        padre=$(xwininfo -id "$ventana" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}')
        raiz=$(xwininfo -id "$ventana" -tree 2>/dev/null | awk '/Root window id:/ {print $4}')
        [ -n "$padre" ] || return 1
        [ "$padre" = "$raiz" ] && break
        ventana=$padre
    done
    xwininfo -id "$ventana" | awk '
        /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} /Border width:/ {b = $3}
        END {printf "%d x %d at %d, %d\n", w + 2 * b, h + 2 * b, x, y}'
}

# The same rectangle from the client and the manager's _NET_FRAME_EXTENTS
# (left, right, top, bottom); nothing when the manager does not set them.
marco_extensiones() {
    local ventana=$1 extensiones
    extensiones=$(xprop -id "$ventana" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extensiones" ] || return 0
    xwininfo -id "$ventana" | awk -v e="$extensiones" '
        BEGIN {split(e, m, ",")}
        /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2}
        END {printf "%d x %d at %d, %d\n", w + m[1] + m[2], h + m[3] + m[4], x - m[1], y - m[3]}'
}

# Waits up to 5 s for window $1 to stand at $2 ("W x H at X, Y") by both
# readings, then checks that it stays there: a fit that comes late, or one
# that undoes the right one, fails as surely as a wrong one.
comprobar_marco() {
    local ventana=$1 esperado=$2 arbol="" extensiones=""
    for _ in $(seq 50); do
        arbol=$(marco_arbol "$ventana")
        extensiones=$(marco_extensiones "$ventana")
        [ "$arbol" = "$esperado" ] && { [ -z "$extensiones" ] || [ "$extensiones" = "$esperado" ]; } && break
        sleep 0.1
    done
    sleep 0.5
    arbol=$(marco_arbol "$ventana")
    extensiones=$(marco_extensiones "$ventana")
    [ "$arbol" = "$esperado" ] || fallo "el marco mide $arbol, no $esperado"
    [ -z "$extensiones" ] || [ "$extensiones" = "$esperado" ] \
        || fallo "según _NET_FRAME_EXTENTS mide $extensiones, no $esperado"
    echo "$contexto: $arbol${extensiones:+ (extensiones: $(xprop -id "$ventana" _NET_FRAME_EXTENTS | sed 's/.*= *//'))}"
}

arrancar_wm() {
    : >"$trabajo/wm.log"
    case $1 in
    openbox) openbox >"$trabajo/wm.log" 2>&1 & ;;
    twm) twm >"$trabajo/wm.log" 2>&1 & ;;
    evilwm) evilwm -bw 0 -fn fixed >"$trabajo/wm.log" 2>&1 & ;;
    esac
    pid_wm=$!
    # An EWMH manager names itself on the root window once it manages; twm
    # says nothing (a window mapped before it manages is taken over, and
    # framed, when it does).
    for _ in $(seq 50); do
        case $1 in
        twm) sleep 0.5 && break ;;
        *) xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break ;;
        esac
        sleep 0.1
    done
    kill -0 "$pid_wm" 2>/dev/null || fallo "$1 no arranca"
}

arrancar_juego() {
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$programa" >"$trabajo/juego.log" 2>&1 &
    pid_juego=$!
    ventana=$(timeout 30 xdotool search --sync --onlyvisible --name '^POQUER DE DADOS$' | head -n1)
    [ -n "$ventana" ] || { cat "$trabajo/juego.log" >&2; fallo "no aparece la ventana POQUER DE DADOS"; }
}

# "Salir" from the keyboard ends the game with status 0, under a manager
# too: Alt+X (1), F10 and the item's letter (2), or Alt, the menu's letter
# and the item's (3).
salir_del_juego() {
    xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
    case $1 in
    2) xdotool key --clearmodifiers F10 && sleep 0.2 && xdotool key s ;;
    3) xdotool key --clearmodifiers alt && sleep 0.2 && xdotool key o && sleep 0.2 && xdotool key s ;;
    *) xdotool key --clearmodifiers alt+x ;;
    esac
    esperar_fin_juego || fallo "la salida $1 desde el teclado no termina el programa"
    [ "$estado_juego" = 0 ] || { cat "$trabajo/juego.log" >&2; fallo "el programa termina con estado $estado_juego"; }
}

preparar_juego "$fuentes" || fallo "faltan los medios"
cd "$trabajo/juego" || exit 1
# The managers read no configuration of the user's.
mkdir -p "$trabajo/casa" "$trabajo/config"
export HOME="$trabajo/casa" XDG_CONFIG_HOME="$trabajo/config"

for tamano_pantalla in 1024x768 1280x1024; do
    ancho=${tamano_pantalla%x*}
    alto=${tamano_pantalla#*x}
    centrada="559 x 354 at $(((ancho - 559) / 2)), $(((alto - 354) / 2))"
    rm -f "$trabajo/pantalla"
    contexto="Xvfb $tamano_pantalla"
    arrancar_xvfb || fallo "Xvfb no arranca"
    for wm in openbox twm evilwm; do
        arrancar_wm "$wm"
        for n in $(seq "$arranques"); do
            contexto="$wm, $tamano_pantalla, arranque $n"
            arrancar_juego
            comprobar_marco "$ventana" "$centrada"
            if [ "$n" = 1 ]; then
                # The configuration window at its stored place, framed.
                xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
                xdotool key --clearmodifiers ctrl+c
                config=$(timeout 10 xdotool search --sync --onlyvisible --name '^Configuraci.{1,2}n\.$' | head -n1)
                [ -n "$config" ] || fallo "Ctrl+C no muestra la ventana Configuración."
                contexto="$wm, $tamano_pantalla, configuración"
                comprobar_marco "$config" "385 x 348 at 130, 70"
                captura "${wm}_$tamano_pantalla"
            fi
            if [ "$n" = 1 ] && [ "$wm" = openbox ] && [ "$tamano_pantalla" = 1024x768 ]; then
                # Another theme gives another frame while the game runs: the
                # window is fitted again, where it stands.
                antes=$(xprop -id "$ventana" _NET_FRAME_EXTENTS)
                mkdir -p "$XDG_CONFIG_HOME/openbox"
                sed 's|<name>Clearlooks</name>|<name>Onyx</name>|' /etc/xdg/openbox/rc.xml \
                    >"$XDG_CONFIG_HOME/openbox/rc.xml"
                openbox --reconfigure
                for _ in $(seq 50); do
                    [ "$(xprop -id "$ventana" _NET_FRAME_EXTENTS)" != "$antes" ] && break
                    sleep 0.1
                done
                contexto="openbox, otro tema"
                [ "$(xprop -id "$ventana" _NET_FRAME_EXTENTS)" != "$antes" ] || fallo "el tema no cambia el marco"
                comprobar_marco "$ventana" "$centrada"
                rm "$XDG_CONFIG_HOME/openbox/rc.xml"
                openbox --reconfigure
            fi
            salir_del_juego $(((n - 1) % 3 + 1))
        done
        kill "$pid_wm"
        wait "$pid_wm" 2>/dev/null
        pid_wm=""
    done
    kill "$pid_x"
    wait "$pid_x" 2>/dev/null
    pid_x=""
done
echo "marcos correctos"
