// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the table offers a player without a mouse or without sight: the frame
// round the die that has the keyboard, and the object through which a screen
// reader hears what a sighted player sees happen. The dice themselves are
// exposed as toggles (checked: marked to be thrown again) by the factory that
// IniciarAccesibilidad installs.
#include <QWidget>

namespace poquer {

// Makes the dice known to Qt's accessibility as toggles with an action that
// does what Space does. Once, before the first die is built.
void IniciarAccesibilidad();

// A ring drawn on the cloth round a die, outside the die's own 32 x 32, so it
// hides neither the face nor the yellow of a marked die. Ignores the mouse.
class MarcoFoco : public QWidget {
    Q_OBJECT
public:
    explicit MarcoFoco(QWidget* padre);

    // Round `dado` (a sibling), or hidden for nullptr.
    void Rodear(QWidget* dado);

    // Cloth left between the die and the ring, and the ring's width.
    static constexpr int Separacion = 1;
    static constexpr int Grosor = 3;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// An accessible object that stays in the tree, takes no room and shows
// nothing. An announcement becomes its name and its text, with the change
// events a screen reader listens for, and it reports itself shown again, as
// a notification that a screen reader reads out. The table has several and
// speaks through each in turn.
class Anunciador : public QWidget {
    Q_OBJECT
public:
    explicit Anunciador(QWidget* padre);

    void Anunciar(const QString& texto);
    const QString& Ultimo() const { return ultimo_; }

private:
    QString ultimo_;
};

} // namespace poquer
