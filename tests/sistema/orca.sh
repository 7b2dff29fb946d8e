#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program played as a blind player plays it: Orca running, keys
# alone (xdotool), on Xvfb under openbox, in a private session bus with the
# accessibility bus. One hand of dice poker, then one round of La Ronda
# started from the configuration window. What Orca says reaches
# speech-dispatcher, whose only voice writes it to a file; the words a
# player must hear are checked there, in order, each waited for with time
# to spare (this checks what is said, not how fast). Orca's own log must
# show no deluge of events.
#   orca.sh <poquer> <sourcedir> <folder for the transcript>
# Exit status 77 (skipped) without Xvfb, xdotool, openbox, D-Bus,
# at-spi2-core, Orca or speech-dispatcher.
set -u

programa=$(realpath "$1")
fuentes=$(realpath "$2")
salida=$(realpath -m "$3")

. "$fuentes/tests/sistema/sesion_orca.sh"
en_sesion_orca "$0" "$@"

. "$fuentes/tests/sistema/xvfb.sh"
trap terminar_sesion_orca EXIT
mkdir -p "$salida"

fallo() {
    echo "FALLO: $*" >&2
    echo "--- lo que dijo Orca, desde lo último oído:" >&2
    palabras <"$dichos" | tail -n +"$((visto + 1))" | head -n 60 >&2
    guardar
    exit 1
}

guardar() {
    cp "$dichos" "$salida/orca_dichos.txt" 2>/dev/null
    cp "$registro_orca" "$salida/orca_registro.txt" 2>/dev/null
    command -v import >/dev/null && import -display "$DISPLAY" -window root "$salida/orca.png" 2>/dev/null
}

# "Cancelar Juego Actual" from the menu: F10 opens it, its letter chooses
# the item once Orca has read the menu; the box that follows is read and
# closed by Return.
cancelar() {
    tecla F10
    esperar '^Opciones'
    tecla a
    esperar 'Se ha CANCELADO la Partida en Curso'
    esperar 'OK.*button'
    tecla Return
}

tecla() {
    xdotool key --clearmodifiers "$@"
}

arrancar_escritorio || exit 1
preparar_juego "$fuentes" || exit 1
cd "$trabajo/juego" || exit 1
SDL_AUDIODRIVER=dummy "$programa" >"$trabajo/juego.log" 2>&1 &
pid_juego=$!

esperar 'POQUER DE DADOS' 60
# Before a match, Tab walks the table: the first die tells its seat and face.
tecla Tab
esperar 'Sin Nombre, dado [12]: (As|Rey|Dama|Valet|Rojo|Negro)'

# --- One hand of dice poker: the person marks a die and throws it, then
# stands if a second round comes.
tecla ctrl+j
esperar 'Empieza la partida de Poker de Dados'
esperar 'Nueva mano'
esperar 'Dinero en la mesa: 10000'
esperar 'Dinero de Sin Nombre: \$90000'
esperar 'Dinero en la mesa: 20000'
esperar 'Dinero de Jugador 2: \$90000'
esperar 'Turno de Sin Nombre'
esperar '^Sin Nombre: (As|Rey|Dama|Valet|Rojo|Negro)(, (As|Rey|Dama|Valet|Rojo|Negro)){4}$'
esperar 'Turno de Jugador 2'
esperar '^Jugador 2: '
esperar 'Descarte 1'
esperar 'Turno de Sin Nombre'
# Whose turn, then the keyboard on the person's first die.
esperar 'Sin Nombre, dado 1'
tecla space
esperar 'dado 1.*marcado|checked'
# Die 5, then "Me Planto", then "Descarte".
for _ in 1 2 3 4 5 6; do tecla Tab; sleep 0.3; done
esperar 'Descarte.*button'
tecla space
esperar '^Sin Nombre: '
# The computer discards or stands; a stand is a box, read, closed by Return.
cerrar_plante() {
    esperar '^Jugador 2 descarta: |El jugador Jugador 2 se planta'
    if dicho_visto 'se planta'; then
        esperar 'OK.*button'
        tecla Return
    fi
}
esperar 'Turno de Jugador 2'
cerrar_plante
ultimo=$visto
if esperar 'Descarte 2|Juego para|Hay Empate' 60 && dicho_visto 'Descarte 2'; then
    esperar 'Turno de Sin Nombre'
    esperar 'Sin Nombre, dado 1'
    # Die 5, then "Me Planto".
    for _ in 1 2 3 4 5; do tecla Tab; sleep 0.3; done
    esperar 'Me Planto.*button'
    tecla space
    esperar 'Turno de Jugador 2'
    cerrar_plante
    esperar 'Juego para|Hay Empate'
fi
[ "$visto" -gt "$ultimo" ] || fallo "sin resultado de la mano"
# The result's box is read; the key that closes it acts on nothing else.
esperar 'OK.*button'
tecla Return
esperar 'se lleva el bote: [0-9]+|El bote se queda en la mesa: [0-9]+'
esperar 'Dinero de Sin Nombre: \$[0-9]+'
esperar 'Dinero de Jugador 2: \$[0-9]+'
esperar 'Nueva mano'
# The next hand's turn, a computer's stand read and closed on the way; then
# the match is cancelled from the menu.
jugar_hasta 'Sin Nombre, dado 1'
cancelar

# --- One round of La Ronda, chosen in the configuration window and started
# from there.
sleep 3
tecla ctrl+c
esperar 'Configuración'
# "Sonido", "Cerrar", the bet, then the game type: the arrow takes it to
# "La Ronda".
for _ in 1 2 3; do tecla Tab; sleep 0.3; done
esperar '^Poker de Dados$'
tecla Right
esperar '^La Ronda$'
# Ctrl+J from here: the match is said to start, and the turn, when it
# comes, is said to wait on the table, one Escape away.
tecla ctrl+j
esperar 'Empieza la partida de La Ronda'
esperar 'Ronda 1'
esperar 'Turno de Sin Nombre'
esperar '^Sin Nombre: '
esperar 'Escape cierra la configuración'
tecla Escape
# The keyboard is on the first value, in the table's window.
esperar '^As( |$)'
tecla space
sleep 0.5
tecla Tab
esperar 'Descarte.*button'
tecla space
esperar 'Sin Nombre elige As'
esperar '^Sin Nombre: '
esperar '^Sin Nombre: '
esperar 'Sin Nombre, As: [0-9]+ puntos\. TOTAL: [0-9]+'
esperar 'Turno de Jugador 2'
esperar '^Jugador 2: '
esperar 'Jugador 2 elige (As|K|Q|J|Rojo|Negro)'
esperar '^Jugador 2: '
esperar '^Jugador 2: '
esperar 'Jugador 2, (As|K|Q|J|Rojo|Negro): [0-9]+ puntos\. TOTAL: [0-9]+'
esperar 'Ronda 2'
esperar 'Turno de Sin Nombre'
jugar_hasta 'radio button|^(K|Q|J|Rojo|Negro)( |$)'
cancelar
sleep 2
tecla alt+x
esperar_fin_juego 200 || fallo "Alt+X no cierra el juego"

guardar
if grep -q DELUGE "$registro_orca"; then
    grep DELUGE "$registro_orca" | head -n 5 >&2
    fallo "Orca se vio desbordado de sucesos"
fi
echo "Orca dijo $(wc -l <"$dichos") frases; todo lo esperado, en orden."
