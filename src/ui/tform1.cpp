// SPDX-License-Identifier: GPL-2.0-or-later
#include "tform1.h"

#include "ayuda.h"
#include "controles.h"
#include "imagen_dado.h"
#include "informe.h"
#include "marco.h"
#include "mesa_qt.h"
#include "tform2.h"

#include "core/estado.h"
#include "match/partida.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

#include <array>
#include <exception>

namespace poquer {

namespace {

constexpr auto Derecha = Qt::AlignRight | Qt::AlignTop;
constexpr auto Centro = Qt::AlignHCenter | Qt::AlignTop;
constexpr auto Izquierda = Qt::AlignLeft | Qt::AlignTop;

constexpr const char* ConsejoValor = "Selecciona un Valor y Pulsa Descarte.";
constexpr const char* ConsejoTablero = "Tablero de Puntuaciones. Sólo es informativo.";

// Die k of a row stands at left 192 + 40 (k - 1); die k of a column at top
// 56 + 40 (k - 1). Player 1 sits at the bottom, 2 on the right, 3 at the top
// and 4 on the left, so turns go anticlockwise.
constexpr FichaControl FichasForm1[] = {
    {TipoControl::Dado, "J11", nullptr, 192, 264, 32, 32},
    {TipoControl::Dado, "j12", nullptr, 232, 264, 32, 32},
    {TipoControl::Dado, "j13", nullptr, 272, 264, 32, 32},
    {TipoControl::Dado, "j14", nullptr, 312, 264, 32, 32},
    {TipoControl::Dado, "j15", nullptr, 352, 264, 32, 32},
    {TipoControl::Dado, "J21", nullptr, 496, 56, 32, 32},
    {TipoControl::Dado, "J22", nullptr, 496, 96, 32, 32},
    {TipoControl::Dado, "J23", nullptr, 496, 136, 32, 32},
    {TipoControl::Dado, "J24", nullptr, 496, 176, 32, 32},
    {TipoControl::Dado, "J25", nullptr, 496, 216, 32, 32},
    {TipoControl::Dado, "J31", nullptr, 192, 8, 32, 32},
    {TipoControl::Dado, "J32", nullptr, 232, 8, 32, 32},
    {TipoControl::Dado, "J33", nullptr, 272, 8, 32, 32},
    {TipoControl::Dado, "J34", nullptr, 312, 8, 32, 32},
    {TipoControl::Dado, "J35", nullptr, 352, 8, 32, 32},
    {TipoControl::Dado, "J41", nullptr, 24, 56, 32, 32},
    {TipoControl::Dado, "J42", nullptr, 24, 96, 32, 32},
    {TipoControl::Dado, "J43", nullptr, 24, 136, 32, 32},
    {TipoControl::Dado, "J44", nullptr, 24, 176, 32, 32},
    {TipoControl::Dado, "J45", nullptr, 24, 216, 32, 32},

    // The face holders, never shown: 1..6 grey, 7..12 yellow.
    {TipoControl::Imagen, "Image1", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image2", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image3", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image4", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image5", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image6", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image7", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image8", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image9", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image10", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image11", nullptr, 0, 0, 32, 32},
    {TipoControl::Imagen, "Image12", nullptr, 0, 0, 32, 32},

    // Names: a fixed box that clips a long name.
    {TipoControl::Etiqueta, "Label1", nullptr, 96, 272, 86, 16, "Sin Nombre", Letra::Negrita13, Derecha, Tinta::Negro},
    {TipoControl::Etiqueta, "Label2", nullptr, 472, 32, 70, 16, "Jugador 2", Letra::Negrita13, Centro, Tinta::Negro},
    {TipoControl::Etiqueta, "Label3", nullptr, 112, 16, 70, 16, "Jugador 3", Letra::Negrita13, Derecha, Tinta::Negro},
    {TipoControl::Etiqueta, "Label4", nullptr, 8, 32, 70, 16, "Jugador 4", Letra::Negrita13, Centro, Tinta::Negro},
    // Purses: the width follows the money, the left edge stays.
    {TipoControl::Etiqueta, "Label5", nullptr, 392, 272, 0, 16, "Label5", Letra::Negrita13, Izquierda},
    {TipoControl::Etiqueta, "Label6", nullptr, 488, 256, 0, 16, "Label5", Letra::Negrita13, Centro},
    {TipoControl::Etiqueta, "Label7", nullptr, 392, 16, 0, 16, "Label5", Letra::Negrita13, Izquierda},
    {TipoControl::Etiqueta, "Label8", nullptr, 16, 256, 0, 16, "Label5", Letra::Negrita13, Centro},

    // The dice-poker panel.
    {TipoControl::Grupo, "GroupBox2", nullptr, 104, 56, 345, 185, "Poker de Dados"},
    {TipoControl::Etiqueta, "LRonda", "GroupBox2", 128, 32, 0, 24, "Descarte -", Letra::Negrita19, Izquierda, Tinta::Rojo},
    {TipoControl::Etiqueta, "lmesa", "GroupBox2", 144, 80, 0, 24, "$$$$$", Letra::Negrita19, Izquierda, Tinta::Rojo},
    {.tipo = TipoControl::Boton, .nombre = "Button2", .padre = "GroupBox2", .x = 48, .y = 144, .ancho = 89, .alto = 25,
     .texto = "Me Planto", .habilitado = false},
    {.tipo = TipoControl::Boton, .nombre = "Button1", .padre = "GroupBox2", .x = 224, .y = 144, .ancho = 89, .alto = 25,
     .texto = "Descarte", .habilitado = false},

    // The La Ronda panel, hidden until the game type asks for it.
    {.tipo = TipoControl::Grupo, .nombre = "GroupBox1", .padre = nullptr, .x = 80, .y = 48, .ancho = 393, .alto = 201,
     .texto = "La Ronda", .visible = false},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton1", .padre = "GroupBox1", .x = 328, .y = 32, .ancho = 41, .alto = 17,
     .texto = TablaCaras[1].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton2", .padre = "GroupBox1", .x = 328, .y = 48, .ancho = 41, .alto = 17,
     .texto = TablaCaras[2].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton3", .padre = "GroupBox1", .x = 328, .y = 64, .ancho = 41, .alto = 17,
     .texto = TablaCaras[3].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton4", .padre = "GroupBox1", .x = 328, .y = 80, .ancho = 41, .alto = 17,
     .texto = TablaCaras[4].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton5", .padre = "GroupBox1", .x = 328, .y = 96, .ancho = 41, .alto = 17,
     .texto = TablaCaras[5].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Radio, .nombre = "RadioButton6", .padre = "GroupBox1", .x = 328, .y = 112, .ancho = 49, .alto = 17,
     .texto = TablaCaras[6].etiqueta, .consejo = ConsejoValor},
    {.tipo = TipoControl::Rejilla, .nombre = "StringGrid1", .padre = "GroupBox1", .x = 8, .y = 16, .ancho = 313, .alto = 177,
     .consejo = ConsejoTablero},
    // Off until a person's La Ronda turn waits for it: enabled, it would let
    // a player switch the game type during a dice-poker turn and end that
    // turn without throwing or standing.
    {.tipo = TipoControl::Boton, .nombre = "Button3", .padre = "GroupBox1", .x = 328, .y = 144, .ancho = 57, .alto = 25,
     .texto = "Descarte", .habilitado = false},
};

const char* NombreControl(Control control)
{
    switch (control) {
    case Control::Button1: return "Button1";
    case Control::Button2: return "Button2";
    case Control::Button3: return "Button3";
    case Control::RadioButton1: return "RadioButton1";
    case Control::RadioButton2: return "RadioButton2";
    case Control::RadioButton3: return "RadioButton3";
    case Control::RadioButton4: return "RadioButton4";
    case Control::RadioButton5: return "RadioButton5";
    case Control::RadioButton6: return "RadioButton6";
    }
    throw std::invalid_argument("control desconocido");
}

const char* NombreEtiqueta(Etiqueta etiqueta)
{
    switch (etiqueta) {
    case Etiqueta::Label1: return "Label1";
    case Etiqueta::Label2: return "Label2";
    case Etiqueta::Label3: return "Label3";
    case Etiqueta::Label4: return "Label4";
    case Etiqueta::Label5: return "Label5";
    case Etiqueta::Label6: return "Label6";
    case Etiqueta::Label7: return "Label7";
    case Etiqueta::Label8: return "Label8";
    case Etiqueta::LRonda: return "LRonda";
    case Etiqueta::lmesa: return "lmesa";
    }
    throw std::invalid_argument("etiqueta desconocida");
}

int JugadorDeEtiqueta(Etiqueta etiqueta)
{
    const int n = static_cast<int>(etiqueta) - static_cast<int>(Etiqueta::Label1) + 1;
    return n >= 1 && n <= 4 ? n : 0;
}

// The die control of player p, die k, as its name is written on the table.
QString NombreDado(int imagen)
{
    const auto [jugador, numero] = DadoDeControl(imagen);
    return QStringLiteral("%1%2%3").arg(QChar(imagen == 11 || jugador != 1 ? u'J' : u'j')).arg(jugador).arg(numero);
}

} // namespace

TForm1::TForm1(MesaQt& mesa, QWidget* padre) : QMainWindow(padre), mesa_(mesa)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("POQUER DE DADOS"));
    setFont(LetraDeMesa(Letra::Normal));
    move(50, 64); // replaced by the centring once shown
    // Centred on the primary screen: (screen - outer) / 2.
    new AjusteMarco(this, TamanoExterior, [] {
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        const QRect area = pantalla ? pantalla->geometry() : QRect();
        return area.topLeft() + PosicionCentrada(area.size(), TamanoExterior);
    });

    auto* cliente = new QWidget(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    QPalette paleta = cliente->palette();
    paleta.setColor(QPalette::Window, QColor(0, 128, 128));
    cliente->setPalette(paleta);
    cliente->setAutoFillBackground(true);
    setCentralWidget(cliente);

    controles_ = ConstruirControles(cliente, FichasForm1);
    panelPoquer_ = qobject_cast<QGroupBox*>(controles_.value(QStringLiteral("GroupBox2")));
    panelRonda_ = qobject_cast<QGroupBox*>(controles_.value(QStringLiteral("GroupBox1")));
    tablero_ = qobject_cast<QTableWidget*>(controles_.value(QStringLiteral("StringGrid1")));
    ConstruirTablero();
    ConstruirMenu();
    for (int n = 1; n <= 12; ++n)
        Imagen(n)->PonerDibujo(n);

    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 5; ++k) {
            ImagenDado* dado = Dado(10 * p + k);
            connect(dado, &ImagenDado::Pulsado, this, [this, dado] {
                // The die's number is the last character of its name: j12,
                // J22, J32 and J42 all stand for die 2.
                Atender([this, dado] { J11Click(mesa_, dado->objectName().back().digitValue()); });
            });
        }
    for (int p = 1; p <= 4; ++p)
        ActualizarAccesible(p);

    connect(ControlDe(Control::Button1), &QAbstractButton::clicked, this, [this] { Atender([this] { Button1Click(mesa_); }); });
    connect(ControlDe(Control::Button2), &QAbstractButton::clicked, this, [this] { Atender([this] { Button2Click(mesa_); }); });
    connect(ControlDe(Control::Button3), &QAbstractButton::clicked, this, [this] { Atender([this] { Button3Click(mesa_); }); });

    const char* descripciones[][2] = {
        {"Label5", "Dinero del jugador 1"}, {"Label6", "Dinero del jugador 2"},
        {"Label7", "Dinero del jugador 3"}, {"Label8", "Dinero del jugador 4"},
        {"LRonda", "Ronda de descarte"},    {"lmesa", "Dinero en la mesa"},
    };
    for (auto& [nombre, descripcion] : descripciones)
        controles_.value(QString::fromLatin1(nombre))->setAccessibleDescription(QString::fromUtf8(descripcion));

    // Focus order: in the poker panel "Me Planto" before "Descarte"; in La
    // Ronda the six values, the scoreboard, then "Descarte".
    QWidget* orden[] = {ControlDe(Control::Button2), ControlDe(Control::Button1),
                        ControlDe(Control::RadioButton1), ControlDe(Control::RadioButton2),
                        ControlDe(Control::RadioButton3), ControlDe(Control::RadioButton4),
                        ControlDe(Control::RadioButton5), ControlDe(Control::RadioButton6),
                        tablero_, ControlDe(Control::Button3)};
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    mediaPlayer1_.SetFileName("dados.wav");
    mediaPlayer3_.SetFileName("m1.mid");

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, [this] { Atender([this] { Timer1Timer(mesa_); }); });
    timer1_->start();

    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

void TForm1::ConstruirTablero()
{
    QTableWidget* t = tablero_;
    // The grid's lines follow the system's colours, not the cloth's.
    QPalette paleta = t->palette();
    paleta.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    t->setPalette(paleta);
    t->setRowCount(8);
    t->setColumnCount(5);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab leave the scoreboard as they leave any control: a
    // grid that took them to walk its cells would trap the keyboard there,
    // short of "Descarte".
    t->setTabKeyNavigation(false);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setTextElideMode(Qt::ElideNone);
    t->setWordWrap(false);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setCornerButtonEnabled(false);
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int anchos[] = {57, 57, 55, 57, 57};
    for (int c = 0; c < 5; ++c)
        t->setColumnWidth(c, anchos[c]);
    for (int f = 0; f < 8; ++f)
        t->setRowHeight(f, 18);
    const QColor cabecera = palette().color(QPalette::Button);
    for (int f = 0; f < 8; ++f)
        for (int c = 0; c < 5; ++c) {
            auto* celda = new QTableWidgetItem;
            celda->setFlags(Qt::ItemIsEnabled);
            if (f == 0 || c == 0)
                celda->setBackground(cabecera);
            t->setItem(f, c, celda);
        }
    t->setAccessibleName(QStringLiteral("Tablero de Puntuaciones"));
}

void TForm1::ConstruirMenu()
{
    // The captions carry their mnemonics ('&' before the letter): Alt+O and
    // Alt+Y on the bar, then the letter alone in the open menu. None is a
    // letter of the four shortcuts with Alt, so Alt+X stays "Salir".
    auto accion = [this](const char* nombre, const char* texto, QKeySequence atajo, auto manejador) {
        auto* a = new QAction(QString::fromUtf8(texto), this);
        a->setObjectName(QString::fromLatin1(nombre));
        if (!atajo.isEmpty()) {
            a->setShortcut(atajo);
            // Also from the configuration window, which has no menu.
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        connect(a, &QAction::triggered, this, [manejador] { Atender(manejador); });
        return a;
    };

    QMenu* opciones = menuBar()->addMenu(QStringLiteral("&Opciones"));
    opciones->setObjectName(QStringLiteral("Archivo1"));
    jugar1_ = accion("Jugar1", "&Jugar", QKeySequence(Qt::CTRL | Qt::Key_J), [this] { Jugar(); });
    opciones->addAction(jugar1_);
    opciones->addAction(accion("Configurar1", "&Configurar", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Configurar1Click(); }));
    opciones->addAction(accion("CancelarJuegoenCurso1", "Cancelar Juego &Actual", QKeySequence(),
                               [this] { CancelarJuegoenCurso1Click(mesa_); }));
    opciones->addSeparator()->setObjectName(QStringLiteral("N1"));
    opciones->addAction(accion("Salir1", "&Salir", QKeySequence(Qt::ALT | Qt::Key_X), [this] { Salir1Click(mesa_); }));
    menuBar()->addAction(accion("Ayuda1", "A&yuda", QKeySequence(Qt::Key_F1), [this] { Ayuda1Click(); }));

    // F10 opens the first menu, as in most desktop programs; Alt alone is
    // the style's (EstiloMesa).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("F10"));
    connect(f10, &QShortcut::activated, this, [this] {
        Atender([this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
    });
}

void TForm1::Jugar()
{
    // One match at a time: a further "Jugar" would do nothing, so the command
    // and its shortcut are greyed while the match it starts runs.
    if (PartidaEnCurso())
        return;
    jugar1_->setEnabled(false);
    struct Rehabilitar {
        QAction* accion;
        ~Rehabilitar() { accion->setEnabled(true); }
    } rehabilitar{jugar1_};
    Jugar1Click(mesa_);
}

void TForm1::AbrirMusicaInicial()
{
    try {
        mediaPlayer3_.Open();
    } catch (const std::exception& error) {
        AnotarErrorArranque(error.what());
    }
}

void TForm1::FormCreate()
{
    mesa_.Sembrar();
    try {
        AbrirPistaAleatoria(mesa_);
    } catch (const std::exception& error) {
        // The table must still be dealt: the failure is told once the window
        // shows, and the game goes on without music.
        AnotarErrorArranque(error.what());
    }
    PonerNombresIniciales();
    EnlazarImagenes();
    NuevaPartida(mesa_);
}

void TForm1::AnotarErrorArranque(const std::string& texto)
{
    if (errorArranque_.empty())
        errorArranque_ = texto.empty() ? std::string("Error desconocido") : texto;
}

QLabel* TForm1::EtiquetaDe(Etiqueta etiqueta) const
{
    return qobject_cast<QLabel*>(controles_.value(QString::fromLatin1(NombreEtiqueta(etiqueta))));
}

QAbstractButton* TForm1::ControlDe(Control control) const
{
    return qobject_cast<QAbstractButton*>(controles_.value(QString::fromLatin1(NombreControl(control))));
}

ImagenDado* TForm1::Dado(int imagen) const
{
    return qobject_cast<ImagenDado*>(controles_.value(NombreDado(imagen)));
}

ImagenDado* TForm1::Imagen(int numero) const
{
    auto* imagen = qobject_cast<ImagenDado*>(controles_.value(QStringLiteral("Image%1").arg(numero)));
    if (!imagen)
        throw std::out_of_range("no hay imagen " + std::to_string(numero));
    return imagen;
}

MediaPlayer& TForm1::MediaPlayerDe(Reproductor reproductor)
{
    switch (reproductor) {
    case Reproductor::MediaPlayer1: return mediaPlayer1_;
    case Reproductor::MediaPlayer2: return mediaPlayer2_;
    case Reproductor::MediaPlayer3: return mediaPlayer3_;
    }
    throw std::invalid_argument("reproductor desconocido");
}

void TForm1::PonerTextoEtiqueta(Etiqueta etiqueta, const QString& texto)
{
    QLabel* l = EtiquetaDe(etiqueta);
    l->setText(texto);
    if (const int jugador = JugadorDeEtiqueta(etiqueta))
        ActualizarAccesible(jugador);
    else
        AjustarAnchoEtiqueta(l);
}

void TForm1::MostrarDibujo(int imagen, int dibujo)
{
    ImagenDado* dado = Dado(imagen);
    // Copying the holder's picture, as the table was designed.
    dado->PonerDibujo(Imagen(dibujo)->Dibujo());
    ActualizarAccesible(DadoDeControl(imagen).jugador);
}

void TForm1::ActualizarAccesible(int jugador)
{
    const QString nombre = EtiquetaDe(EtiquetaNombre(jugador))->text();
    for (int k = 1; k <= 5; ++k) {
        ImagenDado* dado = Dado(10 * jugador + k);
        const int dibujo = dado->Dibujo();
        QString texto = QStringLiteral("%1, dado %2").arg(nombre).arg(k);
        if (dibujo >= 1 && dibujo <= 2 * NumCaras) {
            texto += QStringLiteral(": ") + QString::fromLatin1(TablaCaras[(dibujo - 1) % NumCaras + 1].nombre);
            if (dibujo > NumCaras)
                texto += QStringLiteral(", marcado");
        }
        dado->setAccessibleName(texto);
    }
}

bool TForm1::EsAtajoDelMenu(QKeyCombination tecla)
{
    const Qt::KeyboardModifiers mods =
        tecla.keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int clave = tecla.key();
    return (mods == Qt::ControlModifier && (clave == Qt::Key_J || clave == Qt::Key_C)) ||
           (mods == Qt::AltModifier && clave == Qt::Key_X) || (mods == Qt::NoModifier && clave == Qt::Key_F1);
}

bool TForm1::eventFilter(QObject* objeto, QEvent* evento)
{
    // A line edit would take Ctrl+C for copy; the menu's four keys belong to
    // the menu wherever the focus is, as on the original table.
    if (evento->type() == QEvent::ShortcutOverride &&
        EsAtajoDelMenu(static_cast<QKeyEvent*>(evento)->keyCombination())) {
        evento->ignore();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TForm1::closeEvent(QCloseEvent* evento)
{
    // The close box is "Salir": a running match is cancelled and unwinds
    // without naming a winner, and the program ends once it has returned.
    evento->ignore();
    Atender([this] { Salir1Click(mesa_); });
}

void TForm1::Configurar1Click()
{
    if (!form2_)
        return;
    // show() leaves a minimised window minimised.
    form2_->setWindowState(form2_->windowState() & ~Qt::WindowMinimized);
    form2_->show();
    form2_->raise();
    form2_->activateWindow();
}

void TForm1::Ayuda1Click()
{
    MostrarAyuda(this);
}

} // namespace poquer
