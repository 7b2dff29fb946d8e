// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "mesa_qt.h"

#include <memory>
#include <optional>
#include <string>

namespace poquer {

class TForm1;
class TForm2;

// The program's windows and the table that the rules see, alive from start-up
// to the end of the message loop.
struct Programa {
    MesaQt mesa;
    std::unique_ptr<TForm1> Form1;
    // Owned by Form1, as its child window: it stays above the table and goes
    // with it.
    TForm2* Form2 = nullptr;
    // The first failure of the audio device or the music at start-up, told
    // once after the main window shows; empty when the music plays.
    std::string errorArranque;

    ~Programa();
};

// Start-up up to the message loop, with a QApplication already built: the
// audio device, the main window and its creation handler (seed, music,
// names, pictures, first deal), then the hidden configuration window.
std::unique_ptr<Programa> Arrancar();

// The session bus to name before any thread starts, given the environment's
// DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR (either may be null): nothing
// when the environment names one, the user's bus socket in the runtime folder
// when there is one (found and escaped as libdbus does), else "disabled:".
std::optional<std::string> BusDeSesion(const char* direccion, const char* carpetaRuntime);

// The whole program: start-up, the message loop, and the end.
int EjecutarAplicacion(int argc, char** argv);

} // namespace poquer
