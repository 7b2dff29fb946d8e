#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a scratch copy of the source tree (the
# checkout is never written to), shows what lintian and appstreamcli say of
# it and fails on any lintian error or warning or an invalid metainfo; then
# unpacks it into a scratch root and starts the unpacked /usr/games/poquer
# from an empty folder under Xvfb: it must find its media and help in the
# package's data folder (no error report at start-up or at a match's first
# roll, F1 shows the help) and end with status 0 on Alt+X.
#   paquete.sh [sourcedir]
# Exit status 77 (skipped) when the packaging tools, Xvfb or xdotool are
# missing (tools/dependencias.sh installs them).
set -u

fuentes=$(cd "${1:-$(dirname "$0")/../..}" && pwd)

. "$fuentes/tests/sistema/xvfb.sh"
hay_ordenes dpkg-buildpackage dh lintian appstreamcli Xvfb xdotool || exit 77

fallo() {
    echo "FALLO: $*" >&2
    [ -f "$trabajo/juego.log" ] && cat "$trabajo/juego.log" >&2
    exit 1
}

inicio=$(date +%s)

# The tracked and new files as they stand, build folders and other ignored
# files left out; a tree that is no git checkout is copied whole but for
# its build folders.
copia="$trabajo/poquer"
mkdir "$copia"
if git -C "$fuentes" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$fuentes" && git ls-files -z --cached --others --exclude-standard \
        | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh \
        | tar --null -T - -cf -) | tar -C "$copia" -xf - || fallo "no se copian las fuentes"
else
    tar -C "$fuentes" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copia" -xf - \
        || fallo "no se copian las fuentes"
fi

# Built at -O3 with warnings as errors on top of Debian's own flags
# (hardening included): the optimiser's warnings are caught here, in the one
# optimised build the tests make.
optimizacion="-O3 -DNDEBUG -Werror"
echo "== dpkg-buildpackage ($optimizacion) =="
if ! (cd "$copia" && DEB_CXXFLAGS_APPEND="$optimizacion" dpkg-buildpackage -us -uc -b -Jauto) \
    >"$trabajo/construccion.log" 2>&1; then
    tail -n 15 "$trabajo/construccion.log" >&2
    fallo "dpkg-buildpackage"
fi
grep -q -e "-O3 -DNDEBUG -Werror .*tform1\.cpp" "$trabajo/construccion.log" \
    || fallo "el compilador no recibe $optimizacion"
paquetes=("$trabajo"/poquer_*.deb)
deb=${paquetes[0]}
[ -f "$deb" ] || fallo "dpkg-buildpackage no deja ningún poquer_*.deb"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, construido en $(($(date +%s) - inicio)) s"
dpkg-deb -f "$deb" Depends

echo "== lintian =="
lintian --profile debian --info "$deb" 2>&1 | tee "$trabajo/lintian.log"
if grep -Eq '^[EW]: ' "$trabajo/lintian.log"; then
    fallo "lintian da errores o avisos"
fi

raiz="$trabajo/raiz"
dpkg -x "$deb" "$raiz" || fallo "dpkg -x"

echo "== appstreamcli =="
appstreamcli validate --no-net --pedantic "$raiz"/usr/share/metainfo/*.metainfo.xml \
    || fallo "appstreamcli validate"

programa="$raiz/usr/games/poquer"
[ -x "$programa" ] || fallo "no está /usr/games/poquer"
for f in dados.wav m1.mid poquer.html; do
    [ -f "$raiz/usr/share/poquer/$f" ] || fallo "no está /usr/share/poquer/$f"
done
[ -f "$raiz/usr/share/man/man6/poquer.6.gz" ] || fallo "no está la página de manual"
[ -f "$raiz/usr/share/doc/poquer/copyright" ] || fallo "no está el fichero copyright"

echo "== el programa instalado =="
arrancar_xvfb || fallo "Xvfb no arranca"

# Fails if an error report (a box with the program's caption) opens within
# $1 seconds.
sin_informe() {
    for _ in $(seq $(($1 * 10))); do
        buscar 'Póquer de Dados' >/dev/null && fallo "informe de error $2"
        kill -0 "$pid_juego" 2>/dev/null || fallo "el programa ha terminado $2"
        sleep 0.1
    done
}

teclas() {
    xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
    xdotool key --clearmodifiers "$@"
}

# An empty folder: nothing is found by name in the working directory.
mkdir "$trabajo/vacio"
(cd "$trabajo/vacio" && exec env SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "$programa") >"$trabajo/juego.log" 2>&1 &
pid_juego=$!
ventana=""
for _ in $(seq 300); do
    ventana=$(buscar 'POQUER DE DADOS') && break
    sleep 0.1
done
[ -n "$ventana" ] || fallo "no aparece la ventana POQUER DE DADOS"
# The music (a MIDI file and the SoundFont) starts before the window shows.
sin_informe 2 "al arrancar"

teclas F1
ayuda=""
for _ in $(seq 100); do
    ayuda=$(xdotool search --onlyvisible --name '^Ayuda de P' | head -n1) && [ -n "$ayuda" ] && break
    sleep 0.1
done
[ -n "$ayuda" ] || fallo "F1 no muestra la ayuda"

# A match's first roll plays the dice sound.
teclas ctrl+j
sin_informe 3 "en la primera tirada"

teclas alt+x
esperar_fin_juego 200 || fallo "Alt+X no termina el programa"
[ "$estado_juego" = 0 ] || fallo "el programa termina con estado $estado_juego"
echo "paquete correcto en $(($(date +%s) - inicio)) s"
