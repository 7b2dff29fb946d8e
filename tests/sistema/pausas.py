#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The real game, with its real pauses, as a screen reader meets it during
a dice-poker match (the person in seat 1, the computer in seat 2):

- keys struck in quick succession while the person's turn waits (a wait is
  a pause of 100 ms after each pump) are each taken once, none lost: three
  Space on the first die toggle it three times;
- from the person's throw until their turn comes round again, which holds
  the computer's turn and the 1000 ms pause after it, a client of the
  accessibility bus asks the window's name and a die's name over and over,
  and every question is answered at once.

    pausas.py <program>

Run by pausas.sh inside a private D-Bus session, on an X server, in a folder
holding the game's media. Exit status 0 when all held and the program ended
with status 0 after "Salir".
"""
import statistics
import subprocess
import sys
import time

import accesible as a
from accesible import Atspi, GLib

# Generous for a machine shared with builds; what is printed is the figure.
MEDIANA_MAXIMA = 100.0  # ms
PEOR_MAXIMA = 500.0  # ms; a sleeping program answered only after its pause, 1000 ms

cambios_dado = []  # checked-state changes of the person's first die, in order


def al_evento(evento):
    a.al_evento(evento)
    try:
        if evento.type.startswith("object:state-changed:checked") and \
                evento.source.get_name().startswith("Sin Nombre, dado 1"):
            cambios_dado.append(bool(evento.detail1))
    except GLib.Error:
        pass


def preguntar(esperas, pregunta):
    """Asks, and notes how long the answer took."""
    inicio = time.monotonic()
    respuesta = pregunta()
    esperas.append((time.monotonic() - inicio) * 1000)
    return respuesta


def teclas(*nombres):
    ventana = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^POQUER DE DADOS$"],
                             capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", ventana], check=True)
    subprocess.run(["xdotool", "key", "--delay", "40", *nombres], check=True)


def esperar_turno(app, descarte):
    def turno():
        a.contestar(app)
        return a.activo(descarte)
    a.esperar(turno, "el turno de Sin Nombre", plazo=90)


def partida(app, principal):
    descarte = a.buscar(principal, Atspi.Role.PUSH_BUTTON, "Descarte", solo_visibles=True)
    if descarte is None:
        raise RuntimeError("no hay botón Descarte")
    a.accionar(a.menu(app, principal, "Jugar"))
    esperar_turno(app, descarte)

    # The keyboard is on the first die once the turn waits.
    dado = a.dados_de(principal, "Sin Nombre")[0]
    antes = a.estado(dado, Atspi.StateType.CHECKED)
    teclas("space", "space", "space")
    a.esperar(lambda: len(cambios_dado) >= 3, "las tres teclas")
    a.bombear(1.0)
    if len(cambios_dado) != 3 or a.estado(dado, Atspi.StateType.CHECKED) == antes:
        a.fallo("tres Space sobre el dado 1 lo cambian %d veces: %s" % (len(cambios_dado), cambios_dado))

    # The person throws; the computer's turn and its pause follow.
    otro = a.dados_de(principal, "Jugador 2")[0]
    esperas = []
    a.accionar(descarte)
    apagado = False
    fin = time.monotonic() + 90
    while time.monotonic() < fin:
        a.bombear()
        # Every question of the loop is timed; only answering a box is not.
        if preguntar(esperas, lambda: a.alerta_abierta(app)):
            a.contestar(app)
            continue
        preguntar(esperas, lambda: a.nombre(principal))
        preguntar(esperas, lambda: a.nombre(otro))
        if not preguntar(esperas, lambda: a.activo(descarte)):
            apagado = True
        elif apagado:
            break
        time.sleep(0.02)
    else:
        raise RuntimeError("el turno de Sin Nombre no vuelve")

    mediana = statistics.median(esperas)
    peor = max(esperas)
    print("preguntas: %d, mediana %.1f ms, peor %.1f ms" % (len(esperas), mediana, peor))
    if mediana > MEDIANA_MAXIMA or peor > PEOR_MAXIMA:
        a.fallo("las preguntas esperan: mediana %.1f ms, peor %.1f ms" % (mediana, peor))

    a.accionar(a.menu(app, principal, "Cancelar Juego Actual"))
    jugar = a.menu(app, principal, "Jugar")
    a.esperar(lambda: a.contestar(app) or a.habilitado(jugar), "la partida acaba")


def main():
    programa = sys.argv[1]
    Atspi.init()
    oyente = Atspi.EventListener.new(al_evento)
    for tipo in ("object:text-changed:insert", "object:state-changed:showing", "object:state-changed:checked"):
        oyente.register(tipo)
    a.bombear(0.1)
    juego = subprocess.Popen([programa])
    try:
        app = a.esperar(a.aplicacion, "el juego en el bus")
        principal = a.esperar(lambda: a.ventana(app, "POQUER DE DADOS"), "la ventana POQUER DE DADOS")
        a.bombear(0.3)
        a.contestar(app)
        partida(app, principal)
        a.accionar(a.menu(app, principal, "Salir"))
    except (RuntimeError, GLib.Error, subprocess.CalledProcessError) as error:
        a.fallo(str(error))
    try:
        estado = juego.wait(timeout=20)
    except subprocess.TimeoutExpired:
        juego.kill()
        juego.wait()
        a.fallo("el juego no termina con Salir")
        return 1
    if estado != 0:
        a.fallo("el juego termina con estado %d" % estado)
    return 1 if a.fallos else 0


if __name__ == "__main__":
    sys.exit(main())
