// SPDX-License-Identifier: GPL-2.0-or-later
// The records' rules with no file and no window: what a match adds, what is
// a new record, the text of the box that tells it, and the file format.
#include "utiles.h"

#include "core/records.h"
#include "core/reglas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace poquer::prueba {
namespace {

// Hoy and Manana are two fixed timestamps in the file's date format. A best keeps the timestamp of
// the match that set it, so a test can tell a kept best from a replaced one by which of the two it
// carries.
const std::string Hoy = "2026-12-17 21:30";
const std::string Manana = "2026-12-18 10:05";

// Sets only the name and the computer flag and leaves every figure at its default, so each test
// sets just the figures it checks.
ActaJugador Asiento(std::string nombre, bool computadora = false)
{
    ActaJugador a;
    a.nombre = std::move(nombre);
    a.computadora = computadora;
    return a;
}

ActaPartida Poquer(std::vector<ActaJugador> asientos)
{
    return {Juego::Poquer, std::move(asientos)};
}

// Seats come in the order given. Each best throw is the total divided by 4 in integer division, so
// 150 gives 37. Only the seat at index ganador is the winner, and by default that is the first
// seat.
ActaPartida Ronda(std::vector<std::pair<std::string, std::int32_t>> totales, std::size_t ganador = 0)
{
    ActaPartida acta{Juego::Ronda, {}};
    for (std::size_t i = 0; i < totales.size(); ++i) {
        ActaJugador a = Asiento(totales[i].first);
        a.total = totales[i].second;
        a.mejorTirada = totales[i].second / 4;
        a.ganador = i == ganador;
        acta.jugadores.push_back(a);
    }
    return acta;
}

// A table of records with something in every field, and names that need the
// file's escapes.
Records Completos()
{
    Records r;
    FichaRecords ana;
    // The name holds a tab, a backslash, a newline, a CR and a control byte. The file test expects
    // them written as \t, \\, \n, \r and \x01 and read back unchanged.
    ana.nombre = "Ana\tde\\los\nDados\r\x01";
    ana.partidasPoquer = 12;
    ana.ganadasPoquer = 5;
    ana.manosGanadas = 40;
    // This is the largest signed 32-bit value. The reader rejects a pot one above it as a number
    // out of place.
    ana.mayorBote = 2147483647;
    ana.mejorJugada = Marca{525000, Hoy};
    ana.partidasRonda = 3;
    ana.ganadasRonda = 3;
    // 315 is the highest total six perfect Ronda turns reach, so it is the top value the reader
    // takes. A total of 316 is rejected.
    ana.mejorTotal = Marca{315, Manana};
    // 90 is the best single turn, fifteen hits on the As, and it is the largest throw the reader
    // accepts. A throw of 91 is rejected.
    ana.mejorTirada = 90;
    r.jugadores.push_back(ana);

    FichaRecords maquina;
    maquina.nombre = "Jugador 2";
    maquina.computadora = true;
    maquina.partidasPoquer = 1;
    maquina.mayorBote = -20; // a negative bet makes negative pots
    r.jugadores.push_back(maquina);

    // The same name played by a person is another entry; "-" and an empty
    // name are names like any other.
    FichaRecords persona;
    persona.nombre = "Jugador 2";
    persona.partidasRonda = 1;
    // A zero total and a zero throw are real values here, and they must survive the round trip as
    // zero rather than as nothing.
    persona.mejorTotal = Marca{0, Hoy};
    persona.mejorTirada = 0;
    r.jugadores.push_back(persona);
    FichaRecords guion;
    guion.nombre = "-";
    guion.partidasPoquer = 2;
    r.jugadores.push_back(guion);
    FichaRecords nadie;
    nadie.nombre = "";
    nadie.partidasRonda = 1;
    r.jugadores.push_back(nadie);
    FichaRecords nino;
    // Non-ASCII UTF-8 and markup characters are written as they are and must read back byte for
    // byte.
    nino.nombre = "Niño ñandú 🎲 <b>&amp;";
    nino.partidasPoquer = 1;
    nino.mejorJugada = Marca{114320, Hoy};
    r.jugadores.push_back(nino);

    // Each top-ten entry holds the name, the computer flag, the total, the date and the number of
    // seats in that match. The entries are listed highest total first. The two 120s keep their
    // order, the computer's before the empty name.
    r.mejores = {{ana.nombre, false, 315, Manana, 4}, {"Jugador 2", true, 120, Hoy, 2}, {"", false, 120, Hoy, 2}};
    return r;
}

// --- The hand's words from its score -----------------------------------------

TEST(Records, LaDescripcionSaleDeLosPuntos)
{
    // The dice of seat 1 are overwritten below, and the state is reset again at the end so no
    // later test inherits them.
    ReiniciarEstado();
    // Every throw of five dice: the score read back gives the evaluator's
    // own words.
    std::set<std::int32_t> puntos;
    // 7776 is 6^5, the number of ordered throws. n is read as five base-6 digits, and digit k
    // gives die k a face from 1 to 6.
    for (int n = 0; n < 7776; ++n) {
        int resto = n;
        for (int k = 1; k <= 5; ++k, resto /= 6)
            jugadores[1].dados[k].valor = resto % 6 + 1;
        std::string descripcion;
        // EvaluarJugada writes its own words. DescribirPuntos must rebuild the same words from the
        // score alone, and this is what lets the file keep only the score.
        const std::int32_t p = EvaluarJugada(1, descripcion);
        puntos.insert(p);
        ASSERT_EQ(DescribirPuntos(p), descripcion) << p;
    }
    // And no other number is a score.
    int validos = 0;
    // Every integer from -1 to 800000 is tried. Any value that DescribirPuntos accepts must be one
    // the evaluator produced for some throw.
    for (std::int32_t p = -1; p <= 800000; ++p)
        if (DescribirPuntos(p)) {
            ++validos;
            EXPECT_TRUE(puntos.count(p)) << p;
        }
    // 252 is C(10,5), the number of unordered throws of five six-sided dice.
    EXPECT_EQ(validos, 252);
    ReiniciarEstado();
}

// --- What a match adds --------------------------------------------------------

TEST(Records, UnaPartidaDePoquerSumaSusCifras)
{
    Records r;
    ActaJugador ana = Asiento("Ana");
    ana.ganador = true;
    ana.manosGanadas = 7;
    ana.mayorBote = 40000;
    ana.mejorJugada = 525000;
    ActaJugador maquina = Asiento("Jugador 2", true);
    maquina.manosGanadas = 3;
    maquina.mayorBote = 20000;
    maquina.mejorJugada = 365400;

    // Every figure is set, yet nothing is reported.
    EXPECT_TRUE(AnadirPartida(r, Poquer({ana, maquina}), Hoy).empty()) << "a first best beats nothing";

    // Entries follow the order in which the players first appear, and the computer flag sets the
    // computer apart from a person.
    ASSERT_EQ(r.jugadores.size(), 2u);
    const FichaRecords& a = r.jugadores[0];
    EXPECT_EQ(a.nombre, "Ana");
    EXPECT_FALSE(a.computadora);
    EXPECT_EQ(a.partidasPoquer, 1);
    EXPECT_EQ(a.ganadasPoquer, 1);
    EXPECT_EQ(a.manosGanadas, 7);
    EXPECT_EQ(a.mayorBote, 40000);
    EXPECT_EQ(a.mejorJugada, (Marca{525000, Hoy}));
    EXPECT_EQ(a.partidasRonda, 0);
    const FichaRecords& m = r.jugadores[1];
    EXPECT_TRUE(m.computadora);
    EXPECT_EQ(m.ganadasPoquer, 0);
    EXPECT_EQ(m.mejorJugada, (Marca{365400, Hoy}));
    // Poker matches never enter the Ronda top ten.
    EXPECT_TRUE(r.mejores.empty());

    // The next day: Ana loses with a worse hand and a smaller pot, the
    // computer makes a better hand. Only that is new; the rest adds up.
    ana.ganador = false;
    // Hands won add up (7 + 1 = 8). The pot and the hand only replace a larger kept value, and a
    // win counts only when ganador is set.
    ana.manosGanadas = 1;
    ana.mayorBote = 10000;
    ana.mejorJugada = 512000; // a FULL of Negros with Rojos
    maquina.ganador = true;
    // A missing pot leaves the kept 20000 alone rather than clearing it.
    maquina.mayorBote = std::nullopt;
    maquina.mejorJugada = 664000;
    // Only the computer's 664000, which beats its kept 365400, is reported. Ana's smaller figures
    // are not.
    const auto nuevos = AnadirPartida(r, Poquer({ana, maquina}), Manana);

    // A MejorJugada record carries the score and a rank of 0. Only Puesto records use the rank.
    EXPECT_EQ(nuevos, (std::vector<NuevoRecord>{{NuevoRecord::MejorJugada, "Jugador 2", true, 664000, 0}}));
    EXPECT_EQ(a.partidasPoquer, 2);
    EXPECT_EQ(a.ganadasPoquer, 1);
    EXPECT_EQ(a.manosGanadas, 8);
    EXPECT_EQ(a.mayorBote, 40000);
    EXPECT_EQ(a.mejorJugada, (Marca{525000, Hoy}));
    EXPECT_EQ(m.partidasPoquer, 2);
    EXPECT_EQ(m.ganadasPoquer, 1);
    EXPECT_EQ(m.mayorBote, 20000);
    EXPECT_EQ(m.mejorJugada, (Marca{664000, Manana}));

    // An equal hand is no new record and keeps the first date.
    EXPECT_TRUE(AnadirPartida(r, Poquer({maquina}), "2027-01-01 00:00").empty());
    // A match of one seat still counts. The equal score must not replace the date, so the second
    // day's date stays.
    EXPECT_EQ(m.mejorJugada, (Marca{664000, Manana}));
}

TEST(Records, DosAsientosDelMismoNombreSonUnaPartidaDeEseNombre)
{
    Records r;
    // All three seats are named Ana, and the third is the computer.
    ActaJugador a1 = Asiento("Ana"), a2 = Asiento("Ana"), maquina = Asiento("Ana", true);
    a1.manosGanadas = 2;
    a1.mejorJugada = 114320;
    a2.manosGanadas = 3;
    a2.ganador = true;
    a2.mejorJugada = 760000;
    a2.mayorBote = 30000;

    // Person seats with one name merge into one entry. That entry gets one match played, 2 + 3 = 5
    // hands won, the only pot of 30000, the better hand 760000, and one win because one of its
    // seats won.
    AnadirPartida(r, Poquer({a1, a2, maquina}), Hoy);

    ASSERT_EQ(r.jugadores.size(), 2u) << "the computer's Ana is another entry";
    EXPECT_EQ(r.jugadores[0].partidasPoquer, 1);
    EXPECT_EQ(r.jugadores[0].ganadasPoquer, 1);
    EXPECT_EQ(r.jugadores[0].manosGanadas, 5);
    EXPECT_EQ(r.jugadores[0].mayorBote, 30000);
    EXPECT_EQ(r.jugadores[0].mejorJugada, (Marca{760000, Hoy}));
    EXPECT_EQ(r.jugadores[1].partidasPoquer, 1);
    // The computer's Ana never had a hand, so her best stays empty.
    EXPECT_FALSE(r.jugadores[1].mejorJugada);
}

TEST(Records, LaRondaLlenaLosDiezMejores)
{
    Records r;
    // Equal totals: the older keeps its place, and within one match the
    // lower seat.
    auto nuevos = AnadirPartida(r, Ronda({{"Ana", 120}, {"Luis", 150}, {"Eva", 120}}, 1), Hoy);
    // Luis leads with 150. Ana and Eva tie on 120, and Ana, in the lower seat, takes place 2.
    // Puesto records come in rank order.
    EXPECT_EQ(nuevos, (std::vector<NuevoRecord>{{NuevoRecord::Puesto, "Luis", false, 150, 1},
                                               {NuevoRecord::Puesto, "Ana", false, 120, 2},
                                               {NuevoRecord::Puesto, "Eva", false, 120, 3}}));
    ASSERT_EQ(r.mejores.size(), 3u);
    // The last field is the number of seats in that match, 3 here.
    EXPECT_EQ(r.mejores[0], (PuestoRonda{"Luis", false, 150, Hoy, 3}));
    EXPECT_EQ(r.jugadores[1].ganadasRonda, 1);
    EXPECT_EQ(r.jugadores[1].mejorTotal, (Marca{150, Hoy}));
    // 150 / 4 in integer division gives 37.
    EXPECT_EQ(r.jugadores[1].mejorTirada, 37);

    // Ana's 200 beats her kept 120, so she gets both a MejorTotal and place 1, with the best total
    // reported first.
    nuevos = AnadirPartida(r, Ronda({{"Eva", 120}, {"Ana", 200}}, 1), Manana);
    // The list now reads Ana 200, Luis 150, Ana 120, Eva 120 from the first day, then Eva 120 from
    // the second. The newer equal total ranks after the older ones, which puts Eva fifth.
    EXPECT_EQ(nuevos, (std::vector<NuevoRecord>{{NuevoRecord::MejorTotal, "Ana", false, 200, 0},
                                               {NuevoRecord::Puesto, "Ana", false, 200, 1},
                                               {NuevoRecord::Puesto, "Eva", false, 120, 5}}));
    // This match had two seats.
    EXPECT_EQ(r.mejores[4], (PuestoRonda{"Eva", false, 120, Manana, 2}));
    EXPECT_EQ(r.jugadores[2].partidasRonda, 2);
    // Eva's 120 ties her kept total, so it keeps the first day's date and is no MejorTotal.
    EXPECT_EQ(r.jugadores[2].mejorTotal, (Marca{120, Hoy})) << "an equal total is not better";

    // Full: a total equal to the tenth stays out, a better one pushes the
    // tenth out.
    for (int i = 0; i < 5; ++i)
        AnadirPartida(r, Ronda({{"Pepe", 100}}), Hoy);
    // The five Pepe totals of 100 fill the ten places.
    ASSERT_EQ(r.mejores.size(), 10u);
    // Rosa's 100 only ties the tenth, so it stays out. As her first total, it is no MejorTotal
    // either.
    EXPECT_TRUE(AnadirPartida(r, Ronda({{"Rosa", 100}}), Manana).empty());
    // 101 beats both Rosa's own 100 and the tenth place. She lands sixth, behind the five totals
    // of 120 or more, and the last Pepe drops out.
    nuevos = AnadirPartida(r, Ronda({{"Rosa", 101}}), Manana);
    EXPECT_EQ(nuevos, (std::vector<NuevoRecord>{{NuevoRecord::MejorTotal, "Rosa", false, 101, 0},
                                               {NuevoRecord::Puesto, "Rosa", false, 101, 6}}));
    ASSERT_EQ(r.mejores.size(), 10u);
    EXPECT_EQ(r.mejores[9].nombre, "Pepe");
    EXPECT_EQ(r.mejores[5].nombre, "Rosa");
    // A player with no place in the ten still has an entry, and both of Rosa's matches are
    // counted.
    EXPECT_EQ(r.jugadores.back().nombre, "Rosa");
    EXPECT_EQ(r.jugadores.back().partidasRonda, 2);
}

TEST(Records, ElAvisoDiceCadaRecord)
{
    // With no records the text is empty, so there is nothing to show.
    EXPECT_EQ(TextoNuevosRecords({}), "");
    // A single record takes the singular heading. The words for the hand come from the score
    // through DescribirPuntos.
    EXPECT_EQ(TextoNuevosRecords({{NuevoRecord::MejorJugada, "Ana", false, 760000, 0}}),
              "¡Nuevo récord!\nMejor jugada de Ana: REPOQUER de Ases.");
    // Several records take the plural heading and get one line each, in the order given. A
    // computer's name gets "(ordenador)" after it, and a Puesto line gives its rank.
    EXPECT_EQ(TextoNuevosRecords({{NuevoRecord::MejorTotal, "Jugador 2", true, 180, 0},
                                  {NuevoRecord::Puesto, "Jugador 2", true, 180, 3},
                                  {NuevoRecord::MejorJugada, "Eva", false, 525000, 0}}),
              "¡Nuevos récords!\n"
              "Mejor total de Jugador 2 (ordenador) en La Ronda: 180 puntos.\n"
              "Jugador 2 (ordenador) entra en los diez mejores totales de La Ronda: puesto 3, con 180 puntos.\n"
              "Mejor jugada de Eva: FULL de Rojos.");
}

// --- The file -------------------------------------------------------------------

TEST(Records, ElFicheroDevuelveLoQueSeEscribio)
{
    const Records r = Completos();
    const std::string texto = EscribirRecords(r);
    const LecturaRecords l = LeerRecords(texto);
    ASSERT_EQ(l.estado, LecturaRecords::Bien) << l.motivo << "\n" << texto;
    EXPECT_EQ(l.records, r);
    // Writing what was read gives the same bytes, so the writer's output for a given table is
    // fixed.
    EXPECT_EQ(EscribirRecords(l.records), texto);
    // A person can read it: one line a fact, the words of the hand there.
    EXPECT_EQ(texto.rfind("poquer-records\t1\n", 0), 0u);
    // The words for the hand are written with their trailing space between tabs. A reader that
    // trimmed the space would reject the line, as the "jugada mal escrita" case shows.
    EXPECT_NE(texto.find("\tFULL de Rojos \t"), std::string::npos);
    // The line shows the kind, the escaped name, the type, and then matches, wins, hands won, pot
    // and best score, in that order.
    EXPECT_NE(texto.find("poquer\tAna\\tde\\\\los\\nDados\\r\\x01\tpersona\t12\t5\t40\t2147483647\t525000\t"),
              std::string::npos)
        << texto;

    // Nothing at all is no records; an editor's CR LF and blank lines are
    // read as they were meant.
    EXPECT_EQ(LeerRecords("poquer-records\t1\n").records, Records());
    std::string dos;
    for (const char c : texto)
        dos += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    const LecturaRecords l2 = LeerRecords(dos);
    ASSERT_EQ(l2.estado, LecturaRecords::Bien) << l2.motivo;
    EXPECT_EQ(l2.records, r);
}

TEST(Records, LosDiezSeLeenEnOrden)
{
    // Top-ten lines may come in any order. The reader sorts them by total, highest first.
    const LecturaRecords l = LeerRecords("poquer-records\t1\n"
                                         "diez\tA\tpersona\t10\t2026-01-01 00:00\t2\n"
                                         "diez\tB\tpersona\t30\t2026-01-01 00:00\t2\n"
                                         "diez\tC\tpersona\t10\t2026-01-01 00:00\t2\n");
    ASSERT_EQ(l.estado, LecturaRecords::Bien) << l.motivo;
    ASSERT_EQ(l.records.mejores.size(), 3u);
    // B leads with 30. A and C tie on both total and date, so their order in the file decides.
    EXPECT_EQ(l.records.mejores[0].nombre, "B");
    EXPECT_EQ(l.records.mejores[1].nombre, "A");
    EXPECT_EQ(l.records.mejores[2].nombre, "C");
}

TEST(Records, UnFicheroQueNoValeSeRechazaDiciendoPorQue)
{
    const std::string cabecera = "poquer-records\t1\n";
    const std::string poquer = "poquer\tAna\tpersona\t3\t1\t4\t20000\t525000\tFULL de Rojos \t2026-12-17 21:30\n";
    const std::string ronda = "ronda\tAna\tpersona\t2\t1\t120\t2026-12-17 21:30\t30\n";
    const std::string diez = "diez\tAna\tpersona\t120\t2026-12-17 21:30\t2\n";
    // The unchanged text must read as valid, so each case below fails only because of its own
    // single change.
    ASSERT_EQ(LeerRecords(cabecera + poquer + ronda + diez).estado, LecturaRecords::Bien);

    struct Caso {
        const char* que;
        std::string texto;
        std::string motivo;
    };
    // Only the first occurrence of de is replaced.
    auto cambiar = [](std::string texto, const std::string& de, const std::string& a) {
        return texto.replace(texto.find(de), de.size(), a);
    };
    // Eleven top-ten lines are one more than the ten allowed.
    std::string once = cabecera;
    for (int i = 0; i < 11; ++i)
        once += diez;
    const Caso casos[] = {
        {"vacío", "", "no es un fichero de récords"},
        {"otra cosa", "<html>\n", "no es un fichero de récords"},
        {"sin versión", "poquer-records\t\n", "no dice bien su versión"},
        {"versión cero", "poquer-records\t0\n", "no dice bien su versión"},
        {"versión con letras", "poquer-records\t1a\n", "no dice bien su versión"},
        {"campos de menos", cabecera + cambiar(poquer, "\t20000", ""), "la línea 2 tiene 9 campos y debería tener 10"},
        {"campos de más", cabecera + ronda + cambiar(diez, "\t2\n", "\t2\t\n"),
         "la línea 3 tiene 7 campos y debería tener 6"},
        {"clase desconocida", cabecera + "mus\tAna\n", "la línea 2 no es de ninguna clase conocida"},
        {"tipo", cabecera + cambiar(ronda, "persona", "gato"), "la línea 2 no dice si el jugador es una persona o el ordenador"},
        {"escape roto", cabecera + cambiar(poquer, "Ana", "A\\q"), "la línea 2 tiene una secuencia de escape incorrecta"},
        {"escape cortado", cabecera + cambiar(poquer, "Ana", "A\\x4"), "la línea 2 tiene una secuencia de escape incorrecta"},
        {"escape que rompe el UTF-8", cabecera + cambiar(poquer, "Ana", "A\\xff"),
         "la línea 2 tiene una secuencia de escape incorrecta"},
        {"número negativo", cabecera + cambiar(poquer, "\t3\t", "\t-3\t"), "la línea 2 tiene un número fuera de lugar"},
        {"número con signo", cabecera + cambiar(poquer, "\t3\t", "\t+3\t"), "la línea 2 tiene un número fuera de lugar"},
        {"número enorme", cabecera + cambiar(poquer, "\t3\t", "\t99999999999999999999\t"),
         "la línea 2 tiene un número fuera de lugar"},
        {"más ganadas que partidas", cabecera + cambiar(poquer, "\t3\t1\t", "\t3\t4\t"),
         "la línea 2 tiene un número fuera de lugar"},
        {"bote de más de 32 bits", cabecera + cambiar(poquer, "20000", "2147483648"),
         "la línea 2 tiene un número fuera de lugar"},
        {"total imposible", cabecera + cambiar(ronda, "\t120\t", "\t316\t"), "la línea 2 tiene un número fuera de lugar"},
        {"tirada imposible", cabecera + cambiar(ronda, "\t30\n", "\t91\n"), "la línea 2 tiene un número fuera de lugar"},
        {"asientos", cabecera + cambiar(diez, "\t2\n", "\t5\n"), "la línea 2 tiene un número fuera de lugar"},
        {"jugada que no existe", cabecera + cambiar(poquer, "525000", "525001"), "la línea 2 tiene una jugada que no existe"},
        {"jugada mal escrita", cabecera + cambiar(poquer, "FULL de Rojos ", "FULL de Rojos"),
         "la línea 2 tiene una jugada que no existe"},
        {"jugada a medias", cabecera + cambiar(poquer, "\t2026-12-17 21:30", "\t-"), "la línea 2 tiene una fecha incorrecta"},
        {"fecha", cabecera + cambiar(ronda, "2026-12-17 21:30", "17/12/2026 21:30"), "la línea 2 tiene una fecha incorrecta"},
        {"jugador repetido", cabecera + poquer + ronda + "\n# otra vez\n" + poquer,
         "la línea 6 repite un jugador"},
        {"once de los diez", once, "la línea 12 es uno más de los diez mejores"},
        {"UTF-8 roto", cabecera + cambiar(poquer, "Ana", "An\xc3"), "no es texto UTF-8"},
        {"UTF-8 demasiado largo", cabecera + cambiar(poquer, "Ana", "\xc0\xaf"), "no es texto UTF-8"},
        {"suplente", cabecera + cambiar(poquer, "Ana", "\xed\xa0\x80"), "no es texto UTF-8"},
        {"demasiado grande", cabecera + std::string(LimiteRecords, '#'), "es demasiado grande"},
    };
    // Each text must be refused with exactly its own reason, and both checks carry the case's
    // name.
    for (const Caso& c : casos) {
        const LecturaRecords l = LeerRecords(c.texto);
        EXPECT_EQ(l.estado, LecturaRecords::Invalido) << c.que;
        EXPECT_EQ(l.motivo, c.motivo) << c.que;
    }
}

TEST(Records, UnFicheroDeUnaVersionPosteriorNoSeLee)
{
    // Whatever follows the line of the version: a later game may write
    // anything there.
    const LecturaRecords l = LeerRecords("poquer-records\t2\nlo que sea\t\xff\n");
    EXPECT_EQ(l.estado, LecturaRecords::Posterior);
    EXPECT_EQ(l.motivo, "es de una versión más nueva del juego (2)");
    // A newer file gives an empty table, so none of its contents are used.
    EXPECT_EQ(l.records, Records());
}

} // namespace
} // namespace poquer::prueba
