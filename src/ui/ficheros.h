// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Media and help files are opened by name in the working directory; when a
// name is not there, the installed data directory is tried next, so that the
// game started from a desktop menu still finds its music.
#include <string>

namespace poquer {

// The path to open for `nombre`: the name itself when the working directory
// holds it, else the installed copy when that exists, else the name itself
// (so that the error of the failed open names the file the game asked for).
std::string RutaDatos(const std::string& nombre);

} // namespace poquer
