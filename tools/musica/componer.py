#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the six background pieces of the game, m1.mid .. m6.mid.

All six are original tunes of the project, each in a traditional Spanish or
Latin-American form whose patterns are common property (the habanera rhythm,
the jota's alternation of tonic and dominant, the Andalusian cadence of the
malaguena, the tango's marcato, the 6/8 son with its hemiola). They differ
in key, metre, tempo and instruments so that an hour of them does not tire.

Levels: melodies at velocity 70-90, accompaniment below, channel volume
(CC7) at most 90, so the music sits under the dice and the voices.

Usage: tools/musica/componer.py [output directory]   (default: assets/)
Prints each file's length, computed from its tempo map.
"""

import os
import sys

# Leave no __pycache__ behind in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pieza import Pieza, escala  # noqa: E402
from smf import PPQ, escribir, segundos  # noqa: E402

# General MIDI programs (0-based)
PIANO, MARIMBA, ACORDEON = 0, 12, 21
GUITARRA_NYLON, GUITARRA_ACERO, BAJO_ACUSTICO = 24, 25, 32
VIOLIN, CELLO, PIZZICATO, ARPA, CUERDAS = 40, 42, 45, 46, 48
OBOE, CLARINETE, FLAUTA = 68, 71, 73


def romanza():
    """m1: a slow romance for clarinet over harp arpeggios, E minor / E major."""
    p = Pieza("Romanza de la alameda", 3, 4, 80, alteraciones=1, menor=True)
    p.parte("clarinete", 0, CLARINETE, 84, pan=72, reverb=50)
    p.parte("arpa", 1, ARPA, 88, pan=52, reverb=60)
    p.parte("cello", 2, CELLO, 70, pan=60, reverb=50)
    arpegio = [(0, 3, "B", 0), (0.5, 1.2, "1", -10), (1, 1, "2", -10),
               (1.5, 1, "3", -7), (2, 0.8, "4", -10), (2.5, 0.5, "3", -12)]
    sostenido = [(0, 3, "B", 0)]

    a_acordes = "Em | Em | Am | Am | D7 | G | C | B7 | Em | Em | Am | Am | C | B7 | Em | Em"
    a = """b4/4. a4/8 g4/4 | e4/2 g4/8 b4/8 | e5/4. d5/8 c5/4 | a4/2. |
           f#4/4 a4/4 c5/4 | b4/4. a4/8 g4/4 | e4/4 g4/4 c5/4 | b4/2 r/4 |
           b4/4. a4/8 g4/4 | e4/2 g4/8 b4/8 | e5/4. f#5/8 g5/4 | a5/4 g5/4 e5/4 |
           e5/4. d5/8 c5/4 | b4/4 a4/4 f#4/4 | e4/2.- | e4/2 r/4"""
    b_acordes = "E | E | B7 | B7 | B7 | B7 | E | E | E | E7 | A | Am | E/B | B7 | E | E"
    b = """g#4/4 b4/4 e5/4 | e5/4. d#5/8 e5/4 | f#5/4 e5/4 d#5/4 | d#5/2 b4/4 |
           a4/4 c#5/4 f#5/4 | f#5/4. e5/8 d#5/4 | e5/2 b4/4 | g#4/2. |
           g#4/4 b4/4 e5/4 | g#5/4. f#5/8 e5/4 | c#5/4. b4/8 a4/4 | c5/2 a4/4 |
           b4/4 e5/4 g#5/4 | f#5/4 e5/4 d#5/4 | e5/2.- | e5/2 r/4"""

    t = 0
    p.seccion(t, "Introducción")
    t = p.armonia("arpa", t, "Em | Em | Am | B7", arpegio, vel=64)
    p.seccion(t, "A")
    p.melodia("clarinete", t, a, vel=76)
    t = p.armonia("arpa", t, a_acordes, arpegio, vel=56)
    p.seccion(t, "A en el arpa")
    p.melodia("arpa", t, a, vel=82, transporte=12)
    p.armonia("cello", t, a_acordes, sostenido, vel=56, grave=36)
    t = p.armonia("arpa", t, a_acordes, arpegio, vel=50)
    p.seccion(t, "B")
    p.melodia("clarinete", t, b, vel=78)
    p.armonia("cello", t, b_acordes, sostenido, vel=58, grave=36)
    t = p.armonia("arpa", t, b_acordes, arpegio, vel=56)
    p.seccion(t, "A")
    p.melodia("clarinete", t, a, vel=74)
    p.armonia("cello", t, a_acordes, sostenido, vel=54, grave=36)
    t = p.armonia("arpa", t, a_acordes, arpegio, vel=54)
    p.seccion(t, "Coda")
    coda = "Em | Am | B7 | Em"
    p.melodia("clarinete", t, "g4/4 b4/4 e5/4 | e5/4. d5/8 c5/4 | b4/4 a4/4 f#4/4 | e4/2.", vel=68)
    p.armonia("cello", t, coda, sostenido, vel=50, grave=36)
    fin = p.armonia("arpa", t, coda, arpegio, vel=50)
    p.ritardando(t + p.compas, fin, 80, 60)
    p.acorde_final("arpa", fin, 4 * PPQ * 3, "e2 b2 e3 g3 b3 e4 g4", 52)
    p.acorde_final("cello", fin, 4 * PPQ * 3, "e2", 52)
    p.tempo(fin, 56)
    return p


def habanera():
    """m2: a habanera for flute and guitar, D minor / F major."""
    p = Pieza("Habanera del puerto", 2, 4, 66, alteraciones=-1, menor=True, nivel=0.88)
    p.parte("flauta", 0, FLAUTA, 80, pan=70, reverb=50)
    p.parte("guitarra", 1, GUITARRA_NYLON, 90, pan=50, reverb=40)
    p.parte("bajo", 2, BAJO_ACUSTICO, 88, pan=64, reverb=20)
    p.parte("cuerdas", 3, CUERDAS, 64, pan=80, reverb=70)
    bajo = [(0, 0.7, "B", 4), (0.75, 0.25, "Q", -10), (1, 0.45, "T", -4), (1.5, 0.45, "Q", -6)]
    guitarra = [(0, 0.7, "C3", 0), (0.75, 0.25, "C3", -12), (1, 0.45, "C3", -5), (1.5, 0.45, "C3", -8)]
    guitarra_suave = [(0.75, 0.25, "C3", -10), (1, 0.45, "C3", -6), (1.5, 0.45, "C3", -8)]
    fondo = [(0, 2, "C", 0)]

    a_acordes = ("Dm | Dm | A7 | A7 | A7 | A7 | Dm | Dm | "
                 "Dm | D7 | Gm | Gm | Dm/A | A7 | Dm | Dm")
    a = """f5/8. e5/16 d5/8 a4/8 | d5/4 r/8 a4/8 | e5/8t f5/8t e5/8t c#5/8 a4/8 | e5/4 r/8 e5/8 |
           g5/8. f5/16 e5/8 c#5/8 | a4/8 bb4/8 c#5/8 e5/8 | f5/8t e5/8t d5/8t e5/8 c#5/8 | d5/4 r/4 |
           a5/8. g5/16 f5/8 d5/8 | f#5/8. e5/16 d5/8 c5/8 | bb4/8 d5/8 g5/8 bb5/8 | d6/8t c6/8t bb5/8t g5/4 |
           f5/8. e5/16 d5/8 f5/8 | e5/8. d5/16 c#5/8 e5/8 | d5/4. r/8 | r/2"""
    b_acordes = ("F | F | C7 | C7 | C7 | C7 | F | F | "
                 "F | F7 | Bb | Bbm | F/C | C7 | F | A7")
    b = """c5/8 f5/8 a5/8. g5/16 | f5/4 c5/4 | bb4/8 c5/8 e5/8. d5/16 | c5/4 g4/4 |
           bb4/8. a4/16 g4/8 bb4/8 | e5/8t f5/8t g5/8t bb5/4 | a5/8. g5/16 f5/8 c5/8 | f5/4 r/4 |
           c5/8 f5/8 a5/8. g5/16 | eb5/8. f5/16 eb5/8 c5/8 | d5/8 f5/8 bb5/8. a5/16 | db5/4 f5/4 |
           c5/8. d5/16 f5/8 a5/8 | g5/8t a5/8t g5/8t e5/8 c5/8 | f5/4 r/8 a4/8 | c#5/8 e5/8 g5/8 e5/8"""

    t = 0
    p.seccion(t, "Introducción")
    intro = "Dm | Dm | A7 | Dm"
    p.armonia("bajo", t, intro, bajo, vel=70, grave=38)
    t = p.armonia("guitarra", t, intro, guitarra, vel=58)
    p.seccion(t, "A")
    p.melodia("flauta", t, a, vel=78)
    p.armonia("bajo", t, a_acordes, bajo, vel=70, grave=38)
    t = p.armonia("guitarra", t, a_acordes, guitarra_suave, vel=54)
    p.seccion(t, "A en la guitarra")
    p.melodia("guitarra", t, a, vel=84, transporte=-12, terceras=escala("d", "menor"),
              cifrado=a_acordes)
    p.armonia("bajo", t, a_acordes, bajo, vel=68, grave=38)
    t = p.armonia("cuerdas", t, a_acordes, fondo, vel=44)
    p.seccion(t, "B")
    p.melodia("flauta", t, b, vel=80)
    p.armonia("bajo", t, b_acordes, bajo, vel=70, grave=41)
    p.armonia("cuerdas", t, b_acordes, fondo, vel=46)
    t = p.armonia("guitarra", t, b_acordes, guitarra_suave, vel=54)
    p.seccion(t, "A")
    p.melodia("flauta", t, a, vel=78, terceras=escala("d", "menor"), cifrado=a_acordes)
    p.armonia("bajo", t, a_acordes, bajo, vel=70, grave=38)
    p.armonia("cuerdas", t, a_acordes, fondo, vel=40)
    t = p.armonia("guitarra", t, a_acordes, guitarra_suave, vel=54)
    p.seccion(t, "Coda")
    coda = "Dm | Gm | A7 | Dm | A7 | Dm"
    p.melodia("flauta", t, """a5/8. g5/16 f5/8 d5/8 | bb5/8t a5/8t g5/8t d5/4 |
                               e5/8. d5/16 c#5/8 e5/8 | d5/4 a4/4 | c#5/4 e5/4 | d5/2""", vel=72)
    p.armonia("bajo", t, coda, bajo, vel=64, grave=38)
    p.armonia("cuerdas", t, coda, fondo, vel=40)
    fin = p.armonia("guitarra", t, coda, guitarra_suave, vel=52)
    p.ritardando(t + 3 * p.compas, fin, 66, 50)
    p.acorde_final("guitarra", fin, 4 * PPQ, "d3 a3 d4 f4 a4", 56)
    p.acorde_final("bajo", fin, 4 * PPQ, "d2", 64)
    p.acorde_final("cuerdas", fin, 4 * PPQ, "d4 f4 a4", 40)
    p.tempo(fin, 48)
    return p


def jota():
    """m3: a jota, bandurria over strummed guitar, A major with a copla in D."""
    p = Pieza("Jota de la vega", 3, 4, 184, alteraciones=3)
    p.parte("bandurria", 0, GUITARRA_ACERO, 84, pan=74, reverb=35)
    p.parte("guitarra", 1, GUITARRA_NYLON, 86, pan=50, reverb=35)
    p.parte("bajo", 2, BAJO_ACUSTICO, 86, pan=64, reverb=20)
    p.parte("pizzicato", 3, PIZZICATO, 72, pan=90, reverb=45)
    rasgueo = [(0, 0.9, "C", 6), (1, 0.45, "C", -6), (1.5, 0.45, "C", -10), (2, 0.9, "C", -2)]
    bajo = [(0, 0.9, "B", 0), (2, 0.9, "Q", -10)]
    punteo = [(1, 0.4, "C3", -4), (2, 0.4, "C3", -6)]

    estribillo_acordes = "A | A | E7 | E7 | E7 | E7 | A | A | A | A | E7 | E7 | E7 | E7 | A | A"
    estribillo = """c#5/8 e5 a5 e5 c#5 e5 | a4/8 c#5 e5 c#5 a4 c#5 | b4/8 d5 e5 g#5 b5 g#5 | e5/4 d5/4 b4/4 |
                    d5/8 e5 g#5 e5 d5 b4 | g#4/8 b4 d5 b4 g#4 b4 | a4/8 c#5 e5 a5 g#5 a5 | a5/4 e5/4 r/4 |
                    c#5/8 e5 a5 b5 c#6 b5 | a5/8 g#5 f#5 e5 d5 c#5 | d5/8 e5 f#5 g#5 b5 g#5 | e5/4 b4/4 g#4/4 |
                    d5/8 e5 d5 b4 g#4 b4 | e4/8 g#4 b4 d5 e5 d5 | c#5/8 b4 a4 c#5 e5 c#5 | a4/4 r/4 r/4"""
    copla_acordes = "D | D | A7 | A7 | A7 | A7 | D | D | D | D | A7 | A7 | A7 | A7 | D | E7"
    copla = """f#4/4 a4/4 d5/4 | d5/2 c#5/4 | e5/4. d5/8 c#5/4 | a4/2. |
               g4/4 a4/4 c#5/4 | e5/4. f#5/8 g5/4 | f#5/2 e5/4 | d5/2. |
               a5/4 g5/4 f#5/4 | f#5/4. e5/8 d5/4 | e5/4 g5/4 e5/4 | c#5/2 a4/4 |
               b4/4 c#5/4 d5/4 | e5/4. g5/8 c#5/4 | d5/2. | b4/4 d5/4 g#4/4"""
    la, re = escala("a"), escala("d")

    t = 0
    p.seccion(t, "Introducción")
    intro = "A | A | E7 | E7 | E7 | E7 | A | A"
    p.armonia("bajo", t, intro, bajo, vel=66, grave=33)
    t = p.armonia("guitarra", t, intro, rasgueo, vel=60)
    for vuelta in range(2):
        p.seccion(t, "Estribillo")
        p.melodia("bandurria", t, estribillo, vel=74, legato=0.8,
                  terceras=la if vuelta else None, cifrado=estribillo_acordes)
        p.armonia("bajo", t, estribillo_acordes, bajo, vel=66, grave=33)
        if vuelta:
            p.armonia("pizzicato", t, estribillo_acordes, punteo, vel=50)
        t = p.armonia("guitarra", t, estribillo_acordes, rasgueo, vel=54)
    for vuelta in range(2):
        p.seccion(t, "Copla")
        p.melodia("bandurria" if vuelta == 0 else "pizzicato", t, copla,
                  vel=78, legato=0.9, terceras=re if vuelta else None, cifrado=copla_acordes)
        p.armonia("bajo", t, copla_acordes, bajo, vel=64, grave=33)
        t = p.armonia("guitarra", t, copla_acordes, rasgueo, vel=50)
        p.seccion(t, "Estribillo")
        p.melodia("bandurria", t, estribillo, vel=76, legato=0.8, terceras=la,
                  cifrado=estribillo_acordes)
        p.armonia("bajo", t, estribillo_acordes, bajo, vel=68, grave=33)
        p.armonia("pizzicato", t, estribillo_acordes, punteo, vel=50)
        t = p.armonia("guitarra", t, estribillo_acordes, rasgueo, vel=56)
    p.seccion(t, "Final")
    # A jota stops dead on the tonic, after a last flourish.
    final = "E7 | E7 | A | -"
    p.melodia("bandurria", t, "d5/8 e5 g#5 b5 d6 b5 | g#5/8 e5 d5 b4 g#4 b4 | a4/4! r/4 r/4",
              vel=80, legato=0.8, terceras=la, cifrado=final)
    p.armonia("bajo", t, final, [(0, 0.9, "B", 4)], vel=72, grave=33)
    fin = p.armonia("guitarra", t, final, rasgueo, vel=58)
    p.acorde_final("pizzicato", fin - 2 * p.compas, PPQ, "a3 c#4 e4 a4", 70)
    return p


def malaguena():
    """m4: a malaguena on the Andalusian cadence, oboe and guitar, A to E."""
    p = Pieza("Malagueña del faro", 3, 4, 132, alteraciones=0, menor=True)
    p.parte("oboe", 0, OBOE, 74, pan=72, reverb=55)
    p.parte("guitarra", 1, GUITARRA_NYLON, 92, pan=48, reverb=40)
    p.parte("bajo", 2, BAJO_ACUSTICO, 84, pan=64, reverb=20)
    p.parte("cuerdas", 3, CUERDAS, 66, pan=84, reverb=70)
    arpegio = [(0, 0.9, "B", 4), (0.5, 0.5, "1", -10), (1, 0.5, "2", -8),
               (1.5, 0.5, "3", -6), (2, 0.5, "2", -8), (2.5, 0.5, "1", -10)]
    rasgueo = [(0, 0.9, "C", 8), (1, 0.4, "C", -6), (1.5, 0.4, "C", -8), (2, 0.9, "C", -2)]
    acordes_sueltos = [(0, 0.9, "B", 0), (1, 0.9, "C3", -10), (2, 0.9, "C3", -12)]
    bajo = [(0, 2.8, "B", 0)]
    fondo = [(0, 3, "C", 0)]

    cadencia = "Am | G | F | E | Am | G | F | E | Am | G | F | E | Am | G | F | E"
    variacion = """e5/4 f5/8t e5/8t d5/8t e5/4 | d5/4 c5/8 b4/8 d5/4 | c5/4 a4/4 f4/4 | e4/2. |
                   a4/4 c5/4 e5/4 | g5/4. f5/8 e5/8 d5/8 | c5/8 d5/8 e5/4 f5/4 | e5/2 r/4 |
                   a5/4 g#5/8t a5/8t b5/8t a5/4 | g5/4 f5/8 e5/8 d5/4 | f5/8t e5/8t d5/8t c5/4 a4/4 | b4/2 g#4/4 |
                   a4/8 b4/8 c5/8 d5/8 e5/4 | d5/8 c5/8 b4/4 d5/4 | c5/8 b4/8 a4/4 f4/4 | e4/2."""
    copla_acordes = "C | G7 | G7 | C | C | F | G7 | C | C7 | F | F | C | E7 | Am | F | E"
    copla = """g4/4 c5/4 e5/4 | f5/4. e5/8 d5/4 | b4/2 d5/4 | c5/2. |
               e5/4 g5/4 e5/4 | f5/4. a5/8 f5/4 | d5/4 f5/8 e5/8 d5/4 | c5/2. |
               bb4/4 c5/4 e5/4 | a5/2 g5/8 f5/8 | f5/4. e5/8 d5/4 | e5/2 c5/4 |
               d5/4 b4/4 g#4/4 | a4/4 c5/4 e5/4 | f5/4 e5/8t f5/8t e5/8t d5/4 | e5/2."""

    t = 0
    p.seccion(t, "Introducción")
    intro = "Am | G | F | E | Am | G | F | E"
    p.armonia("bajo", t, intro, bajo, vel=60, grave=33)
    t = p.armonia("guitarra", t, intro, arpegio, vel=60)
    p.seccion(t, "Variación")
    p.melodia("oboe", t, variacion, vel=74)
    p.armonia("bajo", t, cadencia, bajo, vel=62, grave=33)
    t = p.armonia("guitarra", t, cadencia, arpegio, vel=54)
    p.seccion(t, "Variación en la guitarra")
    p.melodia("guitarra", t, variacion, vel=82, transporte=-12)
    p.armonia("bajo", t, cadencia, bajo, vel=58, grave=33)
    t = p.armonia("cuerdas", t, cadencia, fondo, vel=40)
    p.seccion(t, "Copla")
    p.melodia("oboe", t, copla, vel=76)
    p.armonia("bajo", t, copla_acordes, bajo, vel=62, grave=36)
    p.armonia("cuerdas", t, copla_acordes, fondo, vel=42)
    t = p.armonia("guitarra", t, copla_acordes, acordes_sueltos, vel=54)
    p.seccion(t, "Variación")
    p.melodia("oboe", t, variacion, vel=76)
    p.armonia("bajo", t, cadencia, bajo, vel=64, grave=33)
    t = p.armonia("guitarra", t, cadencia, rasgueo, vel=54)
    p.seccion(t, "Final")
    final = "Am | G | F | E | E"
    p.melodia("oboe", t, "e5/4 f5/8t e5/8t d5/8t e5/4 | d5/4 c5/8 b4/8 d5/4 | c5/4 b4/4 a4/4 | g#4/2. | e4/2.",
              vel=70)
    p.armonia("bajo", t, final, bajo, vel=60, grave=33)
    p.armonia("cuerdas", t, final, fondo, vel=38)
    fin = p.armonia("guitarra", t, final, arpegio, vel=52)
    p.ritardando(t + 2 * p.compas, fin, 132, 90)
    # The Andalusian cadence ends on its own home chord, E major.
    p.acorde_final("guitarra", fin, 4 * PPQ * 2, "e2 b2 e3 g#3 b3 e4", 62)
    p.acorde_final("bajo", fin, 4 * PPQ * 2, "e1", 60)
    p.tempo(fin, 80)
    return p


def tango():
    """m5: a tango, accordion and violin over piano and bass, G minor / B-flat."""
    p = Pieza("Tango del andén", 4, 4, 112, alteraciones=-2, menor=True, nivel=1.1)
    p.parte("acordeon", 0, ACORDEON, 70, pan=54, reverb=35)
    p.parte("violin", 1, VIOLIN, 72, pan=80, reverb=55)
    p.parte("piano", 2, PIANO, 84, pan=64, reverb=35)
    p.parte("bajo", 3, BAJO_ACUSTICO, 90, pan=64, reverb=20)
    marcato = [(0, 0.4, "C", 4), (1, 0.4, "C", -6), (2, 0.4, "C", 0), (3, 0.4, "C", -6)]
    tres_tres_dos = [(0, 0.6, "C", 4), (1.5, 0.6, "C", -2), (3, 0.6, "C", -4)]
    bajo_marcato = [(0, 0.5, "B", 4), (1, 0.5, "Q", -6), (2, 0.5, "B", 0), (3, 0.5, "Q", -6)]
    bajo_tres = [(0, 1.2, "B", 4), (1.5, 1.2, "Q", -4), (3, 0.8, "B", -4)]

    a_acordes = "Gm | Gm | D7 | D7 | D7 | D7 | Gm | Gm | Gm | G7 | Cm | Cm | Gm/D | D7 | Gm | Gm"
    a = """d5/8 r/8 d5/8 eb5/8 d5/4 bb4/4 | g4/4. a4/8 bb4/4 d5/4 | c5/8 r/8 c5/8 d5/8 c5/4 a4/4 | f#4/2 r/4 d4/4 |
           f#4/8 a4/8 c5/8 d5/8 eb5/4 d5/4 | c5/8 bb4/8 a4/8 g4/8 f#4/2 | g4/8 bb4/8 d5/8 g5/8 f5/8 eb5/8 d5/8 c5/8 | bb4/2 r/2 |
           d5/8 r/8 d5/8 eb5/8 d5/4 bb4/4 | b4/4. c5/8 d5/4 f5/4 | eb5/8 r/8 eb5/8 f5/8 eb5/4 c5/4 | g5/2. f5/8 eb5/8 |
           d5/4 bb4/4 g4/4 bb4/4 | a4/4 c5/4 f#4/4 a4/4 | g4/2 r/4 d4/4 | g4/4 r/4 r/2"""
    b_acordes = "Bb | Bb | F7 | F7 | F7 | F7 | Bb | Bb | Bb | Bb7 | Eb | Ebm | Bb/F | F7 | Bb | D7"
    b = """f5/2 d5/4 bb4/4 | c5/4. d5/8 f5/2 | eb5/2 c5/4 a4/4 | f4/2. r/4 |
           a4/4 c5/4 eb5/4 f5/4 | g5/4. f5/8 eb5/4 c5/4 | d5/2 f5/4 d5/4 | bb4/2. r/4 |
           f5/2 d5/4 bb4/4 | ab5/4. g5/8 f5/4 d5/4 | g5/2 eb5/4 bb4/4 | gb5/2 eb5/4 bb4/4 |
           f5/4 d5/4 bb4/4 d5/4 | c5/4 eb5/4 a4/4 c5/4 | bb4/2. r/4 | a4/4 c5/4 f#5/4 d5/4"""

    t = 0
    p.seccion(t, "Introducción")
    intro = "Gm | Gm | D7 | D7"
    p.armonia("bajo", t, intro, bajo_marcato, vel=70, grave=31)
    t = p.armonia("piano", t, intro, marcato, vel=58, medio=55)
    p.seccion(t, "A")
    p.melodia("acordeon", t, a, vel=78, legato=0.85)
    p.armonia("bajo", t, a_acordes, bajo_marcato, vel=68, grave=31)
    t = p.armonia("piano", t, a_acordes, marcato, vel=52, medio=55)
    p.seccion(t, "B")
    p.melodia("violin", t, b, vel=74, legato=0.98)
    p.armonia("bajo", t, b_acordes, bajo_tres, vel=66, grave=34)
    t = p.armonia("piano", t, b_acordes, tres_tres_dos, vel=50, medio=53)
    p.seccion(t, "A")
    p.melodia("acordeon", t, a, vel=78, legato=0.85)
    p.melodia("violin", t, a, vel=56, transporte=12, legato=0.85)
    p.armonia("bajo", t, a_acordes, bajo_marcato, vel=68, grave=31)
    t = p.armonia("piano", t, a_acordes, marcato, vel=52, medio=55)
    p.seccion(t, "B")
    p.melodia("acordeon", t, b, vel=72, legato=0.95, transporte=-12)
    p.armonia("violin", t, b_acordes, [(0, 4, "3", 0)], vel=46, medio=62)
    p.armonia("bajo", t, b_acordes, bajo_tres, vel=66, grave=34)
    t = p.armonia("piano", t, b_acordes, tres_tres_dos, vel=50, medio=53)
    p.seccion(t, "Coda")
    coda = "Gm | Cm | D7 | Gm"
    p.melodia("acordeon", t, """d5/8 r/8 d5/8 eb5/8 d5/4 bb4/4 | eb5/8 r/8 eb5/8 f5/8 eb5/4 c5/4 |
                                a4/4 c5/4 f#4/4 a4/4 | g4/2 r/2""", vel=76, legato=0.85)
    p.armonia("bajo", t, coda, bajo_marcato, vel=68, grave=31)
    fin = p.armonia("piano", t, coda, marcato, vel=52, medio=55)
    # The tango's last word: dominant and tonic, short and together.
    for nombre, v in (("piano", 66), ("acordeon", 70), ("bajo", 74)):
        notas = {"piano": ("d3 f#3 a3 c4", "g3 bb3 d4 g4"),
                 "acordeon": ("a4 c5 f#5", "g4 bb4 g5"),
                 "bajo": ("d2", "g1")}[nombre]
        p.acorde_final(nombre, fin, PPQ / 3, notas[0], v)
        p.acorde_final(nombre, fin + PPQ, PPQ / 2, notas[1], v + 6)
    p.tempo(fin + 2 * PPQ, 112)
    # Silence up to the end of the bar, so the last chord is not clipped.
    p.nota("piano", fin + 3 * PPQ, PPQ, "g2", 1)
    return p


def son():
    """m6: a 6/8 son with its hemiola, marimba in thirds and flute, G / C major."""
    p = Pieza("Son de la hacienda", 6, 8, 96, alteraciones=1, nivel=1.1)
    p.parte("marimba", 0, MARIMBA, 88, pan=58, reverb=45)
    p.parte("flauta", 1, FLAUTA, 76, pan=76, reverb=55)
    p.parte("guitarra", 2, GUITARRA_NYLON, 84, pan=44, reverb=35)
    p.parte("bajo", 3, BAJO_ACUSTICO, 86, pan=64, reverb=20)
    guitarra = [(0, 0.45, "C3", 4), (0.5, 0.45, "C3", -12), (1, 0.45, "C3", -8),
                (1.5, 0.45, "C3", 2), (2, 0.45, "C3", -10), (2.5, 0.45, "C3", -12)]
    bajo = [(0, 1.4, "B", 0), (1.5, 1.4, "Q", -6)]
    bajo_hemiola = [(0, 0.9, "B", 0), (1, 0.9, "Q", -6), (2, 0.9, "B", -4)]

    a_acordes = "G | G | D7 | D7 | D7 | D7 | G | G | G | G7 | C | C | G/D | D7 | G | G"
    a = """d5/8 g5/8 b5/8 a5/8 g5/8 d5/8 | b4/4. d5/4. | c5/8 d5/8 f#5/8 a5/8 f#5/8 d5/8 | c5/4. a4/4. |
           f#4/8 a4/8 c5/8 e5/8 d5/8 c5/8 | a4/4 c5/4 f#5/4 | g5/8 f#5/8 e5/8 d5/8 c5/8 b4/8 | g4/4. r/4. |
           d5/8 g5/8 b5/8 a5/8 g5/8 d5/8 | f5/4. b4/4. | c5/8 e5/8 g5/8 c6/8 b5/8 a5/8 | g5/4 e5/4 c5/4 |
           b4/8 d5/8 g5/8 b5/8 a5/8 g5/8 | f#5/4 a5/4 c6/4 | b5/4. a5/8 g5/8 d5/8 | g5/4. r/4."""
    b_acordes = "C | C | G7 | G7 | G7 | G7 | C | C | C | C7 | F | Fm | C/G | G7 | C | D7"
    b = """e5/4. g5/4. | c6/4 b5/4 a5/4 | g5/4. f5/4. | d5/2. |
           b4/8 d5/8 f5/8 a5/4. | g5/4 f5/4 d5/4 | e5/4. c5/4. | g4/2. |
           e5/4. g5/4. | bb5/4 a5/4 g5/4 | a5/4. c6/4. | ab5/4. f5/4. |
           e5/4. g5/8 e5/8 c5/8 | d5/4 f5/4 b4/4 | c5/2. | d5/8 f#5/8 a5/8 c6/8 a5/8 f#5/8"""
    sol = escala("g")

    t = 0
    p.seccion(t, "Introducción")
    intro = "G | G | D7 | D7"
    p.armonia("bajo", t, intro, bajo, vel=66, grave=31)
    t = p.armonia("guitarra", t, intro, guitarra, vel=58)
    p.seccion(t, "A")
    p.melodia("marimba", t, a, vel=82, terceras=sol, cifrado=a_acordes)
    p.armonia("bajo", t, a_acordes, bajo, vel=66, grave=31)
    t = p.armonia("guitarra", t, a_acordes, guitarra, vel=52)
    p.seccion(t, "A con flauta")
    p.melodia("flauta", t, a, vel=74)
    p.melodia("marimba", t, a, vel=64, transporte=-12, terceras=sol, cifrado=a_acordes)
    p.armonia("bajo", t, a_acordes, bajo_hemiola, vel=66, grave=31)
    t = p.armonia("guitarra", t, a_acordes, guitarra, vel=50)
    p.seccion(t, "B")
    p.melodia("flauta", t, b, vel=76, legato=0.97)
    p.armonia("marimba", t, b_acordes, [(0, 0.5, "C3", 0), (1.5, 0.5, "C3", -6)], vel=48, medio=60)
    p.armonia("bajo", t, b_acordes, bajo, vel=64, grave=36)
    t = p.armonia("guitarra", t, b_acordes, guitarra, vel=50)
    p.seccion(t, "A")
    p.melodia("marimba", t, a, vel=82, terceras=sol, cifrado=a_acordes)
    p.armonia("bajo", t, a_acordes, bajo_hemiola, vel=66, grave=31)
    t = p.armonia("guitarra", t, a_acordes, guitarra, vel=52)
    p.seccion(t, "Coda")
    coda = "G | C | D7 | G | G"
    p.melodia("marimba", t, """d5/8 g5/8 b5/8 a5/8 g5/8 d5/8 | c5/8 e5/8 g5/8 c6/4. |
                               f#5/4 a5/4 c6/4 | b5/4. a5/8 g5/8 d5/8 | g5/2.""", vel=78, terceras=sol, cifrado=coda)
    p.melodia("flauta", t + 3 * p.compas, "d6/4. b5/8 a5/8 f#5/8 | g5/2.", vel=64)
    p.armonia("bajo", t, coda, bajo, vel=64, grave=31)
    fin = p.armonia("guitarra", t, coda, guitarra, vel=50)
    p.ritardando(t + 3 * p.compas, fin, 96, 70)
    p.acorde_final("guitarra", fin, 3 * PPQ, "g2 d3 g3 b3 d4 g4", 56)
    p.acorde_final("bajo", fin, 3 * PPQ, "g1", 64)
    p.acorde_final("marimba", fin, 3 * PPQ, "g4 b4 d5 g5", 60)
    p.tempo(fin, 66)
    return p


PIEZAS = [romanza, habanera, jota, malaguena, tango, son]


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    destino = sys.argv[1] if len(sys.argv) > 1 else os.path.join(raiz, "assets")
    os.makedirs(destino, exist_ok=True)
    fuera_de_rango = []
    for numero, componer in enumerate(PIEZAS, start=1):
        pieza = componer()
        ruta = os.path.join(destino, f"m{numero}.mid")
        fin = escribir(ruta, pieza.pistas())
        duracion = segundos(pieza.mapa, fin)
        print(f"m{numero}.mid  {duracion:6.1f} s  {pieza.num}/{pieza.den}  {pieza.titulo}")
        if not 60 <= duracion <= 180:
            fuera_de_rango.append(f"m{numero}.mid")
    if fuera_de_rango:
        print("Fuera de 60-180 s: " + ", ".join(fuera_de_rango), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
