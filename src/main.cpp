// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/aplicacion.h"

// Hands the command line to the application runner and returns its exit status.
int main(int argc, char** argv)
{
    return poquer::EjecutarAplicacion(argc, argv);
}
