// SPDX-License-Identifier: GPL-2.0-or-later
#include "midi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace poquer {

namespace {

class Lector {
public:
    explicit Lector(std::span<const unsigned char> datos) : datos_(datos) {}
    bool Queda(std::size_t n) const { return n <= datos_.size() - pos_; }
    bool Fin() const { return pos_ >= datos_.size(); }
    bool Byte(unsigned char& b)
    {
        if (!Queda(1))
            return false;
        b = datos_[pos_++];
        return true;
    }
    bool Saltar(std::uint64_t n)
    {
        if (n > datos_.size() - pos_)
            return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool Be32(std::uint32_t& v)
    {
        if (!Queda(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | datos_[pos_++];
        return true;
    }
    bool Be16(std::uint16_t& v)
    {
        if (!Queda(2))
            return false;
        v = static_cast<std::uint16_t>(datos_[pos_] << 8 | datos_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    // A variable-length quantity: at most four bytes.
    bool VarLen(std::uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char b = 0;
            if (!Byte(b))
                return false;
            v = (v << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    std::span<const unsigned char> Sub(std::size_t n) const { return datos_.subspan(pos_, n); }

private:
    std::span<const unsigned char> datos_;
    std::size_t pos_ = 0;
};

// One event of a track, as far as this program cares.
struct Evento {
    std::uint64_t tick = 0;
    std::size_t numero = 0;  // in the track, from 1
    unsigned char estado = 0;  // status byte: 0x80..0xEF, 0xF0/0xF7 system exclusive, 0xFF meta
    unsigned char dato1 = 0, dato2 = 0;
    unsigned char tipoMeta = 0;
    std::span<const unsigned char> meta;
};

// Every event of one track in order; false when the track cannot be read
// through to its end.
template <typename F>
bool RecorrerPista(std::span<const unsigned char> pista, F&& alEvento)
{
    Lector l(pista);
    Evento e;
    unsigned char estado = 0;
    while (!l.Fin()) {
        ++e.numero;
        std::uint32_t delta = 0;
        if (!l.VarLen(delta))
            return false;
        e.tick += delta;
        unsigned char b = 0;
        if (!l.Byte(b))
            return false;
        if (b == 0xFF) {
            std::uint32_t largo = 0;
            if (!l.Byte(e.tipoMeta) || !l.VarLen(largo) || !l.Queda(largo))
                return false;
            e.estado = b;
            e.meta = l.Sub(largo);
            l.Saltar(largo);
            estado = 0;
            alEvento(e);
            if (e.tipoMeta == 0x2F)
                return true;
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            std::uint32_t largo = 0;
            if (!l.VarLen(largo) || !l.Saltar(largo))
                return false;
            estado = 0;
            e.estado = b;
            alEvento(e);
            continue;
        }
        if (b >= 0xF0)
            return false;  // no other system message belongs in a file
        if (b & 0x80) {
            estado = b;
            if (!l.Byte(e.dato1))
                return false;
        } else {
            if (estado == 0)
                return false;  // running status with nothing to run on
            e.dato1 = b;
        }
        e.estado = estado;
        e.dato2 = 0;
        const int tipo = estado & 0xF0;
        if (tipo != 0xC0 && tipo != 0xD0 && !l.Byte(e.dato2))
            return false;
        alEvento(e);
    }
    // A track without its end marker: FluidSynth plays it anyway.
    return true;
}

// The file's division (ticks per quarter note, or SMPTE when negative) and
// each of its tracks in turn; false when it cannot be read to its end.
template <typename F>
bool RecorrerPistas(std::span<const unsigned char> datos, std::uint16_t& division, F&& porPista)
{
    Lector l(datos);
    std::uint32_t largo = 0;
    std::uint16_t formato = 0, pistas = 0;
    if (!l.Queda(4) || std::memcmp(l.Sub(4).data(), "MThd", 4) != 0 || !l.Saltar(4) || !l.Be32(largo)
        || largo < 6 || !l.Queda(largo) || !l.Be16(formato) || !l.Be16(pistas) || !l.Be16(division)
        || !l.Saltar(largo - 6))
        return false;
    bool completo = true;
    std::size_t numero = 0;
    while (!l.Fin()) {
        if (!l.Queda(8))
            return false;
        const bool esPista = std::memcmp(l.Sub(4).data(), "MTrk", 4) == 0;
        l.Saltar(4);
        l.Be32(largo);
        if (!l.Queda(largo))
            return false;
        if (esPista && !porPista(l.Sub(largo), numero++))
            completo = false;
        l.Saltar(largo);
    }
    return completo;
}

// When an event happens in the order FluidSynth's player sends them: by
// tick, then at one tick track by track, then in the track's own order.
struct Momento {
    std::uint64_t tick = UINT64_MAX;
    std::size_t pista = 0, evento = 0;
    auto operator<=>(const Momento&) const = default;
};

struct Canal {
    Momento primeraNota, primerPrograma;
    std::set<int> programas;
};

} // namespace

ProgramasMidi LeerProgramasMidi(std::span<const unsigned char> datos)
{
    ProgramasMidi resultado;
    std::array<Canal, 16> canales;
    std::uint16_t division = 0;
    resultado.completo = RecorrerPistas(datos, division, [&](std::span<const unsigned char> pista, std::size_t numero) {
        return RecorrerPista(pista, [&](const Evento& e) {
            if (e.estado >= 0xF0)
                return;
            const int tipo = e.estado & 0xF0;
            Canal& canal = canales[static_cast<std::size_t>(e.estado & 0x0F)];
            const Momento ahora{e.tick, numero, e.numero};
            if (tipo == 0xC0) {
                canal.programas.insert(e.dato1 & 0x7F);
                canal.primerPrograma = std::min(canal.primerPrograma, ahora);
            } else if (tipo == 0x90 && e.dato2 != 0) {
                canal.primeraNota = std::min(canal.primeraNota, ahora);
            }
        });
    });
    for (std::size_t c = 0; c < canales.size(); ++c) {
        const Canal& canal = canales[c];
        if (canal.primeraNota.tick == UINT64_MAX)
            continue;  // a channel that never sounds needs no instrument
        std::set<int>& destino = c == 9 ? resultado.percusion : resultado.melodicos;
        destino.insert(canal.programas.begin(), canal.programas.end());
        // Notes before any program change play the default instrument.
        if (canal.primeraNota < canal.primerPrograma)
            destino.insert(0);
    }
    return resultado;
}

std::size_t EventosEnLaPeorVentana(std::span<const unsigned char> datos)
{
    struct Tempo {
        std::uint64_t tick;
        std::uint32_t microsPorNegra;
    };
    std::vector<std::uint64_t> ticks;
    std::vector<Tempo> tempos;
    std::uint16_t division = 0;
    RecorrerPistas(datos, division, [&](std::span<const unsigned char> pista, std::size_t) {
        return RecorrerPista(pista, [&](const Evento& e) {
            ticks.push_back(e.tick);
            if (e.estado == 0xFF && e.tipoMeta == 0x51 && e.meta.size() == 3)
                tempos.push_back({e.tick, static_cast<std::uint32_t>(e.meta[0] << 16 | e.meta[1] << 8 | e.meta[2])});
        });
    });
    if (ticks.empty())
        return 0;
    std::sort(ticks.begin(), ticks.end());
    std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });

    // Microseconds per tick: fixed for SMPTE time, else the tempo's (120
    // beats a minute until the first change) over the ticks per quarter.
    const bool smpte = (division & 0x8000) != 0;
    const double porCuadro = smpte ? (256 - (division >> 8)) * double(division & 0xFF) : 0.0;
    if ((smpte && porCuadro <= 0) || (!smpte && division == 0))
        return ticks.size();  // no time at all: everything at once
    auto microsPorTick = [&](std::uint32_t tempo) { return smpte ? 1e6 / porCuadro : double(tempo) / division; };

    double ahora = 0;  // microseconds at tick `desde`
    std::uint64_t desde = 0;
    std::uint32_t tempo = 500000;
    auto t = tempos.begin();
    std::size_t peor = 0, enVentana = 0;
    double ventana = -1;
    for (const std::uint64_t tick : ticks) {
        while (t != tempos.end() && t->tick <= tick) {
            ahora += double(t->tick - desde) * microsPorTick(tempo);
            desde = t->tick;
            tempo = t->microsPorNegra;
            ++t;
        }
        const double micros = ahora + double(tick - desde) * microsPorTick(tempo);
        const double esta = std::floor(micros / kMicrosVentanaMidi);
        enVentana = esta == ventana ? enVentana + 1 : 1;
        ventana = esta;
        peor = std::max(peor, enVentana);
    }
    return peor;
}

void ComprobarDensidadMidi(std::span<const unsigned char> datos, const std::string& ruta)
{
    const std::size_t eventos = EventosEnLaPeorVentana(datos);
    if (eventos > kEventosMaximosPorVentana)
        throw std::runtime_error("\"" + ruta + "\" tiene demasiados eventos MIDI a la vez (" + std::to_string(eventos)
                                 + " en " + std::to_string(kMicrosVentanaMidi / 1000)
                                 + " ms); el juego toca hasta " + std::to_string(kEventosMaximosPorVentana)
                                 + ", para que la música no detenga la mesa.");
}

} // namespace poquer
