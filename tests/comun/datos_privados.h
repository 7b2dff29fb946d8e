// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The records that a test's matches write go to a data folder of the test's
// own (XDG_DATA_HOME, which QStandardPaths reads at every call), removed
// afterwards: a test never reads or writes the records of the user who runs it.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace poquer::prueba {

class DatosPrivados {
public:
    DatosPrivados() : antes_(qgetenv("XDG_DATA_HOME")), habia_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", carpeta_.path().toLocal8Bit());
    }
    ~DatosPrivados()
    {
        if (habia_)
            qputenv("XDG_DATA_HOME", antes_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    DatosPrivados(const DatosPrivados&) = delete;
    DatosPrivados& operator=(const DatosPrivados&) = delete;

    QString Ruta() const { return carpeta_.path(); }

private:
    QTemporaryDir carpeta_;
    QByteArray antes_;
    bool habia_;
};

} // namespace poquer::prueba
