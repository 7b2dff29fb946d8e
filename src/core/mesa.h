// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The table as the rules see it. Everything the game does to the outside
// world (pictures, labels, buttons, messages, pauses, pumping the event queue,
// sound, the scoreboard, the dice) goes through this one interface: the Qt
// windows implement it in the program, and the tests implement it with a fake
// that records what the game did and plays scripted human actions.
//
// Keep it narrow: it grows only when a rule needs something new of the world.
#include "caras.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace poquer {

struct ActaPartida;

// Labels of the main window that the rules write.
enum class Etiqueta {
    Label1, Label2, Label3, Label4, // name labels of players 1..4
    Label5, Label6, Label7, Label8, // money labels of players 1..4
    LRonda,                         // discard round of dice poker
    lmesa,                          // money on the table
};

// Buttons and radio buttons of the main window that the rules switch.
enum class Control {
    Button1,      // "Descarte" of dice poker
    Button2,      // "Me Planto"
    Button3,      // "Descarte" of La Ronda
    RadioButton1, // La Ronda values 1..6
    RadioButton2,
    RadioButton3,
    RadioButton4,
    RadioButton5,
    RadioButton6,
};

enum class Color { Negro, Lima };

// The three invisible media players of the main window.
enum class Reproductor {
    MediaPlayer1 = 1, // dice sound
    MediaPlayer2 = 2, // voice clips of La Ronda
    MediaPlayer3 = 3, // background music
};
constexpr int NumReproductores = static_cast<int>(Reproductor::MediaPlayer3);

constexpr int NumEtiquetas = static_cast<int>(Etiqueta::lmesa) + 1;
constexpr int NumControles = static_cast<int>(Control::RadioButton6) + 1;

namespace detalle {

constexpr int Comprobado(int numero, int maximo, const char* que)
{
    if (numero < 1 || numero > maximo)
        throw std::out_of_range(std::string("no hay ") + que + " " + std::to_string(numero));
    return numero;
}

} // namespace detalle

// The controls of one player, die or value. Out of range is refused: the
// arithmetic would land on another control (player 5's name is player 1's
// money label).
constexpr Etiqueta EtiquetaNombre(int jugador)
{
    return static_cast<Etiqueta>(static_cast<int>(Etiqueta::Label1) + detalle::Comprobado(jugador, NumAsientos, "jugador") - 1);
}
constexpr Etiqueta EtiquetaDinero(int jugador)
{
    return static_cast<Etiqueta>(static_cast<int>(Etiqueta::Label5) + detalle::Comprobado(jugador, NumAsientos, "jugador") - 1);
}
constexpr Control BotonValor(int valor)
{
    return static_cast<Control>(static_cast<int>(Control::RadioButton1) + detalle::Comprobado(valor, NumCaras, "valor") - 1);
}

// Die controls are numbered 10 * player + die: J11..J45 of the table. These
// three are the only places that know it.
constexpr int DecenaAsiento = 10;
static_assert(NumDados < DecenaAsiento);

constexpr int ControlDado(int jugador, int dado)
{
    return DecenaAsiento * detalle::Comprobado(jugador, NumAsientos, "jugador") +
           detalle::Comprobado(dado, NumDados, "dado");
}
struct PosicionDado {
    int jugador;
    int dado;
};
// Whether `control` names a die of the table, without throwing.
constexpr bool EsControlDado(int control)
{
    const int jugador = control / DecenaAsiento, dado = control % DecenaAsiento;
    return control > 0 && jugador >= 1 && jugador <= NumAsientos && dado >= 1 && dado <= NumDados;
}
constexpr PosicionDado DadoDeControl(int control)
{
    if (!EsControlDado(control))
        throw std::out_of_range("no hay dado " + std::to_string(control));
    return {control / DecenaAsiento, control % DecenaAsiento};
}

class Mesa {
public:
    virtual ~Mesa() = default;

    // Copies the face picture `dibujo` (1..6 grey, 7..12 yellow: Image1..Image12)
    // into the die control `imagen` (10 * player + die, as in J11..J45).
    virtual void MostrarImagen(int imagen, int dibujo) = 0;

    // Dispatches every pending window event, then returns.
    virtual void Bombear() = 0;
    // Suspends the program for `ms` milliseconds without dispatching anything.
    virtual void Pausa(int ms) = 0;
    // A modal message box with one OK button; returns once it is closed.
    virtual void Mensaje(const std::string& texto) = 0;

    virtual void PonerTexto(Etiqueta etiqueta, const std::string& texto) = 0;
    virtual void PonerVisible(Etiqueta etiqueta, bool visible) = 0;
    virtual void PonerColor(Etiqueta etiqueta, Color color) = 0;

    virtual void Habilitar(Control control, bool habilitado) = 0;
    virtual void Marcar(Control control, bool marcado) = 0;
    virtual bool Marcado(Control control) = 0;

    // The configuration window's settings that live only in its controls.
    virtual std::string CajaNombre(int jugador) = 0; // Edit1..Edit4
    virtual bool RondaElegida() = 0;                 // "La Ronda" selected
    virtual bool MusicaActiva() = 0;                 // "Música" checked

    // The La Ronda scoreboard, cell (column, row).
    virtual std::string Celda(int columna, int fila) = 0;
    virtual void PonerCelda(int columna, int fila, const std::string& texto) = 0;

    // Media players. Abrir closes what the player had open and opens the
    // named file; it throws std::runtime_error with the sound library's own
    // text when it cannot. The others act on the open file.
    virtual void Abrir(Reproductor reproductor, const std::string& fichero) = 0;
    virtual bool Abierto(Reproductor reproductor) = 0; // a file is open
    virtual bool PuedeTocar(Reproductor reproductor) = 0;
    virtual void Tocar(Reproductor reproductor) = 0;
    virtual void Parar(Reproductor reproductor) = 0;
    virtual std::int64_t Longitud(Reproductor reproductor) = 0;
    virtual std::int64_t Posicion(Reproductor reproductor) = 0;

    // The application's error report, for an error the game survives (a
    // sound that cannot be opened or played): its text in the same box as
    // any other error's; returns once the box is closed.
    virtual void InformarError(const std::string& texto) = 0;

    // A uniform face 1..6 from the program's one random generator.
    virtual int CaraAleatoria() = 0;

    // Asks the application to end once the outermost handler has returned.
    virtual void PedirSalida() = 0;

    // A person's turn now waits for them: the keyboard goes to that die
    // control (10 * player + die) or to that control, unless they are busy in
    // another of the program's windows.
    virtual void EnfocarDado(int imagen) = 0;
    virtual void Enfocar(Control control) = 0;

    // Tells a screen reader what a player who sees the table has just seen
    // happen. Nothing shows.
    virtual void Anunciar(const std::string& texto) = 0;

    // The thrown dice of `jugador` have stopped, their marks cleared: what a
    // screen reader is told of each die (its face and its mark) catches up
    // with the game state, once a throw rather than at every frame.
    virtual void DadosQuietos(std::int32_t jugador) = 0;

    // A match has ended by its own rules, its last message closed: the
    // records take it in, and tell a new record in one more message.
    virtual void AnotarPartida(const ActaPartida& acta) = 0;
};

} // namespace poquer
