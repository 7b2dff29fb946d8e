#pragma once

namespace poquer {

// The whole program: start-up, the message loop, and the end.
int EjecutarAplicacion(int argc, char** argv);

} // namespace poquer
