#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Long run of the bet box's conversion against its independent model.
#
#   bench/fuzz.sh [entradas] [árbol]    (default: 1000000, build/default)
#
# With clang++ and its libFuzzer, builds tests/fuzz/fuzz_conversion.cpp with
# AddressSanitizer and UndefinedBehaviorSanitizer into build/fuzz and lets
# libFuzzer mutate texts (with a dictionary of the range's edges); a
# disagreement or a crash stops it and leaves the input in build/fuzz/. Without
# clang it builds and runs the randomised property test instead, with a fresh
# seed, which it prints. POQUER_FUZZ_SIN_CLANG=1 forces that second way.
#
# When the tree (a configured and built one) holds the name-box test, it then
# types POQUER_FUZZ_PASOS (default 1000000) random changes into the real
# configuration window's name boxes, offscreen.
#
# The last line is "fuzz: N entradas, 0 desacuerdos", or the failure; the exit
# status is 1 on a failure, 2 when nothing could be built.
set -eu
cd "$(dirname "$0")/.."
raiz=$(pwd)
entradas=${1:-1000000}
arbol_nombres=${2:-build/default}
pasos=${POQUER_FUZZ_PASOS:-1000000}
dir="$raiz/build/fuzz"
mkdir -p "$dir"

case "$entradas$pasos" in
    *[!0-9]*) echo "uso: bench/fuzz.sh [entradas] [árbol]" >&2; exit 2 ;;
esac
[ -n "$entradas" ] || { echo "uso: bench/fuzz.sh [entradas] [árbol]" >&2; exit 2; }

# The name boxes, before the conversion so that the last line is the
# conversion's count. Skipped when the tree has no such test built.
nombres="$arbol_nombres/tests/fuzz/prueba_nombres_azar"
if [ -x "$nombres" ]; then
    registro_nombres="$dir/nombres.log"
    if QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
        "$nombres" --pasos="$pasos" >"$registro_nombres" 2>&1; then
        sed -n 's/^nombres: //p' "$registro_nombres" | sed 's/^/cajas de nombre: /'
    else
        tail -n 30 "$registro_nombres"
        echo "fuzz: FALLO en las cajas de nombre (ver $registro_nombres)"
        exit 1
    fi
else
    echo "cajas de nombre: sin $nombres compilado, no se prueban"
fi

con_libfuzzer() {
    command -v clang++ >/dev/null 2>&1 || return 1
    [ "${POQUER_FUZZ_SIN_CLANG:-0}" = 1 ] && return 1
    # Building is also the test that this clang has its libFuzzer.
    clang++ -std=c++20 -O1 -g -Wall -Wextra -Werror \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
        -I"$raiz/src" -I"$raiz/tests/fuzz" \
        "$raiz/tests/fuzz/fuzz_conversion.cpp" "$raiz/src/core/conversion.cpp" \
        -o "$dir/fuzz_conversion" 2>"$dir/compilacion.log" || {
        echo "clang++ no pudo compilar el objetivo de libFuzzer (ver $dir/compilacion.log); se usa la prueba aleatoria." >&2
        return 1
    }
    return 0
}

if con_libfuzzer; then
    # A small seed corpus of ordinary bets; libFuzzer grows it in a scratch
    # folder so that runs start alike.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    i=0
    for t in 10000 1000 100000 100001 -5 "  +42" 0 2147483647 -2147483648; do
        i=$((i + 1))
        printf '%s' "$t" >"$corpus/semilla$i"
    done
    registro="$dir/fuzz.log"
    inicio=$(date +%s)
    if ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz_conversion" -runs="$entradas" -max_len=96 -use_value_profile=1 \
        -dict="$raiz/tests/fuzz/conversion.dict" -artifact_prefix="$dir/" \
        -print_final_stats=1 "$corpus" >"$registro" 2>&1; then
        fin=$(date +%s)
        hechas=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$registro" | tail -n 1)
        if [ -z "$hechas" ]; then
            tail -n 20 "$registro"
            echo "fuzz: no se pudo leer la cuenta de libFuzzer (ver $registro)"
            exit 2
        fi
        grep -E '^(Done|stat::number_of_executed_units)' "$registro" || true
        echo "libFuzzer, $((fin - inicio)) s; registro en $registro"
        echo "fuzz: $hechas entradas, 0 desacuerdos"
        exit 0
    fi
    tail -n 30 "$registro"
    guardada=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$registro" | tail -n 1)
    desacuerdo=$(sed -n 's/^desacuerdo: //p' "$registro" | tail -n 1)
    echo "fuzz: FALLO ${desacuerdo:-(fallo o informe de un sanitizer)}; entrada guardada en ${guardada:-?}"
    exit 1
fi

# No libFuzzer: the property test, from its own build tree.
arbol="$dir/prueba"
cmake -S "$raiz" -B "$arbol" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOQUER_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$dir/cmake.log" 2>&1 || {
    tail -n 20 "$dir/cmake.log"; echo "fuzz: no se pudo configurar (ver $dir/cmake.log)"; exit 2; }
cmake --build "$arbol" --target prueba_conversion_azar -j 2 >"$dir/compilacion.log" 2>&1 || {
    tail -n 20 "$dir/compilacion.log"; echo "fuzz: no se pudo compilar (ver $dir/compilacion.log)"; exit 2; }
semilla=${POQUER_FUZZ_SEMILLA:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
registro="$dir/prueba.log"
if ASAN_OPTIONS=detect_leaks=0 "$arbol/tests/fuzz/prueba_conversion_azar" \
    --gtest_filter='PropiedadConversion.AcuerdaConElModeloEnTextosAlAzar' \
    --entradas="$entradas" --semilla="$semilla" >"$registro" 2>&1; then
    echo "prueba aleatoria, semilla $semilla; registro en $registro"
    echo "fuzz: $entradas entradas, 0 desacuerdos"
    exit 0
fi
tail -n 30 "$registro"
resumen=$(sed -n 's/^conversion: //p' "$registro" | tail -n 1)
echo "fuzz: FALLO ${resumen:-la prueba no terminó (ver $registro)}; semilla $semilla"
exit 1
