#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program under Xvfb with its media spoilt, one case at a time: each
# of the thirteen media files missing, the dice sound truncated, the
# SoundFont missing, no audio device. For each, the error report (a box with
# the program's caption) appears at its moment and not before: the music at
# start-up, "dados.wav" at the first roll of a match (Ctrl+J), a voice clip
# at the first spoken value of La Ronda (the human seat chooses that value on
# the real radio buttons); then the program goes on: it still answers
# (Ctrl+C shows the configuration window) and Alt+X ends it with status 0.
# With "Sonido" unchecked a match starts and rolls without a report.
# Then hostile files planted beside the game (a MIDI file named dados.wav,
# sparse files of 2 GiB, a flood of notes at one tick, pipes and device links
# in place of media and of the help's pictures): each is refused with a box
# whose text says why (copied from the box as a player would, Ctrl+C), or
# left out quietly, at once; the window answers, a match rolls, F1 shows the
# help, Alt+X ends with 0, and the program's peak memory stays under 150 MiB.
# The texts of the reports are checked in-process (prueba_medios).
#   medios_rotos.sh <poquer> <sourcedir> <folder for the screenshots>
# Exit status 77 (skipped) without Xvfb or xdotool; the hostile files need
# xclip to read the boxes.
set -u

programa=$1
fuentes=$2
salida=$3

. "$fuentes/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool || exit 77

caso=""
fallo() {
    echo "FALLO ($caso): $*" >&2
    captura "fallo_$caso"
    [ -f "$trabajo/juego.log" ] && cat "$trabajo/juego.log" >&2
    exit 1
}

captura() {
    command -v import >/dev/null && mkdir -p "$salida" \
        && import -display "$DISPLAY" -window root "$salida/medios_$1.png" 2>/dev/null
}

arrancar_xvfb -noreset || fallo "Xvfb no arranca"

medios="dados.wav as.wav rey.wav dama.wav valet.wav rojo.wav negro.wav m1.mid m2.mid m3.mid m4.mid m5.mid m6.mid"

# A fresh folder with the media and the help; $1 removed, or with $2 =
# truncado cut inside its first chunk.
preparar() {
    rm -rf "$trabajo/juego"
    mkdir "$trabajo/juego"
    for f in $medios poquer.html; do
        cp "$fuentes/assets/$f" "$trabajo/juego/" || fallo "falta $fuentes/assets/$f"
    done
    [ -z "${1:-}" ] && return
    if [ "${2:-}" = truncado ]; then
        head -c 30 "$fuentes/assets/$1" >"$trabajo/juego/$1"
    else
        rm -f "$trabajo/juego/$1"
    fi
}

# Starts the game in that folder, with any command put before it (env ...,
# a namespace), and waits for its main window.
ventana=""
driver=dummy
arrancar() {
    (cd "$trabajo/juego" && exec "$@" env SDL_AUDIODRIVER="$driver" QT_QPA_PLATFORM=xcb "$programa") >"$trabajo/juego.log" 2>&1 &
    pid_juego=$!
    ventana=$(esperar_ventana 'POQUER DE DADOS' 30)
    [ -n "$ventana" ] || fallo "no aparece la ventana POQUER DE DADOS"
}

esperar_ventana() {
    for _ in $(seq $(($2 * 10))); do
        buscar "$1" && return 0
        sleep 0.1
    done
    return 1
}

caja() { buscar 'Póquer de Dados'; }

# Waits up to $1 seconds for a report; true when one is open.
esperar_caja() {
    local vueltas
    vueltas=$(awk -v s="$1" 'BEGIN { print int(s * 10) }')
    for _ in $(seq "$vueltas"); do
        [ -n "$(caja)" ] && return 0
        kill -0 "$pid_juego" 2>/dev/null || fallo "el programa ha terminado"
        sleep 0.1
    done
    [ -n "$(caja)" ]
}

cerrar_caja() {
    local c
    c=$(caja)
    [ -n "$c" ] || fallo "no hay caja que cerrar"
    xdotool windowactivate --sync "$c" 2>/dev/null || xdotool windowfocus --sync "$c"
    xdotool key --clearmodifiers Return
    for _ in $(seq 50); do
        [ -z "$(caja)" ] && return
        sleep 0.1
    done
    fallo "la caja no se cierra"
}

teclas() {
    xdotool windowactivate --sync "$ventana" 2>/dev/null || xdotool windowfocus --sync "$ventana"
    xdotool key --clearmodifiers "$@"
}

# Shows the configuration window (proof that the program answers) and
# leaves its id in $config.
config=""
configurar() {
    teclas ctrl+c
    config=$(esperar_ventana 'Configuración.' 10)
    [ -n "$config" ] || fallo "Ctrl+C no muestra la ventana Configuración. (el programa no responde)"
}

# A click at (x, y) inside window $1, as placed now.
pulsar() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
    sleep 0.2
}

salir() {
    teclas alt+x
    esperar_fin_juego || fallo "Alt+X no termina el programa"
    [ "$estado_juego" = 0 ] || fallo "el programa termina con estado $estado_juego"
}

# The report is answered, the program answers and ends well.
sigue() {
    captura "$caso"
    cerrar_caja
    captura "${caso}_cerrada"
    configurar
    salir
}

# The height of the main window's menu bar: the table's teal starts below it.
alto_menu() {
    command -v import >/dev/null || return 1
    import -display "$DISPLAY" -window "$ventana" "$trabajo/ventana.png" 2>/dev/null || return 1
    convert "$trabajo/ventana.png" -crop 1x80+3+0 +repage txt:- 2>/dev/null \
        | awk -F'[,:]' '/#008080/ { print $2; exit }'
}

# Music: told at start-up when the missing track is the one picked (always
# for "m1.mid", which the player opens as it is built). The pick is random,
# so the game is started again until it picks it.
for n in 1 2 3 4 5 6; do
    caso="m$n.mid"
    preparar "m$n.mid"
    visto=""
    for intento in $(seq 60); do
        arrancar
        if esperar_caja 1.5; then
            visto=$intento
            break
        fi
        [ "$n" = 1 ] && fallo "sin informe al arrancar"
        salir
    done
    [ -n "$visto" ] || fallo "el informe no aparece en 60 arranques"
    echo "$caso: informe al arrancar (arranque $visto, ${SECONDS} s)"
    sigue
done

# The dice sound: nothing at start-up, the report at the first roll of a
# match; with "Sonido" unchecked a match rolls without a report.
for modo in falta truncado; do
    caso="dados.wav_$modo"
    preparar dados.wav "$modo"
    arrancar
    esperar_caja 1 && fallo "informe antes de jugar"
    teclas ctrl+j
    esperar_caja 10 || fallo "sin informe en la primera tirada"
    echo "$caso: informe en la primera tirada"
    captura "$caso"
    cerrar_caja
    captura "${caso}_cerrada"
    configurar
    # "Sonido", at 280, 224 of the configuration window.
    pulsar "$config" 316 232
    teclas ctrl+j
    esperar_caja 4 && fallo "informe con Sonido desmarcado"
    echo "$caso: sin Sonido la partida sigue"
    salir
done

# A voice clip: nothing at start-up nor at the rolls; the report when the
# human seat's chosen value is spoken.
menu=$(
    preparar
    arrancar >/dev/null
    alto_menu
    salir >/dev/null
)
valor=0
for clip in as rey dama valet rojo negro; do
    valor=$((valor + 1))
    caso="$clip.wav"
    preparar "$clip.wav"
    arrancar
    esperar_caja 1 && fallo "informe al arrancar"
    if [ -z "$menu" ]; then
        echo "$caso: sin ImageMagick no se sabe dónde están los botones; sólo arranque y salida"
        configurar
        salir
        continue
    fi
    configurar
    # "La Ronda", at 16 + 208, 8 + 16 of the configuration window.
    pulsar "$config" 250 36
    teclas ctrl+j
    # The human's turn: RadioButton<valor> and Button3 of the panel at 80, 48.
    sleep 3
    esperar_caja 0.1 && fallo "informe antes de elegir valor"
    pulsar "$ventana" $((80 + 328 + 10)) $((menu + 48 + 32 + 16 * (valor - 1) + 8))
    pulsar "$ventana" $((80 + 328 + 28)) $((menu + 48 + 144 + 12))
    esperar_caja 5 || fallo "sin informe al locutar el valor"
    echo "$caso: informe al locutar el valor $valor"
    sigue
done

# No SoundFont: the music cannot play, told at start-up. The SoundFonts are
# hidden in a mount namespace of the game's own.
caso="soundfont"
if unshare -rm true 2>/dev/null; then
    preparar
    mkdir -p "$trabajo/vacia"
    arrancar unshare -rm sh -c 'mount --bind "$1" /usr/share/sounds/sf2 && shift && exec "$@"' - "$trabajo/vacia"
    esperar_caja 5 || fallo "sin informe al arrancar"
    echo "$caso: informe al arrancar"
    sigue
else
    echo "$caso: omitido (no se puede crear un espacio de montaje)"
fi

# No audio device at all: told at start-up.
caso="sin_dispositivo"
preparar
driver=nonexistent arrancar
esperar_caja 5 || fallo "sin informe al arrancar"
echo "$caso: informe al arrancar"
sigue

# ---------------------------------------------------------------- hostile files

# The text of the box on screen, copied as a player would (Ctrl+C in a
# message box copies its text).
texto_caja() {
    local c
    c=$(caja)
    xdotool windowactivate --sync "$c" 2>/dev/null || xdotool windowfocus --sync "$c"
    xdotool key --clearmodifiers ctrl+c
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

ahora() { date +%s.%N; }
desde() { awk -v a="$1" -v b="$(ahora)" 'BEGIN { printf "%.2f", b - a }'; }

# Peak memory of the game so far, in MiB.
memoria_maxima() { awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$pid_juego/status"; }

# One planted file, already in $trabajo/juego: $1 when it is read (arranque:
# the music at start-up, tirada: the dice sound at the first roll of a match,
# ayuda: F1), $2 the words the box must hold, or empty when nothing is to be
# said (the help shows without what it could not read).
plantado() {
    local cuando=$1 esperado=$2 inicio texto tarda ayuda mem
    inicio=$(ahora)
    arrancar
    case $cuando in
    tirada) inicio=$(ahora); teclas ctrl+j ;;
    ayuda) inicio=$(ahora); teclas F1 ;;
    esac
    if [ -n "$esperado" ]; then
        esperar_caja 20 || fallo "sin informe"
        tarda=$(desde "$inicio")
        texto=$(texto_caja)
        case $texto in
        *"$esperado"*) ;;
        *) fallo "el informe no dice «$esperado»: $texto" ;;
        esac
        captura "$caso"
        cerrar_caja
    else
        ayuda=$(esperar_ventana 'Ayuda de Póquer de Dados' 20) || fallo "F1 no muestra la ayuda"
        tarda=$(desde "$inicio")
        esperar_caja 0.5 && fallo "informe al mostrar la ayuda"
        captura "$caso"
        xdotool windowactivate --sync "$ayuda" 2>/dev/null; xdotool key --clearmodifiers Escape
    fi
    # The program answers and goes on: the configuration window, a match
    # that rolls (without the dice sound when that is what was planted), the
    # help, and the end.
    configurar
    [ "$cuando" = tirada ] && pulsar "$config" 316 232
    teclas ctrl+j
    esperar_caja 3 && fallo "informe en la partida: $(texto_caja)"
    teclas F1
    esperar_ventana 'Ayuda de Póquer de Dados' 10 >/dev/null || fallo "F1 no muestra la ayuda después"
    mem=$(memoria_maxima)
    [ "$mem" -lt 150 ] || fallo "memoria máxima $mem MiB"
    salir
    echo "$caso: ${esperado:-ayuda mostrada} en $tarda s; memoria máxima $mem MiB"
}

if ! hay_ordenes xclip; then
    echo "ficheros hostiles: omitidos (sin xclip)"
    echo "medios rotos correctos"
    exit 0
fi

# A Standard MIDI File of 44 bytes under the dice sound's name: one note held
# for a million hours, which SDL_mixer would render whole into memory.
caso="dados.wav_midi"
preparar
printf 'MThd\0\0\0\6\0\0\0\1\0\1MTrk\0\0\0\26\0\377\121\3\377\377\377\0\220\74\144\377\377\377\177\200\74\0\0\377\57\0' \
    >"$trabajo/juego/dados.wav"
plantado tirada "no es un sonido WAV"

# WAV headers that declare 2 GiB of data, over a sparse file of that size.
caso="dados.wav_2GiB"
preparar
head -c 44 "$fuentes/assets/dados.wav" >"$trabajo/juego/dados.wav"
truncate -s 2G "$trabajo/juego/dados.wav"
plantado tirada "es demasiado grande (2,0 GiB)"

# Pipes and endless devices in place of the dice sound.
caso="dados.wav_tuberia"
preparar dados.wav
mkfifo "$trabajo/juego/dados.wav"
plantado tirada "no es un fichero: es una tubería"
caso="dados.wav_ceros"
preparar dados.wav
ln -s /dev/zero "$trabajo/juego/dados.wav"
plantado tirada "no es un fichero: es un dispositivo"

# A megabyte of note-ons at one tick as the first track: the audio thread
# would render it with the synth's lock held, the window waiting behind it.
caso="m1.mid_montonera"
preparar
python3 -c '
import struct, sys
eventos = b"\0\x90\x3c\x64" + b"\0\x3c\x64" * 330000 + b"\0\xff\x2f\0"
sys.stdout.buffer.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(eventos)) + eventos)
' >"$trabajo/juego/m1.mid"
plantado arranque "tiene demasiados eventos MIDI a la vez"

caso="m1.mid_2GiB"
preparar
truncate -s 2G "$trabajo/juego/m1.mid"
plantado arranque "es demasiado grande (2,0 GiB)"

# The help: a page whose picture and style sheet are a pipe nobody writes to
# and links to /dev/zero and out of the folder. The help shows at once
# without them.
for modo in tuberia ceros; do
    caso="ayuda_$modo"
    preparar
    cat >"$trabajo/juego/poquer.html" <<'HTML'
<html><head><link rel="stylesheet" href="estilo.css"></head>
<body><h1>Ayuda</h1><p><img src="dado.png"><img src="fuera.png"></p></body></html>
HTML
    ln -s /etc/passwd "$trabajo/juego/fuera.png"
    if [ "$modo" = tuberia ]; then
        mkfifo "$trabajo/juego/dado.png" "$trabajo/juego/estilo.css"
    else
        ln -s /dev/zero "$trabajo/juego/dado.png"
        ln -s /dev/zero "$trabajo/juego/estilo.css"
    fi
    plantado ayuda ""
done

echo "medios rotos correctos"
