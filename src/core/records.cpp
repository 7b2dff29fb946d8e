// SPDX-License-Identifier: GPL-2.0-or-later
#include "records.h"

#include "reglas.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <utility>

namespace poquer {

namespace {

// Far beyond any number of matches a person can play, and far from the
// limits of the arithmetic.
constexpr std::int64_t MaximoCuenta = 1'000'000'000'000'000;
// The most a La Ronda match can give: a total, and one turn (fifteen hits
// of the As).
constexpr std::int32_t MaximoTotal = 315;
constexpr std::int32_t MaximoTirada = 90;

// The first field of the file's first line; LeerRecords refuses any text whose first line does not
// start with it and a tab, and EscribirRecords writes it followed by a tab and VersionRecords.
constexpr std::string_view Cabecera = "poquer-records";

using Clave = std::pair<std::string, bool>;

// Finds the entry of this name and kind by a linear search, or appends a zeroed one, so entries
// keep the order in which they first appeared. The reference points into the vector, so a later
// append to records.jugadores may leave it dangling.
FichaRecords& Ficha(Records& records, const std::string& nombre, bool computadora)
{
    for (FichaRecords& f : records.jugadores)
        if (f.nombre == nombre && f.computadora == computadora)
            return f;
    FichaRecords& f = records.jugadores.emplace_back();
    f.nombre = nombre;
    f.computadora = computadora;
    return f;
}

// Keeps the larger of two optional figures. An empty `otro` changes nothing, any present `otro`
// beats an empty `actual`, and a tie keeps `actual`.
template <typename T>
void Mayor(std::optional<T>& actual, const std::optional<T>& otro)
{
    if (otro && (!actual || *otro > *actual))
        actual = otro;
}

// A best figure: the first one of a name beats nothing, a later one is a new
// record only when it is strictly better.
bool Mejorar(std::optional<Marca>& marca, std::optional<std::int32_t> valor, const std::string& fecha)
{
    if (!valor)
        return false;
    if (!marca) {
        marca = Marca{*valor, fecha};
        // The figure is stored but reported as no record: a name's first value is not announced.
        return false;
    }
    // An equal value keeps the older mark and its date.
    if (*valor <= marca->valor)
        return false;
    marca = Marca{*valor, fecha};
    return true;
}

// Two seats of one name in one match are one player of that match: the
// match counts once for the name, with the better of their figures.
std::vector<ActaJugador> UnaVezPorNombre(const std::vector<ActaJugador>& asientos)
{
    // The first seat of a name keeps its place; each later seat of that name and kind is folded
    // into it. For example, two seats of one name with totals 40 and 55 become one seat with total
    // 55 whose hands won are the sum of both.
    std::vector<ActaJugador> unidos;
    for (const ActaJugador& a : asientos) {
        auto igual = std::find_if(unidos.begin(), unidos.end(), [&a](const ActaJugador& u) {
            return u.nombre == a.nombre && u.computadora == a.computadora;
        });
        if (igual == unidos.end()) {
            unidos.push_back(a);
            continue;
        }
        // The merged seat has won if either seat won.
        igual->ganador = igual->ganador || a.ganador;
        igual->manosGanadas += a.manosGanadas;
        Mayor(igual->mayorBote, a.mayorBote);
        Mayor(igual->mejorJugada, a.mejorJugada);
        Mayor(igual->total, a.total);
        Mayor(igual->mejorTirada, a.mejorTirada);
    }
    return unidos;
}

// The form of a name used in the new-record box, which tells a computer seat apart from a person
// of the same name.
std::string Nombrado(const std::string& nombre, bool computadora)
{
    return computadora ? nombre + " (ordenador)" : nombre;
}

// The file's text.

std::string Escapar(std::string_view texto)
{
    std::string escrito;
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        // Tab and newline separate fields and lines, so they and the backslash itself get
        // two-character escapes. Other control bytes and DEL become \xHH, so byte 0x01 is written
        // as \x01. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 intact.
        if (c == '\\')
            escrito += "\\\\";
        else if (c == '\t')
            escrito += "\\t";
        else if (c == '\n')
            escrito += "\\n";
        else if (c == '\r')
            escrito += "\\r";
        else if (u < 0x20 || u == 0x7f) {
            // Four characters and the terminator; u is below 0x80 here, so two hex digits always
            // suffice.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            escrito += hex;
        } else
            escrito += c;
    }
    return escrito;
}

std::optional<std::string> Desescapar(std::string_view campo)
{
    std::string texto;
    for (std::size_t i = 0; i < campo.size(); ++i) {
        if (campo[i] != '\\') {
            texto += campo[i];
            continue;
        }
        // A backslash at the end of the field has nothing to escape.
        if (++i == campo.size())
            return std::nullopt;
        switch (campo[i]) {
        case '\\': texto += '\\'; break;
        case 't': texto += '\t'; break;
        case 'n': texto += '\n'; break;
        case 'r': texto += '\r'; break;
        case 'x': {
            unsigned valor = 0;
            // Two characters must follow the x: with i on the x, index i+2 has to exist.
            if (i + 2 >= campo.size())
                return std::nullopt;
            const auto [fin, error] = std::from_chars(campo.data() + i + 1, campo.data() + i + 3, valor, 16);
            // Checking `fin` rejects an escape with only one hex digit, such as \x4g.
            if (error != std::errc() || fin != campo.data() + i + 3)
                return std::nullopt;
            // Any byte from 0 to 255 can come out here, which is why Linea::Texto checks UTF-8
            // after unescaping.
            texto += static_cast<char>(valor);
            // Skips the two digits; the loop's ++i then steps past the second.
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return texto;
}

// Well-formed UTF-8: no stray or overlong sequences, no surrogates, nothing
// past U+10FFFF.
bool EsUtf8(std::string_view texto)
{
    for (std::size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        std::size_t largo;
        std::uint32_t punto;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            largo = 2;
            punto = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            largo = 3;
            punto = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            largo = 4;
            punto = c & 0x07;
        } else
            return false;
        // A sequence cut off by the end of the text.
        if (i + largo > texto.size())
            return false;
        for (std::size_t k = 1; k < largo; ++k) {
            const auto s = static_cast<unsigned char>(texto[i + k]);
            if ((s & 0xc0) != 0x80)
                return false;
            punto = (punto << 6) | (s & 0x3f);
        }
        // Three-byte forms below U+0800 are overlong and U+D800..U+DFFF are surrogates. Four-byte
        // forms below U+10000 are overlong, and a 0xf4 lead can still reach past the top: F4 90 80
        // 80 decodes to 0x110000.
        if ((largo == 3 && (punto < 0x800 || (punto >= 0xd800 && punto <= 0xdfff))) ||
            (largo == 4 && (punto < 0x10000 || punto > 0x10ffff)))
            return false;
        i += largo;
    }
    return true;
}

std::optional<std::int64_t> Numero(std::string_view campo, std::int64_t minimo, std::int64_t maximo)
{
    std::int64_t valor = 0;
    // from_chars takes a leading minus but no plus sign or blanks. Requiring `fin` at the end
    // makes "12x" fail. A value too large for int64 comes back as an error, so it fails too.
    const auto [fin, error] = std::from_chars(campo.data(), campo.data() + campo.size(), valor);
    if (campo.empty() || error != std::errc() || fin != campo.data() + campo.size() || valor < minimo ||
        valor > maximo)
        return std::nullopt;
    return valor;
}

// "2026-12-17 21:30", as the program writes the moment of a record.
bool EsFecha(std::string_view f)
{
    constexpr std::string_view forma = "0000-00-00 00:00";
    if (f.size() != forma.size())
        return false;
    for (std::size_t i = 0; i < f.size(); ++i)
        if (forma[i] == '0' ? (f[i] < '0' || f[i] > '9') : f[i] != forma[i])
            return false;
    return true;
}

std::string Opcional(const std::optional<std::int32_t>& valor)
{
    // "-" is the file's mark for a missing datum, which Linea::Falta reads back.
    return valor ? std::to_string(*valor) : "-";
}

const char* Tipo(bool computadora) { return computadora ? "ordenador" : "persona"; }

// Thrown by Linea::Fallo and caught only in LeerRecords, where `motivo` becomes the reading's
// reason.
class ErrorLectura {
public:
    std::string motivo;
};

// One line of the file, read field by field; every fault names the line.
class Linea {
public:
    // Splits on every tab and keeps empty fields, so n tabs give n+1 fields. The fields are views
    // into `texto`, which must outlive the Linea.
    Linea(std::string_view texto, std::size_t numero) : numero_(numero)
    {
        for (std::size_t inicio = 0;;) {
            const std::size_t tab = texto.find('\t', inicio);
            campos_.push_back(texto.substr(inicio, tab == std::string_view::npos ? std::string_view::npos : tab - inicio));
            if (tab == std::string_view::npos)
                break;
            inicio = tab + 1;
        }
    }

    // Always valid, because the split yields at least one field.
    std::string_view Clase() const { return campos_[0]; }

    // The accessors index campos_ unchecked, so callers check the count first.
    void Campos(std::size_t n) const
    {
        if (campos_.size() != n)
            Fallo("tiene " + std::to_string(campos_.size()) + " campos y debería tener " + std::to_string(n));
    }

    std::string Texto(std::size_t i) const
    {
        std::optional<std::string> t = Desescapar(campos_[i]);
        // Unescaped text must also be UTF-8, since a \x escape can produce any byte.
        if (!t || !EsUtf8(*t))
            Fallo("tiene una secuencia de escape incorrecta");
        return *t;
    }

    bool Computadora(std::size_t i) const
    {
        if (campos_[i] == "persona")
            return false;
        if (campos_[i] != "ordenador")
            Fallo("no dice si el jugador es una persona o el ordenador");
        return true;
    }

    std::int64_t Entero(std::size_t i, std::int64_t minimo, std::int64_t maximo) const
    {
        const std::optional<std::int64_t> n = Numero(campos_[i], minimo, maximo);
        if (!n)
            Fallo("tiene un número fuera de lugar");
        return *n;
    }

    std::optional<std::int32_t> Opcional32(std::size_t i, std::int64_t minimo, std::int64_t maximo) const
    {
        if (Falta(i))
            return std::nullopt;
        // Entero throws for any value outside the bounds, so with bounds inside int32 the cast is
        // exact.
        return static_cast<std::int32_t>(Entero(i, minimo, maximo));
    }

    std::string Fecha(std::size_t i) const
    {
        if (!EsFecha(campos_[i]))
            Fallo("tiene una fecha incorrecta");
        return std::string(campos_[i]);
    }

    bool Falta(std::size_t i) const { return campos_[i] == "-"; }

    // Throws rather than returns, which is what lets the accessors dereference their optionals
    // after calling it.
    [[noreturn]] void Fallo(const std::string& que) const
    {
        throw ErrorLectura{"la línea " + std::to_string(numero_) + " " + que};
    }

private:
    std::size_t numero_;
    std::vector<std::string_view> campos_;
};

void LeerPoquer(const Linea& l, FichaRecords& f)
{
    l.Campos(10);
    f.partidasPoquer = l.Entero(3, 0, MaximoCuenta);
    // Wins are bounded by the games just read, so a line with 3 games and 5 wins fails.
    f.ganadasPoquer = l.Entero(4, 0, f.partidasPoquer);
    f.manosGanadas = l.Entero(5, 0, MaximoCuenta);
    f.mayorBote = l.Opcional32(6, INT32_MIN, INT32_MAX);
    // The best hand's score, words and date come as all "-" or all present. A group that is only
    // partly missing fails on the first field that does not parse.
    if (l.Falta(7) && l.Falta(8) && l.Falta(9))
        return;
    // Only non-negative here; whether a hand can score it is left to DescribirPuntos.
    const auto puntos = static_cast<std::int32_t>(l.Entero(7, 0, INT32_MAX));
    const std::optional<std::string> descripcion = DescribirPuntos(puntos);
    // The words are there for a person reading the file; the score is what
    // counts, and the two must agree.
    if (!descripcion || *descripcion != l.Texto(8))
        l.Fallo("tiene una jugada que no existe");
    f.mejorJugada = Marca{puntos, l.Fecha(9)};
}

void LeerRonda(const Linea& l, FichaRecords& f)
{
    l.Campos(8);
    f.partidasRonda = l.Entero(3, 0, MaximoCuenta);
    f.ganadasRonda = l.Entero(4, 0, f.partidasRonda);
    // The total and its date are present together; if only one is "-", the Entero or Fecha that
    // reads it fails.
    if (!(l.Falta(5) && l.Falta(6)))
        f.mejorTotal = Marca{static_cast<std::int32_t>(l.Entero(5, 0, MaximoTotal)), l.Fecha(6)};
    f.mejorTirada = l.Opcional32(7, 0, MaximoTirada);
}

PuestoRonda LeerPuesto(const Linea& l)
{
    l.Campos(6);
    PuestoRonda p;
    p.nombre = l.Texto(1);
    p.computadora = l.Computadora(2);
    p.total = static_cast<std::int32_t>(l.Entero(3, 0, MaximoTotal));
    p.fecha = l.Fecha(4);
    // A match has from one to four players.
    p.asientos = static_cast<std::int32_t>(l.Entero(5, 1, 4));
    return p;
}

Records LeerLineas(std::string_view texto)
{
    Records r;
    // The key includes the line's class, so a name may have one poquer and one ronda line, but not
    // two of either.
    std::set<std::pair<Clave, std::string>> vistas;
    // The first line, the version, was read before.
    std::size_t numero = 2;
    // `numero` counts blank and comment lines too, so messages give the line as it stands in the
    // file.
    for (std::size_t inicio = 0; inicio < texto.size(); ++numero) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos)
            fin = texto.size();
        std::string_view linea = texto.substr(inicio, fin - inicio);
        // Past the last line `inicio` goes beyond the size and ends the loop, so a final newline
        // adds no empty line.
        inicio = fin + 1;
        // A file saved again by an editor that ends lines in CR LF.
        if (!linea.empty() && linea.back() == '\r')
            linea.remove_suffix(1);
        if (linea.empty() || linea.front() == '#')
            continue;
        const Linea l(linea, numero);
        if (l.Clase() == "diez") {
            r.mejores.push_back(LeerPuesto(l));
            // Checked after the push, so it is the eleventh diez line that fails.
            if (r.mejores.size() > PuestosRonda)
                l.Fallo("es uno más de los diez mejores");
            continue;
        }
        if (l.Clase() != "poquer" && l.Clase() != "ronda")
            l.Fallo("no es de ninguna clase conocida");
        // The count is checked before Texto(1) and Computadora(2) read fields by index.
        l.Campos(l.Clase() == "poquer" ? 10 : 8);
        const Clave clave{l.Texto(1), l.Computadora(2)};
        if (!vistas.insert({clave, std::string(l.Clase())}).second)
            l.Fallo("repite un jugador");
        FichaRecords& f = Ficha(r, clave.first, clave.second);
        if (l.Clase() == "poquer")
            LeerPoquer(l, f);
        else
            LeerRonda(l, f);
    }
    // A stable sort, so equal totals keep their order in the file.
    std::stable_sort(r.mejores.begin(), r.mejores.end(),
                     [](const PuestoRonda& a, const PuestoRonda& b) { return a.total > b.total; });
    return r;
}

} // namespace

std::vector<NuevoRecord> AnadirPartida(Records& records, const ActaPartida& acta, const std::string& fecha)
{
    std::vector<NuevoRecord> nuevos;
    // Counts use the merged seats, so each name gets one match however many seats it had.
    for (const ActaJugador& a : UnaVezPorNombre(acta.jugadores)) {
        FichaRecords& f = Ficha(records, a.nombre, a.computadora);
        if (acta.juego == Juego::Poquer) {
            ++f.partidasPoquer;
            // A bool adds as 0 or 1.
            f.ganadasPoquer += a.ganador;
            f.manosGanadas += a.manosGanadas;
            Mayor(f.mayorBote, a.mayorBote);
            // Mejorar returns true only for a present value, so the dereference is backed.
            if (Mejorar(f.mejorJugada, a.mejorJugada, fecha))
                nuevos.push_back({NuevoRecord::MejorJugada, a.nombre, a.computadora, *a.mejorJugada, 0});
        } else {
            ++f.partidasRonda;
            f.ganadasRonda += a.ganador;
            Mayor(f.mejorTirada, a.mejorTirada);
            if (Mejorar(f.mejorTotal, a.total, fecha))
                nuevos.push_back({NuevoRecord::MejorTotal, a.nombre, a.computadora, *a.total, 0});
        }
    }

    if (acta.juego == Juego::Ronda) {
        std::vector<const ActaJugador*> conTotal;
        // The ten best use every seat, not the merged ones, so two seats of one name can each take
        // a place.
        for (const ActaJugador& a : acta.jugadores)
            if (a.total)
                conTotal.push_back(&a);
        // Best first, so that a total of this match never pushes down one
        // that this match put in before it.
        std::stable_sort(conTotal.begin(), conTotal.end(),
                         [](const ActaJugador* a, const ActaJugador* b) { return *a->total > *b->total; });
        for (const ActaJugador* a : conTotal) {
            // Behind every equal total: the older keeps its place.
            const auto lugar = std::find_if(records.mejores.begin(), records.mejores.end(),
                                            [a](const PuestoRonda& p) { return p.total < *a->total; });
            // For example, with totals 200, 150 and 150 in the list, a new 150 lands at index 3,
            // behind both older 150s, and is reported as place 4.
            const auto puesto = static_cast<std::size_t>(lugar - records.mejores.begin());
            // Ten entries all at least as high: no place.
            if (puesto >= PuestosRonda)
                continue;
            records.mejores.insert(lugar, PuestoRonda{a->nombre, a->computadora, *a->total, fecha,
                                                      static_cast<std::int32_t>(conTotal.size())});
            // Inserting into a full list pushes the lowest entry out.
            if (records.mejores.size() > PuestosRonda)
                records.mejores.resize(PuestosRonda);
            // `puesto` counts from 0, and places are told from 1 to 10.
            nuevos.push_back({NuevoRecord::Puesto, a->nombre, a->computadora, *a->total, static_cast<int>(puesto) + 1});
        }
    }
    return nuevos;
}

std::string TextoNuevosRecords(const std::vector<NuevoRecord>& nuevos)
{
    if (nuevos.empty())
        return {};
    std::string texto = nuevos.size() == 1 ? "¡Nuevo récord!" : "¡Nuevos récords!";
    for (const NuevoRecord& n : nuevos) {
        const std::string quien = Nombrado(n.nombre, n.computadora);
        texto += '\n';
        switch (n.tipo) {
        case NuevoRecord::MejorJugada: {
            // A score that DescribirPuntos cannot word is shown as the number.
            std::string jugada = DescribirPuntos(n.valor).value_or(std::to_string(n.valor));
            // The face's name is filled with blanks to six letters; in a
            // sentence they would stand before the full stop.
            jugada.erase(jugada.find_last_not_of(' ') + 1);
            texto += "Mejor jugada de " + quien + ": " + jugada + ".";
            break;
        }
        case NuevoRecord::MejorTotal:
            texto += "Mejor total de " + quien + " en La Ronda: " + std::to_string(n.valor) + " puntos.";
            break;
        case NuevoRecord::Puesto:
            texto += quien + " entra en los diez mejores totales de La Ronda: puesto " + std::to_string(n.puesto) +
                     ", con " + std::to_string(n.valor) + " puntos.";
            break;
        }
    }
    return texto;
}

std::string EscribirRecords(const Records& records)
{
    // The header line that LeerRecords checks first: Cabecera, a tab and the version.
    std::string t = std::string(Cabecera) + '\t' + std::to_string(VersionRecords) + '\n';
    t += "# Récords de Póquer de Dados. Un dato por campo, separados por tabuladores; \"-\" es un dato que falta.\n"
         "# poquer\tnombre\ttipo\tpartidas\tganadas\tmanos ganadas\tmayor bote\tpuntos de la mejor jugada\t"
         "mejor jugada\tfecha\n"
         "# ronda\tnombre\ttipo\tpartidas\tganadas\tmejor total\tfecha\tmejor tirada\n"
         "# diez\tnombre\ttipo\ttotal\tfecha\tjugadores\n";
    for (const FichaRecords& f : records.jugadores) {
        // The name is escaped so that a tab or newline in it cannot split fields or lines.
        const std::string quien = Escapar(f.nombre) + '\t' + Tipo(f.computadora) + '\t';
        // A game's line is written only when it holds something, so an entry that played only La
        // Ronda has no poquer line.
        if (f.partidasPoquer > 0 || f.manosGanadas > 0 || f.mayorBote || f.mejorJugada) {
            t += "poquer\t" + quien + std::to_string(f.partidasPoquer) + '\t' + std::to_string(f.ganadasPoquer) +
                 '\t' + std::to_string(f.manosGanadas) + '\t' + Opcional(f.mayorBote) + '\t';
            if (f.mejorJugada)
                t += std::to_string(f.mejorJugada->valor) + '\t' +
                     Escapar(DescribirPuntos(f.mejorJugada->valor).value_or("?")) + '\t' + f.mejorJugada->fecha;
            else
                t += "-\t-\t-";
            t += '\n';
        }
        if (f.partidasRonda > 0 || f.mejorTotal || f.mejorTirada) {
            t += "ronda\t" + quien + std::to_string(f.partidasRonda) + '\t' + std::to_string(f.ganadasRonda) + '\t';
            t += f.mejorTotal ? std::to_string(f.mejorTotal->valor) + '\t' + f.mejorTotal->fecha : "-\t-";
            t += '\t' + Opcional(f.mejorTirada) + '\n';
        }
    }
    // Written in list order, which keeps the best-first order and, among equal totals, their
    // existing order.
    for (const PuestoRonda& p : records.mejores)
        t += "diez\t" + Escapar(p.nombre) + '\t' + Tipo(p.computadora) + '\t' + std::to_string(p.total) + '\t' +
             p.fecha + '\t' + std::to_string(p.asientos) + '\n';
    return t;
}

LecturaRecords LeerRecords(std::string_view texto)
{
    LecturaRecords l;
    // Returns a copy of `l` after marking it invalid, so every refusal carries its reason and
    // empty records.
    auto invalido = [&l](std::string motivo) {
        l.estado = LecturaRecords::Invalido;
        l.motivo = std::move(motivo);
        return l;
    };
    // Refused before any scanning, whatever its content.
    if (texto.size() > LimiteRecords)
        return invalido("es demasiado grande");
    const std::size_t fin = texto.find('\n');
    // With no newline, the whole text is the first line.
    std::string_view primera = texto.substr(0, fin);
    if (!primera.empty() && primera.back() == '\r')
        primera.remove_suffix(1);
    // substr clamps at the end, so a line shorter than the header just differs from it.
    if (primera.substr(0, Cabecera.size() + 1) != std::string(Cabecera) + '\t')
        return invalido("no es un fichero de récords");
    // Zero and negative versions are invalid.
    const std::optional<std::int64_t> version = Numero(primera.substr(Cabecera.size() + 1), 1, INT32_MAX);
    if (!version)
        return invalido("no dice bien su versión");
    // A newer file is told apart from a broken one, and its lines are left unread.
    if (*version > VersionRecords) {
        l.estado = LecturaRecords::Posterior;
        l.motivo = "es de una versión más nueva del juego (" + std::to_string(*version) + ")";
        return l;
    }
    // Checked after the version, so a newer file gets Posterior even when it is not UTF-8.
    if (!EsUtf8(texto))
        return invalido("no es texto UTF-8");
    try {
        // A file made of only its first line gives empty records.
        l.records = LeerLineas(fin == std::string_view::npos ? std::string_view() : texto.substr(fin + 1));
    } catch (const ErrorLectura& error) {
        return invalido(error.motivo);
    }
    return l;
}

} // namespace poquer
