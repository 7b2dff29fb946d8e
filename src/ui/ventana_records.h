// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The records window: the players' figures at dice poker and at La Ronda and
// the ten best La Ronda totals, each a table with headers that sorts by any
// column, and a button that clears the records after asking. Modeless, like
// the configuration window: a match may go on beside it.
#include <QDialog>

class QPushButton;
class QTabWidget;
class QTableWidget;

namespace poquer {

struct Records;

class VentanaRecords : public QDialog {
    Q_OBJECT
public:
    explicit VentanaRecords(QWidget* padre);

    // Shows the window in front, with the records read afresh.
    void Abrir();
    // Reads the file again and fills the tables; boxes tell a file set aside.
    void Cargar();

    QTabWidget* Pestanas() const { return pestanas_; }
    QTableWidget* TablaPoquer() const { return poquer_; }
    QTableWidget* TablaRonda() const { return ronda_; }
    QTableWidget* TablaMejores() const { return mejores_; }
    QPushButton* BotonBorrar() const { return borrar_; }

private:
    void Llenar(const Records& records);
    void Borrar();

    QTabWidget* pestanas_ = nullptr;
    QTableWidget* poquer_ = nullptr;
    QTableWidget* ronda_ = nullptr;
    QTableWidget* mejores_ = nullptr;
    QPushButton* borrar_ = nullptr;
};

} // namespace poquer
