#include "ui/aplicacion.h"

int main(int argc, char** argv)
{
    return poquer::EjecutarAplicacion(argc, argv);
}
