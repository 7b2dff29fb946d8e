#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds everything and runs every test: first in
# the default build, then under AddressSanitizer and UndefinedBehaviorSanitizer.
# Then the game alone is built at -O3 and with clang, warnings as errors, so
# that a packager's build type or compiler cannot meet a warning first; and
# the Debian package is built, checked and its program started.
set -eu
cd "$(dirname "$0")"
./tools/dependencias.sh
for preset in default asan; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
for preset in release clang; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
echo "== paquete =="
estado=0
tests/sistema/paquete.sh || estado=$?
case $estado in
    0) ;;
    77) echo "paquete: omitido" ;;
    *) exit "$estado" ;;
esac
