#pragma once
#include "mesa_qt.h"

#include <memory>
#include <string>

namespace poquer {

class TForm1;
class TForm2;

// The program's windows and the table that the rules see, alive from start-up
// to the end of the message loop.
struct Programa {
    MesaQt mesa;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    // The first failure of the audio device or the music at start-up, told
    // once after the main window shows; empty when the music plays.
    std::string errorArranque;

    ~Programa();
};

// Start-up up to the message loop, with a QApplication already built: the
// audio device, the main window and its creation handler (seed, music,
// names, pictures, first deal), then the hidden configuration window.
std::unique_ptr<Programa> Arrancar();

// The whole program: start-up, the message loop, and the end.
int EjecutarAplicacion(int argc, char** argv);

} // namespace poquer
