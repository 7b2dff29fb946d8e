#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the screenshot of the table that the AppStream metainfo shows
# (assets/captura.png): the real program on Xvfb at twice its size, a match
# of dice poker under way, the window alone without a frame. The dice are
# the clock's: each run shows another throw.
#
# Usage: tools/hacer_captura.sh [file]   (default: assets/captura.png)
# Builds the program with the default preset first when it is not built.
set -u

raiz=$(cd "$(dirname "$0")/.." && pwd)
destino=${1:-"$raiz/assets/captura.png"}
programa="$raiz/build/default/poquer"

. "$raiz/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool import convert || exit 1

if ! [ -x "$programa" ]; then
    (cd "$raiz" && cmake --preset default >/dev/null && cmake --build --preset default --target poquer) || exit 1
fi

fallo() { echo "FALLO: $*" >&2; exit 1; }

# Twice the size, for the large views of software centres: the dice are
# drawn from SVG and the fonts scale, so the picture is as sharp as at 1.
tamano_pantalla=1600x1200
arrancar_xvfb || fallo "Xvfb no arranca"
preparar_juego "$raiz" || fallo "faltan los medios"
cd "$trabajo/juego" || exit 1
SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb "$programa" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!

ventana=$(timeout 30 xdotool search --sync --onlyvisible --name '^POQUER DE DADOS$' | head -n1)
[ -n "$ventana" ] || { cat "$trabajo/juego.log" >&2; fallo "no aparece la ventana POQUER DE DADOS"; }
xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
# Ctrl+J starts a match with the default settings; a few seconds in, every
# seat has thrown and every die shows a face.
xdotool key --clearmodifiers ctrl+j
sleep 4
# No time stamps or other ancillary chunks: the file changes only when the
# picture does.
import -display "$DISPLAY" -window "$ventana" png:- | convert - -strip "$destino" || fallo "no se hace la captura"
echo "$destino: $(identify -format '%w x %h' "$destino")"
