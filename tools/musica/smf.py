# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes Standard MIDI Files (format 1) from lists of events.

Only the Python standard library: the files must be reproducible on any
Debian machine with python3 and nothing else.
"""

import struct

PPQ = 480  # ticks per quarter note


def _vlq(n):
    """Variable-length quantity of the MIDI file format."""
    if n < 0:
        raise ValueError("negative delta time")
    bytes_ = [n & 0x7F]
    n >>= 7
    while n:
        bytes_.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(bytes_))


def _meta(tipo, datos):
    return bytes([0xFF, tipo]) + _vlq(len(datos)) + datos


class Pista:
    """One track chunk: events at absolute ticks, sorted when written."""

    def __init__(self, nombre):
        self.eventos = []  # (tick, order, bytes)
        self.nombre = nombre

    def _poner(self, tick, orden, datos):
        if tick < 0:
            raise ValueError("event before the start of the piece")
        self.eventos.append((int(round(tick)), orden, len(self.eventos), datos))

    def tempo(self, tick, bpm):
        micro = int(round(60_000_000 / bpm))
        self._poner(tick, 0, _meta(0x51, micro.to_bytes(3, "big")))

    def compas(self, tick, num, den):
        self._poner(tick, 0, _meta(0x58, bytes([num, den.bit_length() - 1, 24, 8])))

    def tonalidad(self, tick, alteraciones, menor):
        self._poner(tick, 0, _meta(0x59, struct.pack("bB", alteraciones, 1 if menor else 0)))

    def texto(self, tick, texto):
        self._poner(tick, 0, _meta(0x01, texto.encode("latin-1")))

    def control(self, tick, canal, numero, valor):
        self._poner(tick, 1, bytes([0xB0 | canal, numero, valor]))

    def programa(self, tick, canal, programa):
        self._poner(tick, 1, bytes([0xC0 | canal, programa]))

    def nota(self, tick, duracion, canal, nota, velocidad):
        if not 0 <= nota <= 127:
            raise ValueError(f"note {nota} out of the MIDI range")
        velocidad = max(1, min(127, int(round(velocidad))))
        inicio = int(round(tick))
        fin = max(inicio + 1, int(round(tick + duracion)))
        # Note-offs sort before note-ons at the same tick, so a repeated note
        # is released before it is struck again.
        self._poner(fin, 2, bytes([0x80 | canal, nota, 0]))
        self._poner(inicio, 3, bytes([0x90 | canal, nota, velocidad]))

    def ultimo_tick(self):
        return max((e[0] for e in self.eventos), default=0)

    def bytes(self, fin=None):
        cuerpo = bytearray(_vlq(0) + _meta(0x03, self.nombre.encode("latin-1")))
        anterior = 0
        for tick, _, _, datos in sorted(self.eventos):
            cuerpo += _vlq(tick - anterior) + datos
            anterior = tick
        cierre = anterior if fin is None else max(anterior, fin)
        cuerpo += _vlq(cierre - anterior) + _meta(0x2F, b"")
        return b"MTrk" + struct.pack(">I", len(cuerpo)) + bytes(cuerpo)


def escribir(ruta, pistas):
    """Format 1: the first track carries the tempo map, the others the notes.

    Every track ends at the same tick, so players that take the length of
    the file from its longest track agree with the tempo map.
    """
    fin = max(p.ultimo_tick() for p in pistas)
    datos = b"MThd" + struct.pack(">IHHH", 6, 1, len(pistas), PPQ)
    for p in pistas:
        datos += p.bytes(fin)
    with open(ruta, "wb") as f:
        f.write(datos)
    return fin


def segundos(mapa_tempo, hasta_tick):
    """Seconds from tick 0 to hasta_tick under a list of (tick, bpm)."""
    cambios = sorted(mapa_tempo)
    if not cambios or cambios[0][0] != 0:
        cambios.insert(0, (0, 120.0))
    total = 0.0
    for i, (tick, bpm) in enumerate(cambios):
        if tick >= hasta_tick:
            break
        siguiente = cambios[i + 1][0] if i + 1 < len(cambios) else hasta_tick
        tramo = min(siguiente, hasta_tick) - tick
        total += tramo / PPQ * 60.0 / bpm
    return total
