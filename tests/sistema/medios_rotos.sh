#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real program under Xvfb with its media spoilt: the music missing, the
# dice sound missing or truncated, the voice clips missing, the SoundFont
# missing, no audio device. For each, the error report (a box with the
# program's caption) appears at its moment and not before, with the text
# that names the file (copied from the box as a player would, Ctrl+C): the
# music at start-up and whenever a track is picked, "dados.wav" at every
# roll of a match, a voice clip whenever its value is spoken in La Ronda.
# A match in progress survives it: a dice-poker hand with the dice sound
# missing is played to its ruin, the person's "Descarte" reported and thrown,
# and a La Ronda match with every voice clip missing to its winner, the
# person choosing on the real radio buttons. Then the program goes on: it
# still answers (Ctrl+C shows the configuration window) and Alt+X ends it
# with status 0. With "Sonido" unchecked a match rolls without a report.
# Then hostile files planted beside the game (a MIDI file named dados.wav,
# sparse files of 2 GiB, a flood of notes at one tick, pipes and device links
# in place of media and of the help's pictures): each is refused with a box
# whose text says why, or left out quietly, at once; the window answers, the
# match goes on, F1 shows the help, Alt+X ends with 0, and the program's
# peak memory stays under 150 MiB.
# The texts of the reports are checked in-process too (prueba_medios).
# The two matches played to their end are played on the program with its
# pauses cut (poquer_sin_pausas, the real program otherwise), when given:
# they take seconds instead of minutes, and nothing of what is checked
# depends on how long the game waits between two throws.
#   medios_rotos.sh <poquer> <sourcedir> <folder for the screenshots> [<poquer_sin_pausas>]
# Exit status 77 (skipped) without Xvfb, xdotool or xclip (which reads the
# boxes); the matches that are clicked through need ImageMagick as well, to
# find the buttons below the menu bar.
set -u

programa=$1
fuentes=$2
salida=$3
sin_pausas=${4:-$1}

. "$fuentes/tests/sistema/xvfb.sh"
hay_ordenes Xvfb xdotool xclip || exit 77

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
    # Gone, or another box in its place (the records' after a match's last).
    for _ in $(seq 50); do
        [ "$(caja)" != "$c" ] && return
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

# The text of the box on screen, copied as a player would (Ctrl+C in a
# message box copies its text).
texto_caja() {
    local c texto
    c=$(caja)
    xclip -selection clipboard -i /dev/null >/dev/null 2>&1
    xdotool windowactivate --sync "$c" 2>/dev/null || xdotool windowfocus --sync "$c"
    xdotool key --clearmodifiers ctrl+c
    for _ in $(seq 50); do
        texto=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
        [ -n "$texto" ] && break
        sleep 0.1
    done
    printf '%s\n' "$texto"
}

ahora() { date +%s.%N; }
desde() { awk -v a="$1" -v b="$(ahora)" 'BEGIN { printf "%.2f", b - a }'; }

# Peak memory of the game so far, in MiB.
memoria_maxima() { awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$pid_juego/status"; }

# The box on screen holds $1, or the case fails.
caja_dice() {
    local texto
    texto=$(texto_caja)
    case $texto in
    *"$1"*) ;;
    *) fallo "el informe no dice «$1»: $texto" ;;
    esac
}

# The match under way, played to its end as a person would: each box is read
# into $texto and handed to the function $1 (which fails on a box it does not
# expect), then closed; whenever no box has come for 1 s, the function $2
# makes the person's move. Ends with the box that holds $3, and the records'
# box that may follow it; fails after $4 s. A move made before the person's
# turn (a key or a click on a control that is off) does nothing, and is made
# again a second later.
hasta_el_fin() {
    local ante=$1 mueve=$2 fin=$3 limite=$4 inicio=$SECONDS
    while :; do
        [ $((SECONDS - inicio)) -lt "$limite" ] || fallo "la partida no llega a su fin en $limite s"
        if esperar_caja 1; then
            texto=$(texto_caja)
            "$ante"
            cerrar_caja
            case $texto in *"$fin"*) break ;; esac
        else
            "$mueve"
        fi
    done
    # The records are written before it shows: give a loaded machine time.
    if esperar_caja 3; then
        caja_dice "récord"
        cerrar_caja
    fi
}

# Music: every track missing. Told at start-up ("m1.mid", which the player
# opens as it is built, before the random track), and again whenever a
# random track is picked: here when "Música" is checked again.
caso="musica"
preparar
rm -f "$trabajo"/juego/m[1-6].mid
inicio=$(ahora)
arrancar
esperar_caja 5 || fallo "sin informe al arrancar"
echo "$caso: informe al arrancar en $(desde "$inicio") s"
caja_dice 'No se encuentra el fichero "m1.mid".'
captura "$caso"
cerrar_caja
esperar_caja 1 && fallo "un segundo informe al arrancar"
configurar
# "Música", at 280, 240 of the configuration window: off, then on.
pulsar "$config" 316 248
esperar_caja 1 && fallo "informe al quitar la música"
pulsar "$config" 316 248
esperar_caja 5 || fallo "sin informe al volver a poner la música"
caja_dice 'No se encuentra el fichero "m'
echo "$caso: informe al elegir una pista"
cerrar_caja
configurar
salir

# The dice sound missing: nothing at start-up, the report at every roll of a
# match, and the match plays on. Seat 1 is a person ("Sin Nombre"), seat 2
# the computer; the whole purse at stake, so one hand ruins a seat. The
# person throws die 1 with "Descarte" in round 1 (reported, then thrown) and
# stands in round 2.
caso="dados.wav_partida"
informe_dados='No se encuentra el fichero "dados.wav".'
iniciales=0 boton=0 turno=iniciales
ante_poquer() {
    case $texto in
    *"$informe_dados"*)
        case $turno in
        iniciales) iniciales=$((iniciales + 1)); [ "$iniciales" = 2 ] && turno=persona ;;
        # Nothing but the person's click makes a box while their turn waits.
        persona) boton=1; turno=resto ;;
        esac ;;
    *" se planta."|"Juego para "*|"Hay Empate"*|*" ha sido Desplumado. UHHHHH!") ;;
    *) fallo "caja inesperada: $texto" ;;
    esac
}
mueve_poquer() {
    # "Me Planto" at 48, 144 and "Descarte" at 224, 144 of the panel at
    # 104, 56; pressed while disabled (not yet the person's turn) they do
    # nothing, and the move is tried again.
    case $turno in
    persona)
        teclas space
        pulsar "$ventana" $((104 + 224 + 40)) $((menu + 56 + 144 + 12)) ;;
    resto) pulsar "$ventana" $((104 + 48 + 40)) $((menu + 56 + 144 + 12)) ;;
    esac
}
preparar dados.wav
programa=$sin_pausas arrancar
esperar_caja 1 && fallo "informe antes de jugar"
# Where the table's buttons are: below the menu bar, whose height only a
# screenshot tells.
menu=$(alto_menu)
if [ -z "$menu" ]; then
    echo "sin ImageMagick no se sabe dónde están los botones: las partidas jugadas se omiten"
    salir
else
    configurar
    # The bet, Edit5 at 144, 224 of the configuration window.
    pulsar "$config" 194 234
    xdotool windowactivate --sync "$config" 2>/dev/null || xdotool windowfocus --sync "$config"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 100000
    # Escape closes the configuration window: it must not cover the table.
    xdotool key --clearmodifiers Escape
    teclas ctrl+j
    esperar_caja 10 || fallo "sin informe en la primera tirada"
    hasta_el_fin ante_poquer mueve_poquer "ha sido Desplumado" 120
    [ "$iniciales" = 2 ] || fallo "$iniciales informes en las tiradas iniciales"
    [ "$boton" = 1 ] || fallo "sin informe en el Descarte de la persona"
    echo "$caso: informe en cada tirada, el Descarte de la persona incluido; la partida llega a la ruina (${SECONDS} s)"
    configurar
    salir
fi

# The dice sound truncated, and with "Sonido" unchecked a match rolls
# without a report.
caso="dados.wav_truncado"
preparar dados.wav truncado
arrancar
esperar_caja 1 && fallo "informe antes de jugar"
teclas ctrl+j
esperar_caja 10 || fallo "sin informe en la primera tirada"
caja_dice "no es un sonido WAV completo"
cerrar_caja
# The match goes on: seat 2's roll, reported too; then seat 1, a person, waits.
esperar_caja 10 || fallo "sin informe en la segunda tirada"
caja_dice "no es un sonido WAV completo"
cerrar_caja
echo "$caso: informe en las dos primeras tiradas"
configurar
salir
arrancar
configurar
# "Sonido", at 280, 224 of the configuration window.
pulsar "$config" 316 232
teclas ctrl+j
esperar_caja 3 && fallo "informe con Sonido desmarcado"
echo "$caso: sin Sonido la partida sigue"
salir

# Every voice clip missing: nothing at start-up nor at the rolls; a report
# whenever a value is spoken, the person's (chosen on the real radio
# buttons, value n in round n) and the computer's in turn, twelve in all,
# each clip twice; and the match reaches its winner.
caso="locuciones_partida"
clips=(as rey dama valet rojo negro)
valor=1 turno=persona vistos=""
ante_ronda() {
    case $texto in
    "Ha ganado "*) return ;;
    *'No se encuentra el fichero "'*'.wav".'*) ;;
    *) fallo "caja inesperada: $texto" ;;
    esac
    local clip=${texto#*\"}
    clip=${clip%%\"*}
    vistos="$vistos $clip"
    if [ "$turno" = persona ]; then
        [ "$clip" = "${clips[valor - 1]}.wav" ] || fallo "la persona eligió ${clips[valor - 1]}, se dice $clip"
        valor=$((valor + 1))
        turno=maquina
    else
        turno=persona
    fi
}
mueve_ronda() {
    # RadioButton<valor> and Button3 of the panel at 80, 48; while it is
    # not the person's turn "Descarte" is disabled, and nothing happens.
    [ "$turno" = persona ] && [ "$valor" -le 6 ] || return 0
    pulsar "$ventana" $((80 + 328 + 10)) $((menu + 48 + 32 + 16 * (valor - 1) + 8))
    pulsar "$ventana" $((80 + 328 + 28)) $((menu + 48 + 144 + 12))
}
if [ -n "$menu" ]; then
    preparar
    for clip in "${clips[@]}"; do rm -f "$trabajo/juego/$clip.wav"; done
    programa=$sin_pausas arrancar
    esperar_caja 1 && fallo "informe al arrancar"
    configurar
    # "La Ronda", at 16 + 208, 8 + 16 of the configuration window.
    pulsar "$config" 250 36
    xdotool windowactivate --sync "$config" 2>/dev/null || xdotool windowfocus --sync "$config"
    xdotool key --clearmodifiers Escape
    teclas ctrl+j
    hasta_el_fin ante_ronda mueve_ronda "Ha ganado " 240
    for clip in "${clips[@]}"; do
        n=$(echo "$vistos" | tr ' ' '\n' | grep -cx "$clip.wav")
        [ "$n" = 2 ] || fallo "$clip.wav dicho $n veces: $vistos"
    done
    echo "$caso: cada locución informada dos veces; la partida llega a su ganador (${SECONDS} s)"
    configurar
    salir
fi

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

# One planted file, already in $trabajo/juego: $1 when it is read (arranque:
# the music at start-up, tirada: the dice sound at every roll of a match,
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
        if [ "$cuando" = tirada ]; then
            # The match goes on: seat 2's roll, refused and reported in turn
            # (then seat 1, a person, waits).
            esperar_caja 10 || fallo "sin informe en la segunda tirada"
            caja_dice "$esperado"
            cerrar_caja
        fi
    else
        ayuda=$(esperar_ventana 'Ayuda de Póquer de Dados' 20) || fallo "F1 no muestra la ayuda"
        tarda=$(desde "$inicio")
        esperar_caja 0.5 && fallo "informe al mostrar la ayuda"
        captura "$caso"
        xdotool windowactivate --sync "$ayuda" 2>/dev/null; xdotool key --clearmodifiers Escape
    fi
    # The program answers and goes on: the configuration window, a match
    # that rolls (the one under way, for the dice sound), the help, and the
    # end.
    configurar
    if [ "$cuando" != tirada ]; then
        teclas ctrl+j
        esperar_caja 2 && fallo "informe en la partida: $(texto_caja)"
    fi
    teclas F1
    esperar_ventana 'Ayuda de Póquer de Dados' 10 >/dev/null || fallo "F1 no muestra la ayuda después"
    mem=$(memoria_maxima)
    [ "$mem" -lt 150 ] || fallo "memoria máxima $mem MiB"
    salir
    echo "$caso: ${esperado:-ayuda mostrada} en $tarda s; memoria máxima $mem MiB"
}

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
