// SPDX-License-Identifier: GPL-2.0-or-later
// The records on the real windows: the file a finished match writes, the box
// of a new record, a broken file set aside, a folder that cannot be written,
// and the records window as the keyboard and a screen reader reach it. Every
// test has a data folder of its own (the fixture's DatosPrivados).
#include "ayudantes.h"

#include "ui/almacen_records.h"
#include "ui/ventana_records.h"

#include "core/records.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <set>

namespace poquer::prueba {
namespace {

QByteArray Contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& ruta, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

Records LeerGuardados()
{
    const QByteArray datos = Contenido(AlmacenRecords::Fichero());
    const LecturaRecords l = LeerRecords(std::string_view(datos.constData(), static_cast<std::size_t>(datos.size())));
    EXPECT_EQ(l.estado, LecturaRecords::Bien) << l.motivo;
    return l.records;
}

// The files set aside in the data folder.
QStringList Apartados()
{
    return QDir(AlmacenRecords::Carpeta()).entryList({QStringLiteral("records-apartado-*")}, QDir::Files | QDir::Dirs);
}

const QString GanaUno = QStringLiteral("Ha ganado Jugador 1 con 90 puntos.");
const QString DiezDosPrimeros = QStringLiteral(
    "¡Nuevos récords!\n"
    "Jugador 1 (ordenador) entra en los diez mejores totales de La Ronda: puesto 1, con 90 puntos.\n"
    "Jugador 2 (ordenador) entra en los diez mejores totales de La Ronda: puesto 2, con 90 puntos.");

class RecordsEnVentana : public Ventanas {
protected:
    void SetUp() override
    {
        Ventanas::SetUp();
        // Two computer seats, no sound (the media may be missing here).
        Form2().Edit(1)->setText(QString());
        Form2().CheckBox(1)->setChecked(false);
    }

    // A La Ronda match in which every die always shows the As: each seat
    // scores 90 in its first turn and nothing after, so both total 90 and
    // seat 1 wins.
    QStringList RondaDeAses()
    {
        Form2().RadioButton(2)->click();
        programa->mesa.PonerFuenteCaras([] { return 1; });
        Contestador contestador;
        Accion("Jugar1")->trigger();
        programa->mesa.PonerFuenteCaras(nullptr);
        EXPECT_EQ(ManejadoresEnCurso(), 0);
        EXPECT_TRUE(Accion("Jugar1")->isEnabled()) << "the game goes on";
        iconos = contestador.iconos;
        return contestador.textos;
    }

    QList<QMessageBox::Icon> iconos;
};

TEST_F(RecordsEnVentana, UnaPartidaTerminadaSeGuardaYSusRecordsSeAvisanTrasElUltimoMensaje)
{
    // No records yet: the file is written at the match's end, and a place in
    // the ten is a new record, told after the winner's message.
    EXPECT_FALSE(QFile::exists(AlmacenRecords::Fichero()));
    EXPECT_EQ(RondaDeAses(), QStringList({GanaUno, DiezDosPrimeros}));
    Records r = LeerGuardados();
    ASSERT_EQ(r.jugadores.size(), 2u);
    EXPECT_EQ(r.jugadores[0].nombre, "Jugador 1");
    EXPECT_TRUE(r.jugadores[0].computadora);
    EXPECT_EQ(r.jugadores[0].partidasRonda, 1);
    EXPECT_EQ(r.jugadores[0].ganadasRonda, 1);
    ASSERT_TRUE(r.jugadores[0].mejorTotal);
    EXPECT_EQ(r.jugadores[0].mejorTotal->valor, 90);
    EXPECT_EQ(r.jugadores[0].mejorTotal->fecha.size(), 16u);
    EXPECT_EQ(r.jugadores[0].mejorTirada, 90);
    EXPECT_EQ(r.jugadores[1].ganadasRonda, 0);
    ASSERT_EQ(r.mejores.size(), 2u);
    EXPECT_EQ(r.mejores[0].asientos, 2);

    // The window, open beside the next matches, follows them.
    Accion("Records1")->trigger();
    VentanaRecords* ventana = Form1().Records();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->TablaMejores()->rowCount(), 2);
    for (int partida = 2; partida <= 5; ++partida)
        RondaDeAses();
    EXPECT_EQ(ventana->TablaMejores()->rowCount(), 10);
    EXPECT_EQ(ventana->TablaRonda()->item(0, 2)->text(), "5");

    // The ten are full of 90s: an equal total beats none of them, and a
    // match with no new record shows nothing more.
    EXPECT_EQ(RondaDeAses(), QStringList({GanaUno}));
    r = LeerGuardados();
    EXPECT_EQ(r.jugadores[0].partidasRonda, 6);
    EXPECT_EQ(r.jugadores[0].ganadasRonda, 6);
    EXPECT_EQ(r.mejores.size(), 10u);
}

TEST_F(RecordsEnVentana, UnaPartidaDePoquerSeGuardaSinMasMensajesLaPrimeraVez)
{
    // The whole purse at stake: one hand ends the match.
    Form2().Edit(5)->setText("100000");
    Contestador contestador;
    Accion("Jugar1")->trigger();

    ASSERT_FALSE(contestador.textos.isEmpty());
    EXPECT_TRUE(contestador.textos.back().endsWith(" ha sido Desplumado. UHHHHH!"))
        << contestador.textos.join('|').toStdString();
    const Records r = LeerGuardados();
    ASSERT_EQ(r.jugadores.size(), 2u);
    std::int64_t ganadas = 0, manos = 0;
    for (const FichaRecords& f : r.jugadores) {
        EXPECT_EQ(f.partidasPoquer, 1);
        EXPECT_TRUE(f.mejorJugada);
        ganadas += f.ganadasPoquer;
        manos += f.manosGanadas;
    }
    // Either seat 1 took the pot or the hand was tied and both are ruined.
    EXPECT_EQ(ganadas, manos);
    EXPECT_LE(ganadas, 1);
}

TEST_F(RecordsEnVentana, UnFicheroQueNoSePuedeUsarSeGuardaAparteYSeEmpiezaDeNuevo)
{
    struct Caso {
        const char* que;
        QByteArray contenido; // empty: a folder where the file should be
        QString motivo;
    };
    const Caso casos[] = {
        {"roto", "poquer-records\t1\nronda\tAna\n", "no es válido: la línea 2 tiene 2 campos y debería tener 8"},
        {"otra cosa", "\x89PNG\r\n", "no es válido: no es un fichero de récords"},
        {"de una versión posterior", "poquer-records\t7\nlo que sea\n", "es de una versión más nueva del juego (7)"},
        {"que no se puede leer", QByteArray(), "no se puede leer ("},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString ruta = AlmacenRecords::Fichero();
        QDir(AlmacenRecords::Carpeta()).removeRecursively();
        if (c.contenido.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(ruta));
        } else {
            Escribir(ruta, c.contenido);
        }

        const QStringList textos = RondaDeAses();

        const QStringList apartados = Apartados();
        ASSERT_EQ(apartados.size(), 1) << textos.join('|').toStdString();
        const QString aparte = QDir(AlmacenRecords::Carpeta()).filePath(apartados[0]);
        ASSERT_EQ(textos.size(), 3) << textos.join('|').toStdString();
        EXPECT_EQ(textos[0], GanaUno);
        EXPECT_TRUE(textos[1].startsWith(QStringLiteral("El fichero de récords «%1» %2").arg(ruta, c.motivo)))
            << textos[1].toStdString();
        EXPECT_TRUE(textos[1].endsWith(
            QStringLiteral(". Se ha guardado aparte como «%1» y se empiezan unos récords nuevos.").arg(aparte)))
            << textos[1].toStdString();
        EXPECT_EQ(textos[2], DiezDosPrimeros);
        // Kept as it was, and the records start again with this match.
        if (!c.contenido.isEmpty()) {
            EXPECT_EQ(Contenido(aparte), c.contenido);
        }
        EXPECT_EQ(LeerGuardados().jugadores[0].partidasRonda, 1);
    }
}

TEST_F(RecordsEnVentana, UnaCarpetaQueNoSePuedeEscribirDaUnErrorYElJuegoSigue)
{
    // A file stands where the data folder should be made: no user, root
    // included, can write under it.
    const QString estorbo = datos.Ruta() + QStringLiteral("/estorbo");
    Escribir(estorbo, "no es una carpeta");
    qputenv("XDG_DATA_HOME", (estorbo + QStringLiteral("/datos")).toLocal8Bit());
    const QString error =
        QStringLiteral("No se han podido guardar los récords en «%1»: no se puede crear la carpeta.").arg(AlmacenRecords::Carpeta());

    for (int partida = 1; partida <= 2; ++partida) {
        SCOPED_TRACE(partida);
        EXPECT_EQ(RondaDeAses(), QStringList({GanaUno, error}));
        EXPECT_EQ(iconos.back(), QMessageBox::Critical) << "the error report";
    }
    EXPECT_EQ(Contenido(estorbo), "no es una carpeta");
}

TEST_F(RecordsEnVentana, ElArranqueNoLeeLosRecords)
{
    const QByteArray basura = "esto no son récords\n";
    Escribir(AlmacenRecords::Fichero(), basura);
    Contestador contestador;
    programa.reset();
    programa = Arrancar();
    Form1().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1()));
    QTest::qWait(50);

    EXPECT_TRUE(contestador.textos.isEmpty()) << contestador.textos.join('|').toStdString();
    EXPECT_EQ(Form1().Records(), nullptr);
    EXPECT_EQ(Contenido(AlmacenRecords::Fichero()), basura);
    EXPECT_TRUE(Apartados().isEmpty());
}

// --- The window ---------------------------------------------------------------

const QByteArray Guardados = "poquer-records\t1\n"
                             "poquer\tAna\tpersona\t4\t2\t9\t40000\t525000\tFULL de Rojos \t2026-12-17 21:30\n"
                             "poquer\tJugador 2\tordenador\t3\t1\t4\t20000\t760000\tREPOQUER de Ases  \t2026-12-16 10:00\n"
                             "poquer\tLuis <b>\tpersona\t10\t0\t0\t-\t114320\tPAREJA de Negros\t2026-12-15 09:00\n"
                             "ronda\tAna\tpersona\t1\t1\t118\t2026-12-17 21:40\t60\n"
                             "diez\tAna\tpersona\t118\t2026-12-17 21:40\t2\n";

QStringList Columna(QTableWidget* t, int columna)
{
    QStringList v;
    for (int f = 0; f < t->rowCount(); ++f)
        v << t->item(f, columna)->text();
    return v;
}

void PulsarCabecera(QTableWidget* t, int columna)
{
    QHeaderView* cabecera = t->horizontalHeader();
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                      QPoint(cabecera->sectionViewportPosition(columna) + 4, cabecera->height() / 2));
}

class VentanaDeRecords : public RecordsEnVentana {
protected:
    void SetUp() override
    {
        RecordsEnVentana::SetUp();
        Escribir(AlmacenRecords::Fichero(), Guardados);
        // From the keyboard: F10 opens "Opciones", R is "Récords".
        Activar(Form1());
        QTest::keyClick(Form1().windowHandle(), Qt::Key_F10);
        QTest::keyClick(Form1().windowHandle(), Qt::Key_R);
        ventana = Form1().Records();
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    }

    VentanaRecords* ventana = nullptr;
};

TEST_F(VentanaDeRecords, MuestraLasTresTablasYOrdenaPorCualquierColumna)
{
    EXPECT_EQ(ventana->windowTitle(), "Récords");
    QAction* menu = Accion("Records1");
    EXPECT_EQ(TextoVisible(menu->text()), "Récords");
    EXPECT_TRUE(menu->shortcut().isEmpty());

    QTableWidget* poquer = ventana->TablaPoquer();
    // Sorted by matches won at first; numbers as numbers, the hand by its
    // score, the name as typed.
    EXPECT_EQ(Columna(poquer, 0), QStringList({"Ana", "Jugador 2", "Luis <b>"}));
    QStringList fila;
    for (int c = 0; c < poquer->columnCount(); ++c)
        fila << poquer->item(0, c)->text();
    EXPECT_EQ(fila, QStringList({"Ana", "Persona", "4", "2", "9", "$40000", "FULL de Rojos", "2026-12-17 21:30"}));
    EXPECT_EQ(poquer->item(1, 1)->text(), "Ordenador");
    EXPECT_EQ(poquer->item(2, 5)->text(), "");

    // A header clicked sorts by its column, a second click the other way.
    struct Orden {
        int columna;
        QString menor, mayor; // the names with the lowest and the highest figure
    };
    for (const Orden& o : {Orden{6, "Luis <b>", "Jugador 2"}, Orden{2, "Jugador 2", "Luis <b>"},
                           Orden{0, "Ana", "Luis <b>"}}) {
        SCOPED_TRACE(o.columna);
        PulsarCabecera(poquer, o.columna);
        if (poquer->horizontalHeader()->sortIndicatorOrder() != Qt::AscendingOrder)
            PulsarCabecera(poquer, o.columna);
        ASSERT_EQ(poquer->horizontalHeader()->sortIndicatorSection(), o.columna);
        ASSERT_EQ(poquer->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_EQ(Columna(poquer, 0).front(), o.menor);
        EXPECT_EQ(Columna(poquer, 0).back(), o.mayor);
        PulsarCabecera(poquer, o.columna);
        EXPECT_EQ(Columna(poquer, 0).front(), o.mayor);
        EXPECT_EQ(Columna(poquer, 0).back(), o.menor);
    }

    EXPECT_EQ(Columna(ventana->TablaRonda(), 4), QStringList({"118"}));
    EXPECT_EQ(Columna(ventana->TablaMejores(), 3), QStringList({"118"}));
    EXPECT_EQ(Columna(ventana->TablaMejores(), 0), QStringList({"1"}));
}

TEST_F(VentanaDeRecords, UnLectorDePantallaLeeTablasConCabeceras)
{
    struct Esperada {
        QTableWidget* tabla;
        QString nombre;
        QStringList cabeceras;
    };
    const Esperada tablas[] = {
        {ventana->TablaPoquer(), "Récords de Poker de Dados",
         {"Jugador", "Tipo", "Partidas", "Ganadas", "Manos ganadas", "Mayor bote", "Mejor jugada", "Fecha de la jugada"}},
        {ventana->TablaRonda(), "Récords de La Ronda",
         {"Jugador", "Tipo", "Partidas", "Ganadas", "Mejor total", "Fecha del total", "Mejor tirada"}},
        {ventana->TablaMejores(), "Los diez mejores totales de La Ronda",
         {"Puesto", "Jugador", "Tipo", "Total", "Fecha", "Jugadores"}},
    };
    for (const Esperada& e : tablas) {
        SCOPED_TRACE(e.nombre.toStdString());
        QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(e.tabla);
        ASSERT_NE(tabla, nullptr);
        EXPECT_EQ(tabla->role(), QAccessible::Table);
        EXPECT_EQ(tabla->text(QAccessible::Name), e.nombre);
        QAccessibleTableInterface* t = tabla->tableInterface();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->columnCount(), e.cabeceras.size());
        ASSERT_GE(t->rowCount(), 1);
        for (int c = 0; c < t->columnCount(); ++c) {
            EXPECT_EQ(t->columnDescription(c), e.cabeceras[c]);
            QAccessibleInterface* celda = t->cellAt(0, c);
            ASSERT_NE(celda, nullptr);
            const QList<QAccessibleInterface*> cabeceras = celda->tableCellInterface()->columnHeaderCells();
            ASSERT_EQ(cabeceras.size(), 1);
            EXPECT_EQ(cabeceras[0]->text(QAccessible::Name), e.cabeceras[c]);
        }
    }
    // A cell is read with its text.
    QAccessibleInterface* celda =
        QAccessible::queryAccessibleInterface(ventana->TablaPoquer())->tableInterface()->cellAt(0, 6);
    EXPECT_EQ(celda->text(QAccessible::Name), "FULL de Rojos");
}

TEST_F(VentanaDeRecords, SeLlegaATodoConElTecladoYEscapeLaCierra)
{
    // Keys as the platform delivers them, to the focused control first.
    auto tecla = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(ventana->windowHandle(), k, m);
    };
    // The keyboard starts in the table; Tab goes round every control.
    EXPECT_EQ(QApplication::focusWidget(), ventana->TablaPoquer());
    std::set<QWidget*> visitados;
    for (int i = 0; i < 12; ++i) {
        visitados.insert(QApplication::focusWidget());
        tecla(Qt::Key_Tab);
    }
    QPushButton* cerrar = ventana->findChild<QPushButton*>("Cerrar");
    for (QWidget* w : std::initializer_list<QWidget*>{ventana->TablaPoquer(), ventana->Pestanas()->tabBar(),
                                                      ventana->BotonBorrar(), cerrar})
        EXPECT_TRUE(visitados.count(w)) << w->metaObject()->className();

    // The tabs by their letters.
    tecla(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(ventana->Pestanas()->currentWidget(), ventana->TablaRonda());
    tecla(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(ventana->Pestanas()->currentWidget(), ventana->TablaMejores());

    tecla(Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
    // And opens again from the menu with the records as they are now.
    Accion("Records1")->trigger();
    EXPECT_TRUE(ventana->isVisible());
}

TEST_F(VentanaDeRecords, BorrarPideConfirmacion)
{
    QStringList preguntas;
    bool confirmar = false;
    QTimer contestador;
    contestador.setInterval(5);
    QObject::connect(&contestador, &QTimer::timeout, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible())
            return;
        preguntas << caja->text();
        if (confirmar) {
            for (QAbstractButton* b : caja->buttons())
                if (TextoVisible(b->text()) == "Borrar")
                    b->click();
        } else {
            // Enter alone keeps the records.
            QTest::keyClick(caja, Qt::Key_Return);
        }
    });
    contestador.start();

    QTest::mouseClick(ventana->BotonBorrar(), Qt::LeftButton);
    EXPECT_EQ(preguntas, QStringList({"¿Borrar todos los récords? No se podrán recuperar."}));
    EXPECT_EQ(Contenido(AlmacenRecords::Fichero()), Guardados);
    EXPECT_EQ(ventana->TablaPoquer()->rowCount(), 3);

    confirmar = true;
    QTest::mouseClick(ventana->BotonBorrar(), Qt::LeftButton);
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(LeerGuardados(), Records());
    EXPECT_EQ(ventana->TablaPoquer()->rowCount(), 0);
    EXPECT_EQ(ventana->TablaMejores()->rowCount(), 0);
}

} // namespace
} // namespace poquer::prueba
