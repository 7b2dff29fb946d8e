// SPDX-License-Identifier: GPL-2.0-or-later
#include "almacen_records.h"

#include "informe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <random>
#include <string_view>

namespace poquer {

namespace {

// Another game holds the lock only while it reads and writes the file, a
// few milliseconds.
constexpr int EsperaCerrojo = 10000;

// QLockFile's own wait sleeps longer and longer between tries, up to seconds,
// and against a game that takes the lock again and again it may never find it
// free; short tries, a little apart at random, do.
bool Cerrar(QLockFile& cerrojo)
{
    const QDeadlineTimer plazo(EsperaCerrojo);
    std::minstd_rand azar(static_cast<unsigned>(QCoreApplication::applicationPid()));
    while (!cerrojo.tryLock(0)) {
        if (cerrojo.error() != QLockFile::LockFailedError || plazo.hasExpired())
            return false;
        QThread::msleep(1 + azar() % 3);
    }
    return true;
}

struct Contenido {
    enum Estado { NoHay, Bien, Ilegible, Invalido, Posterior };
    Estado estado = NoHay;
    Records records;
    QString motivo;
};

Contenido LeerFichero(const QString& ruta)
{
    Contenido c;
    QFile f(ruta);
    if (!QFileInfo::exists(ruta))
        return c;
    if (!f.open(QIODevice::ReadOnly)) {
        c.estado = Contenido::Ilegible;
        c.motivo = f.errorString();
        return c;
    }
    // One byte past the limit is enough to tell a file that is too large,
    // whatever it is.
    const QByteArray datos = f.read(static_cast<qint64>(LimiteRecords) + 1);
    if (f.error() != QFileDevice::NoError) {
        c.estado = Contenido::Ilegible;
        c.motivo = f.errorString();
        return c;
    }
    const LecturaRecords l = LeerRecords(std::string_view(datos.constData(), static_cast<std::size_t>(datos.size())));
    c.motivo = QString::fromStdString(l.motivo);
    switch (l.estado) {
    case LecturaRecords::Bien:
        c.estado = Contenido::Bien;
        c.records = l.records;
        break;
    case LecturaRecords::Invalido: c.estado = Contenido::Invalido; break;
    case LecturaRecords::Posterior: c.estado = Contenido::Posterior; break;
    }
    return c;
}

QString QueLePasa(const Contenido& c)
{
    switch (c.estado) {
    case Contenido::Ilegible: return QStringLiteral("no se puede leer (%1)").arg(c.motivo);
    case Contenido::Invalido: return QStringLiteral("no es válido: %1").arg(c.motivo);
    default: return c.motivo;
    }
}

// A free name beside the file, that says what it holds and since when.
QString Apartar(const QString& ruta)
{
    const QFileInfo info(ruta);
    const QString base = info.dir().filePath(QStringLiteral("records-apartado-") +
                                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int n = 1; n <= 1000; ++n) {
        const QString destino = base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".txt");
        // QFile::rename never replaces a file that is there.
        if (!QFileInfo::exists(destino))
            return QFile::rename(ruta, destino) ? destino : QString();
    }
    return {};
}

QString Fallo(const QString& porque)
{
    return QStringLiteral("No se han podido guardar los récords en «%1»: %2").arg(AlmacenRecords::Carpeta(), porque);
}

// Under the lock: the file read again (when `leer`), `cambio` made, the
// file written whole.
CambioRecords Cambiar(bool leer, const std::function<std::vector<NuevoRecord>(Records&)>& cambio)
{
    CambioRecords r;
    const QString carpeta = AlmacenRecords::Carpeta();
    if (carpeta.isEmpty()) {
        r.error = QStringLiteral("No se han podido guardar los récords: no hay carpeta de datos.");
        return r;
    }
    if (!QDir().mkpath(carpeta)) {
        r.error = Fallo(QStringLiteral("no se puede crear la carpeta"));
        return r;
    }
    const QString ruta = AlmacenRecords::Fichero();
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    if (!Cerrar(cerrojo)) {
        r.error = Fallo(cerrojo.error() == QLockFile::LockFailedError
                            ? QStringLiteral("otra partida no termina de guardar los suyos")
                            : QStringLiteral("no se puede escribir en la carpeta"));
        return r;
    }

    if (leer) {
        Contenido c = LeerFichero(ruta);
        if (c.estado == Contenido::Bien)
            r.records = std::move(c.records);
        else if (c.estado != Contenido::NoHay) {
            const QString aparte = Apartar(ruta);
            if (aparte.isEmpty()) {
                r.error = Fallo(QStringLiteral("el fichero que había %1, y no se ha podido guardar aparte").arg(QueLePasa(c)));
                return r;
            }
            r.avisos << QStringLiteral("El fichero de récords «%1» %2. Se ha guardado aparte como «%3» y se empiezan "
                                       "unos récords nuevos.")
                            .arg(ruta, QueLePasa(c), aparte);
        }
    }

    Records records = r.records;
    std::vector<NuevoRecord> nuevos = cambio(records);
    const std::string texto = EscribirRecords(records);
    if (texto.size() > LimiteRecords) {
        r.error = Fallo(QStringLiteral("no caben en el tamaño que el juego sabe leer"));
        return r;
    }
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.data(), static_cast<qint64>(texto.size())) != static_cast<qint64>(texto.size()) ||
        !f.commit()) {
        r.error = Fallo(f.errorString());
        return r;
    }
    r.records = std::move(records);
    r.nuevos = std::move(nuevos);
    return r;
}

} // namespace

QString AlmacenRecords::Carpeta()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString AlmacenRecords::Fichero()
{
    return QDir(Carpeta()).filePath(QStringLiteral("records.txt"));
}

CambioRecords AlmacenRecords::Anotar(const ActaPartida& acta, const QString& fecha)
{
    return Cambiar(true, [&](Records& records) { return AnadirPartida(records, acta, fecha.toStdString()); });
}

CambioRecords AlmacenRecords::Leer()
{
    CambioRecords r;
    if (Carpeta().isEmpty())
        return r;
    // No lock to read: the file is only ever replaced whole.
    Contenido c = LeerFichero(Fichero());
    switch (c.estado) {
    case Contenido::NoHay: break;
    case Contenido::Bien: r.records = std::move(c.records); break;
    case Contenido::Posterior:
        // The newer game that wrote it may still be in use: it is set aside
        // only when this one must write.
        r.avisos << QStringLiteral("El fichero de récords «%1» %2, y este no lo puede mostrar.").arg(Fichero(), c.motivo);
        break;
    case Contenido::Ilegible:
    case Contenido::Invalido:
        return Cambiar(true, [](Records&) { return std::vector<NuevoRecord>(); });
    }
    return r;
}

CambioRecords AlmacenRecords::Borrar()
{
    return Cambiar(false, [](Records& records) {
        records = Records();
        return std::vector<NuevoRecord>();
    });
}

QString FechaRecord()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void AnotarPartidaYAvisar(const ActaPartida& acta)
{
    const CambioRecords r = AlmacenRecords::Anotar(acta, FechaRecord());
    for (const QString& aviso : r.avisos)
        MostrarMensaje(aviso);
    if (!r.error.isEmpty()) {
        InformarError(r.error);
        return;
    }
    if (const std::string texto = TextoNuevosRecords(r.nuevos); !texto.empty())
        MostrarMensaje(QString::fromStdString(texto));
}

} // namespace poquer
