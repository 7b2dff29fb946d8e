#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program, with its real pauses, asked by a screen reader's client
# over the accessibility bus while a match runs (pausas.py): on Xvfb, in a
# private D-Bus session whose accessibility bus at-spi-bus-launcher starts.
#   pausas.sh <poquer> <sourcedir>
# Exit status 77 (skipped) without Xvfb, xdotool, dbus-run-session,
# at-spi2-core or python3-pyatspi.
set -u

programa=$(realpath "$1")
fuentes=$(realpath "$2")

ordenes_accesibles=xdotool
. "$fuentes/tests/sistema/sesion_accesible.sh"
en_sesion_accesible "$0" "$@"

. "$fuentes/tests/sistema/xvfb.sh"
arrancar_xvfb || { echo "FALLO: Xvfb no arranca" >&2; exit 1; }
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
timeout 240 /usr/bin/python3 "$fuentes/tests/sistema/pausas.py" "$programa"
