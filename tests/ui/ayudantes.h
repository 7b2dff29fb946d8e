// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the window tests share: the program started as at start-up (without
// its message loop), a way to answer the message boxes that a handler opens,
// and quick access to the controls.
#include "ui/aplicacion.h"
#include "ui/informe.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include "comun/datos_privados.h"
#include "core/estado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace poquer::prueba {

// A caption as the player reads it: '&' only marks the next letter as the
// mnemonic (underlined), and "&&" shows one '&'.
inline QString TextoVisible(const QString& texto)
{
    QString visible;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'&' && i + 1 < texto.size())
            ++i;
        visible += texto[i];
    }
    return visible;
}

// The boxes a match showed, without the one that tells its new records. It
// follows a match's last box whenever the match made a record (La Ronda's
// first matches always do: the ten best totals fill up), and the records'
// own tests check it.
inline QStringList SinAvisoDeRecords(QStringList textos)
{
    textos.removeIf([](const QString& t) { return t.startsWith(u"¡Nuevo récord!") || t.startsWith(u"¡Nuevos récords!"); });
    return textos;
}

// Answers every message box as soon as it is open, keeping its text and
// caption. A repeating timer, started before the click that opens the box,
// since the box's own loop is what runs it.
class Contestador {
public:
    Contestador()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Mirar(); });
        timer_.start();
    }

    QStringList textos;
    QStringList titulos;
    QList<QMessageBox::Icon> iconos;
    QList<Qt::TextFormat> formatos;
    // Runs while a box is open, before it is answered.
    std::function<void(QMessageBox*)> alAbrirse;

private:
    void Mirar()
    {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible())
            return;
        textos << caja->text();
        titulos << caja->windowTitle();
        iconos << caja->icon();
        formatos << caja->textFormat();
        if (alAbrirse)
            alAbrirse(caja);
        caja->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
};

// The program as start-up leaves it, its main window shown; ending the
// program only counts instead of leaving the message loop.
class Ventanas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReiniciarEstado();
        PonerAccionFin([this] { ++finales; });
        programa = Arrancar();
        programa->mesa.PonerPausasActivas(false);
        Form1().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1()));
    }

    void TearDown() override
    {
        programa.reset();
        PonerAccionFin(nullptr);
    }

    TForm1& Form1() { return *programa->Form1; }
    TForm2& Form2() { return *programa->Form2; }
    QAction* Accion(const char* nombre) { return Form1().findChild<QAction*>(QString::fromLatin1(nombre)); }

    void Activar(QWidget& ventana)
    {
        // After a box closes no window is active, and the menu's shortcuts
        // need one.
        ventana.show();
        ventana.raise();
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // Each test starts with no records.
    DatosPrivados datos;
    std::unique_ptr<Programa> programa;
    int finales = 0;
};

} // namespace poquer::prueba
