# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the scripts that play the real program with Orca listening
# (tests/sistema/orca.sh, bench/orca.sh): a desktop as a blind player has it,
# every piece private to the run. Xvfb on a free display, openbox, a session
# bus with the accessibility bus, speech-dispatcher whose only voice writes
# each utterance to a file, and Orca with its debug log.
#
# Source it from inside `dbus-run-session` with HOME, XDG_RUNTIME_DIR and the
# XDG folders set to folders of the run's own (en_sesion_orca does
# that); it sources xvfb.sh and sets `dichos` (one line an utterance: the
# time in seconds since the epoch, a blank, the words) and `registro_orca`
# (Orca's debug log).

# The commands a run needs, and the folders Debian's packages put the rest
# in. False, saying what is missing, when one is not there.
hay_sesion_orca() {
    local orden
    for orden in Xvfb xdotool openbox dbus-run-session orca speech-dispatcher; do
        command -v "$orden" >/dev/null || { echo "sin $orden" >&2; return 1; }
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "sin at-spi-bus-launcher" >&2; return 1; }
    [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] \
        || { echo "sin el módulo genérico de speech-dispatcher" >&2; return 1; }
}

# Runs "$@" (the calling script and its arguments) again inside a private
# session bus, with a home, a runtime folder and XDG folders of its own, so
# that neither Orca's settings nor speech-dispatcher's socket meet those of
# another run or of the person at the machine. Returns its exit status.
dentro_de_sesion_orca() {
    local casa estado
    casa=$(mktemp -d)
    mkdir -p "$casa/runtime" "$casa/config" "$casa/datos" "$casa/cache"
    chmod 700 "$casa/runtime"
    DENTRO_DE_SESION_ORCA=1 HOME="$casa" XDG_RUNTIME_DIR="$casa/runtime" XDG_CONFIG_HOME="$casa/config" \
        XDG_DATA_HOME="$casa/datos" XDG_CACHE_HOME="$casa/cache" \
        dbus-run-session -- "$@"
    estado=$?
    rm -rf "$casa"
    return "$estado"
}

# At the top of a script, called with "$0" "$@": outside the session, runs
# the script again inside one and exits with its status, or with 77
# (skipped) when a piece is missing; inside, returns.
en_sesion_orca() {
    [ -n "${DENTRO_DE_SESION_ORCA:-}" ] && return 0
    hay_sesion_orca || exit 77
    dentro_de_sesion_orca "$@"
    exit $?
}

pid_wm=""
pid_voz=""
pid_orca=""
terminar_sesion_orca() {
    [ -n "$pid_orca" ] && kill "$pid_orca" 2>/dev/null
    [ -n "$pid_voz" ] && kill "$pid_voz" 2>/dev/null
    [ -n "$pid_wm" ] && kill "$pid_wm" 2>/dev/null
    terminar
}

# speech-dispatcher with one output module, the generic one, whose "speech"
# appends the time and the words to $dichos; Orca reaches it through the
# default socket in XDG_RUNTIME_DIR.
arrancar_voz() {
    local conf=$XDG_CONFIG_HOME/speech-dispatcher
    mkdir -p "$conf/modules"
    dichos=$trabajo/dichos.txt
    : >"$dichos"
    # The module puts the words between single quotes itself, with any quote
    # inside them escaped; only the file's name is ours. Orca speaks in the
    # locale's language, English in a bare environment: every language the
    # module may be given is written in UTF-8 (else it recodes to Latin-1).
    cat >"$conf/modules/registro.conf" <<EOF
GenericExecuteSynth "echo \"\$(date +%s.%N)\" \'\$DATA\' >> '$dichos'"
GenericCmdDependency "echo"
AddVoice "es" "MALE1" "es"
DefaultVoice "es"
GenericLanguage "es" "es" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en-us" "utf-8"
EOF
    # The module opens the sound device even though its command plays
    # nothing: ALSA's null device, in the run's own home.
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
    cat >"$conf/speechd.conf" <<EOF
AudioOutputMethod "alsa"
CommunicationMethod "unix_socket"
SocketPath "default"
Timeout 0
LogLevel 3
LogDir "$trabajo"
DefaultVolume 100
DefaultLanguage "es"
DefaultPunctuationMode "none"
AddModule "registro" "sd_generic" "registro.conf"
DefaultModule "registro"
LanguageDefaultModule "es" "registro"
EOF
    speech-dispatcher --run-single --config-dir "$conf" --timeout 0 2>"$trabajo/voz.err" &
    pid_voz=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && return 0
        kill -0 "$pid_voz" 2>/dev/null || break
        sleep 0.1
    done
    echo "speech-dispatcher no arranca" >&2
    cat "$trabajo/voz.err" "$trabajo"/speech-dispatcher.log 2>/dev/null | tail -n 20 >&2
    return 1
}

# Orca with the settings a blind tester would pick for a clean transcript:
# no key echo (each key's name would fall between the game's words), speech
# on, Spanish. Its debug log, with a time on each line, goes to
# $registro_orca. True once Orca has said its welcome.
arrancar_orca() {
    local ajustes=$XDG_DATA_HOME/orca
    mkdir -p "$ajustes"
    registro_orca=$trabajo/orca.log
    cat >"$ajustes/user-settings.conf" <<'EOF'
{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableKeyEcho": false,
        "enableEchoByCharacter": false,
        "enableEchoByWord": false,
        "enableEchoBySentence": false,
        "enableBraille": false,
        "enableSound": false,
        "onlySpeakDisplayedText": false,
        "profile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"]
    },
    "pronunciations": {},
    "keybindings": {},
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "enableKeyEcho": false,
            "enableEchoByCharacter": false,
            "enableEchoByWord": false
        }
    }
}
EOF
    orca --replace --debug --debug-file="$registro_orca" >"$trabajo/orca.out" 2>&1 &
    pid_orca=$!
    esperar_dicho "" 600 || { echo "Orca no habla" >&2; tail -n 30 "$trabajo/orca.out" >&2; return 1; }
}

# The words of $dichos as the game wrote them, one announcement a line:
# without the time; an utterance that speech-dispatcher cut at a full stop
# (each piece a line of its own, the next starting with a blank) joined
# again; without the role Orca names before a notification and the full stop
# it puts after; and what the game said in one go ("; ") split.
palabras() {
    awk '{
        t = substr($0, index($0, " ") + 1)
        if (NR > 1 && substr(t, 1, 1) == " ") { linea = linea t; next }
        if (NR > 1) print linea
        linea = t
    } END { if (NR) print linea }' | sed -e 's/^notification //' -e 's/\.$//' -e 's/; /\n/g'
}

# Waits up to $2 seconds (60 when unset) for Orca to say something matching
# the extended regular expression $1 after what was last waited for ($visto,
# a line of `palabras`); the transcript is read in order, so a sequence of
# waits checks the order too. Calls the script's `fallo` when the time is up
# or the game has ended.
visto=0
esperar() {
    local patron=$1 limite=$((${2:-60} * 10)) linea
    for _ in $(seq "$limite"); do
        linea=$(palabras <"$dichos" | tail -n +"$((visto + 1))" | grep -nE -m1 -- "$patron" | cut -d: -f1)
        if [ -n "$linea" ]; then
            visto=$((visto + linea))
            return 0
        fi
        [ -z "$pid_juego" ] || kill -0 "$pid_juego" 2>/dev/null || fallo "el juego terminó esperando «$patron»"
        sleep 0.1
    done
    fallo "Orca no dijo «$patron»"
}

# True when what was last waited for matches $1.
dicho_visto() {
    palabras <"$dichos" | sed -n "${visto}p" | grep -qE -- "$1"
}

# Waits for Orca to say $1, closing on the way every box it reads (a
# computer's stand) with Return (the script's `tecla`).
jugar_hasta() {
    while :; do
        esperar "$1|OK.*button" "${2:-60}"
        dicho_visto "$1" && return 0
        tecla Return
    done
}

# True once $dichos holds at least $3 (1 when unset) utterances matching the
# extended regular expression $1 (any when empty), within $2 tenths of a
# second.
esperar_dicho() {
    local patron=${1:-.} veces=${3:-1}
    for _ in $(seq "$2"); do
        [ "$(palabras <"$dichos" | grep -cE -- "$patron")" -ge "$veces" ] && return 0
        sleep 0.1
    done
    return 1
}

# The desktop: Xvfb, openbox, speech-dispatcher, Orca. False when a piece
# does not start.
arrancar_escritorio() {
    arrancar_xvfb || { echo "Xvfb no arranca" >&2; return 1; }
    openbox --sm-disable >"$trabajo/wm.log" 2>&1 &
    pid_wm=$!
    arrancar_voz || return 1
    arrancar_orca || return 1
}
