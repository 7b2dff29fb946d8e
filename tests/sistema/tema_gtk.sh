#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The help under a GNOME player's own theme: Qt's GTK platform theme
# (QT_QPA_PLATFORMTHEME=gtk3, qt6-gtk-platformtheme) on an X server, with
# Adwaita-dark chosen each way a desktop chooses it: GTK_THEME=Adwaita:dark,
# and the GTK setting gtk-theme-name=Adwaita-dark (what GNOME's "legacy
# applications" theme sets; here from GTK's settings.ini). Light Adwaita is
# measured too. prueba_pantallas' LaAyudaSeLeeConElTemaDelEscritorio checks
# that the palette Qt gets is the dark (or light) one, then measures the help
# from its pixels: body text at least 7:1, headings, links and table
# headers at least 4.5:1.
#   tests/sistema/tema_gtk.sh <prueba_pantallas> <source tree>
# Skipped (77) without Xvfb, Qt's GTK platform theme or the Adwaita-dark
# theme (gnome-themes-extra).
set -u
prueba=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fuentes=$(cd "$2" && pwd)
. "$fuentes/tests/sistema/xvfb.sh"

hay_ordenes Xvfb || exit 77
ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 \
    || { echo "sin el tema GTK de Qt (qt6-gtk-platformtheme)" >&2; exit 77; }
[ -d /usr/share/themes/Adwaita-dark ] || { echo "sin el tema Adwaita-dark (gnome-themes-extra)" >&2; exit 77; }
arrancar_xvfb || { echo "Xvfb no arranca" >&2; exit 1; }
preparar_juego "$fuentes"

# A session of its own: runtime and home folders, and a session bus address
# that leads nowhere, so that neither GTK nor Qt reaches the user's bus or
# starts one.
export XDG_RUNTIME_DIR="$trabajo/runtime" HOME="$trabajo/casa"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$trabajo/sin_bus"
# No accessibility bus either: GTK's bridge to it, which the theme's
# gtk_init would start, keeps what it allocated to the end (the sanitizers'
# build reports it as a leak) and has nothing to reach.
export NO_AT_BRIDGE=1
unset GTK_THEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 POQUER_PANTALLA=escritorio

fallos=0
# $1 names the case, $2 the palette it must give ("oscuro" or "claro"),
# $3 GTK's theme setting (empty for none); the rest is the environment.
probar() {
    local caso=$1 tema=$2 ajuste=$3
    shift 3
    local config="$trabajo/config_$caso"
    mkdir -p "$config/gtk-3.0"
    [ -n "$ajuste" ] && printf '[Settings]\n%s\n' "$ajuste" >"$config/gtk-3.0/settings.ini"
    (cd "$trabajo/juego" && env XDG_CONFIG_HOME="$config" POQUER_TEMA="$tema" \
        POQUER_MODULO_TEMA=platformthemes/libqgtk3.so "$@" \
        "$prueba" --gtest_filter=Pantallas.LaAyudaSeLeeConElTemaDelEscritorio --gtest_brief=1) \
        >"$trabajo/$caso.log" 2>&1
    local estado=$?
    # A skipped test passes too: it must have run.
    if [ "$estado" -ne 0 ] || ! grep -q '1 test' "$trabajo/$caso.log" || grep -q SKIPPED "$trabajo/$caso.log"; then
        echo "$caso: falla" >&2
        cat "$trabajo/$caso.log" >&2
        fallos=$((fallos + 1))
    else
        echo "$caso: bien"
    fi
}

probar gtk_theme oscuro "" GTK_THEME=Adwaita:dark
probar ajuste_oscuro oscuro "gtk-theme-name=Adwaita-dark"
probar ajuste_claro claro "gtk-theme-name=Adwaita"
[ "$fallos" -eq 0 ]
