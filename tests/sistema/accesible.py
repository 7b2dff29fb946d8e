#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A blind player's match of each game, driven only through the
accessibility bus (AT-SPI), as a screen reader would: the dice are read by
their names and toggled through their action, the buttons pressed, the
message boxes read and answered. What a screen reader would say is taken
from the bus as it happens (the announcements and the alerts) and checked,
in order, against what the table showed.

    accesible.py <program> <folder for the transcript>

Run by accesible.sh inside a private D-Bus session, on an X server, in a
folder holding the game's media. The program is started here, once the
script listens: Qt sends only the events someone has asked for, and learns
of a listener that comes later only by a signal it may miss.
Exit status 0 when both matches were played and heard as they should, and
the program ended with status 0 after "Salir".
"""
import os
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The bindings call an action's name by a name they deprecate; there is no other.
warnings.filterwarnings("ignore", category=DeprecationWarning)

CARA = r"(As|Rey|Dama|Valet|Rojo|Negro)"
TIRADA = CARA + r"(, " + CARA + r"){4}"
VALORES = ["As", "K", "Q", "J", "Rojo", "Negro"]
PLAZO = 30

oido = []  # what a screen reader hears, in order: ("anuncio" | "alerta", text)
alertas_oidas = set()  # the paths of the message boxes already heard
fallos = []


def fallo(texto):
    fallos.append(texto)
    print("FALLO:", texto, file=sys.stderr)


# --- The bus -----------------------------------------------------------------

def al_evento(evento):
    # The announcement's words come in the text event itself: the name may
    # already be the next announcement's by the time it is read. A message
    # box is read when it shows, and it stays open until it is answered.
    try:
        if evento.type.startswith("object:text-changed:insert"):
            if evento.source.get_role() == Atspi.Role.NOTIFICATION:
                # What the game announced in one go comes as one, joined
                # by "; ".
                for parte in str(evento.any_data).split("; "):
                    oido.append(("anuncio", parte))
        elif evento.type.startswith("object:state-changed:showing") and evento.detail1:
            if evento.source.get_role() == Atspi.Role.ALERT:
                oir_alerta(evento.source)
    except GLib.Error:
        pass  # an object gone since: a box's inner widget, destroyed with it


def oir_alerta(caja):
    if caja.path not in alertas_oidas:
        alertas_oidas.add(caja.path)
        oido.append(("alerta", texto_de_alerta(caja)))


def texto_de_alerta(caja):
    # The box's own text is the label inside it that is not its caption.
    for hijo in hijos(caja):
        if hijo.get_role() == Atspi.Role.LABEL and hijo.get_name():
            return hijo.get_name()
    return caja.get_description() or caja.get_name()


def bombear(segundos=0.0):
    fin = time.monotonic() + segundos
    contexto = GLib.MainContext.default()
    while True:
        while contexto.iteration(False):
            pass
        if time.monotonic() >= fin:
            return
        time.sleep(0.005)


_bus = None


def accionar(objeto, nombre=None):
    """The object's action, without waiting for its answer: a button's
    handler may run a whole match, or open a message box that waits for us."""
    global _bus
    if _bus is None:
        sesion = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        direccion = sesion.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                     GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        _bus = Gio.DBusConnection.new_for_address_sync(
            direccion,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
    indice = 0
    if nombre is not None:
        nombres = [objeto.get_action_name(i) for i in range(objeto.get_n_actions())]
        if nombre not in nombres:
            raise RuntimeError("%s no tiene la acción %s (%s)" % (objeto.get_name(), nombre, nombres))
        indice = nombres.index(nombre)
    que = "%s (%s)" % (objeto.get_name(), nombre or indice)

    def respuesta(bus, resultado):
        try:
            if not bus.call_finish(resultado).unpack()[0]:
                fallo("la acción de %s no se hizo" % que)
        except GLib.Error as error:
            # The answer of a button that runs a whole match may come late or
            # never (the program has ended): only a refusal counts.
            if not any(k in str(error) for k in ("NoReply", "Disconnected", "Timeout")):
                fallo("la acción de %s falla: %s" % (que, error))

    _bus.call(objeto.app.bus_name, objeto.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (indice,)),
              GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None, respuesta)


# --- The tree ----------------------------------------------------------------

def hijos(objeto):
    try:
        return [objeto.get_child_at_index(i) for i in range(objeto.get_child_count())]
    except GLib.Error:
        return []


def recorrer(objeto):
    pila = [objeto]
    while pila:
        o = pila.pop()
        yield o
        pila.extend(reversed(hijos(o)))


def estado(objeto, que):
    objeto.clear_cache()
    return objeto.get_state_set().contains(que)


def visible(objeto):
    return estado(objeto, Atspi.StateType.SHOWING)


def activo(objeto):
    return estado(objeto, Atspi.StateType.SENSITIVE) and visible(objeto)


def habilitado(objeto):
    # A menu's items are not showing while the menu is closed.
    return estado(objeto, Atspi.StateType.SENSITIVE)


def nombre(objeto):
    objeto.clear_cache()
    return objeto.get_name()


def esperar(condicion, que, plazo=PLAZO):
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        bombear()
        resultado = condicion()
        if resultado:
            return resultado
        time.sleep(0.01)
    raise RuntimeError("no llega: " + que)


def aplicacion():
    escritorio = Atspi.get_desktop(0)
    for app in hijos(escritorio):
        if app.get_name() == "poquer":
            return app
    return None


def ventana(app, titulo):
    for v in hijos(app):
        if v.get_name() == titulo:
            return v
    return None


def buscar(raiz, rol, texto=None, solo_visibles=False):
    for o in recorrer(raiz):
        if o.get_role() == rol and (texto is None or o.get_name() == texto) and (not solo_visibles or visible(o)):
            return o
    return None


def alerta_abierta(app):
    for v in hijos(app):
        if v.get_role() == Atspi.Role.ALERT and visible(v):
            return v
    return None


def contestar(app):
    """The open message box, if any, answered with its button."""
    caja = alerta_abierta(app)
    if not caja:
        return False
    # Heard before it is answered, even if its event is still on its way:
    # what the program said before it opened is heard first.
    bombear()
    oir_alerta(caja)
    boton = buscar(caja, Atspi.Role.PUSH_BUTTON)
    accionar(boton)
    esperar(lambda: not visible(caja), "la caja se cierra")
    return True


def terminar_turno(app, boton, descarte):
    """Presses `boton` and waits for the turn to end; a refusal in a box
    is a failure, told with its text."""
    accionar(boton)
    fin = time.monotonic() + PLAZO
    while time.monotonic() < fin:
        bombear()
        if not activo(descarte):
            return True
        caja = alerta_abierta(app)
        if caja and activo(descarte):
            fallo("el turno no acaba: " + texto_de_alerta(caja))
            contestar(app)
            return False
        time.sleep(0.01)
    raise RuntimeError("no termina el turno tras %s; estados: %s" % (
        nombre(boton), [s.value_nick for s in boton.get_state_set().get_states()]))


def turnos_humanos(app, jugar, descarte, plazo):
    """Plays a match that "Jugar" starts: answers every box and yields
    each time a person's turn waits ("Descarte" on), until "Jugar" is back
    on, the match over."""
    accionar(jugar)
    esperar(lambda: not habilitado(jugar), "la partida empieza")
    fin = time.monotonic() + plazo
    while time.monotonic() < fin:
        bombear()
        if contestar(app):
            continue
        if habilitado(jugar):
            return
        if activo(descarte):
            yield
    raise RuntimeError("la partida no termina")


def menu(app, principal, item):
    objeto = buscar(principal, Atspi.Role.MENU_ITEM, item)
    if objeto is None:
        raise RuntimeError("no hay menú " + item)
    return objeto


# --- Checking what was heard ---------------------------------------------------

def comprobar_oido(desde, esperado, que):
    """`esperado` is a list of regular expressions; each must match, in
    order, an entry heard from index `desde` on (others may come between)."""
    oidos = ["%s: %s" % e for e in oido[desde:]]
    i = 0
    for patron in esperado:
        while i < len(oidos) and not re.fullmatch(patron, oidos[i]):
            i += 1
        if i == len(oidos):
            fallo("%s: no se oye «%s»" % (que, patron))
            return
        i += 1


def dados_de(principal, asiento):
    dados = []
    for k in range(1, 6):
        prefijo = "%s, dado %d: " % (asiento, k)
        d = next((o for o in recorrer(principal)
                  if o.get_role() == Atspi.Role.CHECK_BOX and nombre(o).startswith(prefijo)), None)
        if d is None:
            raise RuntimeError("no hay " + prefijo)
        dados.append(d)
    return dados


def caras(dados):
    return ", ".join(nombre(d).split(": ", 1)[1].split(",")[0] for d in dados)


# --- The matches ---------------------------------------------------------------

def poquer(app, principal, config):
    apuesta = buscar(config, Atspi.Role.TEXT, "Cuantía de la Apuesta")
    apuesta.set_text_contents("100000")
    esperar(lambda: apuesta.get_text(0, -1) == "100000", "la apuesta")
    accionar(buscar(config, Atspi.Role.PUSH_BUTTON, "Cerrar"))
    esperar(lambda: not visible(config), "se cierra la configuración")

    descarte = buscar(principal, Atspi.Role.PUSH_BUTTON, "Descarte", solo_visibles=True)
    plantarse = buscar(principal, Atspi.Role.PUSH_BUTTON, "Me Planto")
    mios = dados_de(principal, "Sin Nombre")
    jugar = menu(app, principal, "Jugar")
    desde = len(oido)
    turnos = 0
    for _ in turnos_humanos(app, jugar, descarte, PLAZO):
        turnos += 1
        if turnos == 1:
            # Dice 1 and 3 marked through their action: toggles, checked.
            for d in (mios[0], mios[2]):
                accionar(d, "Toggle")
            esperar(lambda: all(estado(d, Atspi.StateType.CHECKED) for d in (mios[0], mios[2])), "dados marcados")
            if not all(nombre(d).endswith(", marcado") for d in (mios[0], mios[2])):
                fallo("un dado marcado no lo dice: " + nombre(mios[0]))
            if any(estado(d, Atspi.StateType.CHECKED) for d in (mios[1], mios[3], mios[4])):
                fallo("un dado no marcado se lee marcado")
            terminar_turno(app, descarte, descarte)
        else:
            terminar_turno(app, plantarse, descarte)
        if turnos == 1:
            tirada = caras(mios)
            comprobar_oido(desde, [r"anuncio: Sin Nombre: " + re.escape(tirada)], "la tirada leída en los dados")

    if turnos < 1:
        fallo("ningún turno humano")
    comprobar_oido(desde, [
        r"anuncio: Descarte 0",
        r"anuncio: Dinero en la mesa: 100000",
        r"anuncio: Dinero de Sin Nombre: \$0",
        r"anuncio: Dinero en la mesa: 200000",
        r"anuncio: Dinero de Jugador 2: \$0",
        r"anuncio: Turno de Sin Nombre",
        r"anuncio: Sin Nombre: " + TIRADA,
        r"anuncio: Turno de Jugador 2",
        r"anuncio: Jugador 2: " + TIRADA,
        r"anuncio: Descarte 1",
        r"anuncio: Turno de Sin Nombre",
        r"anuncio: Sin Nombre: " + TIRADA,
        r"anuncio: Turno de Jugador 2",
        r"(anuncio: Jugador 2 descarta: " + CARA + "(, " + CARA + r")*|alerta: El jugador Jugador 2 se planta\.)",
        r"alerta: (Juego para .* con .*|Hay Empate \(.*\)\. Se deja el dinero en la mesa para la proxima jugada\.)",
        r"alerta: .* ha sido Desplumado\. UHHHHH!",
    ], "póquer")
    # The computer's discard, when it discards, is followed by its throw.
    oidos = ["%s: %s" % e for e in oido[desde:]]
    for i, linea in enumerate(oidos):
        if linea.startswith("anuncio: Jugador 2 descarta: ") and not (
                i + 1 < len(oidos) and re.fullmatch(r"anuncio: Jugador 2: " + TIRADA, oidos[i + 1])):
            fallo("un descarte sin su tirada: " + " | ".join(oidos[i:i + 2]))


def la_ronda(app, principal, config):
    accionar(menu(app, principal, "Configurar"))
    esperar(lambda: visible(config), "la configuración")
    accionar(buscar(config, Atspi.Role.RADIO_BUTTON, "La Ronda"))
    panel = esperar(lambda: next((o for o in recorrer(principal) if o.get_role() == Atspi.Role.PANEL
                                  and o.get_name() == "La Ronda" and visible(o)), None), "el panel de La Ronda")
    accionar(buscar(config, Atspi.Role.PUSH_BUTTON, "Cerrar"))
    esperar(lambda: not visible(config), "se cierra la configuración")

    tablero = buscar(panel, Atspi.Role.TABLE)
    descarte = buscar(panel, Atspi.Role.PUSH_BUTTON, "Descarte")
    radios = {nombre(r): r for r in recorrer(panel) if r.get_role() == Atspi.Role.RADIO_BUTTON}
    jugar = menu(app, principal, "Jugar")
    desde = len(oido)
    usados = []
    for _ in turnos_humanos(app, jugar, descarte, 4 * PLAZO):
        # The first value this player has not used yet.
        libre = next(v for v in VALORES if v not in usados)
        accionar(radios[libre])
        esperar(lambda: estado(radios[libre], Atspi.StateType.CHECKED), "el valor marcado")
        terminar_turno(app, descarte, descarte)
        usados.append(libre)

    if len(usados) != 6:
        fallo("turnos humanos: %d, no 6" % len(usados))

    # The scoreboard as a table: its hidden headers name the players and the
    # values, and each cell is found by them.
    if tablero.get_n_rows() != 8 or tablero.get_n_columns() != 5:
        fallo("el tablero mide %d x %d" % (tablero.get_n_rows(), tablero.get_n_columns()))
    columnas = [tablero.get_column_description(c) for c in range(5)]
    filas = [tablero.get_row_description(f) for f in range(8)]
    if columnas != ["", "Sin Nombre", "Jugador 2", "Jugador 3", "Jugador 4"]:
        fallo("columnas del tablero: %s" % columnas)
    if filas != ["", "As", "K", "Q", "J", "Rojo", "Negro", "TOTAL"]:
        fallo("filas del tablero: %s" % filas)
    cabeceras = [nombre(tablero.get_column_header(1)), nombre(tablero.get_row_header(7))]
    if cabeceras != ["Sin Nombre", "TOTAL"]:
        fallo("cabeceras de la columna 1 y la fila 7: %s" % cabeceras)
    totales = [nombre(tablero.get_accessible_at(7, c)) for c in (1, 2)]

    esperado = []
    for ronda in range(6):
        esperado += [
            r"anuncio: Turno de Sin Nombre",
            r"anuncio: Sin Nombre: " + TIRADA,
            r"anuncio: Sin Nombre: " + TIRADA,
            r"anuncio: Sin Nombre: " + TIRADA,
            r"anuncio: Sin Nombre, %s: \d+ puntos\. TOTAL: \d+" % usados[ronda],
            r"anuncio: Turno de Jugador 2",
            r"anuncio: Jugador 2: " + TIRADA,
            r"anuncio: Jugador 2 elige (As|K|Q|J|Rojo|Negro)",
            r"anuncio: Jugador 2: " + TIRADA,
            r"anuncio: Jugador 2: " + TIRADA,
            r"anuncio: Jugador 2, (As|K|Q|J|Rojo|Negro): \d+ puntos\. TOTAL: \d+",
        ]
    ganador = "Sin Nombre" if int(totales[0]) >= int(totales[1]) else "Jugador 2"
    esperado.append(r"alerta: Ha ganado %s con %s puntos\." % (ganador, totales[0 if ganador == "Sin Nombre" else 1]))
    # The records start empty here: both totals enter the ten best, which
    # one more box tells after the winner's.
    perdedor = "Jugador 2 \\(ordenador\\)" if ganador == "Sin Nombre" else "Sin Nombre"
    ganador_record = "Sin Nombre" if ganador == "Sin Nombre" else "Jugador 2 \\(ordenador\\)"
    esperado.append(r"alerta: ¡Nuevos récords!\n%s entra en los diez mejores totales de La Ronda: puesto 1, con \d+ puntos\."
                    r"\n%s entra en los diez mejores totales de La Ronda: puesto 2, con \d+ puntos\."
                    % (ganador_record, perdedor))
    comprobar_oido(desde, esperado, "La Ronda")
    finales = [t for (k, t) in oido[desde:] if k == "anuncio" and ", " in t and "TOTAL: " in t]
    if not finales or not finales[-2].endswith("TOTAL: " + totales[0]) or not finales[-1].endswith("TOTAL: " + totales[1]):
        fallo("los totales oídos no son los del tablero: %s / %s" % (finales[-2:], totales))


def records(app, principal):
    """The records window, as a screen reader finds it after the two
    matches: one table a tab, each with its column headers and a row for
    each of the two players; closed with its "Cerrar"."""
    accionar(menu(app, principal, "Récords"))
    ventana_records = esperar(lambda: ventana(app, "Récords"), "la ventana Récords")
    esperar(lambda: visible(ventana_records), "la ventana de récords se muestra")
    tablas = [
        ("Poker de Dados", "Récords de Poker de Dados",
         ["Jugador", "Tipo", "Partidas", "Ganadas", "Manos ganadas", "Mayor bote", "Mejor jugada", "Fecha de la jugada"], 2),
        ("La Ronda", "Récords de La Ronda",
         ["Jugador", "Tipo", "Partidas", "Ganadas", "Mejor total", "Fecha del total", "Mejor tirada"], 2),
        ("Los diez mejores", "Los diez mejores totales de La Ronda",
         ["Puesto", "Jugador", "Tipo", "Total", "Fecha", "Jugadores"], 2),
    ]
    for pestana, titulo, cabeceras, filas in tablas:
        accionar(buscar(ventana_records, Atspi.Role.PAGE_TAB, pestana))
        tabla = esperar(lambda: buscar(ventana_records, Atspi.Role.TABLE, titulo, solo_visibles=True),
                        "la tabla " + titulo)
        columnas = [tabla.get_column_description(c) for c in range(tabla.get_n_columns())]
        if columnas != cabeceras:
            fallo("%s: columnas %s" % (titulo, columnas))
        if tabla.get_n_rows() != filas:
            fallo("%s: %d filas, no %d" % (titulo, tabla.get_n_rows(), filas))
        if nombre(tabla.get_column_header(0)) != cabeceras[0]:
            fallo("%s: la cabecera de la primera columna es %s" % (titulo, nombre(tabla.get_column_header(0))))
    jugadores = sorted(nombre(tabla.get_accessible_at(f, 1)) for f in range(2))
    if jugadores != ["Jugador 2", "Sin Nombre"]:
        fallo("los diez mejores: %s" % jugadores)
    accionar(buscar(ventana_records, Atspi.Role.PUSH_BUTTON, "Cerrar"))
    esperar(lambda: not visible(ventana_records), "se cierra la ventana de récords")


def main():
    programa = sys.argv[1]
    salida = sys.argv[2] if len(sys.argv) > 2 else None
    Atspi.init()
    oyente = Atspi.EventListener.new(al_evento)
    for tipo in ("object:text-changed:insert", "object:state-changed:showing"):
        oyente.register(tipo)
    bombear(0.1)
    juego = subprocess.Popen([programa])
    try:
        resultado = jugar(salida)
    except (RuntimeError, GLib.Error) as error:
        fallo(str(error))
        for k, t in oido[-15:]:
            print("   %s: %s" % (k, t), file=sys.stderr)
        resultado = 1
    try:
        estado = juego.wait(timeout=10)
    except subprocess.TimeoutExpired:
        juego.kill()
        juego.wait()
        fallo("el juego no termina con Salir")
        return 1
    if estado != 0:
        fallo("el juego termina con estado %d" % estado)
        return 1
    return resultado


def jugar(salida):
    app = esperar(aplicacion, "el juego en el bus")
    principal = esperar(lambda: ventana(app, "POQUER DE DADOS"), "la ventana POQUER DE DADOS")
    # A media file missing here is told at start-up: answered like any box.
    bombear(0.3)
    contestar(app)
    accionar(menu(app, principal, "Configurar"))
    config = esperar(lambda: ventana(app, "Configuración."), "la ventana Configuración.")
    esperar(lambda: visible(config), "la configuración se muestra")

    try:
        poquer(app, principal, config)
        la_ronda(app, principal, config)
        records(app, principal)
    finally:
        if salida:
            os.makedirs(salida, exist_ok=True)
            with open(os.path.join(salida, "oido.txt"), "w", encoding="utf-8") as f:
                for k, t in oido:
                    f.write("%s: %s\n" % (k, t))
    accionar(menu(app, principal, "Salir"))
    bombear(0.2)
    if fallos:
        return 1
    print("partidas oídas: %d anuncios y alertas" % len(oido))
    return 0


if __name__ == "__main__":
    sys.exit(main())
