#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what is missing, builds the game and starts it.
set -eu
cd "$(dirname "$0")"
./tools/dependencias.sh
cmake --preset default >/dev/null
cmake --build --preset default --target poquer
# The game opens its media by name in the working directory.
cd assets
exec ../build/default/poquer
