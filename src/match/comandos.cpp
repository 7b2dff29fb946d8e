#include "match/partida.h"

#include "core/estado.h"
#include "core/mesa.h"

namespace poquer {

// Chosen during a match, this plays a further whole match nested in the
// running one's pump; the outer match resumes on whatever table the inner one
// left. Nothing relies on refusing it, and one cancel ends both.
void Jugar1Click(Mesa& mesa)
{
    Cancelado = false;
    if (mesa.RondaElegida())
        PartidaRonda(mesa);
    else
        PartidaPoquer(mesa);
}

void CancelarJuegoenCurso1Click(Mesa& mesa)
{
    mesa.Habilitar(Control::Button1, false);
    mesa.Habilitar(Control::Button2, false);
    mesa.Habilitar(Control::Button3, false);
    mesa.Mensaje("Se ha CANCELADO la Partida en Curso.");
    // Set only once the box is closed; the match lies further down this same
    // chain of calls, so it still sees the flag at its next test.
    Cancelado = true;
}

void Salir1Click(Mesa& mesa)
{
    Cancelado = true;
    mesa.PedirSalida();
}

} // namespace poquer
