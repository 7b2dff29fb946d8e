// SPDX-License-Identifier: GPL-2.0-or-later
#include "soundfont.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace poquer {

// ---------------------------------------------------------------------------
// Standard MIDI Files

namespace {

// Reads a byte span front to back with bounds checks. Each reader returns false when the span runs
// out, so callers stop at the first short field instead of reading past the end.
class Lector {
public:
    explicit Lector(std::span<const unsigned char> datos) : datos_(datos) {}
    // Written as n <= size - pos rather than pos + n <= size, so a huge n cannot wrap around. pos
    // never exceeds the size, so the subtraction never goes below zero.
    bool Queda(std::size_t n) const { return n <= datos_.size() - pos_; }
    bool Fin() const { return pos_ >= datos_.size(); }
    std::size_t Pos() const { return pos_; }
    bool Byte(unsigned char& b)
    {
        if (!Queda(1))
            return false;
        b = datos_[pos_++];
        return true;
    }
    // Takes a 64-bit count so a length from the file is checked whole before it is narrowed. A
    // skip past the end fails and leaves the position where it was.
    bool Saltar(std::uint64_t n)
    {
        if (n > datos_.size() - pos_)
            return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    // Big-endian, as MIDI stores its chunk lengths: the bytes 00 00 00 06 give 6.
    bool Be32(std::uint32_t& v)
    {
        if (!Queda(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | datos_[pos_++];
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
            // Seven bits per byte, with the high bit meaning more follow: 0x81 0x00 gives 1 << 7 |
            // 0 = 128. If the fourth byte still has its high bit set, the read fails, so values
            // stay below 2^28.
            v = (v << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }
    // Callers check Queda(n) before taking this view of the next n bytes; the position does not
    // move.
    std::span<const unsigned char> Sub(std::size_t n) const { return datos_.subspan(pos_, n); }

private:
    std::span<const unsigned char> datos_;
    std::size_t pos_ = 0;
};

// When an event happens in the order FluidSynth's player sends them: by
// tick, then at one tick track by track, then in the track's own order.
struct Momento {
    // UINT64_MAX marks a moment that never came, so std::min with any real event picks the event.
    std::uint64_t tick = UINT64_MAX;
    std::size_t pista = 0, evento = 0;
    // The defaulted comparison orders by tick, then track, then event within the track, which is
    // the order described above.
    auto operator<=>(const Momento&) const = default;
};

// What one channel does over the whole file: its first sounding note, its first program change and
// every program it is switched to.
struct Canal {
    Momento primeraNota, primerPrograma;
    std::set<int> programas;
};

// One track's events into the channels' record; false when the track cannot
// be read through to its end.
bool LeerPista(std::span<const unsigned char> pista, std::size_t numero, std::array<Canal, 16>& canales)
{
    Lector l(pista);
    std::uint64_t tick = 0;
    std::size_t evento = 0;
    // The running status: the last channel status byte. Meta and system-exclusive events reset it
    // to none, so a bare data byte right after one of them is rejected.
    unsigned char estado = 0;
    while (!l.Fin()) {
        // Every event is counted, meta events included, so the counter orders events within the
        // track as they appear.
        ++evento;
        std::uint32_t delta = 0;
        if (!l.VarLen(delta))
            return false;
        tick += delta;
        unsigned char b = 0;
        if (!l.Byte(b))
            return false;
        // A meta event is a type byte, a length and a body, which is skipped. Type 0x2F ends the
        // track, and anything after it in the chunk is ignored.
        if (b == 0xFF) {
            unsigned char tipo = 0;
            std::uint32_t largo = 0;
            if (!l.Byte(tipo) || !l.VarLen(largo) || !l.Saltar(largo))
                return false;
            estado = 0;
            if (tipo == 0x2F)
                return true;
            continue;
        }
        // A system-exclusive event is a length and a body, both skipped.
        if (b == 0xF0 || b == 0xF7) {
            std::uint32_t largo = 0;
            if (!l.VarLen(largo) || !l.Saltar(largo))
                return false;
            estado = 0;
            continue;
        }
        unsigned char dato1 = 0;
        if (b >= 0xF0)
            return false;  // no other system message belongs in a file
        // A status byte starts a new message and becomes the running status. A data byte reuses
        // the last status and is itself the message's first data byte.
        if (b & 0x80) {
            estado = b;
            if (!l.Byte(dato1))
                return false;
        } else {
            if (estado == 0)
                return false;  // running status with nothing to run on
            dato1 = b;
        }
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte; every other
        // channel message carries two.
        const int tipo = estado & 0xF0;
        Canal& canal = canales[static_cast<std::size_t>(estado & 0x0F)];
        const Momento ahora{tick, numero, evento};
        if (tipo == 0xC0) {
            canal.programas.insert(dato1 & 0x7F);
            canal.primerPrograma = std::min(canal.primerPrograma, ahora);
        } else if (tipo != 0xD0) {
            unsigned char dato2 = 0;
            if (!l.Byte(dato2))
                return false;
            // A note-on with velocity 0 counts as a note-off, so it does not mark the channel as
            // sounding.
            if (tipo == 0x90 && dato2 != 0)
                canal.primeraNota = std::min(canal.primeraNota, ahora);
        }
    }
    // A track without its end marker: FluidSynth plays it anyway.
    return true;
}

} // namespace

// Skips the header chunk and then walks every chunk by its length. Only MTrk chunks are parsed and
// numbered; other chunks are stepped over. A chunk that cannot be measured, or a track that cannot
// be parsed, marks the result incomplete, but tracks read before it still count.
ProgramasMidi LeerProgramasMidi(std::span<const unsigned char> datos)
{
    ProgramasMidi resultado;
    std::array<Canal, 16> canales;
    Lector l(datos);
    std::uint32_t largo = 0;
    // The header body is skipped whole, whatever its declared length; its format and division
    // fields are never read.
    if (!l.Queda(4) || std::memcmp(l.Sub(4).data(), "MThd", 4) != 0 || !l.Saltar(4) || !l.Be32(largo)
        || !l.Saltar(largo)) {
        resultado.completo = false;
        return resultado;
    }
    std::size_t pistas = 0;
    while (!l.Fin()) {
        if (!l.Queda(8)) {
            resultado.completo = false;
            break;
        }
        const bool esPista = std::memcmp(l.Sub(4).data(), "MTrk", 4) == 0;
        // The Queda(8) check above guarantees both of these reads succeed.
        l.Saltar(4);
        l.Be32(largo);
        if (!l.Queda(largo)) {
            resultado.completo = false;
            break;
        }
        if (esPista && !LeerPista(l.Sub(largo), pistas++, canales))
            resultado.completo = false;
        l.Saltar(largo);
    }
    // Index 9 is the drum channel, so its programs go to the percussion set.
    for (std::size_t c = 0; c < canales.size(); ++c) {
        const Canal& canal = canales[c];
        if (canal.primeraNota.tick == UINT64_MAX)
            continue;  // a channel that never sounds needs no instrument
        std::set<int>& destino = c == 9 ? resultado.percusion : resultado.melodicos;
        // Example: a first note at tick 0 and a change to program 24 at tick 480 give {24, 0}. If
        // the change comes first at the same tick, in the same or an earlier track, the result is
        // just {24}.
        destino.insert(canal.programas.begin(), canal.programas.end());
        // Notes before any program change play the default instrument.
        if (canal.primeraNota < canal.primerPrograma)
            destino.insert(0);
    }
    return resultado;
}

// ---------------------------------------------------------------------------
// SF2 files

struct SoundFontRecortable::Trozo {
    // A stretch of the image. It is either held in memory or read from the real file starting at
    // enFichero. Recortar lays the stretches end to end with no gaps.
    std::uint64_t inicio = 0;            // in the image
    std::uint64_t largo = 0;
    std::vector<unsigned char> memoria;  // empty: read from the real file
    std::uint64_t enFichero = 0;
};

struct SoundFontRecortable::Imagen {
    std::string ruta;  // the real file
    std::vector<Trozo> trozos;
    std::uint64_t largo = 0;
};

namespace {

// Little-endian, as RIFF and SF2 store all their numbers.
std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
unsigned Le16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

void PonerLe16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// Writes only the low 32 bits of v.
void AnadirLe32(std::vector<unsigned char>& b, std::uint64_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void AnadirLe16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// A RIFF chunk: id, length, body, with no pad byte added. Every table written here has an even
// length, because all SF2 record sizes are even.
void AnadirTrozo(std::vector<unsigned char>& b, const char* id, const std::vector<unsigned char>& contenido)
{
    b.insert(b.end(), id, id + 4);
    AnadirLe32(b, contenido.size());
    b.insert(b.end(), contenido.begin(), contenido.end());
}

[[noreturn]] void NoSirve(const std::string& ruta, const char* porque)
{
    throw std::runtime_error("\"" + ruta + "\": " + porque);
}

// Byte sizes of one record in each SF2 table: preset header, bag (presets and instruments alike),
// modulator, generator, instrument header and sample header.
constexpr std::size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;

// The images made so far, by the name FluidSynth is given.
std::mutex gMutexImagenes;
// No entry is ever erased, so a returned name stays loadable. An open handle holds its own
// shared_ptr to the image.
std::map<std::string, std::shared_ptr<const SoundFontRecortable::Imagen>> gImagenes;
// Makes each image name unique; it is read and incremented only under gMutexImagenes.
std::uint64_t gSiguienteImagen = 0;

} // namespace

// Walks the top-level chunks, reads the nine pdta tables into their members, checks the indices
// that link the tables, then lists the presets. Every failure throws through NoSirve, naming the
// file.
SoundFontRecortable::SoundFontRecortable(std::string ruta) : ruta_(std::move(ruta))
{
    std::ifstream f(ruta_, std::ios::binary);
    if (!f)
        NoSirve(ruta_, "no se puede abrir");
    f.seekg(0, std::ios::end);
    tamanoFichero_ = static_cast<std::uint64_t>(f.tellg());
    f.seekg(0);
    unsigned char cabecera[12];
    if (!f.read(reinterpret_cast<char*>(cabecera), 12) || std::memcmp(cabecera, "RIFF", 4) != 0
        || std::memcmp(cabecera + 8, "sfbk", 4) != 0)
        NoSirve(ruta_, "no es una SoundFont SF2");
    // The declared RIFF length is clamped to the file size, so a header that claims more than the
    // file holds cannot stretch the walk past the file's end.
    const std::uint64_t fin = std::min<std::uint64_t>(tamanoFichero_, 8 + static_cast<std::uint64_t>(Le32(cabecera + 4)));

    std::uint64_t inicioPdta = 0, largoPdta = 0;
    bool hayInfo = false, haySdta = false, hayPdta = false;
    std::uint64_t pos = 12;
    // Each step reads 12 bytes: the id, the length and, for a LIST, its type. A chunk with fewer
    // than 12 bytes left before fin is not visited.
    while (pos + 12 <= fin) {
        unsigned char h[12];
        f.seekg(static_cast<std::streamoff>(pos));
        if (!f.read(reinterpret_cast<char*>(h), 12))
            NoSirve(ruta_, "cabecera de trozo truncada");
        const std::uint64_t largo = Le32(h + 4);
        // Chunks are padded to an even length: a 7-byte chunk at offset 12 is followed by the next
        // one at 12 + 8 + 7 + 1 = 28.
        const std::uint64_t siguiente = pos + 8 + largo + (largo & 1);
        if (pos + 8 + largo > tamanoFichero_)
            NoSirve(ruta_, "trozo truncado");
        if (std::memcmp(h, "LIST", 4) == 0 && std::memcmp(h + 8, "INFO", 4) == 0) {
            // INFO is kept byte for byte with its header, plus a zero pad byte when its length is
            // odd, so every image can carry it unchanged.
            info_.resize(static_cast<std::size_t>(8 + largo + (largo & 1)), 0);
            f.seekg(static_cast<std::streamoff>(pos));
            f.read(reinterpret_cast<char*>(info_.data()), static_cast<std::streamsize>(8 + largo));
            hayInfo = true;
        } else if (std::memcmp(h, "LIST", 4) == 0 && std::memcmp(h + 8, "sdta", 4) == 0) {
            inicioSdta_ = pos;
            // Only the position and size of the sample list are kept; the samples are read from
            // the file when the synth asks for them.
            largoSdta_ = 8 + largo;
            haySdta = true;
        } else if (std::memcmp(h, "LIST", 4) == 0 && std::memcmp(h + 8, "pdta", 4) == 0) {
            if (largo < 4)
                NoSirve(ruta_, "tablas de presets vacías");
            // Skips the LIST header and its four-byte type, so the first table header sits at
            // inicioPdta.
            inicioPdta = pos + 12;
            largoPdta = largo - 4;
            hayPdta = true;
        }
        // Catches a short read of INFO as well as a failed seek or header read.
        if (!f)
            NoSirve(ruta_, "no se puede leer");
        pos = siguiente;
    }
    if (!hayInfo || !haySdta || !hayPdta)
        NoSirve(ruta_, "faltan trozos");
    // The sample list must end on an even boundary: an odd one gets its pad
    // byte from the file when it has one.
    if (largoSdta_ & 1) {
        // Example: an sdta list at offset 100 with declared length 7 gives largoSdta_ 15. Byte 115
        // must exist in the file, and the length then becomes 16.
        if (inicioSdta_ + largoSdta_ + 1 > tamanoFichero_)
            NoSirve(ruta_, "trozo de muestras impar");
        ++largoSdta_;
    }

    struct Sub {
        const char* id;
        std::vector<unsigned char>* destino;
        std::size_t registro;
    } subs[] = {{"phdr", &phdr_, kPhdr}, {"pbag", &pbag_, kBag}, {"pmod", &pmod_, kMod},
                {"pgen", &pgen_, kGen},  {"inst", &inst_, kInst}, {"ibag", &ibag_, kBag},
                {"imod", &imod_, kMod},  {"igen", &igen_, kGen},  {"shdr", &shdr_, kShdr}};
    // Each table straight into its place: the whole list at once would be
    // one more copy of it for nothing.
    std::uint64_t p = 0;
    // The tables must follow one another in exactly this order. Each must hold a whole number of
    // records and at least one, because its last record is the terminal one.
    for (Sub& s : subs) {
        unsigned char h[8];
        f.seekg(static_cast<std::streamoff>(inicioPdta + p));
        if (p + 8 > largoPdta || !f.read(reinterpret_cast<char*>(h), 8) || std::memcmp(h, s.id, 4) != 0)
            NoSirve(ruta_, "tablas de presets fuera de orden");
        const std::uint64_t largo = Le32(h + 4);
        // p + 8 <= largoPdta was checked just before, so largoPdta - p - 8 cannot wrap.
        if (largo > largoPdta - p - 8 || largo % s.registro != 0 || largo < s.registro)
            NoSirve(ruta_, "tabla de presets mal medida");
        s.destino->resize(static_cast<std::size_t>(largo));
        if (!f.read(reinterpret_cast<char*>(s.destino->data()), static_cast<std::streamsize>(largo)))
            NoSirve(ruta_, "no se puede leer");
        p += 8 + largo;
    }

    // Every preset's zones, and every zone's generators and modulators, must
    // lie in order inside their tables, or the cut would point astray.
    const std::size_t nPresets = phdr_.size() / kPhdr - 1;
    // A phdr table that holds only its terminal record lists no presets.
    if (nPresets == 0)
        NoSirve(ruta_, "no hay presets");
    // Each record's first index into the next table: never going back, and
    // inside that table.
    auto enOrden = [this](const std::vector<unsigned char>& tabla, std::size_t registro, std::size_t desplazamiento,
                          std::size_t limite, const char* porque) {
        // The terminal record is checked too, because its index bounds the last real record. The
        // limit is the record count of the next table, so every index, the terminal ones included,
        // names an existing record.
        unsigned previo = 0;
        for (std::size_t i = 0; i < tabla.size() / registro; ++i) {
            const unsigned v = Le16(tabla.data() + i * registro + desplazamiento);
            if (v < previo || v >= limite)
                NoSirve(ruta_, porque);
            previo = v;
        }
    };
    // The first bag of a preset header sits at offset 24 and of an instrument header at 20. A bag
    // holds its first generator at offset 0 and its first modulator at 2.
    enOrden(phdr_, kPhdr, 24, pbag_.size() / kBag, "zonas de preset desordenadas");
    enOrden(pbag_, kBag, 0, pgen_.size() / kGen, "generadores de preset desordenados");
    enOrden(pbag_, kBag, 2, pmod_.size() / kMod, "generadores de preset desordenados");
    enOrden(inst_, kInst, 20, ibag_.size() / kBag, "tablas de instrumentos desordenadas");
    enOrden(ibag_, kBag, 0, igen_.size() / kGen, "tablas de instrumentos desordenadas");
    enOrden(ibag_, kBag, 2, imod_.size() / kMod, "tablas de instrumentos desordenadas");
    // Bank at offset 22 and program at 20. The terminal record is left out of presets_.
    for (std::size_t i = 0; i < nPresets; ++i)
        presets_.push_back({static_cast<int>(Le16(phdr_.data() + i * kPhdr + 22)),
                            static_cast<int>(Le16(phdr_.data() + i * kPhdr + 20))});
}

// Example: melodic {0, 24} and percussion {0} keep the presets at bank 0 program 0, bank 8 program
// 24 and bank 128 program 0. An incomplete reading keeps every index.
std::vector<std::size_t> SoundFontRecortable::Necesarios(const ProgramasMidi& programas) const
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        const PresetSf2& p = presets_[i];
        const std::set<int>& buscados = p.banco >= 128 ? programas.percusion : programas.melodicos;
        if (!programas.completo || buscados.count(p.programa) != 0)
            indices.push_back(i);
    }
    return indices;
}

std::string SoundFontRecortable::Recortar(const std::vector<std::size_t>& indices) const
{
    // Ranges of one table's records through the "next record" convention of
    // SF2: record i owns [campo(i), campo(i + 1)).
    auto campo = [](const std::vector<unsigned char>& tabla, std::size_t registro, std::size_t desplazamiento,
                    std::size_t i) { return static_cast<std::size_t>(Le16(tabla.data() + i * registro + desplazamiento)); };
    // Appends records [desde, hasta) of `de`, each `registro` bytes long.
    auto copiar = [](std::vector<unsigned char>& a, const std::vector<unsigned char>& de, std::size_t desde,
                     std::size_t hasta, std::size_t registro) {
        a.insert(a.end(), de.begin() + static_cast<std::ptrdiff_t>(desde * registro),
                 de.begin() + static_cast<std::ptrdiff_t>(hasta * registro));
    };
    // Generator numbers from the SF2 standard: instrument, used in preset zones, and sampleID,
    // used in instrument zones.
    constexpr unsigned kGenInstrumento = 41, kGenMuestra = 53;

    // Repeats and order in the request do not matter: the cut always lists the chosen presets once
    // each, in ascending original order.
    std::vector<std::size_t> elegidos(indices);
    std::sort(elegidos.begin(), elegidos.end());
    elegidos.erase(std::unique(elegidos.begin(), elegidos.end()), elegidos.end());
    if (!elegidos.empty() && elegidos.back() >= presets_.size())
        throw std::out_of_range("no hay preset " + std::to_string(elegidos.back()));

    // Only the instruments those presets play, and only their samples (with
    // the other half of every stereo pair): FluidSynth parses and keeps
    // everything a font lists, used or not.
    const std::size_t nInst = inst_.size() / kInst - 1, nMuestras = shdr_.size() / kShdr - 1;
    // Maps each old index to its new one. The values start at 0 and are numbered below; the keys
    // stay sorted in ascending order.
    std::map<std::size_t, std::size_t> nuevoInst, nuevaMuestra;
    // Instrument amounts at or beyond nInst (the terminal record or past it) are not collected.
    for (const std::size_t p : elegidos)
        for (std::size_t b = campo(phdr_, kPhdr, 24, p); b < campo(phdr_, kPhdr, 24, p + 1); ++b)
            for (std::size_t g = campo(pbag_, kBag, 0, b); g < campo(pbag_, kBag, 0, b + 1); ++g)
                if (campo(pgen_, kGen, 0, g) == kGenInstrumento && campo(pgen_, kGen, 2, g) < nInst)
                    nuevoInst.emplace(campo(pgen_, kGen, 2, g), 0);
    std::vector<std::size_t> pendientes;
    for (const auto& [i, nuevo] : nuevoInst)
        for (std::size_t b = campo(inst_, kInst, 20, i); b < campo(inst_, kInst, 20, i + 1); ++b)
            for (std::size_t g = campo(ibag_, kBag, 0, b); g < campo(ibag_, kBag, 0, b + 1); ++g)
                if (campo(igen_, kGen, 0, g) == kGenMuestra && campo(igen_, kGen, 2, g) < nMuestras)
                    pendientes.push_back(campo(igen_, kGen, 2, g));
    // Follows sample links, stored at offset 42 of a sample header, until no new sample turns up.
    // A failed emplace stops at repeats, so a stereo pair pointing at each other ends the loop. A
    // link of 0 counts as none.
    while (!pendientes.empty()) {
        const std::size_t m = pendientes.back();
        pendientes.pop_back();
        if (!nuevaMuestra.emplace(m, 0).second)
            continue;
        const std::size_t enlace = campo(shdr_, kShdr, 42, m);
        if (enlace != 0 && enlace < nMuestras)
            pendientes.push_back(enlace);
    }
    // New numbers follow ascending old order: instruments {3, 7} become 0 and 1.
    std::size_t n = 0;
    for (auto& [viejo, nuevo] : nuevoInst)
        nuevo = n++;
    n = 0;
    for (auto& [viejo, nuevo] : nuevaMuestra)
        nuevo = n++;

    std::vector<unsigned char> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
    // One level of the font, presets or instruments: each chosen header with
    // its zones, their generators and modulators, the indices renumbered for
    // the cut tables, and the generator that names the level below (an
    // instrument, a sample) pointed at its new number. One beyond the table
    // stays out of range, as it was, for FluidSynth to deal with.
    struct Nivel {
        const std::vector<unsigned char>&cabeceras, &bags, &gens, &mods;
        std::size_t registro, indiceBag;
        unsigned genEnlace;
        const std::map<std::size_t, std::size_t>& renumerados;
    };
    auto copiarNivel = [&](const Nivel& de, std::size_t viejo, std::vector<unsigned char>& cabeceras,
                           std::vector<unsigned char>& bags, std::vector<unsigned char>& gens,
                           std::vector<unsigned char>& mods) {
        // Here `registro` is the byte offset at which the copied header starts in the output
        // table.
        const std::size_t registro = cabeceras.size();
        copiar(cabeceras, de.cabeceras, viejo, viejo + 1, de.registro);
        // Points the copied header's first bag at the next bag this call writes.
        PonerLe16(cabeceras.data() + registro + de.indiceBag, static_cast<unsigned>(bags.size() / kBag));
        for (std::size_t b = campo(de.cabeceras, de.registro, de.indiceBag, viejo);
             b < campo(de.cabeceras, de.registro, de.indiceBag, viejo + 1); ++b) {
            // Each new bag starts at the current ends of the cut generator and modulator tables.
            AnadirLe16(bags, static_cast<unsigned>(gens.size() / kGen));
            AnadirLe16(bags, static_cast<unsigned>(mods.size() / kMod));
            for (std::size_t g = campo(de.bags, kBag, 0, b); g < campo(de.bags, kBag, 0, b + 1); ++g) {
                const std::size_t gen = gens.size();
                copiar(gens, de.gens, g, g + 1, kGen);
                if (campo(de.gens, kGen, 0, g) == de.genEnlace) {
                    const auto n = de.renumerados.find(campo(de.gens, kGen, 2, g));
                    // Every in-range target was collected into the map above, so only targets that
                    // were out of range miss it; they become 0xFFFF.
                    PonerLe16(gens.data() + gen + 2,
                              static_cast<unsigned>(n != de.renumerados.end() ? n->second : 0xFFFF));
                }
            }
            // A bag's modulators are copied as one range, with no renumbering inside them.
            copiar(mods, de.mods, campo(de.bags, kBag, 2, b), campo(de.bags, kBag, 2, b + 1), kMod);
        }
    };
    const Nivel presets{phdr_, pbag_, pgen_, pmod_, kPhdr, 24, kGenInstrumento, nuevoInst};
    // Presets are written in ascending order and instruments in map order, so their positions
    // match the numbers the maps hand out.
    for (const std::size_t p : elegidos)
        copiarNivel(presets, p, phdr, pbag, pgen, pmod);
    const Nivel instrumentos{inst_, ibag_, igen_, imod_, kInst, 20, kGenMuestra, nuevaMuestra};
    for (const auto& [viejo, nuevo] : nuevoInst)
        copiarNivel(instrumentos, viejo, inst, ibag, igen, imod);
    // Sample headers have no bags; only their link is renumbered, and a link to a sample not kept
    // becomes 0.
    for (const auto& [viejo, nuevo] : nuevaMuestra) {
        const std::size_t registro = shdr.size();
        copiar(shdr, shdr_, viejo, viejo + 1, kShdr);
        const auto enlace = nuevaMuestra.find(campo(shdr_, kShdr, 42, viejo));
        PonerLe16(shdr.data() + registro + 42, enlace != nuevaMuestra.end() ? static_cast<unsigned>(enlace->second) : 0);
    }

    // The closing record of each table.
    auto cerrar = [&](std::vector<unsigned char>& tabla, const std::vector<unsigned char>& de, std::size_t registro,
                      std::size_t indice, std::size_t hijos) {
        const std::size_t final = tabla.size();
        copiar(tabla, de, de.size() / registro - 1, de.size() / registro, registro);
        PonerLe16(tabla.data() + final + indice, static_cast<unsigned>(hijos));
    };
    cerrar(phdr, phdr_, kPhdr, 24, pbag.size() / kBag);
    cerrar(inst, inst_, kInst, 20, ibag.size() / kBag);
    // The terminal sample header has no child index and is copied unchanged.
    copiar(shdr, shdr_, nMuestras, nMuestras + 1, kShdr);
    // The terminal bags point at the current ends of the generator and modulator tables. They are
    // written before the zero records below, so they index those terminal records.
    for (auto* bag : {&pbag, &ibag}) {
        const auto& gen = bag == &pbag ? pgen : igen;
        const auto& mod = bag == &pbag ? pmod : imod;
        AnadirLe16(*bag, static_cast<unsigned>(gen.size() / kGen));
        AnadirLe16(*bag, static_cast<unsigned>(mod.size() / kMod));
    }
    // Terminal modulator and generator records, all zero bytes.
    pmod.insert(pmod.end(), kMod, 0);
    imod.insert(imod.end(), kMod, 0);
    pgen.insert(pgen.end(), kGen, 0);
    igen.insert(igen.end(), kGen, 0);

    std::vector<unsigned char> tablas{'p', 'd', 't', 'a'};
    AnadirTrozo(tablas, "phdr", phdr);
    AnadirTrozo(tablas, "pbag", pbag);
    AnadirTrozo(tablas, "pmod", pmod);
    AnadirTrozo(tablas, "pgen", pgen);
    AnadirTrozo(tablas, "inst", inst);
    AnadirTrozo(tablas, "ibag", ibag);
    AnadirTrozo(tablas, "imod", imod);
    AnadirTrozo(tablas, "igen", igen);
    AnadirTrozo(tablas, "shdr", shdr);
    std::vector<unsigned char> pdta;
    AnadirTrozo(pdta, "LIST", tablas);

    auto imagen = std::make_shared<Imagen>();
    imagen->ruta = ruta_;
    // 12 bytes of RIFF header and form type, then INFO, samples and tables. The RIFF length
    // excludes its own first 8 bytes.
    const std::uint64_t total = 12 + info_.size() + largoSdta_ + pdta.size();
    std::vector<unsigned char> cabecera{'R', 'I', 'F', 'F'};
    AnadirLe32(cabecera, total - 8);
    cabecera.insert(cabecera.end(), {'s', 'f', 'b', 'k'});
    cabecera.insert(cabecera.end(), info_.begin(), info_.end());
    std::uint64_t pos = 0;
    // Lays the pieces end to end; a memory piece takes its length from its bytes. Example: with a
    // 200-byte INFO the header piece is 212 bytes long, so the sample piece starts at 212.
    auto poner = [&](Trozo t) {
        t.inicio = pos;
        if (!t.memoria.empty())
            t.largo = t.memoria.size();
        pos += t.largo;
        imagen->trozos.push_back(std::move(t));
    };
    poner({.inicio = 0, .largo = 0, .memoria = std::move(cabecera), .enFichero = 0});
    poner({.inicio = 0, .largo = largoSdta_, .memoria = {}, .enFichero = inicioSdta_});
    poner({.inicio = 0, .largo = 0, .memoria = std::move(pdta), .enFichero = 0});
    imagen->largo = pos;

    // The lock covers both the counter and the map.
    std::lock_guard<std::mutex> cierre(gMutexImagenes);
    const std::string nombre = "poquer-soundfont-" + std::to_string(++gSiguienteImagen) + ".sf2";
    gImagenes.emplace(nombre, std::move(imagen));
    return nombre;
}

// ---------------------------------------------------------------------------
// The loader's file callbacks

namespace {

// The handle FluidSynth holds for each open file. pos is the read position within an image; for a
// plain file the FILE keeps its own position.
struct Abierto {
    std::shared_ptr<const SoundFontRecortable::Imagen> imagen;  // null: a plain file
    std::FILE* fichero = nullptr;
    std::uint64_t pos = 0;
};

// A name made by Recortar opens the real file behind its image; any other name is opened as given.
// Returns null for a null name or a file that fopen cannot open.
void* AbrirFichero(const char* nombre)
{
    if (nombre == nullptr)
        return nullptr;
    auto abierto = std::make_unique<Abierto>();
    {
        // Copying the shared_ptr keeps the image alive for as long as this handle is open.
        std::lock_guard<std::mutex> cierre(gMutexImagenes);
        const auto encontrada = gImagenes.find(nombre);
        if (encontrada != gImagenes.end())
            abierto->imagen = encontrada->second;
    }
    abierto->fichero = std::fopen(abierto->imagen ? abierto->imagen->ruta.c_str() : nombre, "rb");
    if (abierto->fichero == nullptr)
        return nullptr;
    // The handle belongs to FluidSynth until it calls CerrarFichero.
    return abierto.release();
}

// Succeeds only when all `cuantos` bytes are read.
int LeerFichero(void* destino, fluid_long_long_t cuantos, void* manejador)
{
    auto* a = static_cast<Abierto*>(manejador);
    if (cuantos < 0)
        return FLUID_FAILED;
    auto* salida = static_cast<unsigned char*>(destino);
    std::uint64_t falta = static_cast<std::uint64_t>(cuantos);
    if (!a->imagen) {
        if (std::fread(salida, 1, static_cast<std::size_t>(falta), a->fichero) != falta)
            return FLUID_FAILED;
        return FLUID_OK;
    }
    // Walks the pieces in order. A read that crosses a boundary carries on in the next piece,
    // because pos has reached that piece's start.
    for (const SoundFontRecortable::Trozo& t : a->imagen->trozos) {
        if (falta == 0)
            break;
        if (a->pos < t.inicio || a->pos >= t.inicio + t.largo)
            continue;
        const std::uint64_t dentro = a->pos - t.inicio;
        const std::uint64_t n = std::min(falta, t.largo - dentro);
        // A file piece seeks before every read, because the FILE's position is not tracked between
        // calls.
        if (!t.memoria.empty()) {
            std::memcpy(salida, t.memoria.data() + dentro, static_cast<std::size_t>(n));
        } else if (fseeko(a->fichero, static_cast<off_t>(t.enFichero + dentro), SEEK_SET) != 0
                   || std::fread(salida, 1, static_cast<std::size_t>(n), a->fichero) != n) {
            return FLUID_FAILED;
        }
        salida += n;
        falta -= n;
        a->pos += n;
    }
    // A read that runs past the end of the image fails. Bytes before the end have still been
    // copied, and pos has moved past them.
    return falta == 0 ? FLUID_OK : FLUID_FAILED;
}

// Example: SEEK_END with -4 on a 1000-byte image puts pos at 996. An unknown origin fails.
int BuscarEnFichero(void* manejador, fluid_long_long_t desplazamiento, int origen)
{
    auto* a = static_cast<Abierto*>(manejador);
    if (!a->imagen)
        return fseeko(a->fichero, static_cast<off_t>(desplazamiento), origen) == 0 ? FLUID_OK : FLUID_FAILED;
    const long long base = origen == SEEK_SET ? 0
        : origen == SEEK_CUR                  ? static_cast<long long>(a->pos)
        : origen == SEEK_END                  ? static_cast<long long>(a->imagen->largo)
                                              : -1;
    if (base < 0)
        return FLUID_FAILED;
    const long long destino = base + desplazamiento;
    // Seeking exactly to the end is allowed. A target before the start or past the end fails and
    // leaves pos unchanged.
    if (destino < 0 || static_cast<std::uint64_t>(destino) > a->imagen->largo)
        return FLUID_FAILED;
    a->pos = static_cast<std::uint64_t>(destino);
    return FLUID_OK;
}

// Reports the image position, or the FILE's own position for a plain file.
fluid_long_long_t PosicionEnFichero(void* manejador)
{
    auto* a = static_cast<Abierto*>(manejador);
    if (!a->imagen)
        return static_cast<fluid_long_long_t>(ftello(a->fichero));
    return static_cast<fluid_long_long_t>(a->pos);
}

// Closes the file and frees the handle that AbrirFichero allocated.
int CerrarFichero(void* manejador)
{
    auto* a = static_cast<Abierto*>(manejador);
    std::fclose(a->fichero);
    delete a;
    return FLUID_OK;
}

} // namespace

// FluidSynth's default SF2 loader with its file access replaced by the functions above, so image
// names and plain paths both load through the usual parser. Returns null if the default loader
// cannot be created.
fluid_sfloader_t* CargadorRecortes(fluid_settings_t* ajustes)
{
    fluid_sfloader_t* cargador = new_fluid_defsfloader(ajustes);
    if (cargador == nullptr)
        return nullptr;
    fluid_sfloader_set_callbacks(cargador, AbrirFichero, LeerFichero, BuscarEnFichero, PosicionEnFichero,
                                 CerrarFichero);
    return cargador;
}

} // namespace poquer
