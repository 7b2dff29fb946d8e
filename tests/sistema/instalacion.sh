#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the built game into a scratch prefix and checks what a desktop
# will find there: the program and its manual page, every media file and
# the help beside each other in the data folder, a valid desktop entry that
# starts the installed program with an installed icon, and valid AppStream
# metainfo that points at that desktop entry and states the size of the
# screenshot.
#   instalacion.sh <builddir> <sourcedir>
# Exit status 77 (skipped) when the validators are not installed, after the
# checks that need none of them have passed.
set -eu

construccion=$1
fuentes=$2
id=es.poquerdedados.poquer

prefijo=$(mktemp -d)
trap 'rm -rf "$prefijo"' EXIT INT TERM

fallo() { echo "FALLO: $*" >&2; exit 1; }

cmake --install "$construccion" --prefix "$prefijo" >/dev/null

[ -x "$prefijo/bin/poquer" ] || fallo "no está bin/poquer"

datos="$prefijo/share/poquer"
for f in dados.wav as.wav rey.wav dama.wav valet.wav rojo.wav negro.wav \
         m1.mid m2.mid m3.mid m4.mid m5.mid m6.mid poquer.html; do
    [ -f "$datos/$f" ] || fallo "no está share/poquer/$f"
    cmp -s "$datos/$f" "$fuentes/assets/$f" || fallo "share/poquer/$f no es la copia de assets/$f"
done

manual="$prefijo/share/man/man6/poquer.6"
[ -f "$manual" ] || fallo "no está share/man/man6/poquer.6"
! grep -q '@[A-Z_]*@' "$manual" || fallo "la página de manual tiene variables sin sustituir"

escritorio="$prefijo/share/applications/$id.desktop"
icono="$prefijo/share/icons/hicolor/scalable/apps/poquer.svg"
metainfo="$prefijo/share/metainfo/$id.metainfo.xml"
for f in "$escritorio" "$icono" "$metainfo"; do
    [ -f "$f" ] || fallo "no está ${f#"$prefijo"/}"
done
grep -q '<svg' "$icono" || fallo "el icono no es un SVG"

# The entry must start the program that was installed and name the icon
# that was installed with it.
exec_=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$escritorio")
[ -x "$prefijo/bin/$exec_" ] || fallo "Exec=$exec_ no es un programa instalado"
icono_=$(sed -n 's/^Icon=//p' "$escritorio")
[ "$icono_" = poquer ] || fallo "Icon=$icono_ no es el icono instalado"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fallo "la metainfo no lanza $id.desktop"
grep -q "^Categories=Game;BoardGame;" "$escritorio" || fallo "faltan las categorías Game;BoardGame;"

# The metainfo states the size of the screenshot it shows; the picture is
# made again by tools/hacer_captura.sh, which may change it.
if command -v identify >/dev/null; then
    tamano=$(identify -format '%w %h' "$fuentes/assets/captura.png") || fallo "assets/captura.png no es una imagen"
    set -- $tamano
    grep -q "<image type=\"source\" width=\"$1\" height=\"$2\">" "$metainfo" \
        || fallo "la metainfo no da el tamaño de assets/captura.png ($1 x $2)"
fi

if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
    echo "sin desktop-file-validate o appstreamcli: no se validan los ficheros" >&2
    exit 77
fi
salida=$(desktop-file-validate "$escritorio" 2>&1) || fallo "desktop-file-validate: $salida"
[ -z "$salida" ] || fallo "desktop-file-validate: $salida"
appstreamcli validate --no-net --pedantic "$metainfo" >&2 || fallo "appstreamcli validate"
echo "instalación correcta"
