# SPDX-License-Identifier: GPL-2.0-or-later
"""A small notation for writing the game's background pieces by hand.

A piece is a set of General MIDI parts over one tempo map. Melodies are
written as text, one token a note:

    e5/8   E5, an eighth        f#4/4.  F#4, a dotted quarter
    bb3/8t B-flat 3, an eighth of a triplet
    r/2    a half rest          c5      C5, same length as the note before
    a4/4-  tied to the next note (which must be the same pitch)
    g4/8!  accented             |       bar line, checked against the metre

Harmony is written one bar a field, "Dm | A7 | Dm A7 | Dm", and played
by a pattern of (beat, length, voice, velocity) tuples, in quarter notes
from the start of the bar; a bar with two chords gives the second one the
pattern's events from the middle of the bar on. The voices of a pattern:

    B  the root in the bass       Q  the fifth in the bass
    T  the third in the bass      C  the whole chord, close, in the middle
    1..6  the chord tones upwards from the middle register (an arpeggio)
"""

import re

from smf import PPQ, Pista

NOTAS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}

ACORDES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "dim": (0, 3, 6, 9),
    "sus4": (0, 5, 7),
    "7b9": (0, 4, 7, 10, 13),
    "9": (0, 4, 7, 10, 14),
}

_TOKEN = re.compile(r"^(r|[a-g](?:#|b)?-?\d)(?:/(\d+)(\.?)(t?))?(-?)(!?)$")
_ACORDE = re.compile(r"^([A-G])(#|b)?(.*?)(?:/([A-G])(#|b)?)?$")


def altura(texto):
    """MIDI number of a pitch such as c4 (60), f#5, bb3."""
    m = re.match(r"^([a-g])(#|b)?(-?\d)$", texto)
    if not m:
        raise ValueError(f"bad pitch {texto!r}")
    n = NOTAS[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + n


def acorde(simbolo):
    """(root pitch class, intervals, bass pitch class) of a chord symbol."""
    m = _ACORDE.match(simbolo)
    if not m or m.group(3) not in ACORDES:
        raise ValueError(f"bad chord {simbolo!r}")
    raiz = (NOTAS[m.group(1).lower()] + {"#": 1, "b": -1, None: 0}[m.group(2)]) % 12
    bajo = raiz
    if m.group(4):
        bajo = (NOTAS[m.group(4).lower()] + {"#": 1, "b": -1, None: 0}[m.group(5)]) % 12
    return raiz, ACORDES[m.group(3)], bajo


def _tercera_debajo(n, escala):
    """The note two steps below n in the scale; a minor third off the scale."""
    grados = sorted(set(c % 12 for c in escala))
    if n % 12 not in grados:
        return n - 3
    i = grados.index(n % 12)
    destino = grados[(i - 2) % len(grados)]
    return n - ((n % 12 - destino) % 12)


def escala(tonica, modo="mayor"):
    """Pitch classes of a major or harmonic minor scale on tonica (e.g. "g")."""
    pasos = (0, 2, 4, 5, 7, 9, 11) if modo == "mayor" else (0, 2, 3, 5, 7, 8, 11)
    base = altura(tonica + "4") % 12
    return [(base + p) % 12 for p in pasos]


def _en_registro(clase, minimo):
    """The lowest pitch of pitch class clase at or above minimo."""
    return minimo + (clase - minimo) % 12


class Parte:
    def __init__(self, nombre, canal, programa, volumen, pan=64, reverb=40):
        self.nombre = nombre
        self.canal = canal
        self.programa = programa
        self.volumen = volumen
        self.pan = pan
        self.reverb = reverb
        self.pista = Pista(nombre)
        self.pista.programa(0, canal, programa)
        self.pista.control(0, canal, 7, volumen)
        self.pista.control(0, canal, 10, pan)
        self.pista.control(0, canal, 91, reverb)
        self.pista.control(0, canal, 93, 0)


class Pieza:
    def __init__(self, titulo, num, den, bpm, alteraciones=0, menor=False, nivel=1.0):
        """nivel scales every channel volume, to even out the pieces' loudness."""
        self.titulo = titulo
        self.nivel = nivel
        self.num = num
        self.den = den
        self.conductor = Pista(titulo)
        self.conductor.compas(0, num, den)
        self.conductor.tonalidad(0, alteraciones, menor)
        self.mapa = []
        self.partes = {}
        self.tempo(0, bpm)

    # -- time -------------------------------------------------------------
    @property
    def compas(self):
        """Ticks in one bar."""
        return PPQ * 4 * self.num // self.den

    def tempo(self, tick, bpm):
        self.mapa.append((int(round(tick)), bpm))
        self.conductor.tempo(tick, bpm)

    def ritardando(self, desde, hasta, bpm_inicial, bpm_final, pasos=8):
        """A gradual slowing down between two ticks."""
        for i in range(pasos):
            t = desde + (hasta - desde) * i / pasos
            self.tempo(t, bpm_inicial + (bpm_final - bpm_inicial) * i / (pasos - 1))

    def seccion(self, tick, texto):
        self.conductor.texto(tick, texto)

    # -- parts ------------------------------------------------------------
    def parte(self, nombre, canal, programa, volumen, pan=64, reverb=40):
        volumen = max(1, min(127, int(round(volumen * self.nivel))))
        self.partes[nombre] = Parte(nombre, canal, programa, volumen, pan, reverb)
        return self.partes[nombre]

    def _acento(self, tick):
        """Metric accent: strong on the downbeat, lighter on the other beats."""
        en_compas = tick % self.compas
        pulso = PPQ * 4 // self.den
        if self.den == 8 and self.num % 3 == 0:
            pulso *= 3  # compound metre: the beat is the dotted quarter
        if en_compas == 0:
            return 8
        if en_compas % pulso == 0:
            return 3
        return 0

    def melodia(self, nombre, inicio, texto, vel=80, transporte=0, legato=0.92,
                terceras=None, cifrado=None):
        """Plays a melody from tick inicio; returns the tick where it ends.

        terceras, the pitch classes of a scale, doubles the melody a third
        below, as the Spanish and Latin bands like to. With cifrado, the
        chord chart under the melody (from inicio, one bar a field), a chord
        tone is doubled by the chord tone under it, so the second voice never
        rubs against the harmony; other notes take the third of the scale.
        """
        compases = [c.split() for c in cifrado.split("|")] if cifrado else None
        parte = self.partes[nombre]
        t = inicio
        duracion = PPQ
        ligada = None  # (start, pitch, length so far, velocity) of a tied note
        inicio_compas = inicio
        campos = [c for c in texto.split("|") if c.strip()]
        for compas_texto in campos:
            for token in compas_texto.split():
                m = _TOKEN.match(token)
                if not m:
                    raise ValueError(f"{self.titulo}: bad token {token!r}")
                nota, valor, puntillo, tresillo, liga, acento = m.groups()
                if valor:
                    duracion = PPQ * 4 / int(valor)
                    if puntillo:
                        duracion *= 1.5
                    if tresillo:
                        duracion *= 2 / 3
                if nota == "r":
                    if ligada:
                        raise ValueError(f"{self.titulo}: tie into a rest at {token!r}")
                    t += duracion
                    continue
                n = altura(nota) + transporte
                if ligada:
                    if ligada[1] != n:
                        raise ValueError(f"{self.titulo}: tie between different notes at {token!r}")
                    comienzo, _, largo, v = ligada
                    largo += duracion
                else:
                    comienzo, largo = t, duracion
                    v = vel + self._acento(t) + (12 if acento else 0)
                t += duracion
                if liga:
                    ligada = (comienzo, n, largo, v)
                else:
                    ligada = None
                    # Lift a touch before the next note; long notes are not
                    # cut short by more than a sixteenth of a beat.
                    sonido = largo - min(largo * (1 - legato), PPQ / 16)
                    parte.pista.nota(comienzo, sonido, parte.canal, n, v)
                    if terceras:
                        segunda = _tercera_debajo(n, terceras)
                        if compases:
                            segunda = self._voz_de_acorde(compases, comienzo - inicio, n,
                                                          transporte, segunda)
                        parte.pista.nota(comienzo, sonido, parte.canal, segunda, v - 14)
            # Bars are checked where the text has bar lines: a wrong length
            # is a typing mistake that would shift everything after it. The
            # first bar may be a pickup and the last one may stop short.
            largo_compas = t - inicio_compas
            if "|" in texto and compas_texto.strip():
                corto = largo_compas < self.compas - 1
                primero = inicio_compas == inicio
                ultimo = compas_texto is campos[-1]
                if largo_compas > self.compas + 1 or (corto and not (primero or ultimo)):
                    raise ValueError(
                        f"{self.titulo}/{nombre}: bar {compas_texto.strip()!r} lasts "
                        f"{largo_compas / PPQ} quarters")
            inicio_compas = t
        if ligada:
            raise ValueError(f"{self.titulo}: melody ends on a tie")
        return int(round(t))

    def _voz_de_acorde(self, compases, desde_inicio, n, transporte, otra):
        """The chord tone 3 to 5 semitones under n, or otra if n is off the chord."""
        i = int(desde_inicio // self.compas)
        if i >= len(compases) or not compases[i] or compases[i][0] == "-":
            return otra
        simbolos = compases[i]
        parte_compas = (desde_inicio % self.compas) / self.compas
        raiz, intervalos, _ = acorde(simbolos[min(int(parte_compas * len(simbolos)), len(simbolos) - 1)])
        clases = {(raiz + transporte + x) % 12 for x in intervalos}
        if n % 12 not in clases:
            return otra
        for salto in (3, 4, 5):
            if (n - salto) % 12 in clases:
                return n - salto
        return otra

    def armonia(self, nombre, inicio, cifrado, patron, vel=60, grave=40, medio=55,
                transporte=0):
        """Plays a chord chart with a pattern; returns the tick where it ends.

        grave is the lowest bass note allowed, medio the lowest note of the
        chord in the middle register.
        """
        parte = self.partes[nombre]
        t = inicio
        cuartos_compas = 4 * self.num / self.den
        for campo in cifrado.split("|"):
            simbolos = campo.split()
            if not simbolos:
                continue
            for paso, largo, voz, v in patron:
                if paso >= cuartos_compas:
                    continue
                indice = min(int(paso * len(simbolos) / cuartos_compas), len(simbolos) - 1)
                if simbolos[indice] == "-":
                    continue  # a bar (or half bar) of silence
                raiz, intervalos, bajo = acorde(simbolos[indice])
                raiz = (raiz + transporte) % 12
                bajo = (bajo + transporte) % 12
                notas = self._voces(voz, raiz, intervalos, bajo, grave, medio)
                tick = t + paso * PPQ
                for n in notas:
                    parte.pista.nota(tick, largo * PPQ, parte.canal, n,
                                     vel + v + self._acento(tick) // 2)
            t += self.compas
        return t

    @staticmethod
    def _voces(voz, raiz, intervalos, bajo, grave, medio):
        if voz == "B":
            return [_en_registro(bajo, grave)]
        if voz == "Q":
            return [_en_registro((raiz + intervalos[2]) % 12, grave)]
        if voz == "T":
            return [_en_registro((raiz + intervalos[1]) % 12, grave)]
        # Chord tones in close position from the middle register upwards; a
        # ninth or a flat ninth goes on top, not in the cluster.
        basicos = [(raiz + i) % 12 for i in intervalos if i < 12]
        tonos = sorted(_en_registro(c, medio) for c in basicos)
        tonos += [_en_registro((raiz + i) % 12, tonos[-1]) for i in intervalos if i >= 12]
        if voz == "C":
            return tonos
        if voz == "C3":  # three voices: leave out the fifth of a four-note chord
            if len(tonos) > 3:
                quinta = _en_registro((raiz + intervalos[2]) % 12, medio)
                return [n for n in tonos if n != quinta][:3]
            return tonos
        i = int(voz) - 1
        return [tonos[i % len(tonos)] + 12 * (i // len(tonos))]

    def nota(self, nombre, tick, largo, altura_texto, vel):
        parte = self.partes[nombre]
        parte.pista.nota(tick, largo, parte.canal, altura(altura_texto), vel)

    def acorde_final(self, nombre, tick, largo, alturas, vel):
        for a in alturas.split():
            self.nota(nombre, tick, largo, a, vel)

    def pistas(self):
        return [self.conductor] + [p.pista for p in self.partes.values()]
