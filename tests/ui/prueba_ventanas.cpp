// SPDX-License-Identifier: GPL-2.0-or-later
// The two windows as the user meets them: start-up, the configuration
// window's handlers, the menu's shortcuts from both windows, names shown as
// typed, accessible names, the error report and the end of the program.
#include "ayudantes.h"

#include "ui/controles.h"
#include "ui/imagen_dado.h"

#include "core/mesa.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolButton>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace poquer::prueba {
namespace {

// Shorthand for the caption of one of the main window's labels, so the tests below can compare it
// with a plain string.
QString Texto(TForm1& f, Etiqueta e) { return f.EtiquetaDe(e)->text(); }

// PosicionCentrada halves the gap between screen and window, truncating toward zero. The rows fit
// an outer size of 559 by 354: on 800 by 600, 241/2 gives 120 and 246/2 gives 123. On 556 by 351,
// -3/2 gives -1 where flooring would give -2, and on 558 by 353, -1/2 gives 0.
TEST(Centrado, MitadDeLaDiferenciaTruncadaHaciaCero)
{
    // One row: a screen size and the top-left offset expected for the window on it.
    struct Caso {
        QSize pantalla;
        QPoint esperada;
    } casos[] = {
        {{800, 600}, {120, 123}},
        {{1024, 768}, {232, 207}},
        {{559, 354}, {0, 0}},
        {{556, 351}, {-1, -1}}, // 3 px narrower and lower: -1, not -2
        {{558, 353}, {0, 0}},
    };
    // The screen width goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const Caso& c : casos)
        EXPECT_EQ(PosicionCentrada(c.pantalla, TForm1::TamanoExterior), c.esperada) << c.pantalla.width();
}

// A Unix socket bound at `ruta`; -1 when it cannot be.
int SocketEn(const std::string& ruta)
{
    // Zero-initialised, so every byte of sun_path past the copied path is already a terminating
    // NUL.
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    // sun_path is a fixed array. A path as long as it or longer leaves no room for the NUL, so it
    // is refused before any copy.
    if (ruta.size() >= sizeof(direccion.sun_path))
        return -1;
    // The length check above bounds this copy, terminator included.
    std::strcpy(direccion.sun_path, ruta.c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A failed socket() leaves s negative and it is returned as is; a failed bind closes the
    // descriptor so none leaks. A successful bind creates the socket file at `ruta`.
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof(direccion)) != 0) {
        ::close(s);
        return -1;
    }
    // The caller owns the descriptor and must close it; the socket file stays on disk until its
    // folder is removed.
    return s;
}

// The first argument is an address already given and the second a runtime folder. A non-empty
// address yields nullopt even with a socket present. An empty or null address falls back to the
// folder's "bus" only when it is a socket. A plain file, a missing folder, and an empty or null
// folder all give "disabled:".
TEST(Arranque, ElBusDeSesionSoloSeApagaSiNoHayNinguno)
{
    // A folder with a bus socket in it, as a systemd session has, and one
    // with a plain file of that name.
    const std::string base = ::testing::TempDir() + "bus_sesion_" + std::to_string(::getpid());
    // The pid in the names keeps concurrent runs of the test from sharing folders.
    const std::string conSocket = base + "_socket", conFichero = base + "_fichero";
    std::filesystem::create_directories(conSocket);
    std::filesystem::create_directories(conFichero);
    // The temporary stream writes and closes at the end of the statement, leaving a regular file
    // called "bus".
    std::ofstream(conFichero + "/bus") << "no es un socket";
    const std::string ruta = conSocket + "/bus";
    // Binding creates the socket file that BusDeSesion has to find.
    const int s = SocketEn(ruta);
    ASSERT_GE(s, 0);

    // The folder does hold a socket, yet an address already set means nothing is offered.
    EXPECT_EQ(BusDeSesion("unix:path=/run/user/1000/bus", conSocket.c_str()), std::nullopt);
    EXPECT_EQ(BusDeSesion("", conSocket.c_str()), "unix:path=" + ruta);
    // A null address is handled exactly like an empty one.
    EXPECT_EQ(BusDeSesion(nullptr, conSocket.c_str()), "unix:path=" + ruta);
    // A regular file with the right name is still no bus.
    EXPECT_EQ(BusDeSesion(nullptr, conFichero.c_str()), "disabled:");
    EXPECT_EQ(BusDeSesion(nullptr, (base + "_no_esta").c_str()), "disabled:");
    EXPECT_EQ(BusDeSesion(nullptr, ""), "disabled:");
    // With no folder at all there is nothing to look in, so the bus is turned off.
    EXPECT_EQ(BusDeSesion(nullptr, nullptr), "disabled:");

    ::close(s);
    // The descriptor was closed first; remove_all then deletes the socket file along with both
    // folders.
    std::filesystem::remove_all(conSocket);
    std::filesystem::remove_all(conFichero);
}

// The socket is found and named as libdbus finds and names it: a runtime
// folder with ',', ';', '%' or a space in its name gives a well-formed
// address; a link to a socket, or a socket of another user, is no bus.
TEST(Arranque, ElBusDeSesionSeNombraComoLoHaceLibdbus)
{
    const std::string base = ::testing::TempDir() + "bus_raro_" + std::to_string(::getpid());
    // The folder name holds each of the four characters that need escaping in an address. "enlace"
    // is a second folder, whose "bus" will be a link.
    const std::string carpeta = base + "/a,b;c%d e", enlace = base + "/enlace";
    std::filesystem::create_directories(carpeta);
    std::filesystem::create_directories(enlace);
    const std::string ruta = carpeta + "/bus";
    const int s = SocketEn(ruta);
    ASSERT_GE(s, 0);
    // The link points at the real socket, so only the fact that it is a link can make it fail.
    std::filesystem::create_symlink(ruta, enlace + "/bus");

    // The temporary base must hold only characters that are copied unescaped. Otherwise the
    // expected string below, which embeds `base` verbatim, would be wrong.
    ASSERT_EQ(base.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_/."),
              std::string::npos);
    // Each special character becomes '%' and two lowercase hex digits of its byte: ',' 2c, ';' 3b,
    // '%' 25, ' ' 20. The rest of the path is untouched.
    EXPECT_EQ(BusDeSesion(nullptr, carpeta.c_str()), "unix:path=" + base + "/a%2cb%3bc%25d%20e/bus");
    // The target is a real socket, but a link named "bus" is refused.
    EXPECT_EQ(BusDeSesion(nullptr, enlace.c_str()), "disabled:");
    // Only root can give the socket to another user. lchown changes the socket file itself and
    // does not follow links.
    if (::getuid() == 0) {
        ASSERT_EQ(::lchown(ruta.c_str(), 12345, 12345), 0);
        // The same socket that was accepted above is refused once another user owns it.
        EXPECT_EQ(BusDeSesion(nullptr, carpeta.c_str()), "disabled:");
    }

    ::close(s);
    // Removing the base takes the odd folder, the link folder and the socket file with it.
    std::filesystem::remove_all(base);
}

TEST_F(Ventanas, ArranqueComoLoVeElJugador)
{
    TForm1& f = Form1();
    EXPECT_EQ(f.windowTitle(), "POQUER DE DADOS");
    // No frame on this platform: the window itself has the designed size,
    // centred on the primary screen.
    EXPECT_EQ(f.frameGeometry().size(), TForm1::TamanoExterior);
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // The offset from the screen's origin is the same truncated half-difference checked in
    // Centrado.
    EXPECT_EQ(f.frameGeometry().topLeft(), pantalla.topLeft() + PosicionCentrada(pantalla.size(), TForm1::TamanoExterior));
    EXPECT_EQ(f.centralWidget()->palette().color(QPalette::Window), QColor(0, 128, 128));

    // Seat 1 starts as "Sin Nombre" and the others as "Jugador n"; the array is indexed from 0,
    // the seats from 1.
    const char* nombres[] = {"Sin Nombre", "Jugador 2", "Jugador 3", "Jugador 4"};
    for (int p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        QLabel* nombre = f.EtiquetaDe(EtiquetaNombre(p));
        EXPECT_EQ(nombre->text(), nombres[p - 1]);
        // The label and the player record hold the same name; `jugadores` is indexed by seat
        // number 1 to 4.
        EXPECT_EQ(jugadores[p].nombre, nombres[p - 1]);
        EXPECT_EQ(nombre->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Every caption fits its box.
        EXPECT_LE(QFontMetrics(nombre->font()).horizontalAdvance(nombre->text()), nombre->width());
        QLabel* dinero = f.EtiquetaDe(EtiquetaDinero(p));
        EXPECT_EQ(dinero->text(), "$100000");
        EXPECT_TRUE(dinero->isVisible());
        EXPECT_GE(dinero->width(), QFontMetrics(dinero->font()).horizontalAdvance("$100000"));
        // Dice are numbered ten times the seat plus the die, so seat 2's fifth die is 25 and seat
        // 4's third is 43.
        for (int k = 1; k <= 5; ++k) {
            ImagenDado* dado = f.Dado(10 * p + k);
            EXPECT_TRUE(dado->isVisible());
            EXPECT_EQ(dado->size(), QSize(32, 32));
            EXPECT_EQ(dado->Dibujo(), jugadores[p].dados[k].valor) << "grey face of its value";
            EXPECT_FALSE(jugadores[p].dados[k].marcado);
        }
    }
    // The first die of seat 1 is "J11" but the rest of that seat use a lower-case "j"; the next
    // test checks the full pattern.
    EXPECT_EQ(f.Dado(11)->objectName(), "J11");
    EXPECT_EQ(f.Dado(12)->objectName(), "j12");
    EXPECT_EQ(f.Dado(12)->geometry(), QRect(232, 264, 32, 32));
    EXPECT_EQ(f.Dado(25)->geometry(), QRect(496, 216, 32, 32));
    EXPECT_EQ(f.Dado(43)->geometry(), QRect(24, 136, 32, 32));

    // Before any match the round counter shows 0 and the pot shows only dollar signs.
    EXPECT_EQ(Texto(f, Etiqueta::LRonda), "Descarte 0");
    EXPECT_EQ(Texto(f, Etiqueta::lmesa), "$$$$$");
    EXPECT_EQ(f.EtiquetaDe(Etiqueta::lmesa)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // All three play buttons are disabled until a match is started.
    EXPECT_FALSE(f.ControlDe(Control::Button1)->isEnabled());
    EXPECT_FALSE(f.ControlDe(Control::Button2)->isEnabled());
    EXPECT_FALSE(f.ControlDe(Control::Button3)->isEnabled());
    EXPECT_EQ(f.ControlDe(Control::Button2)->text(), "Me Planto");
    EXPECT_TRUE(f.PanelPoquer()->isVisible());
    EXPECT_FALSE(f.PanelRonda()->isVisible());
    EXPECT_EQ(f.PanelRonda()->title(), "La Ronda");
    EXPECT_FALSE(Form2().isVisible());
    EXPECT_TRUE(f.Timer1()->isActive());
    EXPECT_EQ(f.Timer1()->interval(), 1000);

    // Row 0 holds the names, with seat n in column n, as the name test reads item(0, jugador).
    QTableWidget* t = f.Tablero();
    EXPECT_EQ(t->rowCount(), 8);
    EXPECT_EQ(t->columnCount(), 5);
    const int anchos[] = {57, 57, 55, 57, 57};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(t->columnWidth(c), anchos[c]);
    EXPECT_EQ(t->rowHeight(7), 18);
    EXPECT_EQ(t->toolTip(), "Tablero de Puntuaciones. Sólo es informativo.");
    // No edit triggers make the table read-only, matching its tooltip.
    EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The menu: "Opciones" with its five commands and a separator, then
    // "Ayuda" on the bar itself, as the player reads them, with the
    // shortcuts shown beside them; and the mnemonic letters, Alt+letter on
    // the bar and the letter alone in the open menu.
    QList<QAction*> barra = f.menuBar()->actions();
    // Exactly two entries: the "Opciones" menu and "Ayuda" directly on the bar.
    ASSERT_EQ(barra.size(), 2);
    EXPECT_EQ(TextoVisible(barra[0]->text()), "Opciones");
    EXPECT_EQ(barra[1]->objectName(), "Ayuda1");
    EXPECT_EQ(TextoVisible(barra[1]->text()), "Ayuda");
    QStringList opciones, letras;
    for (QAction* a : barra[0]->menu()->actions()) {
        // Each item reads as its visible text, a space and its shortcut, so an item without one
        // keeps a trailing space, e.g. "Récords ". A separator reads as "-".
        opciones << (a->isSeparator() ? QStringLiteral("-") : TextoVisible(a->text()) + u' ' + a->shortcut().toString());
        if (!a->isSeparator())
            letras << QKeySequence::mnemonic(a->text()).toString();
    }
    EXPECT_EQ(opciones, QStringList({"Jugar Ctrl+J", "Configurar Ctrl+C", "Cancelar Juego Actual ", "Récords ", "-",
                                     "Salir Alt+X"}));
    // Distinct letters mean each one picks a single item in the open menu.
    EXPECT_EQ(letras, QStringList({"Alt+J", "Alt+C", "Alt+A", "Alt+R", "Alt+S"})) << "five different letters";
    EXPECT_EQ(barra[1]->shortcut(), QKeySequence(Qt::Key_F1));
    // "Opciones" answers to Alt+O and "Ayuda" to Alt+Y.
    EXPECT_EQ(QKeySequence::mnemonic(barra[0]->text()), QKeySequence(Qt::ALT | Qt::Key_O));
    EXPECT_EQ(QKeySequence::mnemonic(barra[1]->text()), QKeySequence(Qt::ALT | Qt::Key_Y));
    // The bar's mnemonics are the only Alt+letter keys besides Alt+X.
    for (QAction* a : barra)
        EXPECT_FALSE(TForm1::EsAtajoDelMenu(QKeySequence::mnemonic(a->text())[0])) << a->text().toStdString();
}

// The windows keep typed pointers to their controls, taken from their
// tables by name: each enum value, number and die must reach the control of
// that name, and a number out of range none.
TEST_F(Ventanas, CadaControlTipadoEsElDeSuNombre)
{
    TForm1& f = Form1();
    // Each label enum value paired with the object name its control must have.
    const std::pair<Etiqueta, const char*> etiquetas[] = {
        {Etiqueta::Label1, "Label1"}, {Etiqueta::Label2, "Label2"}, {Etiqueta::Label3, "Label3"},
        {Etiqueta::Label4, "Label4"}, {Etiqueta::Label5, "Label5"}, {Etiqueta::Label6, "Label6"},
        {Etiqueta::Label7, "Label7"}, {Etiqueta::Label8, "Label8"}, {Etiqueta::LRonda, "LRonda"},
        {Etiqueta::lmesa, "lmesa"}};
    // Each lookup by enum must return the widget of exactly that name.
    for (const auto& [etiqueta, nombre] : etiquetas)
        EXPECT_EQ(f.EtiquetaDe(etiqueta)->objectName(), nombre);
    // The same check for the buttons and the six radio buttons.
    const std::pair<Control, const char*> botones[] = {
        {Control::Button1, "Button1"},           {Control::Button2, "Button2"},
        {Control::Button3, "Button3"},           {Control::RadioButton1, "RadioButton1"},
        {Control::RadioButton2, "RadioButton2"}, {Control::RadioButton3, "RadioButton3"},
        {Control::RadioButton4, "RadioButton4"}, {Control::RadioButton5, "RadioButton5"},
        {Control::RadioButton6, "RadioButton6"}};
    for (const auto& [control, nombre] : botones)
        EXPECT_EQ(f.ControlDe(control)->objectName(), nombre);
    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(f.Dado(10 * p + k)->objectName(), QStringLiteral("%1%2%3").arg(p == 1 && k > 1 ? "j" : "J").arg(p).arg(k));
    // Images 1 to 12 are found by name and each shows the picture of its own number.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(f.Imagen(n)->objectName(), QStringLiteral("Image%1").arg(n));
        EXPECT_EQ(f.Imagen(n)->Dibujo(), n);
    }
    EXPECT_EQ(f.PanelPoquer()->objectName(), "GroupBox2");
    EXPECT_EQ(f.PanelRonda()->objectName(), "GroupBox1");
    EXPECT_EQ(f.Tablero()->objectName(), "StringGrid1");
    // Numbers outside the dice throw: 0 and 20 have no die, 10 and 16 fall off either end of a
    // seat, and 46 and 51 lie past the last valid die, 45.
    for (int fuera : {0, 10, 16, 20, 46, 51})
        EXPECT_THROW(f.Dado(fuera), std::out_of_range) << fuera;
    for (int fuera : {0, 13})
        EXPECT_THROW(f.Imagen(fuera), std::out_of_range) << fuera;
    // A player number cast from 4 is rejected with out_of_range rather than indexing past the
    // table.
    EXPECT_THROW(f.MediaPlayerDe(static_cast<Reproductor>(4)), std::out_of_range);

    TForm2& c = Form2();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(c.Edit(n)->objectName(), QStringLiteral("Edit%1").arg(n));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(c.RadioButton(n)->objectName(), QStringLiteral("RadioButton%1").arg(n));
        EXPECT_EQ(c.CheckBox(n)->objectName(), QStringLiteral("CheckBox%1").arg(n));
    }
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(c.Label(n)->objectName(), QStringLiteral("Label%1").arg(n));
    EXPECT_EQ(c.ScrollBar1()->objectName(), "ScrollBar1");
    // Each lookup of the configuration window throws just past its last valid number, and the name
    // boxes also throw at 0.
    EXPECT_THROW(c.Edit(0), std::out_of_range);
    EXPECT_THROW(c.Edit(6), std::out_of_range);
    EXPECT_THROW(c.RadioButton(3), std::out_of_range);
    EXPECT_THROW(c.CheckBox(3), std::out_of_range);
    EXPECT_THROW(c.Label(8), std::out_of_range);
}

TEST_F(Ventanas, LaVentanaDeConfiguracionComoSeConstruye)
{
    Activar(Form2());
    TForm2& c = Form2();
    EXPECT_EQ(c.windowTitle(), "Configuración.");
    EXPECT_EQ(c.frameGeometry().size(), TForm2::TamanoExterior);
    // The configuration window opens at a fixed position, not centred like the main window.
    EXPECT_EQ(c.frameGeometry().topLeft(), QPoint(130, 70));
    EXPECT_TRUE(c.RadioButton(1)->isChecked());
    EXPECT_EQ(c.Edit(1)->text(), "Sin Nombre");
    EXPECT_EQ(c.Edit(2)->text(), "");
    EXPECT_EQ(c.Edit(5)->text(), "10000");
    // The slider's value 2 matches the "Jugadores: 2" caption.
    EXPECT_EQ(c.ScrollBar1()->value(), 2);
    EXPECT_EQ(c.Label(1)->text(), "Jugadores: 2");
    EXPECT_TRUE(c.CheckBox(1)->isChecked());
    EXPECT_TRUE(c.CheckBox(2)->isChecked());
    // Building it ran no handler: the table keeps its start-up names.
    EXPECT_EQ(Texto(Form1(), Etiqueta::Label1), "Sin Nombre");
    // The bet matches the box's "10000" without any handler having run.
    EXPECT_EQ(Apuesta, 10000);

    // Focus order: "Sonido", "Cerrar", the bet, the game type, the names,
    // the number of players, "Música".
    QStringList orden;
    QWidget* w = c.CheckBox(1);
    // Start at CheckBox1 and walk the focus chain, skipping widgets that refuse Tab focus. The
    // step to the next widget runs only after one is recorded, so none is listed twice.
    for (int i = 0; i < 11; ++i, w = w->nextInFocusChain()) {
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        orden << w->objectName();
    }
    EXPECT_EQ(orden, QStringList({"CheckBox1", "Button1", "Edit5", "RadioButton1", "RadioButton2", "Edit1", "Edit2",
                                  "Edit3", "Edit4", "ScrollBar1", "CheckBox2"}));

    // "Cerrar" hides it, keeping every control as it was.
    c.Edit(3)->setText("Eva");
    // A real click on "Cerrar", found by name, rather than a call to its handler.
    QTest::mouseClick(c.findChild<QWidget*>("Button1"), Qt::LeftButton);
    EXPECT_FALSE(c.isVisible());
    // The menu handler shows the same window again, not a fresh one, so "Eva" survives.
    Form1().Configurar1Click();
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.Edit(3)->text(), "Eva");

    // Minimised on its own, it comes back.
    c.showMinimized();
    Form1().Configurar1Click();
    // Opening it again clears the minimised state as well as showing it.
    EXPECT_FALSE(c.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(c.isVisible());
}

TEST_F(Ventanas, LosNombresLleganALaMesaTalCualSeEscriben)
{
    struct Caso {
        int jugador;
        QString texto;
        QString esperado;
    } casos[] = {
        {2, "Ana", "Ana"},
        {2, "", "Jugador 2"},
        {1, "", "Jugador 1"}, // not "Sin Nombre"
        {3, "   ", "   "},    // blanks are a name
        {4, "<b>Ana</b>", "<b>Ana</b>"},
        {1, "Tom & Jerry", "Tom & Jerry"},
        {2, "Nombre larguísimo que no cabe 🎲", "Nombre larguísimo que no cabe 🎲"},
        {3, QString(1000, u'x'), QString(1000, u'x')},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.left(40).toStdString());
        QLineEdit* caja = Form2().Edit(c.jugador);
        // Qt signals only a real change, so the box first gets other text. Setting the same text
        // again would then still reach the handler.
        caja->setText(QStringLiteral("otro"));
        caja->setText(c.texto);
        QLabel* etiqueta = Form1().EtiquetaDe(EtiquetaNombre(c.jugador));
        EXPECT_EQ(etiqueta->text(), c.esperado);
        // Plain text format keeps markup such as "<b>" from being rendered.
        EXPECT_EQ(etiqueta->textFormat(), Qt::PlainText);
        EXPECT_EQ(QString::fromStdString(jugadores[c.jugador].nombre), c.esperado);
        EXPECT_EQ(Form1().Tablero()->item(0, c.jugador)->text(), c.esperado);
        // The label keeps its box and clips what does not fit.
        EXPECT_EQ(etiqueta->width(), c.jugador == 1 ? 86 : 70);
        EXPECT_EQ(etiqueta->height(), 16);
        // The table keeps the raw box text, so an empty box stays empty there while the label
        // shows "Jugador n".
        EXPECT_EQ(programa->mesa.CajaNombre(c.jugador), c.texto.toStdString());
    }
}

TEST_F(Ventanas, UnNombreConMarcasSeVeLiteralTambienEnLosMensajes)
{
    Form2().Edit(1)->setText("<b>Ana</b> <img src=x>");
    Contestador contestador;
    // The name is pasted into a message unchanged; Contestador records each message box and
    // answers it.
    programa->mesa.Mensaje("El jugador " + jugadores[1].nombre + " se planta.");
    ASSERT_EQ(contestador.textos.size(), 1);
    EXPECT_EQ(contestador.textos[0], "El jugador <b>Ana</b> <img src=x> se planta.");
    // The message box too is plain text with no icon, titled with the program's name.
    EXPECT_EQ(contestador.formatos[0], Qt::PlainText);
    EXPECT_EQ(contestador.iconos[0], QMessageBox::NoIcon);
    EXPECT_EQ(contestador.titulos[0], NombrePrograma());

    QLabel* etiqueta = Form1().EtiquetaDe(Etiqueta::Label1);
    EXPECT_EQ(etiqueta->text(), "<b>Ana</b> <img src=x>");
    EXPECT_EQ(etiqueta->textFormat(), Qt::PlainText);
    EXPECT_EQ(Form1().Tablero()->item(0, 1)->text(), "<b>Ana</b> <img src=x>");
}

TEST_F(Ventanas, LaApuesta)
{
    struct Caso {
        QString texto;
        QString queda;
        std::int32_t apuesta;
    } casos[] = {
        {"100000", "100000", 100000},
        {"100001", "1000", 1000}, // the nested run on "1000" sets the bet
        {"", "1000", 1000},
        {"  42", "  42", 42},
        {"-5", "-5", -5},
        {"0", "0", 0},
    };
    QLineEdit* caja = Form2().Edit(5);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // A bet no case expects, so every row proves its own text set Apuesta.
        Apuesta = 7;
        // A different text first, so each case's setText is a change and reaches the handler.
        caja->setText("12");
        caja->setText(c.texto);
        // Accepted text, including leading blanks, a minus sign and zero, stays in the box exactly
        // as typed.
        EXPECT_EQ(caja->text(), c.queda);
        EXPECT_EQ(Apuesta, c.apuesta);
    }
}

TEST_F(Ventanas, UnaApuestaQueNoEsNumeroSeInformaYNoCambiaNada)
{
    QLineEdit* caja = Form2().Edit(5);
    caja->setText("500");
    ASSERT_EQ(Apuesta, 500);
    // Letters, a lone sign, trailing junk, an inner space and a value past the 32-bit range are
    // each refused.
    for (const char* malo : {"abc", "-", "12x", "1 2", "3000000000"}) {
        SCOPED_TRACE(malo);
        Contestador contestador;
        caja->setText(QString::fromLatin1(malo));
        // Exactly one report per bad text; Contestador is made anew on each pass.
        ASSERT_EQ(contestador.textos.size(), 1);
        EXPECT_EQ(contestador.textos[0], QStringLiteral("'%1' no es un valor entero válido.").arg(malo));
        EXPECT_EQ(caja->text(), malo) << "the box keeps the text";
        EXPECT_EQ(Apuesta, 500);
        // Back to a valid text, so the next bad one is again a change.
        caja->setText("500");
    }
    // No handler is left running after the nested reports.
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

TEST_F(Ventanas, LaBarraDeJugadoresNoSaleDeDosACuatro)
{
    QScrollBar* barra = Form2().ScrollBar1();
    // One single step moves the slider from 2 to 3 players.
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(NumJugadores, 3);
    EXPECT_EQ(Form2().Label(1)->text(), "Jugadores: 3");
    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Two page steps from 3 stop at the maximum, 4.
    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(NumJugadores, 4);
    EXPECT_EQ(Form2().Label(1)->text(), "Jugadores: 4");
    // QScrollBar clamps setValue to its range, so 1 becomes 2 and the handler still sees a valid
    // count.
    barra->setValue(1);
    EXPECT_EQ(barra->value(), 2);
    EXPECT_EQ(NumJugadores, 2);
    barra->setValue(9);
    EXPECT_EQ(NumJugadores, 4);
}

TEST_F(Ventanas, ElTipoDeJuegoMuestraSuPanelYLosInterruptores)
{
    // The window is activated so the clicks below arrive as they would from the player.
    Activar(Form2());
    QTest::mouseClick(Form2().RadioButton(2), Qt::LeftButton);
    EXPECT_TRUE(Form1().PanelRonda()->isVisible());
    EXPECT_FALSE(Form1().PanelPoquer()->isVisible());
    // Choosing La Ronda also switches the table's game type.
    EXPECT_TRUE(programa->mesa.RondaElegida());
    QTest::mouseClick(Form2().RadioButton(1), Qt::LeftButton);
    EXPECT_FALSE(Form1().PanelRonda()->isVisible());
    EXPECT_TRUE(Form1().PanelPoquer()->isVisible());

    // Each click on "Sonido" flips the sound setting; two clicks bring it back on.
    QTest::mouseClick(Form2().CheckBox(1), Qt::LeftButton);
    EXPECT_FALSE(SonidoActivo);
    QTest::mouseClick(Form2().CheckBox(1), Qt::LeftButton);
    EXPECT_TRUE(SonidoActivo);
    QTest::mouseClick(Form2().CheckBox(2), Qt::LeftButton);
    EXPECT_FALSE(programa->mesa.MusicaActiva());
}

TEST_F(Ventanas, AtajosDesdeLasDosVentanas)
{
    Activar(Form1());
    // Ctrl+C sent to the main window opens the configuration window.
    QTest::keyClick(&Form1(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Form2().isVisible());

    // Ctrl+C in a name box brings the configuration window forward and
    // copies nothing.
    Form2().hide();
    Activar(Form2());
    QLineEdit* caja = Form2().Edit(1);
    caja->setFocus();
    caja->selectAll();
    QGuiApplication::clipboard()->setText("sin tocar");
    // Copying in a name box would overwrite the clipboard. It is unchanged, so the window shortcut
    // took the key first.
    QTest::keyClick(caja, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "sin tocar");
    EXPECT_TRUE(Form2().isVisible());
    EXPECT_EQ(caja->text(), "Sin Nombre");

    // Alt+X from the configuration window: "Salir".
    QTest::keyClick(caja, Qt::Key_X, Qt::AltModifier);
    // "Salir" sets Cancelado and ends the program once, counted by `finales`.
    EXPECT_TRUE(Cancelado);
    EXPECT_EQ(finales, 1);
    // The box kept its text, so the 'x' was never typed into it.
    EXPECT_EQ(caja->text(), "Sin Nombre");
}

TEST_F(Ventanas, UnaCajaDeMensajeBloqueaLosAtajos)
{
    Activar(Form1());
    Contestador contestador;
    // The hook runs while the box is open and sends it both window shortcuts.
    contestador.alAbrirse = [](QMessageBox* caja) {
        QTest::keyClick(caja, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_X, Qt::AltModifier);
    };
    programa->mesa.Mensaje("Hola");
    ASSERT_EQ(contestador.textos.size(), 1);
    // The configuration window stayed hidden and the program did not end: the modal box swallowed
    // both keys.
    EXPECT_FALSE(Form2().isVisible());
    EXPECT_EQ(finales, 0);
    EXPECT_FALSE(Cancelado);
}

TEST_F(Ventanas, JugarDesdeLaConfiguracionYCancelar)
{
    // Ctrl+J from the configuration window starts a match; "Jugar" is greyed
    // while it runs, and Ctrl+J again deals nothing. The human seat's wait is
    // cancelled from the menu, which ends the match with no winner.
    Form2().CheckBox(1)->setChecked(false); // no dice sound where the media is missing
    Activar(Form2());
    Contestador contestador;
    QTimer cancelar;
    // The timer fires inside the event pumps of the running match, since keyClick below does not
    // return until the match ends.
    cancelar.setInterval(5);
    bool cancelado = false;
    QObject::connect(&cancelar, &QTimer::timeout, [&] {
        // Button1 enabled means the human seat is waiting. The local flag makes the callback act
        // once.
        if (!cancelado && Form1().ControlDe(Control::Button1)->isEnabled()) {
            cancelado = true;
            EXPECT_FALSE(Accion("Jugar1")->isEnabled());
            const QString ronda = Texto(Form1(), Etiqueta::LRonda);
            // An amount no deal produces; were a second Ctrl+J to start a match, it would change.
            jugadores[1].dinero = 12345;
            QTest::keyClick(Form2().Edit(2), Qt::Key_J, Qt::ControlModifier);
            EXPECT_EQ(jugadores[1].dinero, 12345);
            // The round counter is also unchanged, so nothing was dealt.
            EXPECT_EQ(Texto(Form1(), Etiqueta::LRonda), ronda);
            Accion("CancelarJuegoenCurso1")->trigger();
        }
    });
    cancelar.start();
    // Returns only when the match has ended, cancelled from inside the timer callback.
    QTest::keyClick(Form2().Edit(2), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(Accion("Jugar1")->isEnabled());
    EXPECT_TRUE(Cancelado);
    // The cancel notice is the only message, so no winner was announced.
    EXPECT_EQ(contestador.textos, QStringList({"Se ha CANCELADO la Partida en Curso."}));
    EXPECT_FALSE(Form1().ControlDe(Control::Button1)->isEnabled());
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

TEST_F(Ventanas, AyudaConF1DesdeLaConfiguracion)
{
    Activar(Form2());
    Contestador contestador;
    // F1 sent to a name box of the configuration window, not to the main window.
    QTest::keyClick(Form2().Edit(1), Qt::Key_F1);
    // Either the help window opens or, without the help document here, the
    // error report says so; both prove that F1 reached "Ayuda".
    QWidget* ayuda = nullptr;
    // A help window is found among the visible top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ayuda" && w->isVisible())
            ayuda = w;
    EXPECT_TRUE(ayuda || (contestador.textos.size() == 1 && contestador.textos[0].contains("poquer.html")))
        << contestador.textos.join('|').toStdString();
    if (ayuda)
        ayuda->close();
}

TEST_F(Ventanas, NombresAccesiblesDeLosDados)
{
    TForm1& f = Form1();
    // Index 0 is empty so that each die value, 1 to 6, indexes its face name.
    const char* caras[] = {"", "As", "Rey", "Dama", "Valet", "Rojo", "Negro"};
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(f.Dado(10 + k)->accessibleName(),
                  QStringLiteral("Sin Nombre, dado %1: %2").arg(k).arg(caras[jugadores[1].dados[k].valor]));

    // A click marks the die of the player to move (1 before any match).
    jugadores[1].dados[3].valor = Rey;
    programa->mesa.MostrarImagen(13, 2);
    // Clicking seat 3's third die marks die 3 of seat 1, the player to move: only the die number
    // of the clicked picture counts.
    QTest::mouseClick(f.Dado(33), Qt::LeftButton);
    EXPECT_TRUE(jugadores[1].dados[3].marcado);
    // Marking redraws seat 1's die with another picture and adds "marcado" to its name.
    EXPECT_EQ(f.Dado(13)->Dibujo(), 8) << "yellow K";
    EXPECT_EQ(f.Dado(13)->accessibleName(), "Sin Nombre, dado 3: Rey, marcado");
    EXPECT_EQ(f.Dado(33)->Dibujo(), jugadores[3].dados[3].valor) << "the clicked picture does not change";

    Form2().Edit(1)->setText("Ana");
    // Renaming the seat updates the die's name at once.
    EXPECT_EQ(f.Dado(13)->accessibleName(), "Ana, dado 3: Rey, marcado");
    // A second click on the same die removes the mark again.
    QTest::mouseClick(f.Dado(13), Qt::LeftButton);
    EXPECT_EQ(f.Dado(13)->accessibleName(), "Ana, dado 3: Rey");

    EXPECT_FALSE(f.Tablero()->accessibleName().isEmpty());
    // Either an accessible name or the visible text must read "Descarte".
    EXPECT_EQ(f.ControlDe(Control::Button3)->accessibleName().isEmpty() ? f.ControlDe(Control::Button3)->text()
                                                                         : f.ControlDe(Control::Button3)->accessibleName(),
              "Descarte");
    // The name reaches assistive tools through QAccessible as well.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.Dado(13))->text(QAccessible::Name), "Ana, dado 3: Rey");
}

TEST_F(Ventanas, ElInformeDeErroresNoDejaEscaparNada)
{
    Contestador contestador;
    // Atender catches what the handler throws and reports it; a std::exception gives its message
    // with a final period.
    Atender([] { throw std::runtime_error("Couldn't open dados.wav"); });
    // Anything not derived from std::exception gives a generic text.
    Atender([] { throw 42; });
    ASSERT_EQ(contestador.textos.size(), 2);
    EXPECT_EQ(contestador.textos[0], "Couldn't open dados.wav.");
    // Errors are shown with the critical icon.
    EXPECT_EQ(contestador.iconos[0], QMessageBox::Critical);
    EXPECT_EQ(contestador.textos[1], "Error desconocido.");
    EXPECT_EQ(ManejadoresEnCurso(), 0);
}

// Too narrow for its menu, the menu bar offers the rest behind a button that
// shows a chevron, in both orientations, as every other standard picture.
TEST_F(Ventanas, ElMenuQueNoCabeSeAlcanzaPorSuBoton)
{
    // Qt's own menu-bar extension button, looked up by its object name.
    auto* boton = Form1().menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(boton, nullptr);
    // The size limits are lifted so the window can shrink to 40 px, too narrow for the menu.
    Form1().setMinimumSize(0, 0);
    Form1().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Form1().resize(40, Form1().height());
    // Processing events lets the bar lay itself out and show the button.
    QApplication::processEvents();
    EXPECT_TRUE(boton->isVisible());

    // Counts the pixels of a 16 by 16 rendering that are more than half opaque; over 10 is taken
    // as a drawn picture.
    auto tinta = [](const QIcon& icono) {
        const QImage imagen = icono.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        int opacos = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                opacos += qAlpha(imagen.pixel(x, y)) > 128;
        return opacos;
    };
    EXPECT_GT(tinta(boton->icon()), 10);
    QStyle* estilo = QApplication::style();
    const QImage derecha = estilo->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    const QImage abajo = estilo->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16, 16).toImage();
    EXPECT_GT(tinta(QIcon(QPixmap::fromImage(abajo))), 10);
    // The horizontal and vertical pictures must differ, so each orientation has its own.
    EXPECT_NE(derecha, abajo);
    EXPECT_GT(tinta(estilo->standardIcon(QStyle::SP_MessageBoxCritical)), 10);
}

// The group-box frame is Fusion's to the pixel, over the cloth, for a box
// with a title, one without, and one with a check box.
TEST_F(Ventanas, ElMarcoDeLosGruposEsElDeFusion)
{
    // The table's style is a proxy over the system's.
    QStyle* sistema = QApplication::style();
    // The application style is a proxy, and the comparison needs the style beneath it.
    if (auto* proxy = qobject_cast<QProxyStyle*>(sistema))
        sistema = proxy->baseStyle();
    // Pixel equality means something only when the base style is Fusion.
    if (sistema->name().compare("fusion", Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the system's style is " << sistema->name().toStdString();
    // QStyleFactory returns null for an unknown key; the unique_ptr owns the instance made for
    // this test.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
    ASSERT_NE(fusion, nullptr);

    struct Caso {
        const char* titulo;
        bool casilla;
    } casos[] = {{"Poker de Dados", false}, {"", false}, {"Nº de Jugadores.", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        QGroupBox caja(QString::fromUtf8(c.titulo));
        caja.setCheckable(c.casilla);
        caja.resize(160, 90);
        // Renders the box, children included, over a fill of the table's cloth colour, using the
        // given style.
        auto pintar = [&caja](QStyle* estilo) {
            caja.setStyle(estilo);
            QImage imagen(caja.size(), QImage::Format_ARGB32_Premultiplied);
            imagen.fill(QColor(0, 128, 128));
            caja.render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
            return imagen;
        };
        const QImage nuestro = pintar(QApplication::style());
        const QImage suyo = pintar(fusion.get());
        caja.setStyle(nullptr);
        // The application's rendering must match Fusion's pixel for pixel.
        EXPECT_TRUE(nuestro == suyo);
        // A pixel near the bottom centre differs from the cloth, so two equally blank images
        // cannot pass.
        EXPECT_NE(nuestro.pixel(caja.width() / 2, caja.height() - 2), QColor(0, 128, 128).rgb()) << "a frame is drawn";
    }
}

TEST_F(Ventanas, SalirSinPartidaTerminaEnseguida)
{
    // With no match running, the program ends at once, counted once.
    Accion("Salir1")->trigger();
    EXPECT_EQ(finales, 1);
    EXPECT_TRUE(Cancelado);
}

TEST_F(Ventanas, CerrarLaVentanaSinPartidaTermina)
{
    // Closing ends the program, but the window stays up until the program itself goes.
    Form1().close();
    EXPECT_EQ(finales, 1);
    EXPECT_TRUE(Form1().isVisible()) << "the window goes with the program, not before";
}

TEST_F(Ventanas, SalirDuranteUnaPartidaEsperaAQueTermine)
{
    // Two computer seats; "Salir" arrives in a pump of the match. The program
    // ends only after "Jugar" has returned, and no winner is named.
    Form2().Edit(1)->setText("");
    Form2().CheckBox(1)->setChecked(false);
    Contestador contestador;
    int finalesDentro = -1;
    QTimer salir;
    // A zero-interval single shot fires in the first event pump, which happens inside the match.
    salir.setSingleShot(true);
    salir.setInterval(0);
    QObject::connect(&salir, &QTimer::timeout, [&] {
        Accion("Salir1")->trigger();
        // Read straight after "Salir", while the match is still running.
        finalesDentro = finales;
    });
    salir.start();
    // Returns only when the match is over; "Salir" is carried out after that.
    Accion("Jugar1")->trigger();
    EXPECT_EQ(finalesDentro, 0) << "not while the match runs";
    EXPECT_EQ(finales, 1);
    // No message starts the game summary or names a loser, so no winner was declared.
    for (const QString& t : contestador.textos)
        EXPECT_FALSE(t.startsWith("Juego para") || t.contains("Desplumado")) << t.toStdString();
}

TEST_F(Ventanas, CerrarLaVentanaDuranteUnaPartidaEsComoSalir)
{
    Form2().Edit(1)->setText("");
    Form2().CheckBox(1)->setChecked(false);
    Contestador contestador;
    QTimer cerrar;
    cerrar.setSingleShot(true);
    cerrar.setInterval(0);
    // Closing the window in the first pump of the match is expected to end it the way "Salir"
    // does.
    QObject::connect(&cerrar, &QTimer::timeout, [&] { Form1().close(); });
    cerrar.start();
    Accion("Jugar1")->trigger();
    EXPECT_TRUE(Cancelado);
    EXPECT_EQ(finales, 1);
}

} // namespace
} // namespace poquer::prueba
