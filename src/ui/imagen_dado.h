// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A die picture of the table: 32 x 32 at 96 dots per inch, drawn from its SVG
// at the screen's own resolution, so it stays crisp at any scale. It holds
// one of the twelve face pictures (1..6 grey, 7..12 yellow) and reports a
// click of the left button.
#include "core/caras.h"

#include <QWidget>

namespace poquer {

class ImagenDado : public QWidget {
    Q_OBJECT
public:
    explicit ImagenDado(QWidget* padre = nullptr);

    // 0: no picture yet.
    void PonerDibujo(int dibujo);
    int Dibujo() const { return dibujo_; }
    // Showing a yellow picture: marked to be thrown again.
    bool Marcado() const { return dibujo_ > NumCaras; }

    QSize sizeHint() const override { return {32, 32}; }

signals:
    void Pulsado();
    // Space or Enter while it has the keyboard, or its accessible action.
    void Tecleado();
    // An arrow key: the next die of the seat (+1) or the one before (-1).
    void Flecha(int paso);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    int dibujo_ = 0;
    bool pulsando_ = false;
};

// Resource path of face picture 1..12, as the face table names it: 1..6 on
// grey, 7..12 the same faces on yellow.
QString RutaDibujo(int dibujo);

// Makes sure the compiled-in pictures are registered (they live in a static
// library). Called before the first picture or the icon is used.
void IniciarDibujos();

} // namespace poquer
