// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A die picture of the table: 32 x 32 at 96 dots per inch, drawn from its SVG
// at the screen's own resolution, so it stays crisp at any scale. It holds
// one of the twelve face pictures (1..6 grey, 7..12 yellow) and reports a
// click of the left button. The same control also serves as one of the
// hidden face holders the dice copy their pictures from.
#include <QWidget>

namespace poquer {

class ImagenDado : public QWidget {
    Q_OBJECT
public:
    // A die of the table, or a hidden face holder: told apart when built,
    // so that a screen reader is offered the dice and never the holders.
    enum class Papel { Dado, Soporte };

    explicit ImagenDado(QWidget* padre = nullptr, Papel papel = Papel::Dado);

    Papel Uso() const { return papel_; }

    // 0: no picture yet.
    void PonerDibujo(int dibujo);
    int Dibujo() const { return dibujo_; }

    // What a screen reader is told of the die: its name and whether it is
    // marked to be thrown again, always set together so the two agree. Each
    // change goes out once, as a name or a checked-state event. The picture
    // is not the source: a rolling die shows grey while it is marked.
    void Describir(const QString& nombre, bool marcado);
    bool MarcadoDicho() const { return marcadoDicho_; }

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
    Papel papel_;
    int dibujo_ = 0;
    bool marcadoDicho_ = false;
    bool pulsando_ = false;
};

// Resource path of face picture 1..12, as the face table names it: 1..6 on
// grey, 7..12 the same faces on yellow.
QString RutaDibujo(int dibujo);

// Makes sure the compiled-in pictures are registered (they live in a static
// library). Called before the first picture or the icon is used.
void IniciarDibujos();

} // namespace poquer
