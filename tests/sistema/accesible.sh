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

if [ -z "${DENTRO_DE_SESION:-}" ]; then
    hay() { command -v "$1" >/dev/null || { echo "sin $1" >&2; exit 77; }; }
    hay Xvfb
    hay dbus-run-session
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "sin at-spi-bus-launcher" >&2; exit 77; }
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null \
        || { echo "sin python3-pyatspi" >&2; exit 77; }
    # The session's bus, and the accessibility bus it starts on demand, die
    # with it; the accessibility bus's socket goes to a runtime folder of
    # this run's own, so that runs side by side do not meet.
    runtime=$(mktemp -d)
    DENTRO_DE_SESION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$0" "$@"
    estado=$?
    rm -rf "$runtime"
    exit "$estado"
fi

. "$fuentes/tests/sistema/xvfb.sh"
arrancar_xvfb || { echo "FALLO: Xvfb no arranca" >&2; exit 1; }
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1

# Qt's bridge asks the session whether a screen reader runs; one does, in
# effect: the test.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
timeout 300 /usr/bin/python3 "$fuentes/tests/sistema/accesible.py" "$programa" "$salida"
