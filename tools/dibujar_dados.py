#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the twelve die faces and the program icon as SVG files.

    tools/dibujar_dados.py              writes assets/dados/*.svg and assets/poquer.svg
    tools/dibujar_dados.py --comprobar  writes nothing; fails if any file differs

The faces are 32 x 32 pixel art at heart: every straight horizontal or vertical
edge lies on a whole pixel so the faces are crisp at 32 px, while diagonals and
curves stay true vector shapes so they keep their form at 64 and 128 px.
Only the 16 VGA colours are used, and only what Qt's SVG Tiny renderer
understands: plain fill attributes, rect, circle, polygon and path.
No text and no fonts: the letters are outlines, so nothing depends on the
fonts installed on the player's machine.
"""

import argparse
import math
import pathlib
import sys

NEGRO = "#000000"
GRANATE = "#800000"
ROJO = "#ff0000"
BLANCO = "#ffffff"
PLATA = "#c0c0c0"
AMARILLO = "#ffff00"

LADO = 32
CORTE = 3  # how far the corners are cut off, in pixels
GROSOR_CORTE = 1.4  # width of the outline across the cut corners


def num(v):
    """Shortest exact-enough text for a coordinate, so the files stay readable
    and the output is the same on every run."""
    v = round(v, 3)
    if v == int(v):
        return str(int(v))
    return ("%.3f" % v).rstrip("0")


def puntos(pares):
    return " ".join(num(x) + "," + num(y) for x, y in pares)


def poligono(pares, color):
    return '<polygon fill="%s" points="%s"/>' % (color, puntos(pares))


def rect(x, y, an, al, color):
    return '<rect fill="%s" x="%s" y="%s" width="%s" height="%s"/>' % (
        color, num(x), num(y), num(an), num(al))


def circulo(cx, cy, r, color):
    return '<circle fill="%s" cx="%s" cy="%s" r="%s"/>' % (
        color, num(cx), num(cy), num(r))


def camino(d, color, regla=None):
    extra = ' fill-rule="%s"' % regla if regla else ""
    return '<path fill="%s"%s d="%s"/>' % (color, extra, d)


def octogono(margen, diagonal):
    """The die's outline shrunk by `margen` pixels on the straight sides and by
    `diagonal` pixels, measured across, on the cut corners."""
    a, b = margen, LADO - margen
    # The cut x + y = CORTE moved inwards by d across it is
    # x + y = CORTE + d*sqrt(2); this is how far from the side x = a it meets
    # the side y = a.
    c = CORTE + diagonal * math.sqrt(2) - margen
    return [(a + c, a), (b - c, a), (b, a + c), (b, b - c),
            (b - c, b), (a + c, b), (a, b - c), (a, a + c)]


def fondo(color):
    # Two filled octagons rather than one stroked: a stroke's mitred corners
    # would poke out of the cut corners, and fills land exactly on the grid.
    # A 45-degree line 1 px across covers no pixel fully at 32 px and reads
    # grey beside the solid sides; drawing the cuts a little heavier makes the
    # outline look even all round.
    return [poligono(octogono(0, 0), NEGRO),
            poligono(octogono(1, GROSOR_CORTE), color)]


# ---------------------------------------------------------------- figures

def figura_as():
    # A 12 px ball centred on the face: its top, bottom and sides then fall on
    # whole pixels. A maroon rim gives it shape on both grounds.
    return [
        circulo(16, 16, 6, GRANATE),
        circulo(16, 16, 5, ROJO),
        # Centred on a pixel corner so it lights a 2 x 2 block at 32 px
        # instead of smearing over nine pixels.
        circulo(18, 18, 1.5, BLANCO),
    ]


def figura_k():
    return [
        rect(10, 5, 4, 22, ROJO),           # stem
        rect(7, 5, 10, 2, ROJO),            # stem serif, top
        rect(7, 25, 10, 2, ROJO),           # stem serif, bottom
        rect(19, 5, 8, 2, ROJO),            # arm serif
        rect(19, 25, 9, 2, ROJO),           # leg serif
        # arm: a thin stroke from the stem up to its serif
        poligono([(14, 15), (21.5, 7), (24.5, 7), (14, 18.5)], ROJO),
        # leg: the thick stroke, from the arm down to its serif
        poligono([(15.5, 16.5), (18, 13.5), (26.5, 25), (22, 25)], ROJO),
    ]


def elipse_camino(cx, cy, rx, ry):
    return ("M%s,%s A%s,%s 0 1,0 %s,%s A%s,%s 0 1,0 %s,%s Z" % (
        num(cx - rx), num(cy), num(rx), num(ry), num(cx + rx), num(cy),
        num(rx), num(ry), num(cx - rx), num(cy)))


def figura_q():
    anillo = elipse_camino(16, 15, 10, 10) + " " + elipse_camino(16, 15, 6, 7)
    cola = poligono([(15, 21), (19, 20), (27, 27), (23, 28)], NEGRO)
    return [camino(anillo, NEGRO, "evenodd"), cola]


def figura_j():
    d = ("M17,7 H21 V20 C21,24.5 18.5,27 14.5,27 C10.5,27 8,24.5 8,21.5 "
         "V20 H12 V21.5 C12,23 13,24 14.5,24 C16.3,24 17,22.8 17,20 Z")
    return [rect(13, 5, 12, 2, NEGRO), camino(d, NEGRO)]


def punto(x, y, color):
    """A dot 5 px across whose box starts at pixel (x, y)."""
    return circulo(x + 2.5, y + 2.5, 2.5, color)


# Dot boxes: three columns and three rows, 3 px in from the outline. A 5 px
# dot cannot sit on the exact middle of an even-sized face and stay on the
# pixel grid, so the middle column and row sit half a pixel past the centre:
# blurring every middle dot would be far more visible than that.
IZQ, MED, DER = 4, 14, 23
ARR, CEN, ABA = 4, 14, 23


def figura_rojo():
    # The two extra dots of the middle column sit symmetrically about the
    # face's centre, halfway between the rows.
    entre_arriba = (ARR + CEN) // 2
    entre_abajo = LADO - 5 - entre_arriba
    cajas = [(IZQ, ARR), (DER, ARR), (IZQ, CEN), (DER, CEN),
             (IZQ, ABA), (DER, ABA), (MED, entre_arriba), (MED, entre_abajo)]
    return [punto(x, y, ROJO) for x, y in cajas]


def figura_negro():
    cajas = [(IZQ, ARR), (DER, ARR), (IZQ, CEN), (MED, CEN), (DER, CEN),
             (IZQ, ABA), (DER, ABA)]
    return [punto(x, y, NEGRO) for x, y in cajas]


FIGURAS = [figura_as, figura_k, figura_q, figura_j, figura_rojo, figura_negro]
NOMBRES = ["As", "K", "Q", "J", "Rojo", "Negro"]


def cara(valor, suelo):
    titulo = NOMBRES[valor - 1]
    if suelo == AMARILLO:
        titulo += ", marcado"
    cuerpo = fondo(suelo) + FIGURAS[valor - 1]()
    lineas = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!-- Drawn by tools/dibujar_dados.py: edit the script, not this file. -->',
        # stroke="none" is already the default; said outright because some
        # renderers (ImageMagick's own) outline every shape without it.
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" '
        'baseProfile="tiny" width="%d" height="%d" viewBox="0 0 %d %d" '
        'stroke="none">' % (LADO, LADO, LADO, LADO),
        '<title>%s</title>' % titulo,
    ]
    lineas += cuerpo
    lineas.append("</svg>")
    return "\n".join(lineas) + "\n"


def dibujos():
    """Every file the script owns, by path relative to assets/."""
    salida = {}
    for valor in range(1, 7):
        salida["dados/cara%d.svg" % valor] = cara(valor, PLATA)
        salida["dados/marcada%d.svg" % valor] = cara(valor, AMARILLO)
    salida["poquer.svg"] = salida["dados/cara2.svg"]
    return salida


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--comprobar", action="store_true",
                        help="write nothing; exit 1 if a file differs")
    parser.add_argument("--destino", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "assets",
                        help="the assets directory")
    args = parser.parse_args()

    distintos = []
    for nombre, texto in dibujos().items():
        ruta = args.destino / nombre
        if args.comprobar:
            try:
                actual = ruta.read_text(encoding="utf-8")
            except OSError:
                actual = None
            if actual != texto:
                distintos.append(nombre)
        else:
            ruta.parent.mkdir(parents=True, exist_ok=True)
            ruta.write_text(texto, encoding="utf-8")
    if distintos:
        print("out of date, run tools/dibujar_dados.py: " + ", ".join(distintos),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
