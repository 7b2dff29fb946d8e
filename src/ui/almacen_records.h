// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The records file, "records.txt" in the user's data folder
// (QStandardPaths::AppDataLocation). It is read only when a match ends or the
// records window opens, never at start-up, and written only at a match's end
// or when the player clears it: whole or not at all (QSaveFile), under a lock
// (QLockFile) taken before it is read again, so two games that end at the
// same moment each add to what the other wrote.
//
// A file that cannot be read, is not valid or comes from a newer version is
// never overwritten: it is renamed aside and the records start afresh.
#include "core/records.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace poquer {

struct CambioRecords {
    Records records;                 // what the file holds afterwards
    std::vector<NuevoRecord> nuevos; // what the match beat
    QStringList avisos;              // files set aside, told in message boxes
    QString error;                   // set when nothing could be written
};

class AlmacenRecords {
public:
    static QString Carpeta();
    static QString Fichero();

    // A match's end: the file read again under the lock, the match added,
    // the file written.
    static CambioRecords Anotar(const ActaPartida& acta, const QString& fecha);
    // The records as the file holds them now, for the window. A broken file
    // is set aside at once; a newer version's is left alone, with a notice.
    static CambioRecords Leer();
    // Empty records, whatever the file held.
    static CambioRecords Borrar();
};

// The moment a record is made, as the file keeps it: "2026-12-17 21:30".
QString FechaRecord();

// A match's end on the real windows: the records written, then the boxes of
// a file set aside, an error, or the new records, in that order.
void AnotarPartidaYAvisar(const ActaPartida& acta);

} // namespace poquer
