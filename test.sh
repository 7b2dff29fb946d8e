#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds everything and runs every test: in the
# default build, then under AddressSanitizer and UndefinedBehaviorSanitizer.
# The game alone is also built with clang, warnings as errors, and the
# Debian package is built at -O3 with warnings as errors, checked and its
# program started: a packager's optimiser or compiler cannot meet a warning
# first.
#
# Most tests wait (for windows, pauses, an X server) more than they compute,
# so they run several at once (POQUER_TRABAJOS, twice the processors unless
# set), and a build that shares nothing with the tests running runs beside
# them at low priority: the sanitizer and clang builds beside the default
# build's tests, the package beside the sanitizer build's.
set -eu
cd "$(dirname "$0")"
./tools/dependencias.sh

trabajos=${POQUER_TRABAJOS:-$(($(nproc) * 2))}
registros=build/registros
mkdir -p "$registros"
inicio=$(date +%s)
marca() { echo "== $1 ($(($(date +%s) - inicio)) s) =="; }

# Runs "$@" in the background at low priority, its output kept in
# $registros/$1.log; `esperar NAME` waits for it and returns its status.
fondo() {
    nombre=$1
    shift
    rm -f "$registros/$nombre.estado"
    (
        estado=0
        nice -n 10 "$@" >"$registros/$nombre.log" 2>&1 || estado=$?
        echo "$estado" >"$registros/$nombre.estado"
    ) &
}
esperar() {
    wait
    return "$(cat "$registros/$1.estado")"
}

for preset in default asan clang; do
    cmake --preset "$preset" >/dev/null
done

marca default
cmake --build --preset default
fondo construcciones sh -c 'cmake --build --preset asan && cmake --build --preset clang'
fallo=0
ctest --preset default -j "$trabajos" || fallo=1
marca "asan y clang construidos"
esperar construcciones || { cat "$registros/construcciones.log"; exit 1; }
[ "$fallo" = 0 ] || exit 1

marca asan
fondo paquete tests/sistema/paquete.sh
ctest --preset asan -j "$trabajos" || fallo=1
estado=0
esperar paquete || estado=$?
marca paquete
cat "$registros/paquete.log"
[ "$fallo" = 0 ] || exit 1
case $estado in
    0) ;;
    77) echo "paquete: omitido" ;;
    *) exit "$estado" ;;
esac
marca fin
