# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the scripts that reach the real program through the accessibility
# bus (AT-SPI). Source it, then call `en_sesion_accesible "$0" "$@"` first
# thing: outside a session it checks that Xvfb, D-Bus, at-spi2-core and
# python3-pyatspi are there (and any further commands named in
# $ordenes_accesibles), exiting 77 (skipped) when one is missing, then runs
# the calling script again inside a private D-Bus session and exits with its
# status; inside that session it returns at once.

en_sesion_accesible() {
    [ -n "${DENTRO_DE_SESION:-}" ] && return 0
    local orden
    for orden in Xvfb dbus-run-session ${ordenes_accesibles:-}; do
        command -v "$orden" >/dev/null || { echo "sin $orden" >&2; exit 77; }
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "sin at-spi-bus-launcher" >&2; exit 77; }
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null \
        || { echo "sin python3-pyatspi" >&2; exit 77; }
    # The session's bus, and the accessibility bus it starts on demand, die
    # with it; the accessibility bus's socket goes to a runtime folder of
    # this run's own, so that runs side by side do not meet.
    local runtime estado
    runtime=$(mktemp -d)
    DENTRO_DE_SESION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
    estado=$?
    rm -rf "$runtime"
    exit "$estado"
}
