#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program on a real X server (Xvfb, no window manager): the main
# window maps at its size and centred, Ctrl+C shows the configuration window,
# F1 there shows the help, Alt+X ends the program with status 0. What the
# offscreen platform cannot show: real key events through X, real mapping
# and placement.
#   ventana_real.sh <poquer> <sourcedir> <folder for the screenshots>
# Exit status 77 (skipped) without Xvfb or xdotool.
set -u

programa=$1
fuentes=$2
salida=$3

. "$fuentes/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool || exit 77

fallo() {
    echo "FALLO: $*" >&2
    captura fallo
    exit 1
}

captura() {
    command -v import >/dev/null && mkdir -p "$salida" \
        && import -display "$DISPLAY" -window root "$salida/ventana_real_$1.png" 2>/dev/null
}

arrancar_xvfb || fallo "Xvfb no arranca"

# The game opens its media by name in its working directory.
preparar_juego "$fuentes" || fallo "faltan los medios"
cd "$trabajo/juego" || exit 1
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$programa" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!

ventana=$(timeout 30 xdotool search --sync --onlyvisible --name '^POQUER DE DADOS$' | head -n1)
[ -n "$ventana" ] || fallo "no aparece la ventana POQUER DE DADOS"
# Placement is done right after the first show: give it a moment to settle.
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$ventana")"
captura inicio
echo "ventana $WIDTH x $HEIGHT en $X, $Y"
[ "$WIDTH" = 559 ] && [ "$HEIGHT" = 354 ] || fallo "la ventana mide $WIDTH x $HEIGHT, no 559 x 354"
[ "$X" = 232 ] && [ "$Y" = 207 ] || fallo "la ventana está en $X, $Y, no centrada en 232, 207"

xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
xdotool key --clearmodifiers ctrl+c
config=$(timeout 10 xdotool search --sync --onlyvisible --name '^Configuraci.{1,2}n\.$' | head -n1)
[ -n "$config" ] || fallo "Ctrl+C no muestra la ventana Configuración."
sleep 0.3
captura configuracion

# F1 from the configuration window, which has the focus now: the help.
xdotool windowfocus --sync "$config"
xdotool key --clearmodifiers F1
ayuda=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ayuda de P' | head -n1)
[ -n "$ayuda" ] || fallo "F1 no muestra la ayuda"
sleep 0.3
captura ayuda

xdotool windowfocus --sync "$ventana"
xdotool key --clearmodifiers alt+x
esperar_fin_juego || fallo "Alt+X no termina el programa"
[ "$estado_juego" = 0 ] || { cat "$trabajo/juego.log" >&2; fallo "el programa termina con estado $estado_juego"; }
echo "ventana real correcta"
