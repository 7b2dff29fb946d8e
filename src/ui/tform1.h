// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main window: the game table with its four seats, the two game panels,
// the menu, the three invisible media players and the music timer.
#include "core/arreglo.h"
#include "core/mesa.h"
#include "ui/sonido/reproductor.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QAbstractButton;
class QTableWidget;
class QTimer;

namespace poquer {

class Anunciador;
class ImagenDado;
class MarcoFoco;
class MesaQt;
class TForm2;
class VentanaRecords;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds every control. Touches no sound: start-up opens the audio device
    // after both windows stand (AbrirMusicaInicial, FormCreate).
    explicit TForm1(MesaQt& mesa, QWidget* padre = nullptr);
    ~TForm1() override;

    // MediaPlayer3 opens "m1.mid", as the player is set up with it; a
    // failure is kept for ErrorArranque. Right after construction.
    void AbrirMusicaInicial();

    // The creation handler: seeds the dice, starts the music, names the
    // players, binds the pictures and deals the first table. Centring waits
    // for the window to be shown, when its outer size is known.
    void FormCreate();

    void PonerForm2(TForm2* form2) { form2_ = form2; }

    // The first failure of the music at start-up, empty when there was none.
    const std::string& ErrorArranque() const { return errorArranque_; }
    void AnotarErrorArranque(const std::string& texto);

    // The controls, as the port and the configuration window reach them.
    QLabel* EtiquetaDe(Etiqueta etiqueta) const;
    QAbstractButton* ControlDe(Control control) const;
    ImagenDado* Dado(int imagen) const;   // 11..45
    ImagenDado* Imagen(int numero) const; // the hidden holders Image1..Image12
    QTableWidget* Tablero() const { return tablero_; }
    QGroupBox* PanelRonda() const { return panelRonda_; }
    QGroupBox* PanelPoquer() const { return panelPoquer_; }
    MediaPlayer& MediaPlayerDe(Reproductor reproductor);
    QTimer* Timer1() const { return timer1_; }

    // Writes a label the way the table wants it: the purses and the two red
    // labels follow their text, the name labels keep their box and carry the
    // seat's name to the accessible names of its dice.
    void PonerTextoEtiqueta(Etiqueta etiqueta, const QString& texto);
    // Shows face picture `dibujo` (1..12) on die control `imagen` (11..45).
    void MostrarDibujo(int imagen, int dibujo);
    // Tells a screen reader the faces and marks of the seat's five dice as
    // the game state has them; each die that changed sends one event.
    void DecirDados(int jugador);

    // The keyboard follows the turn: during a match only the dice of the
    // player to move take it, in order; outside one, every die. Called at
    // every pump, before events are dispatched, and when a match ends.
    void SeguirTurno();
    // A person's turn waits: the keyboard goes there, unless the player is
    // busy in another of the program's windows.
    void EnfocarDado(int imagen);
    void EnfocarControl(QWidget* control);
    // What a screen reader says of the table's events.
    void Anunciar(const QString& texto);
    // Says at once what was announced since the last time, as one
    // notification. The port calls it before every pump, pause and box.
    void SoltarAnuncios();
    // The voice that made the last announcement, once all have been said.
    Anunciador* Anuncios()
    {
        SoltarAnuncios();
        return voces_[ultimaVoz_];
    }
    MarcoFoco* Marco() const { return marco_; }

    // The menu's keys: Ctrl+J, Ctrl+C, Alt+X, F1.
    static bool EsAtajoDelMenu(QKeyCombination tecla);

    // The outer size of the window as designed (frame, caption and menu).
    static constexpr QSize TamanoExterior{559, 354};

    // Menu commands that live in the windows.
    void Configurar1Click();
    void Ayuda1Click();
    void Records1Click();
    // The records window, once "Récords" has made it; it follows every
    // match this program records while it is open.
    VentanaRecords* Records() const { return records_; }
    void RecordsCambiados();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void ConstruirMenu();
    void ConstruirTablero();
    void Jugar();
    void MoverFocoDado(int imagen, int paso);
    void ActualizarMarcoFoco();

    MesaQt& mesa_;
    TForm2* form2_ = nullptr;
    VentanaRecords* records_ = nullptr;
    QGroupBox* panelRonda_ = nullptr;
    QGroupBox* panelPoquer_ = nullptr;
    QTableWidget* tablero_ = nullptr;
    QTimer* timer1_ = nullptr;
    QAction* jugar1_ = nullptr;
    // Typed pointers to the controls, taken from the table once built.
    std::array<QLabel*, NumEtiquetas> etiquetas_{};
    std::array<QAbstractButton*, NumControles> botones_{};
    std::array<ImagenDado*, NumAsientos * NumDados> dados_{}; // player by player, die by die
    std::array<ImagenDado*, 2 * NumCaras> imagenes_{};
    Arreglo<MediaPlayer, NumReproductores> reproductores_; // by Reproductor
    MarcoFoco* marco_ = nullptr;
    // A screen reader reads a notification's name when it comes to its
    // event, which may be after the next announcement: each announcement
    // goes to the next of these in turn, so the one read still holds its own
    // words until a dozen more have been made.
    std::array<Anunciador*, 16> voces_{};
    std::size_t ultimaVoz_ = 0;
    QString pendiente_;
    bool soltarPedido_ = false;
    // The last input to this window was a key: the focus frame shows only
    // then, so a player who uses the mouse sees the table as it always was.
    bool teclado_ = false;
    // The seat whose dice take the keyboard, 0 for none.
    static constexpr int TodosLosAsientos = -1;
    int asientoTeclado_ = 0;
    std::string errorArranque_;
};

} // namespace poquer
