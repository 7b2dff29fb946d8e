// SPDX-License-Identifier: GPL-2.0-or-later
// Two games ending matches at the same moment lose nothing of each other's.
// Started with no arguments, this program starts itself twice as writers on
// one private data folder; each adds its matches to the records through the
// program's own store, one every few milliseconds (a game plays for minutes
// between two), so that their writes interleave. At the end every match of
// both must be in the file.
//   records_concurrentes                   the test (exit status 0 when it holds)
//   records_concurrentes escritor NOMBRE N  one writer: N matches of NOMBRE
#include "ui/almacen_records.h"

#include "core/records.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace poquer;

constexpr int Partidas = 500; // each: 1 000 writes in all

// Each match alternates the game, and La Ronda's totals climb, so that the
// ten best totals end as the last ten of both writers.
int Escritor(const char* nombre, int n)
{
    // How often the other writer's matches grew between two of ours: the
    // writes must really have alternated for the test to mean anything.
    std::int64_t otras = 0;
    int alternancias = 0;
    for (int i = 1; i <= n; ++i) {
        ActaJugador a;
        a.nombre = nombre;
        a.ganador = true;
        ActaPartida acta{i % 2 ? Juego::Poquer : Juego::Ronda, {}};
        if (acta.juego == Juego::Poquer) {
            a.manosGanadas = 1;
            a.mayorBote = i;
            a.mejorJugada = 114320;
        } else {
            a.total = i * 315 / n;
            a.mejorTirada = 6;
        }
        acta.jugadores.push_back(a);
        const CambioRecords r = AlmacenRecords::Anotar(acta, QStringLiteral("2026-12-17 21:30"));
        if (!r.error.isEmpty() || !r.avisos.isEmpty()) {
            std::fprintf(stderr, "%s, partida %d: %s %s\n", nombre, i, qPrintable(r.error), qPrintable(r.avisos.join('|')));
            return 1;
        }
        std::int64_t ahora = 0;
        for (const FichaRecords& f : r.records.jugadores)
            if (f.nombre != nombre)
                ahora += f.partidasPoquer + f.partidasRonda;
        alternancias += ahora != otras;
        otras = ahora;
        QThread::msleep(2);
    }
    std::printf("%s: %d veces escribió el otro entre dos partidas suyas\n", nombre, alternancias);
    if (alternancias < n / 10) {
        std::fprintf(stderr, "%s: las escrituras apenas se alternaron\n", nombre);
        return 1;
    }
    return 0;
}

int Prueba(const QString& programa)
{
    QTemporaryDir datos;
    qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
    QProcess escritores[2];
    const char* nombres[2] = {"Ana", "Luis"};
    for (int k = 0; k < 2; ++k) {
        escritores[k].setProcessChannelMode(QProcess::ForwardedChannels);
        escritores[k].start(programa, {QStringLiteral("escritor"), QString::fromLatin1(nombres[k]), QString::number(Partidas)});
    }
    bool bien = true;
    for (QProcess& e : escritores) {
        if (!e.waitForFinished(500000) || e.exitStatus() != QProcess::NormalExit || e.exitCode() != 0) {
            std::fprintf(stderr, "un escritor falló: %s\n", qPrintable(e.errorString()));
            bien = false;
        }
    }
    QFile f(AlmacenRecords::Fichero());
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no hay fichero de récords\n");
        return 1;
    }
    const QByteArray texto = f.readAll();
    const LecturaRecords l = LeerRecords(std::string_view(texto.constData(), static_cast<std::size_t>(texto.size())));
    if (l.estado != LecturaRecords::Bien) {
        std::fprintf(stderr, "el fichero no vale: %s\n", l.motivo.c_str());
        return 1;
    }
    const std::int64_t mitad = Partidas / 2;
    for (const char* nombre : nombres) {
        const FichaRecords* f = nullptr;
        for (const FichaRecords& j : l.records.jugadores)
            if (j.nombre == nombre)
                f = &j;
        if (!f || f->partidasPoquer != mitad || f->ganadasPoquer != mitad || f->manosGanadas != mitad ||
            f->mayorBote != Partidas - 1 || f->partidasRonda != mitad || f->ganadasRonda != mitad ||
            !f->mejorTotal || f->mejorTotal->valor != 315) {
            std::fprintf(stderr, "faltan partidas de %s:\n%s", nombre, texto.constData());
            bien = false;
        }
    }
    if (l.records.mejores.size() != PuestosRonda || l.records.mejores.back().total < 315 * (Partidas - 10) / Partidas) {
        std::fprintf(stderr, "los diez mejores no son los de las últimas partidas:\n%s", texto.constData());
        bien = false;
    }
    const QStringList resto = QDir(AlmacenRecords::Carpeta()).entryList(QDir::Files | QDir::Hidden);
    if (resto != QStringList({QStringLiteral("records.txt")})) {
        std::fprintf(stderr, "quedan otros ficheros: %s\n", qPrintable(resto.join(' ')));
        bien = false;
    }
    std::printf("%d partidas de cada uno de dos procesos, %d escrituras: %s\n", Partidas, 2 * Partidas,
                bien ? "todas en el fichero" : "FALTAN");
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("poquer"));
    if (argc == 4 && std::strcmp(argv[1], "escritor") == 0)
        return Escritor(argv[2], std::atoi(argv[3]));
    if (argc != 1)
        return 2;
    return Prueba(QCoreApplication::applicationFilePath());
}
