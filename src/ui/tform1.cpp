// SPDX-License-Identifier: GPL-2.0-or-later
#include "tform1.h"

#include "accesible.h"
#include "ayuda.h"
#include "controles.h"
#include "imagen_dado.h"
#include "informe.h"
#include "marco.h"
#include "mesa_qt.h"
#include "ui/sonido/niveles.h"
#include "tform2.h"
#include "ventana_records.h"

#include "core/estado.h"
#include "core/reglas.h"
#include "match/partida.h"

#include <QAccessible>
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
#include <stdexcept>
#include <string_view>
#include <vector>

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

static_assert(PadresAntes(FichasForm1));

// The controls the port reaches, in the order of its enums.
constexpr FilasControles<QLabel, NumEtiquetas> FilasEtiquetas = BuscarFilas<QLabel>(
    FichasForm1, {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "LRonda", "lmesa"});
constexpr FilasControles<QAbstractButton, NumControles> FilasBotones = BuscarFilas<QAbstractButton>(
    FichasForm1, {"Button1", "Button2", "Button3", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                  "RadioButton5", "RadioButton6"});
constexpr FilasControles<ImagenDado, NumAsientos * NumDados> FilasDados =
    FilasDeTipo<ImagenDado, NumAsientos * NumDados>(FichasForm1, TipoControl::Dado);
constexpr FilasControles<ImagenDado, 2 * NumCaras> FilasImagenes =
    FilasDeTipo<ImagenDado, 2 * NumCaras>(FichasForm1, TipoControl::Imagen);
constexpr FilasControles<QGroupBox, 2> FilasPaneles = BuscarFilas<QGroupBox>(FichasForm1, {"GroupBox2", "GroupBox1"});
constexpr FilasControles<QTableWidget, 1> FilaTablero = BuscarFilas<QTableWidget>(FichasForm1, {"StringGrid1"});

// The number a control's name ends in: 23 for "J23", 12 for "Image12".
consteval int NumeroDelNombre(std::string_view nombre)
{
    int n = 0;
    for (std::size_t i = nombre.find_first_of("0123456789"); i < nombre.size(); ++i)
        n = 10 * n + (nombre[i] - '0');
    return n;
}

// The dice stand in the table player by player, die by die, each named after
// its control number ("J11", "j12", ..., "J45"), and the face holders in
// order, "Image1" to "Image12": the n-th of each kind is the n-th control.
consteval bool DadosEImagenesEnOrden()
{
    for (std::size_t i = 0; i < FilasDados.fila.size(); ++i) {
        const int n = static_cast<int>(i);
        if (NumeroDelNombre(FichasForm1[FilasDados.fila[i]].nombre) != ControlDado(n / NumDados + 1, n % NumDados + 1))
            return false;
    }
    for (std::size_t i = 0; i < FilasImagenes.fila.size(); ++i)
        if (NumeroDelNombre(FichasForm1[FilasImagenes.fila[i]].nombre) != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(DadosEImagenesEnOrden());

int JugadorDeEtiqueta(Etiqueta etiqueta)
{
    const int n = static_cast<int>(etiqueta) - static_cast<int>(Etiqueta::Label1) + 1;
    return n >= 1 && n <= NumAsientos ? n : 0;
}

} // namespace

TForm1::TForm1(MesaQt& mesa, QWidget* padre) : QMainWindow(padre), mesa_(mesa)
{
    IniciarAccesibilidad();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("POQUER DE DADOS"));
    setFont(LetraDeMesa(Letra::Normal));
    move(50, 64); // replaced by the centring once shown
    // Centred on the primary screen: (screen - outer) / 2, but never partly
    // off the area the desktop leaves to windows (a panel, a small or scaled
    // screen).
    new AjusteMarco(this, TamanoExterior, [] {
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        if (!pantalla)
            return PosicionCentrada(QSize(0, 0), TamanoExterior);
        const QRect area = pantalla->geometry();
        return LugarDentroDeZona(pantalla->availableGeometry(), TamanoExterior,
                                 area.topLeft() + PosicionCentrada(area.size(), TamanoExterior));
    });

    auto* cliente = new QWidget(this);
    cliente->setObjectName(QStringLiteral("cliente"));
    QPalette paleta = cliente->palette();
    paleta.setColor(QPalette::Window, QColor(0, 128, 128));
    cliente->setPalette(paleta);
    cliente->setAutoFillBackground(true);
    setCentralWidget(cliente);

    const ControlesConstruidos controles = ConstruirControles(cliente, FichasForm1);
    etiquetas_ = TomarControles(controles, FilasEtiquetas);
    botones_ = TomarControles(controles, FilasBotones);
    dados_ = TomarControles(controles, FilasDados);
    imagenes_ = TomarControles(controles, FilasImagenes);
    const auto paneles = TomarControles(controles, FilasPaneles);
    panelPoquer_ = paneles[0];
    panelRonda_ = paneles[1];
    tablero_ = TomarControles(controles, FilaTablero)[0];
    ConstruirTablero();
    ConstruirMenu();
    for (int n = 1; n <= 2 * NumCaras; ++n)
        Imagen(n)->PonerDibujo(n);

    for (int p = 1; p <= NumAsientos; ++p)
        for (int k = 1; k <= NumDados; ++k) {
            ImagenDado* dado = Dado(ControlDado(p, k));
            // Die k of any seat is die k of the player whose turn it is.
            Conectar(dado, &ImagenDado::Pulsado, this, [this, k] { J11Click(mesa_, k); });
            const int imagen = ControlDado(p, k);
            Conectar(dado, &ImagenDado::Tecleado, this, [this, imagen] { J11KeyPress(mesa_, imagen); });
            Conectar(dado, &ImagenDado::Flecha, this, [this, imagen](int paso) { MoverFocoDado(imagen, paso); });
        }
    marco_ = new MarcoFoco(cliente);
    for (Anunciador*& voz : voces_)
        voz = new Anunciador(cliente);
    Conectar(qApp, &QApplication::focusChanged, this, [this] { ActualizarMarcoFoco(); });
    for (int p = 1; p <= NumAsientos; ++p)
        DecirDados(p);

    Conectar(ControlDe(Control::Button1), &QAbstractButton::clicked, this, [this] { Button1Click(mesa_); });
    Conectar(ControlDe(Control::Button2), &QAbstractButton::clicked, this, [this] { Button2Click(mesa_); });
    Conectar(ControlDe(Control::Button3), &QAbstractButton::clicked, this, [this] { Button3Click(mesa_); });

    for (int p = 1; p <= NumAsientos; ++p)
        EtiquetaDe(EtiquetaDinero(p))->setAccessibleDescription(QStringLiteral("Dinero del jugador %1").arg(p));
    EtiquetaDe(Etiqueta::LRonda)->setAccessibleDescription(QStringLiteral("Ronda de descarte"));
    EtiquetaDe(Etiqueta::lmesa)->setAccessibleDescription(QStringLiteral("Dinero en la mesa"));

    // Focus order: the dice (during a match only those of the player to
    // move take the focus), then in the poker panel "Me Planto" before
    // "Descarte"; in La Ronda the six values, "Descarte", then the
    // scoreboard, which only informs.
    std::vector<QWidget*> orden(dados_.begin(), dados_.end());
    orden.push_back(ControlDe(Control::Button2));
    orden.push_back(ControlDe(Control::Button1));
    for (int v = 1; v <= NumCaras; ++v)
        orden.push_back(ControlDe(BotonValor(v)));
    orden.push_back(ControlDe(Control::Button3));
    orden.push_back(tablero_);
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    SeguirTurno();

    MediaPlayerDe(Reproductor::MediaPlayer1).SetFileName("dados.wav");
    MediaPlayerDe(Reproductor::MediaPlayer2).SetVolume(kVolumenVoces);
    MediaPlayerDe(Reproductor::MediaPlayer3).SetFileName("m1.mid");

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    Conectar(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(mesa_); });
    timer1_->start();

    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // The children are destroyed after this part of the window is, and the
    // focus leaves them as they go.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TForm1::ConstruirTablero()
{
    QTableWidget* t = tablero_;
    // The grid's lines follow the system's colours, not the cloth's.
    QPalette paleta = t->palette();
    paleta.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    t->setPalette(paleta);
    // A header row, a row a value and the totals; a header column and a
    // column a seat.
    constexpr int filas = FilaTotal + 1, columnas = NumAsientos + 1;
    t->setRowCount(filas);
    t->setColumnCount(columnas);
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
    constexpr int anchos[columnas] = {57, 57, 55, 57, 57};
    for (int c = 0; c < columnas; ++c)
        t->setColumnWidth(c, anchos[c]);
    for (int f = 0; f < filas; ++f)
        t->setRowHeight(f, 18);
    const QColor cabecera = palette().color(QPalette::Button);
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c) {
            auto* celda = new QTableWidgetItem;
            celda->setFlags(Qt::ItemIsEnabled);
            if (f == 0 || c == 0)
                celda->setBackground(cabecera);
            t->setItem(f, c, celda);
        }
    // Row 0 and column 0 are ordinary cells painted as headers. The hidden
    // header views carry the same texts, so that a screen reader names the
    // player and the value of each cell it reads.
    for (int c = 0; c < columnas; ++c)
        t->setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int f = 0; f < filas; ++f)
        t->setVerticalHeaderItem(f, new QTableWidgetItem);
    Conectar(t, &QTableWidget::itemChanged, this, [t](QTableWidgetItem* celda) {
        if (celda->row() == 0)
            t->horizontalHeaderItem(celda->column())->setText(celda->text());
        if (celda->column() == 0)
            t->verticalHeaderItem(celda->row())->setText(celda->text());
    });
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
        Conectar(a, &QAction::triggered, this, manejador);
        return a;
    };

    QMenu* opciones = menuBar()->addMenu(QStringLiteral("&Opciones"));
    opciones->setObjectName(QStringLiteral("Archivo1"));
    jugar1_ = accion("Jugar1", "&Jugar", QKeySequence(Qt::CTRL | Qt::Key_J), [this] { Jugar(); });
    opciones->addAction(jugar1_);
    opciones->addAction(accion("Configurar1", "&Configurar", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Configurar1Click(); }));
    opciones->addAction(accion("CancelarJuegoenCurso1", "Cancelar Juego &Actual", QKeySequence(),
                               [this] { CancelarJuegoenCurso1Click(mesa_); }));
    opciones->addAction(accion("Records1", "&Récords", QKeySequence(), [this] { Records1Click(); }));
    opciones->addSeparator()->setObjectName(QStringLiteral("N1"));
    opciones->addAction(accion("Salir1", "&Salir", QKeySequence(Qt::ALT | Qt::Key_X), [this] { Salir1Click(mesa_); }));
    menuBar()->addAction(accion("Ayuda1", "A&yuda", QKeySequence(Qt::Key_F1), [this] { Ayuda1Click(); }));

    // F10 opens the first menu, as in most desktop programs; Alt alone is
    // the style's (EstiloMesa).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("F10"));
    Conectar(f10, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

void TForm1::Jugar()
{
    // One match at a time: a further "Jugar" would do nothing, so the command
    // and its shortcut are greyed while the match it starts runs.
    if (PartidaEnCurso())
        return;
    jugar1_->setEnabled(false);
    struct Rehabilitar {
        TForm1* form1;
        ~Rehabilitar()
        {
            form1->jugar1_->setEnabled(true);
            // The end of the match is said with no pump after it.
            form1->SoltarAnuncios();
            // The whole table takes the keyboard again.
            form1->SeguirTurno();
        }
    } rehabilitar{this};
    Jugar1Click(mesa_);
}

void TForm1::AbrirMusicaInicial()
{
    try {
        MediaPlayerDe(Reproductor::MediaPlayer3).Open();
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
    return etiquetas_.at(static_cast<std::size_t>(etiqueta));
}

QAbstractButton* TForm1::ControlDe(Control control) const
{
    return botones_.at(static_cast<std::size_t>(control));
}

ImagenDado* TForm1::Dado(int imagen) const
{
    const auto [jugador, numero] = DadoDeControl(imagen);
    return dados_[static_cast<std::size_t>((jugador - 1) * NumDados + numero - 1)];
}

ImagenDado* TForm1::Imagen(int numero) const
{
    if (numero < 1 || numero > 2 * NumCaras)
        throw std::out_of_range("no hay imagen " + std::to_string(numero));
    return imagenes_[static_cast<std::size_t>(numero - 1)];
}

MediaPlayer& TForm1::MediaPlayerDe(Reproductor reproductor)
{
    return reproductores_[static_cast<int>(reproductor)];
}

void TForm1::PonerTextoEtiqueta(Etiqueta etiqueta, const QString& texto)
{
    QLabel* l = EtiquetaDe(etiqueta);
    l->setText(texto);
    if (const int jugador = JugadorDeEtiqueta(etiqueta))
        DecirDados(jugador);
    else
        AjustarAnchoEtiqueta(l);
}

void TForm1::MostrarDibujo(int imagen, int dibujo)
{
    // Copying the holder's picture, as the table was designed.
    Dado(imagen)->PonerDibujo(Imagen(dibujo)->Dibujo());
    // A die shown marked or unmarked by a click or by the computer is told
    // at once; a rolling die only once it stops (DecirDados from the port),
    // not at each of its twenty frames.
    if (!TiradaEnCurso())
        DecirDados(DadoDeControl(imagen).jugador);
}

void TForm1::DecirDados(int jugador)
{
    // The game state is the truth, not the picture: the dice a throw marks
    // without showing them yellow (the first throw of a hand, La Ronda's
    // re-rolls) are thrown again before they are told, and are told once
    // they stop.
    const QString nombre = EtiquetaDe(EtiquetaNombre(jugador))->text();
    for (int k = 1; k <= NumDados; ++k) {
        ImagenDado* imagen = Dado(ControlDado(jugador, k));
        const dado& d = jugadores[jugador].dados[k];
        QString texto = QStringLiteral("%1, dado %2").arg(nombre).arg(k);
        // Before the first deal a die shows nothing and has no face to tell.
        if (imagen->Dibujo() != 0 && d.valor >= 1 && d.valor <= NumCaras) {
            texto += QStringLiteral(": ") + QString::fromLatin1(TablaCaras[d.valor].nombre);
            if (d.marcado)
                texto += QStringLiteral(", marcado");
        }
        imagen->Describir(texto, imagen->Dibujo() != 0 && d.marcado);
    }
}

void TForm1::SeguirTurno()
{
    // Outside a match every die takes the keyboard, so that a player can
    // walk round the table and hear it; during one, only the seat to move.
    const int asiento = !PartidaEnCurso() ? TodosLosAsientos
                        : JugadorActual >= 1 && JugadorActual <= NumAsientos ? JugadorActual
                                                                             : 0;
    if (asiento == asientoTeclado_)
        return;
    asientoTeclado_ = asiento;
    for (int p = 1; p <= NumAsientos; ++p)
        for (int k = 1; k <= NumDados; ++k)
            // Tab only: a click must not move the keyboard, nor show a
            // frame, to a player who uses the mouse.
            Dado(ControlDado(p, k))->setFocusPolicy(p == asiento || asiento == TodosLosAsientos ? Qt::TabFocus : Qt::NoFocus);
}

void TForm1::EnfocarDado(int imagen)
{
    SeguirTurno();
    EnfocarControl(Dado(imagen));
}

void TForm1::EnfocarControl(QWidget* control)
{
    // While another window of the program is active (the player typing a
    // name in the configuration window) the focus only waits in this window
    // for its return.
    if (!control->isVisible() || !control->isEnabled())
        return;
    if (teclado_ && isActiveWindow())
        // The style shows its own focus cues once the keyboard is in use.
        setAttribute(Qt::WA_KeyboardFocusChange);
    if (control->hasFocus()) {
        // Already there (the die the last throw left it on): no focus moves,
        // so a screen reader would say nothing of where the turn waits.
        if (QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(control))
            Anunciar(accesible->text(QAccessible::Name));
    }
    control->setFocus(Qt::OtherFocusReason);
    // A player who started the match from the configuration window, or went
    // back to it, hears the way to the turn that waits: Escape closes it and
    // the keyboard is on the table's control at once.
    if (form2_ && form2_->isActiveWindow())
        Anunciar(QStringLiteral("Tu turno espera en la mesa. Escape cierra la configuración."));
}

void TForm1::MoverFocoDado(int imagen, int paso)
{
    const auto [jugador, dado] = DadoDeControl(imagen);
    if (jugador != asientoTeclado_ && asientoTeclado_ != TodosLosAsientos)
        return;
    // Round the seat's five dice, as radio buttons go round their group.
    const int k = ((dado - 1 + paso) % NumDados + NumDados) % NumDados + 1;
    Dado(ControlDado(jugador, k))->setFocus(paso > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm1::ActualizarMarcoFoco()
{
    auto* dado = qobject_cast<ImagenDado*>(QApplication::focusWidget());
    marco_->Rodear(teclado_ && dado && dado->window() == this && dado->isVisible() ? dado : nullptr);
}

void TForm1::Anunciar(const QString& texto)
{
    // What the game announces in one go, with nothing dispatched between
    // (a hand's result: the pot, every purse, the new hand, its stakes), is
    // said as one notification, its parts joined by "; ". Each notification
    // costs a screen reader three events, and Orca, reading them from a
    // queue, drops the announcements once fifty wait: as separate
    // notifications, the burst that follows a hand's result made it drop
    // the pot and the purses (seen in Orca's log, on this machine).
    if (!pendiente_.isEmpty())
        pendiente_ += QStringLiteral("; ");
    pendiente_ += texto;
    if (!soltarPedido_) {
        soltarPedido_ = true;
        // Said at the next dispatch when nothing of the port's says it first.
        // Not through Diferir: the guard would hold it for the end of a pause,
        // and the words must go out at the next dispatch, pauses included.
        QTimer::singleShot(0, this, [this] { SoltarAnuncios(); }); // sin Atender: anuncios
    }
}

void TForm1::SoltarAnuncios()
{
    soltarPedido_ = false;
    if (pendiente_.isEmpty())
        return;
    ultimaVoz_ = (ultimaVoz_ + 1) % voces_.size();
    voces_[ultimaVoz_]->Anunciar(pendiente_);
    pendiente_.clear();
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
    if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress) && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        const bool teclado = evento->type() == QEvent::KeyPress;
        if (teclado != teclado_) {
            teclado_ = teclado;
            Atender([this] { ActualizarMarcoFoco(); });
        }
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

void TForm1::Records1Click()
{
    // Made when first asked for, and read then: the records cost start-up
    // nothing.
    if (!records_)
        records_ = new VentanaRecords(this);
    records_->Abrir();
}

void TForm1::RecordsCambiados()
{
    if (records_ && records_->isVisible())
        records_->Cargar();
}

} // namespace poquer
