#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes the six spoken face names of La Ronda (assets/as.wav .. assets/negro.wav)
# with the SVOX Pico voice for Spanish of Spain.
#
# Pico lives in Debian's non-free component, which this machine's apt sources
# do not carry. The component is enabled only for the life of this script,
# through a sources file of its own that the exit trap removes again, so the
# system's apt configuration is left as it was found.
#
# Usage: tools/hacer_voces.sh [output directory]   (default: assets/ of the repo)
set -eu

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
DESTINO=${1:-"$RAIZ/assets"}
FUENTES=/etc/apt/sources.list.d/poquer-voces.sources

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

if ! command -v sox >/dev/null 2>&1; then
    echo "Falta sox (paquete sox)" >&2
    exit 1
fi

TEMPORAL=$(mktemp -d)
fuentes_puestas=0

limpiar() {
    rm -rf "$TEMPORAL"
    if [ "$fuentes_puestas" -eq 1 ]; then
        $SUDO rm -f "$FUENTES"
        # Forget the non-free package lists too, so nothing else on the
        # machine goes on seeing that component.
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 || true
    fi
}
trap limpiar EXIT
trap 'exit 130' INT TERM HUP

if ! command -v pico2wave >/dev/null 2>&1; then
    echo "Activando non-free solo para instalar libttspico-utils"
    fuentes_puestas=1
    $SUDO sh -c "cat > '$FUENTES'" <<'EOF'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: non-free
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libttspico-utils >/dev/null
fi

mkdir -p "$DESTINO"

# file name, then the word as the voice must say it
while read -r fichero palabra; do
    crudo="$TEMPORAL/$fichero"
    pico2wave -l es-ES -w "$crudo" "$palabra"
    # Trim the silence Pico leaves at both ends (trimming the reversed sound
    # trims the tail), fade a few milliseconds at each end while reversed and
    # back so the clip starts and stops without a click, and pad a little.
    # Peak at -1 dBFS: the voices are the loudest sound of the game, above the
    # dice and well above the music.
    sox -R "$crudo" -b 16 -c 1 "$DESTINO/$fichero" \
        highpass 60 \
        silence 1 0.005 0.1% reverse silence 1 0.005 0.1% \
        fade t 0.02 reverse fade t 0.005 \
        pad 0.01 0.03 \
        rate -v 44100 \
        gain -n -1
    printf '%-10s %-6s %ss\n' "$fichero" "$palabra" "$(soxi -D "$DESTINO/$fichero")"
done <<'EOF'
as.wav    As
rey.wav   Rey
dama.wav  Dama
valet.wav Valet
rojo.wav  Rojo
negro.wav Negro
EOF
