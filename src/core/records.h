// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The records the game keeps between runs: per player, what they played and
// won and their best figures in each game, and the ten best La Ronda totals.
// This is the rule part, with no file and no window: what a match that ended
// by its own rules adds, what counts as a new record, and the text format
// with its size limit. The program reads and writes the file in ui.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace poquer {

enum class Juego { Poquer, Ronda };

// One seat of a match that ended by its own rules.
struct ActaJugador {
    std::string nombre;
    bool computadora = false;
    bool ganador = false;
    // Dice poker: the hands this seat won, the largest pot it took and the
    // score of the best hand it showed at a settlement.
    std::int64_t manosGanadas = 0;
    std::optional<std::int32_t> mayorBote;
    std::optional<std::int32_t> mejorJugada;
    // La Ronda: the seat's total and its best turn.
    std::optional<std::int32_t> total;
    std::optional<std::int32_t> mejorTirada;

    bool operator==(const ActaJugador&) const = default;
};

// The seats in play when the match ended, in seat order.
struct ActaPartida {
    Juego juego = Juego::Poquer;
    std::vector<ActaJugador> jugadores;

    bool operator==(const ActaPartida&) const = default;
};

// A best figure and when it was made ("2026-12-17 21:30").
struct Marca {
    std::int32_t valor = 0;
    std::string fecha;

    bool operator==(const Marca&) const = default;
};

// What the records know of one name. A person and a computer seat of the same
// name are two entries.
struct FichaRecords {
    std::string nombre;
    bool computadora = false;

    std::int64_t partidasPoquer = 0;
    std::int64_t ganadasPoquer = 0;
    std::int64_t manosGanadas = 0;
    std::optional<std::int32_t> mayorBote;
    std::optional<Marca> mejorJugada; // the hand's score; DescribirPuntos words it

    std::int64_t partidasRonda = 0;
    std::int64_t ganadasRonda = 0;
    std::optional<Marca> mejorTotal;
    std::optional<std::int32_t> mejorTirada;

    bool operator==(const FichaRecords&) const = default;
};

// One of the ten best La Ronda totals.
struct PuestoRonda {
    std::string nombre;
    bool computadora = false;
    std::int32_t total = 0;
    std::string fecha;
    std::int32_t asientos = 0; // players in that match

    bool operator==(const PuestoRonda&) const = default;
};

constexpr std::size_t PuestosRonda = 10;

struct Records {
    std::vector<FichaRecords> jugadores; // in the order they first played
    std::vector<PuestoRonda> mejores;    // best first; equal totals, the older first

    bool operator==(const Records&) const = default;
};

// A record the match just made: a better hand or total than the player had
// before, or a place among the ten best totals.
struct NuevoRecord {
    enum Tipo { MejorJugada, MejorTotal, Puesto };
    Tipo tipo = MejorJugada;
    std::string nombre;
    bool computadora = false;
    std::int32_t valor = 0; // the hand's score, or the total
    int puesto = 0;         // 1..10, for a place

    bool operator==(const NuevoRecord&) const = default;
};

// Adds a match to the records, made at `fecha`, and returns its new records.
// A name's first best hand or total beats nothing, so it is no new record;
// a place in the ten always is.
std::vector<NuevoRecord> AnadirPartida(Records& records, const ActaPartida& acta, const std::string& fecha);

// The box that tells the new records, in Spanish; empty when there are none.
std::string TextoNuevosRecords(const std::vector<NuevoRecord>& nuevos);

// The file: UTF-8 text, one line a fact, fields apart by tabs, with a version
// number on its first line. Larger files are refused unread.
constexpr int VersionRecords = 1;
constexpr std::size_t LimiteRecords = 4 * 1024 * 1024;

std::string EscribirRecords(const Records& records);

struct LecturaRecords {
    enum Estado { Bien, Invalido, Posterior };
    Estado estado = Bien;
    Records records;     // when Bien
    std::string motivo;  // why not, in Spanish
};
LecturaRecords LeerRecords(std::string_view texto);

} // namespace poquer
