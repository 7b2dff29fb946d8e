#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The sound layers include only what lies below them: the device knows
# neither the synth nor the players, the synth (with the SoundFont and MIDI
# readers) not the players, and nothing of sound reaches up into the windows
# or Qt; the players' facade alone reads files through ui/ficheros.h.
#   capas.sh <sourcedir>
set -u
sonido=$1/src/ui/sonido
fallos=0

# $1: a layer's files; the rest: the sound headers above it.
prohibir() {
    ficheros=$1
    shift
    for f in $ficheros; do
        for h in "$@"; do
            if grep -Eq "^#include \"(ui/sonido/)?$h\"" "$sonido/$f"; then
                echo "$f incluye $h, de una capa de encima" >&2
                fallos=1
            fi
        done
        grep -E '^#include' "$sonido/$f" | while read -r _ incluido; do
            case $incluido in
            \<Q*) echo "$f incluye Qt: $incluido" >&2; exit 1 ;;
            \"ui/ficheros.h\") case $f in reproductor.*) ;; *) echo "$f lee ficheros por su cuenta" >&2; exit 1 ;; esac ;;
            \"ui/sonido/*|\"[a-z_]*.h\") nombre=${incluido#\"} && [ -f "$sonido/$(basename "${nombre%\"}")" ] \
                || { echo "$f incluye $incluido, fuera del sonido" >&2; exit 1; } ;;
            \"*) echo "$f incluye $incluido, fuera del sonido" >&2; exit 1 ;;
            esac
        done || fallos=1
    done
}

prohibir "dispositivo.h dispositivo.cpp" sintetizador.h soundfont.h midi.h reproductor.h wav.h
prohibir "sintetizador.h sintetizador.cpp soundfont.h soundfont.cpp midi.h midi.cpp" reproductor.h wav.h
prohibir "wav.h wav.cpp" reproductor.h sintetizador.h soundfont.h midi.h dispositivo.h
prohibir "reproductor.h reproductor.cpp"

[ "$fallos" = 0 ] && echo "capas de sonido correctas"
exit "$fallos"
