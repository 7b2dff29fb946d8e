#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building, running and testing the game
# need, and only those that are missing. Uses sudo when not run as root.
set -eu

PAQUETES="cmake ninja-build g++ pkg-config
qt6-base-dev qt6-svg-dev qt6-base-dev-tools qt6-base-private-dev
libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont libfontconfig-dev libxcb1-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-liberation2 fonts-liberation fonts-dejavu-core
xvfb xdotool xclip x11-utils imagemagick openbox twm evilwm
clang libclang-rt-14-dev
desktop-file-utils appstream
build-essential dpkg-dev debhelper lintian
dbus-daemon at-spi2-core python3-pyatspi
orca speech-dispatcher
pipewire pipewire-pulse wireplumber pulseaudio-utils
sway qt6-wayland xwayland wtype
qt6-gtk-platformtheme gnome-themes-extra"

faltan=""
for p in $PAQUETES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        faltan="$faltan $p"
    fi
done
[ -z "$faltan" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
echo "Instalando:$faltan"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $faltan
