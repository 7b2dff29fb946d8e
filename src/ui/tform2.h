// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The configuration window: game type, players, names, bet, sound and music.
// Every change takes effect at once; the game type, the name boxes and the
// music switch live only here and are read by the rules through the port.
#include "core/arreglo.h"
#include "core/caras.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace poquer {

class MesaQt;
class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    // Built hidden, as a window of its own that is a Qt child of `form1`:
    // the main window owns it and deletes it. Building it runs none of its
    // handlers.
    TForm2(MesaQt& mesa, TForm1* form1);

    QLineEdit* Edit(int numero) const; // 1..4 names, 5 the bet
    QRadioButton* RadioButton(int numero) const; // 1 "Poker de Dados", 2 "La Ronda"
    QCheckBox* CheckBox(int numero) const; // 1 "Sonido", 2 "Música"
    QScrollBar* ScrollBar1() const;
    QLabel* Label(int numero) const;

    static constexpr QSize TamanoExterior{385, 348};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The game type's panel on the table: La Ronda's or dice poker's.
    void MostrarPanel(bool ronda);
    void EditChange(int jugador);
    void Edit5Change();
    void ScrollBar1Change();

    MesaQt& mesa_;
    TForm1* form1_;
    // Typed pointers to the controls, taken from the table once built.
    Arreglo<QLineEdit*, NumAsientos + 1> edits_;
    Arreglo<QRadioButton*, 2> radios_;
    Arreglo<QCheckBox*, 2> casillas_;
    Arreglo<QLabel*, 7> etiquetas_;
    QScrollBar* barra_ = nullptr;
    QPushButton* cerrar_ = nullptr;
};

} // namespace poquer
