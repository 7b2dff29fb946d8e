#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Qt's signals reach the program's handlers only through Conectar and Diferir
# (src/ui/informe.h), which run them inside the error guard: any other
# connect(), singleShot() or invokeMethod() in the program's sources would let
# an exception cross Qt's signal machinery. A connection of one of Qt's own
# signals to one of Qt's own slots (`&QEventLoop::quit`) runs none of the
# program's code and is left alone, and so is a line that says why it keeps
# out of the guard with the comment "// sin Atender: <reason>" (what must run
# during a pause, which the guard holds back). Prints each one found and fails.
set -eu
src=${1:?the program\'s source folder}
patron='(^|[^A-Za-z_])(connect|singleShot|invokeMethod)[[:space:]]*[(]'
encontrados=$(grep -rnE "$patron" "$src" --include='*.cpp' --include='*.h' \
    | grep -v '^[^:]*/ui/informe[.]h:' | grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' \
    | grep -vE 'connect[(][^;]*, &Q[A-Za-z]+::[A-Za-z]+[)];' | grep -vE '// sin Atender: [^ ]' || true)
if [ -n "$encontrados" ]; then
    echo "Handlers connected outside Conectar/Diferir (src/ui/informe.h):" >&2
    echo "$encontrados" >&2
    exit 1
fi
