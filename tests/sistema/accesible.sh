#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A whole match of each game played through the accessibility bus alone, as
# a blind player with a screen reader plays it (accesible.py): on Xvfb, in a
# private D-Bus session whose accessibility bus at-spi-bus-launcher starts.
#   accesible.sh <poquer_sin_pausas> <sourcedir> <folder for the transcript>
# Exit status 77 (skipped) without Xvfb, dbus-run-session, at-spi2-core or
# python3-pyatspi.
set -u

programa=$(realpath "$1")
fuentes=$2
salida=$(realpath -m "$3")

. "$fuentes/tests/sistema/sesion_accesible.sh"
en_sesion_accesible "$0" "$@"

. "$fuentes/tests/sistema/xvfb.sh"
arrancar_xvfb || { echo "FALLO: Xvfb no arranca" >&2; exit 1; }
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1

# Qt's bridge asks the session whether a screen reader runs; one does, in
# effect: the test.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
timeout 300 /usr/bin/python3 "$fuentes/tests/sistema/accesible.py" "$programa" "$salida"
