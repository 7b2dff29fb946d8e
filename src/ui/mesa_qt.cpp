// SPDX-License-Identifier: GPL-2.0-or-later
#include "mesa_qt.h"

#include "almacen_records.h"

#include "imagen_dado.h"
#include "informe.h"
#include "pausa.h"
#include "tform1.h"
#include "tform2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace poquer {

namespace {

QTableWidgetItem* CeldaDe(QTableWidget* tablero, int columna, int fila)
{
    QTableWidgetItem* celda = tablero->item(fila, columna);
    if (!celda)
        throw std::out_of_range("no hay celda " + std::to_string(columna) + ", " + std::to_string(fila));
    return celda;
}

} // namespace

void MesaQt::Enlazar(TForm1* form1, TForm2* form2)
{
    // Must run before any method that reaches a window: only Bombear, Pausa, Mensaje,
    // InformarError and AnotarPartida check for null windows, and every other method dereferences
    // form1_ or form2_ directly.
    form1_ = form1;
    form2_ = form2;
}

void MesaQt::Sembrar()
{
    const auto ahora = std::chrono::system_clock::now().time_since_epoch().count();
    // The high half of the tick count is folded into the low half because the cast keeps only 32
    // bits, so slower-changing bits still vary the seed.
    generador_.seed(static_cast<std::mt19937::result_type>(ahora ^ (ahora >> 32)));
}

void MesaQt::MostrarImagen(int imagen, int dibujo)
{
    form1_->MostrarDibujo(imagen, dibujo);
}

void MesaQt::Bombear()
{
    // The keys dispatched now must find the dice of the player to move.
    if (form1_) {
        form1_->SeguirTurno();
        form1_->SoltarAnuncios();
    }
    // Processing events here delivers whatever the last pause held back, in the order it came, now
    // that the turn has moved on.
    QCoreApplication::processEvents();
}

void MesaQt::Pausa(int ms)
{
    // What was said before the pause is heard during it.
    if (form1_)
        form1_->SoltarAnuncios();
    // With pausaMaxima_ at its default maximum the full length is used; at 0
    // (PonerPausasActivas(false)) Pausar returns at once, so 800 ms becomes 0.
    Pausar(std::min(ms, pausaMaxima_));
}

void MesaQt::Mensaje(const std::string& texto)
{
    // Heard before the box, as it was seen before it.
    if (form1_)
        form1_->SoltarAnuncios();
    MostrarMensaje(QString::fromStdString(texto));
}

void MesaQt::PonerTexto(Etiqueta etiqueta, const std::string& texto)
{
    form1_->PonerTextoEtiqueta(etiqueta, QString::fromStdString(texto));
}

void MesaQt::PonerVisible(Etiqueta etiqueta, bool visible)
{
    form1_->EtiquetaDe(etiqueta)->setVisible(visible);
}

void MesaQt::PonerColor(Etiqueta etiqueta, Color color)
{
    QLabel* l = form1_->EtiquetaDe(etiqueta);
    QPalette p = l->palette();
    // Lima gives pure green text, and any other colour gives black.
    p.setColor(QPalette::WindowText, color == Color::Lima ? QColor(0, 255, 0) : QColor(0, 0, 0));
    l->setPalette(p);
}

void MesaQt::Habilitar(Control control, bool habilitado)
{
    form1_->ControlDe(control)->setEnabled(habilitado);
}

void MesaQt::Marcar(Control control, bool marcado)
{
    QAbstractButton* boton = form1_->ControlDe(control);
    // Checking, or unchecking a button outside an exclusive group, needs no workaround.
    if (marcado || !boton->autoExclusive()) {
        boton->setChecked(marcado);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group.
    boton->setAutoExclusive(false);
    boton->setChecked(false);
    // Exclusivity is restored right away so the group keeps allowing only one checked button.
    boton->setAutoExclusive(true);
}

bool MesaQt::Marcado(Control control)
{
    return form1_->ControlDe(control)->isChecked();
}

std::string MesaQt::CajaNombre(int jugador)
{
    // Players count from 1, so for example 0 or NumAsientos + 1 throws before form2_ is touched.
    if (jugador < 1 || jugador > NumAsientos)
        throw std::out_of_range("no hay caja de nombre " + std::to_string(jugador));
    return form2_->Edit(jugador)->text().toStdString();
}

bool MesaQt::RondaElegida()
{
    return form2_->RadioButton(2)->isChecked();
}

bool MesaQt::MusicaActiva()
{
    return form2_->CheckBox(2)->isChecked();
}

std::string MesaQt::Celda(int columna, int fila)
{
    // CeldaDe takes the column first and turns it into Qt's row-then-column lookup, throwing
    // std::out_of_range rather than returning an empty cell.
    return CeldaDe(form1_->Tablero(), columna, fila)->text().toStdString();
}

void MesaQt::PonerCelda(int columna, int fila, const std::string& texto)
{
    CeldaDe(form1_->Tablero(), columna, fila)->setText(QString::fromStdString(texto));
}

void MesaQt::Abrir(Reproductor reproductor, const std::string& fichero)
{
    // The name is stored before Open because Open reads it; a file that fails to load makes Open
    // throw std::runtime_error, which propagates to the caller.
    MediaPlayer& m = form1_->MediaPlayerDe(reproductor);
    m.SetFileName(fichero);
    m.Open();
}

bool MesaQt::Abierto(Reproductor reproductor)
{
    return form1_->MediaPlayerDe(reproductor).IsOpen();
}

bool MesaQt::PuedeTocar(Reproductor reproductor)
{
    return form1_->MediaPlayerDe(reproductor).CanPlay();
}

void MesaQt::Tocar(Reproductor reproductor)
{
    form1_->MediaPlayerDe(reproductor).Play();
}

void MesaQt::Parar(Reproductor reproductor)
{
    form1_->MediaPlayerDe(reproductor).Stop();
}

std::int64_t MesaQt::Longitud(Reproductor reproductor)
{
    return form1_->MediaPlayerDe(reproductor).Length();
}

std::int64_t MesaQt::Posicion(Reproductor reproductor)
{
    return form1_->MediaPlayerDe(reproductor).Position();
}

void MesaQt::InformarError(const std::string& texto)
{
    // Heard before the box, as a message is.
    if (form1_)
        form1_->SoltarAnuncios();
    ::poquer::InformarError(QString::fromUtf8(texto));
}

int MesaQt::CaraAleatoria()
{
    // A test source, when set, replaces the generator entirely, and its values are returned as
    // given.
    if (fuente_)
        return fuente_();
    // The bounds are inclusive: faces 1 through NumCaras, each equally likely.
    return std::uniform_int_distribution<int>(1, NumCaras)(generador_);
}

void MesaQt::PedirSalida()
{
    PedirFinPrograma();
}

} // namespace poquer

namespace poquer {

void MesaQt::EnfocarDado(int imagen)
{
    form1_->EnfocarDado(imagen);
}

void MesaQt::Enfocar(Control control)
{
    form1_->EnfocarControl(form1_->ControlDe(control));
}

void MesaQt::Anunciar(const std::string& texto)
{
    form1_->Anunciar(QString::fromStdString(texto));
}

void MesaQt::DadosQuietos(std::int32_t jugador)
{
    form1_->DecirDados(jugador);
}

} // namespace poquer

namespace poquer {

void MesaQt::AnotarPartida(const ActaPartida& acta)
{
    AnotarPartidaYAvisar(acta);
    // The record is written even before the windows are linked; only the refresh of the shown
    // records needs form1_.
    if (form1_)
        form1_->RecordsCambiados();
}

} // namespace poquer
