// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Media and help files are opened by name in the working directory; when a
// name is not there, the installed data directory is tried next, so that the
// game started from a desktop menu still finds its music.
//
// Whoever can put a file in that folder decides what the game reads, so every
// outside file is read the same guarded way: opened without blocking (a named
// pipe or a device cannot hold the open up), judged by the descriptor that was
// opened rather than by its name (nothing can be swapped in between), and read
// whole up to a limit. Every failure throws std::runtime_error with a Spanish
// text that names the file and says why.
#include <cstdint>
#include <string>
#include <vector>

namespace poquer {

// The path to open for `nombre`: the name itself when the working directory
// holds it, else the installed copy when that exists, else the name itself
// (so that the error of the failed open names the file the game asked for).
std::string RutaDatos(const std::string& nombre);

// The whole of the regular file `ruta` (symbolic links followed), at most
// `limite` bytes.
std::vector<unsigned char> LeerFichero(const std::string& ruta, std::uint64_t limite);

// A folder whose files are read only from inside it: a name that leads out of
// it, through "..", an absolute path or a symbolic link, is refused as if
// it were not there. Holds the folder open, so that renaming or replacing it
// later does not move what it reads.
class CarpetaCerrada {
public:
    // Throws when `carpeta` cannot be opened as a folder.
    explicit CarpetaCerrada(const std::string& carpeta);
    ~CarpetaCerrada();
    CarpetaCerrada(const CarpetaCerrada&) = delete;
    CarpetaCerrada& operator=(const CarpetaCerrada&) = delete;

    // The file at `relativa`, a path inside the folder, read as LeerFichero
    // reads (a symbolic link is followed only while it stays inside).
    std::vector<unsigned char> Leer(const std::string& relativa, std::uint64_t limite) const;

private:
    std::string ruta_;
    int carpeta_ = -1;
};

} // namespace poquer
