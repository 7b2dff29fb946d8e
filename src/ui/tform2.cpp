// SPDX-License-Identifier: GPL-2.0-or-later
#include "tform2.h"

#include "controles.h"
#include "informe.h"
#include "marco.h"
#include "mesa_qt.h"
#include "tform1.h"

#include "core/conversion.h"
#include "core/estado.h"
#include "match/partida.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>

namespace poquer {

namespace {

constexpr FichaControl FichasForm2[] = {
    {TipoControl::Grupo, "GroupBox2", nullptr, 16, 8, 345, 49, "Tipo de Juego"},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton1", .padre = "GroupBox2", .x = 32, .y = 20, .ancho = 113, .alto = 17,
     .texto = "Poker de Dados", .marcado = true},
    {TipoControl::Radio, "RadioButton2", "GroupBox2", 208, 16, 113, 25, "La Ronda"},

    {TipoControl::Grupo, "GroupBox3", nullptr, 16, 64, 345, 153, "Jugadores"},
    {TipoControl::Etiqueta, "Label2", "GroupBox3", 16, 20, 0, 0, "Jugador 1"},
    {TipoControl::Etiqueta, "Label3", "GroupBox3", 16, 44, 0, 0, "Jugador 2"},
    {TipoControl::Etiqueta, "Label4", "GroupBox3", 16, 68, 0, 0, "Jugador 3"},
    {TipoControl::Etiqueta, "Label5", "GroupBox3", 16, 92, 0, 0, "Jugador 4"},
    {TipoControl::Caja, "Edit1", "GroupBox3", 80, 16, 105, 21, "Sin Nombre"},
    {TipoControl::Caja, "Edit2", "GroupBox3", 80, 40, 105, 21},
    {TipoControl::Caja, "Edit3", "GroupBox3", 80, 64, 105, 21},
    {TipoControl::Caja, "Edit4", "GroupBox3", 80, 88, 105, 21},
    {TipoControl::Etiqueta, "Label7", "GroupBox3", 32, 119, 293, 26,
     "Los jugadores que no tengan nombre estarán controlados por el ordenador y jugarán de forma automática.",
     Letra::Normal, Qt::AlignLeft | Qt::AlignTop, Tinta::Rojo},
    {TipoControl::Grupo, "GroupBox1", "GroupBox3", 192, 16, 145, 89, "Nº de Jugadores."},
    {TipoControl::Etiqueta, "Label1", "GroupBox1", 44, 32, 0, 0, "Jugadores: 2"},
    {TipoControl::Barra, "ScrollBar1", "GroupBox1", 24, 56, 97, 17},

    {TipoControl::Etiqueta, "Label6", nullptr, 24, 228, 0, 0, "Cuantía de la Apuesta:"},
    {TipoControl::Caja, "Edit5", nullptr, 144, 224, 105, 21, "10000"},
    {.tipo = TipoControl::Casilla, .nombre = "CheckBox1", .padre = nullptr, .x = 280, .y = 224, .ancho = 73, .alto = 17,
     .texto = "Sonido", .marcado = true},
    {.tipo = TipoControl::Casilla, .nombre = "CheckBox2", .padre = nullptr, .x = 280, .y = 240, .ancho = 81, .alto = 17,
     .texto = "Música", .marcado = true},
    {TipoControl::Boton, "Button1", nullptr, 144, 280, 97, 33, "Cerrar"},
};

// Checked while compiling: if PadresAntes rejects the sheet, the build stops instead of the window
// failing at run time.
static_assert(PadresAntes(FichasForm2));

// The name boxes of players 1..4, then the bet.
constexpr FilasControles<QLineEdit, NumAsientos + 1> FilasEdit =
    BuscarFilas<QLineEdit>(FichasForm2, {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"});
// Like the name boxes, each of these lookups is resolved from the control names at compile time,
// in the order the names are listed, which is the order the numbered accessors use.
constexpr FilasControles<QRadioButton, 2> FilasRadio =
    BuscarFilas<QRadioButton>(FichasForm2, {"RadioButton1", "RadioButton2"});
constexpr FilasControles<QCheckBox, 2> FilasCasillas = BuscarFilas<QCheckBox>(FichasForm2, {"CheckBox1", "CheckBox2"});
constexpr FilasControles<QLabel, 7> FilasEtiquetas =
    BuscarFilas<QLabel>(FichasForm2, {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"});
constexpr FilasControles<QScrollBar, 1> FilaBarra = BuscarFilas<QScrollBar>(FichasForm2, {"ScrollBar1"});
// A one-name lookup: element [0] is its only control.
constexpr FilasControles<QPushButton, 1> FilaCerrar = BuscarFilas<QPushButton>(FichasForm2, {"Button1"});

} // namespace

// The controls are built from the sheet first, and the typed pointers are taken from what was
// built, so every accessor below works only after these lines have run.
TForm2::TForm2(MesaQt& mesa, TForm1* form1) : QWidget(form1, Qt::Window), mesa_(mesa), form1_(form1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Configuración."));
    setFont(LetraDeMesa(Letra::Normal));
    const ControlesConstruidos controles = ConstruirControles(this, FichasForm2);
    // The lookup's result is converted to the member's own array type.
    edits_ = decltype(edits_)(TomarControles(controles, FilasEdit));
    radios_ = decltype(radios_)(TomarControles(controles, FilasRadio));
    casillas_ = decltype(casillas_)(TomarControles(controles, FilasCasillas));
    etiquetas_ = decltype(etiquetas_)(TomarControles(controles, FilasEtiquetas));
    barra_ = TomarControles(controles, FilaBarra)[0];
    cerrar_ = TomarControles(controles, FilaCerrar)[0];
    // Label7 is the long red notice; wrapping keeps its sentence inside its 293 by 26 box.
    Label(7)->setWordWrap(true);

    QScrollBar* barra = ScrollBar1();
    // Two to NumAsientos players, one per step, starting at 2 to match Label1's "Jugadores: 2".
    // The handlers are not yet connected, so this setValue runs no ScrollBar1Change and leaves
    // NumJugadores untouched.
    barra->setRange(2, NumAsientos);
    barra->setSingleStep(1);
    barra->setPageStep(1);
    barra->setValue(2);
    // The keyboard reaches the number of players too, and moves it with the
    // arrows (eventFilter).
    barra->setFocusPolicy(Qt::StrongFocus);
    // The filter in eventFilter gives the bar its arrow keys.
    barra->installEventFilter(this);
    barra->setAccessibleName(QStringLiteral("Nº de Jugadores"));

    for (int n = 1; n <= NumAsientos; ++n)
        Edit(n)->setAccessibleName(QStringLiteral("Nombre del jugador %1").arg(n));
    Edit(5)->setAccessibleName(QStringLiteral("Cuantía de la Apuesta"));

    // Focus order: "Sonido", "Cerrar", the bet, the game type, the names and
    // the number of players, "Música".
    QWidget* orden[] = {CheckBox(1), cerrar_, Edit(5), RadioButton(1), RadioButton(2),
                        Edit(1), Edit(2), Edit(3), Edit(4), barra, CheckBox(2)};
    // Each pair is chained, the control at i after the one at i - 1; starting at 1 keeps i - 1 in
    // range.
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // "Sonido" takes the focus first, as the head of the chain.
    CheckBox(1)->setFocus();

    // Only now: building the window runs none of the handlers.
    for (const bool ronda : {false, true})
        Conectar(RadioButton(ronda ? 2 : 1), &QRadioButton::toggled, this, [this, ronda](bool marcado) {
            // Switching the game type toggles both buttons, one to false and one to true; acting
            // only on true changes the panels once per switch.
            if (marcado)
                MostrarPanel(ronda);
        });
    for (int n = 1; n <= NumAsientos; ++n)
        Conectar(Edit(n), &QLineEdit::textChanged, this, [this, n] { EditChange(n); });
    Conectar(barra, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    Conectar(Edit(5), &QLineEdit::textChanged, this, [this] { Edit5Change(); });
    // The sound switch writes the global SonidoActivo directly, while the music switch goes
    // through CheckBox2Click with the table.
    Conectar(CheckBox(1), &QCheckBox::toggled, this, [](bool marcada) { SonidoActivo = marcada; });
    Conectar(CheckBox(2), &QCheckBox::toggled, this, [this](bool marcada) { CheckBox2Click(mesa_, marcada); });
    // "Cerrar" only hides the window: its controls and their values stay for the next time it is
    // shown.
    Conectar(cerrar_, &QPushButton::clicked, this, [this] { hide(); });
    // Escape is "Cerrar", as in any dialog. A shortcut of the window, so a
    // line edit with the focus does not swallow it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("Escape"));
    // Escape clicks the button, so it runs exactly what pressing "Cerrar" runs.
    Conectar(escape, &QShortcut::activated, this, [this] { cerrar_->click(); });

    // Placed at its stored place when first shown; nothing centres it.
    move(130, 70);
    new AjusteMarco(this, TamanoExterior, [] { return QPoint(130, 70); });
    // The window starts hidden and shows only when asked for.
    hide();
}

bool TForm2::eventFilter(QObject* objeto, QEvent* evento)
{
    // The scroll bar, left to itself, takes Page Up and Page Down but lets
    // the arrow keys go by. Right and Up add a player, Left and Down take one
    // away, as on a slider.
    if (objeto == barra_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Only bare arrows, or arrows from the keypad, are taken; with Shift, Ctrl or Alt they go
        // on to the scroll bar unchanged.
        if (tecla->modifiers() == Qt::NoModifier || tecla->modifiers() == Qt::KeypadModifier) {
            switch (tecla->key()) {
            case Qt::Key_Right:
            case Qt::Key_Up:
                // The step is 1 and the bar clamps to its range, so at 4 players Right changes
                // nothing and emits no valueChanged; otherwise ScrollBar1Change follows. Returning
                // true keeps the bar from seeing the key as well.
                barra_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                return true;
            case Qt::Key_Left:
            case Qt::Key_Down:
                barra_->triggerAction(QAbstractSlider::SliderSingleStepSub);
                return true;
            default:
                break;
            }
        }
    }
    // Every other event, and every other object, goes on to the default handling.
    return QWidget::eventFilter(objeto, evento);
}

// 1..4 are the name boxes and 5 the bet; the index is not checked here.
QLineEdit* TForm2::Edit(int numero) const
{
    return edits_[numero];
}

QRadioButton* TForm2::RadioButton(int numero) const
{
    return radios_[numero];
}

QCheckBox* TForm2::CheckBox(int numero) const
{
    return casillas_[numero];
}

QScrollBar* TForm2::ScrollBar1() const
{
    return barra_;
}

QLabel* TForm2::Label(int numero) const
{
    return etiquetas_[numero];
}

void TForm2::MostrarPanel(bool ronda)
{
    // Exactly one of the two panels is visible after each call.
    form1_->PanelRonda()->setVisible(ronda);
    form1_->PanelPoquer()->setVisible(!ronda);
}

void TForm2::EditChange(int jugador)
{
    // An empty box gives "Jugador n", also for player 1; blanks are a name.
    const QString texto = Edit(jugador)->text();
    // Example: an empty box for player 3 gives "Jugador 3", while a box holding two spaces keeps
    // the two spaces as the name.
    const QString nombre = texto.isEmpty() ? QStringLiteral("Jugador %1").arg(jugador) : texto;
    const Etiqueta etiqueta = EtiquetaNombre(jugador);
    // The label is written first through the port, and the player's name is then read back from
    // the label rather than from `nombre`, so the stored name and the cell at column `jugador`,
    // row 0, match what the label shows.
    mesa_.PonerTexto(etiqueta, nombre.toStdString());
    jugadores[jugador].nombre = form1_->EtiquetaDe(etiqueta)->text().toStdString();
    mesa_.PonerCelda(jugador, 0, jugadores[jugador].nombre);
}

void TForm2::Edit5Change()
{
    QLineEdit* caja = Edit(5);
    // Setting the text runs this handler again, nested, on "1000", which sets
    // the bet before this run goes on. The replacement is one thousand, and
    // 100000 itself is accepted.
    if (caja->text().isEmpty())
        caja->setText(QStringLiteral("1000"));
    else if (TextoAEntero(caja->text().toStdString()) > 100000)
        caja->setText(QStringLiteral("1000"));
    // The bet is read from the box after any replacement. Example: "250000" becomes "1000", the
    // nested run sets Apuesta to 1000, and this outer run then sets the same 1000 again.
    Apuesta = TextoAEntero(caja->text().toStdString());
}

void TForm2::ScrollBar1Change()
{
    // Example: a value of 3 gives "Jugadores: 3", the label is refitted to the new text, and
    // NumJugadores becomes 3.
    const int posicion = ScrollBar1()->value();
    QLabel* etiqueta = Label(1);
    etiqueta->setText(QStringLiteral("Jugadores: %1").arg(posicion));
    AjustarAnchoEtiqueta(etiqueta);
    NumJugadores = posicion;
}

} // namespace poquer
