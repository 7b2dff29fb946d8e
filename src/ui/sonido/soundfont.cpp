// SPDX-License-Identifier: GPL-2.0-or-later
#include "soundfont.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <mutex>
#include <stdexcept>

namespace poquer {

// ---------------------------------------------------------------------------
// SF2 files

struct SoundFontRecortable::Trozo {
    // One piece of the image: bytes [inicio, inicio + largo) of the image come from `memoria` when
    // it holds bytes, or otherwise from the real file starting at offset `enFichero`.
    std::uint64_t inicio = 0;            // in the image
    std::uint64_t largo = 0;
    std::vector<unsigned char> memoria;  // empty: read from the real file
    std::uint64_t enFichero = 0;
};

// The cut font as the loader sees it: its pieces are laid end to end in `trozos`, so `largo` is
// the sum of their lengths and each piece's `inicio` is the end of the one before.
struct SoundFontRecortable::Imagen {
    std::string ruta;  // the real file
    std::vector<Trozo> trozos;
    std::uint64_t largo = 0;
};

namespace {

// Little-endian, as every number in a RIFF file is: bytes 10 00 00 00 give 16.
std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
unsigned Le16(const unsigned char* p) { return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8; }

// Overwrites two bytes in place; a value above 0xFFFF keeps only its low 16 bits.
void PonerLe16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// Writes only the low four bytes of `v`, least significant first.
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
// One RIFF chunk: the four-byte id, the 32-bit length, then the contents. No pad byte is added.
// Every table record size used here is even, so the tables and the list that holds them come out
// even.
void AnadirTrozo(std::vector<unsigned char>& b, const char* id, const std::vector<unsigned char>& contenido)
{
    b.insert(b.end(), id, id + 4);
    AnadirLe32(b, contenido.size());
    b.insert(b.end(), contenido.begin(), contenido.end());
}

// The message quotes the path before the reason, as in "\"a.sf2\": trozo truncado".
[[noreturn]] void NoSirve(const std::string& ruta, const char* porque)
{
    throw std::runtime_error("\"" + ruta + "\": " + porque);
}

// Record sizes in bytes of the SF2 preset tables: preset headers, bags, modulators, generators,
// instrument headers and sample headers.
constexpr std::size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;

// The images made so far, by the name FluidSynth is given.
std::mutex gMutexImagenes;
// Written by Registrar and read by AbrirFichero, always under gMutexImagenes. The shared_ptr lets
// an open handle keep its image alive.
std::map<std::string, std::shared_ptr<const SoundFontRecortable::Imagen>> gImagenes;
// Incremented before use, so the first name made ends in "-1.sf2" and no two names repeat.
std::uint64_t gSiguienteImagen = 0;

} // namespace

// The nine pdta tables in the order the file must list them, each with the member it is read into
// and its record size. LeerTablas walks this list in turn.
const std::array<SoundFontRecortable::Tabla, 9>& SoundFontRecortable::Tablas()
{
    using S = SoundFontRecortable;
    static const std::array<Tabla, 9> tablas{{{"phdr", &S::phdr_, kPhdr}, {"pbag", &S::pbag_, kBag},
                                             {"pmod", &S::pmod_, kMod}, {"pgen", &S::pgen_, kGen},
                                             {"inst", &S::inst_, kInst}, {"ibag", &S::ibag_, kBag},
                                             {"imod", &S::imod_, kMod}, {"igen", &S::igen_, kGen},
                                             {"shdr", &S::shdr_, kShdr}}};
    return tablas;
}

// The steps depend on their order. LeerListas finds the pdta list, LeerTablas fills the tables
// from it, and ComprobarIndices checks them before presets_ reads any header.
SoundFontRecortable::SoundFontRecortable(std::string ruta) : ruta_(std::move(ruta))
{
    std::ifstream f(ruta_, std::ios::binary);
    if (!f)
        NoSirve(ruta_, "no se puede abrir");
    const auto [inicioPdta, largoPdta] = LeerListas(f);
    LeerTablas(f, inicioPdta, largoPdta);
    ComprobarIndices();
    // The last phdr record closes the table and is not a preset, so it is skipped. Offsets 22 and
    // 20 of a header are SF2's bank and preset number.
    for (std::size_t i = 0; i + 1 < phdr_.size() / kPhdr; ++i)
        presets_.push_back({static_cast<int>(Le16(phdr_.data() + i * kPhdr + 22)),
                            static_cast<int>(Le16(phdr_.data() + i * kPhdr + 20))});
}

// The RIFF lists: INFO is kept as it is, the samples' place is noted, and
// the place of the preset tables is returned.
std::pair<std::uint64_t, std::uint64_t> SoundFontRecortable::LeerListas(std::ifstream& f)
{
    // The real size bounds every chunk check below.
    f.seekg(0, std::ios::end);
    tamanoFichero_ = static_cast<std::uint64_t>(f.tellg());
    f.seekg(0);
    unsigned char cabecera[12];
    if (!f.read(reinterpret_cast<char*>(cabecera), 12) || std::memcmp(cabecera, "RIFF", 4) != 0
        || std::memcmp(cabecera + 8, "sfbk", 4) != 0)
        NoSirve(ruta_, "no es una SoundFont SF2");
    // The RIFF size counts everything after its first eight bytes. It is clamped to the file's
    // real size, so a header that claims more cannot walk the loop past the end.
    const std::uint64_t fin = std::min<std::uint64_t>(tamanoFichero_, 8 + std::uint64_t{Le32(cabecera + 4)});

    std::uint64_t inicioPdta = 0, largoPdta = 0;
    bool haySdta = false, hayPdta = false;
    // Each step needs a full 12-byte header: id, length and list type. A chunk of length 5 at
    // position 12 moves the loop to 12 + 8 + 5 + 1 = 26, because odd chunks carry a pad byte.
    for (std::uint64_t pos = 12; pos + 12 <= fin;) {
        unsigned char h[12];
        f.seekg(static_cast<std::streamoff>(pos));
        if (!f.read(reinterpret_cast<char*>(h), 12))
            NoSirve(ruta_, "cabecera de trozo truncada");
        const std::uint64_t largo = Le32(h + 4);
        // The chunk's contents must lie inside the file, whatever the RIFF header claimed.
        if (pos + 8 + largo > tamanoFichero_)
            NoSirve(ruta_, "trozo truncado");
        const bool lista = std::memcmp(h, "LIST", 4) == 0;
        if (lista && std::memcmp(h + 8, "INFO", 4) == 0) {
            // Keeps the whole LIST, its 8-byte header included, plus a zero pad byte when the
            // length is odd. A length of 27 gives 36 bytes, the last one zero. A second INFO list
            // would replace the first.
            info_.assign(static_cast<std::size_t>(8 + largo + (largo & 1)), 0);
            f.seekg(static_cast<std::streamoff>(pos));
            f.read(reinterpret_cast<char*>(info_.data()), static_cast<std::streamsize>(8 + largo));
        } else if (lista && std::memcmp(h + 8, "sdta", 4) == 0) {
            // The samples are only located, never read here; their length includes the 8-byte LIST
            // header, because the image copies them from the file along with that header.
            inicioSdta_ = pos;
            largoSdta_ = 8 + largo;
            haySdta = true;
        } else if (lista && std::memcmp(h + 8, "pdta", 4) == 0) {
            if (largo < 4)
                NoSirve(ruta_, "tablas de presets vacías");
            // Skips the LIST header and its "pdta" type, which the four bytes subtracted from the
            // length account for.
            inicioPdta = pos + 12;
            largoPdta = largo - 4;
            hayPdta = true;
        }
        // Catches a failed read of INFO, which the checks above do not test.
        if (!f)
            NoSirve(ruta_, "no se puede leer");
        pos += 8 + largo + (largo & 1);
    }
    // `info_` gets at least eight bytes when an INFO list is found, so empty means there was none.
    if (info_.empty() || !haySdta || !hayPdta)
        NoSirve(ruta_, "faltan trozos");
    // The sample list must end on an even boundary: an odd one gets its pad
    // byte from the file when it has one.
    if (largoSdta_ & 1) {
        // The pad byte must really be in the file, because the image reads the sample list
        // straight from it.
        if (inicioSdta_ + largoSdta_ + 1 > tamanoFichero_)
            NoSirve(ruta_, "trozo de muestras impar");
        ++largoSdta_;
    }
    return {inicioPdta, largoPdta};
}

// The nine preset tables, each straight into its place, in the order SF2
// sets: the whole list at once would be one more copy of it for nothing.
void SoundFontRecortable::LeerTablas(std::ifstream& f, std::uint64_t inicio, std::uint64_t largoTotal)
{
    // Offset inside the pdta contents of the next sub-chunk header.
    std::uint64_t p = 0;
    for (const Tabla& t : Tablas()) {
        unsigned char h[8];
        f.seekg(static_cast<std::streamoff>(inicio + p));
        // The bound is tested before the read, through short-circuit evaluation.
        if (p + 8 > largoTotal || !f.read(reinterpret_cast<char*>(h), 8) || std::memcmp(h, t.id, 4) != 0)
            NoSirve(ruta_, "tablas de presets fuera de orden");
        const std::uint64_t largo = Le32(h + 4);
        // Written as a subtraction so that it cannot overflow, since p + 8 <= largoTotal is
        // already known. Each table must hold a whole number of records and at least one, the
        // closing record.
        if (largo > largoTotal - p - 8 || largo % t.registro != 0 || largo < t.registro)
            NoSirve(ruta_, "tabla de presets mal medida");
        // Reads through the member pointer straight into the field the table names.
        std::vector<unsigned char>& destino = this->*t.miembro;
        destino.resize(static_cast<std::size_t>(largo));
        if (!f.read(reinterpret_cast<char*>(destino.data()), static_cast<std::streamsize>(largo)))
            NoSirve(ruta_, "no se puede leer");
        p += 8 + largo;
    }
    // At least one real preset plus the closing header.
    if (phdr_.size() / kPhdr < 2)
        NoSirve(ruta_, "no hay presets");
}

// Every record's first index into the next table never goes back and stays
// inside that table, or the cut would point astray.
void SoundFontRecortable::ComprobarIndices() const
{
    // For each table: its record size, the offset of the 16-bit field that starts a record's
    // children, and how many records that child table has.
    const struct {
        const std::vector<unsigned char>& tabla;
        std::size_t registro, desplazamiento, limite;
        const char* porque;
    } indices[] = {
        {phdr_, kPhdr, 24, pbag_.size() / kBag, "zonas de preset desordenadas"},
        {pbag_, kBag, 0, pgen_.size() / kGen, "generadores de preset desordenados"},
        {pbag_, kBag, 2, pmod_.size() / kMod, "moduladores de preset desordenados"},
        {inst_, kInst, 20, ibag_.size() / kBag, "zonas de instrumento desordenadas"},
        {ibag_, kBag, 0, igen_.size() / kGen, "generadores de instrumento desordenados"},
        {ibag_, kBag, 2, imod_.size() / kMod, "moduladores de instrumento desordenados"},
    };
    for (const auto& c : indices) {
        unsigned previo = 0;
        for (std::size_t i = 0; i < c.tabla.size() / c.registro; ++i) {
            const unsigned v = Le16(c.tabla.data() + i * c.registro + c.desplazamiento);
            // The closing record is checked too, so every child table keeps a record past the last
            // child. With 5 pbag records, preset indices 0, 2, 4 pass, but 0, 3, 2 fail and so
            // does 5.
            if (v < previo || v >= c.limite)
                NoSirve(ruta_, c.porque);
            previo = v;
        }
    }
}

// Indices into presets_. When the set of programs is not complete, every preset is kept. Otherwise
// banks 128 and up are matched against the percussion set and the rest against the melodic one.
// With melodicos {0} and percusion {}, bank 0 program 0 is kept and bank 128 program 0 is not.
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

namespace {

// SF2 generator numbers: 41 names a preset zone's instrument, 53 an instrument zone's sample.
constexpr unsigned kGenInstrumento = 41, kGenMuestra = 53;

// Field `desplazamiento` of record `i` of a table of `registro`-byte records.
// Through SF2's "next record" convention, record i owns the children
// [Campo(i), Campo(i + 1)).
std::size_t Campo(const std::vector<unsigned char>& tabla, std::size_t registro, std::size_t desplazamiento,
                  std::size_t i)
{
    return Le16(tabla.data() + i * registro + desplazamiento);
}

// Appends records [desde, hasta) of `de` to `a`.
void Copiar(std::vector<unsigned char>& a, const std::vector<unsigned char>& de, std::size_t desde,
            std::size_t hasta, std::size_t registro)
{
    a.insert(a.end(), de.begin() + static_cast<std::ptrdiff_t>(desde * registro),
             de.begin() + static_cast<std::ptrdiff_t>(hasta * registro));
}

// One level of the font, presets or instruments: its tables as they are,
// and the generator that names the level below.
struct Nivel {
    // References to the original tables. `registro` is the header record size, `indiceBag` the
    // offset of a header's first-bag field, and `genEnlace` the generator to renumber.
    const std::vector<unsigned char>&cabeceras, &bags, &gens, &mods;
    std::size_t registro, indiceBag;
    unsigned genEnlace;
};

// The same level cut down: the records copied so far.
struct NivelRecortado {
    std::vector<unsigned char> cabeceras, bags, gens, mods;

    // Copies header `viejo` with its zones, their generators and modulators,
    // the indices renumbered for the cut tables, and the generator that
    // names the level below pointed at its new number (one beyond the table
    // stays out of range, as it was, for FluidSynth to deal with).
    void CopiarCabecera(const Nivel& de, std::size_t viejo, const std::map<std::size_t, std::size_t>& renumerados)
    {
        // Byte offset of the header about to be appended, used to patch its bag index.
        const std::size_t registro = cabeceras.size();
        Copiar(cabeceras, de.cabeceras, viejo, viejo + 1, de.registro);
        // The new header's zones start at the bags already copied, which keeps the next-record
        // convention across the cut table.
        PonerLe16(cabeceras.data() + registro + de.indiceBag, static_cast<unsigned>(bags.size() / kBag));
        for (std::size_t b = Campo(de.cabeceras, de.registro, de.indiceBag, viejo);
             b < Campo(de.cabeceras, de.registro, de.indiceBag, viejo + 1); ++b) {
            // Each copied bag points at where its generators and modulators will land in the cut
            // tables.
            AnadirLe16(bags, static_cast<unsigned>(gens.size() / kGen));
            AnadirLe16(bags, static_cast<unsigned>(mods.size() / kMod));
            for (std::size_t g = Campo(de.bags, kBag, 0, b); g < Campo(de.bags, kBag, 0, b + 1); ++g) {
                const std::size_t gen = gens.size();
                Copiar(gens, de.gens, g, g + 1, kGen);
                // Only the link generator is rewritten; every other generator keeps its amount.
                if (Campo(de.gens, kGen, 0, g) == de.genEnlace) {
                    const auto n = renumerados.find(Campo(de.gens, kGen, 2, g));
                    PonerLe16(gens.data() + gen + 2,
                              static_cast<unsigned>(n != renumerados.end() ? n->second : 0xFFFF));
                }
            }
            // A zone's modulators are copied as one range, unchanged.
            Copiar(mods, de.mods, Campo(de.bags, kBag, 2, b), Campo(de.bags, kBag, 2, b + 1), kMod);
        }
    }

    // The closing records: the header's (copied from the original), the
    // last zone's, and the empty generator and modulator.
    void Cerrar(const Nivel& de)
    {
        // Without these records the last copied header, and its last zone, would have no successor
        // to end their ranges.
        const std::size_t final = cabeceras.size();
        const std::size_t n = de.cabeceras.size() / de.registro;
        Copiar(cabeceras, de.cabeceras, n - 1, n, de.registro);
        PonerLe16(cabeceras.data() + final + de.indiceBag, static_cast<unsigned>(bags.size() / kBag));
        AnadirLe16(bags, static_cast<unsigned>(gens.size() / kGen));
        AnadirLe16(bags, static_cast<unsigned>(mods.size() / kMod));
        gens.insert(gens.end(), kGen, 0);
        mods.insert(mods.end(), kMod, 0);
    }
};

// New numbers in the old order.
void Numerar(std::map<std::size_t, std::size_t>& renumerados)
{
    // The map iterates in ascending old index, so {3, 7, 12} become 0, 1, 2.
    std::size_t n = 0;
    for (auto& [viejo, nuevo] : renumerados)
        nuevo = n++;
}

} // namespace

// Only the instruments the chosen presets play, and only their samples with
// the other half of every stereo pair: FluidSynth parses and keeps
// everything a font lists, used or not.
SoundFontRecortable::Seleccion SoundFontRecortable::Elegir(const std::vector<std::size_t>& indices) const
{
    // Sorted and deduplicated, so checking only the largest index is enough to throw for any index
    // out of range.
    Seleccion s{indices, {}, {}};
    std::sort(s.presets.begin(), s.presets.end());
    s.presets.erase(std::unique(s.presets.begin(), s.presets.end()), s.presets.end());
    if (!s.presets.empty() && s.presets.back() >= presets_.size())
        throw std::out_of_range("no hay preset " + std::to_string(s.presets.back()));

    // Counts that leave out each table's closing record. Links at or past them are not followed.
    const std::size_t nInst = inst_.size() / kInst - 1, nMuestras = shdr_.size() / kShdr - 1;
    // Every instrument that a zone of a chosen preset names; the 0 is a placeholder until Numerar.
    for (const std::size_t p : s.presets)
        for (std::size_t b = Campo(phdr_, kPhdr, 24, p); b < Campo(phdr_, kPhdr, 24, p + 1); ++b)
            for (std::size_t g = Campo(pbag_, kBag, 0, b); g < Campo(pbag_, kBag, 0, b + 1); ++g)
                if (Campo(pgen_, kGen, 0, g) == kGenInstrumento && Campo(pgen_, kGen, 2, g) < nInst)
                    s.instrumentos.emplace(Campo(pgen_, kGen, 2, g), 0);
    // The samples that zones of the chosen instruments name. More samples join as the links of
    // these are followed.
    std::vector<std::size_t> pendientes;
    for (const auto& [i, nuevo] : s.instrumentos)
        for (std::size_t b = Campo(inst_, kInst, 20, i); b < Campo(inst_, kInst, 20, i + 1); ++b)
            for (std::size_t g = Campo(ibag_, kBag, 0, b); g < Campo(ibag_, kBag, 0, b + 1); ++g)
                if (Campo(igen_, kGen, 0, g) == kGenMuestra && Campo(igen_, kGen, 2, g) < nMuestras)
                    pendientes.push_back(Campo(igen_, kGen, 2, g));
    // Follows each sample's link field at offset 42, its stereo partner. emplace().second stops at
    // samples already taken, so a left and right that name each other end the loop. A link of 0 is
    // taken as none.
    while (!pendientes.empty()) {
        const std::size_t m = pendientes.back();
        pendientes.pop_back();
        const std::size_t enlace = Campo(shdr_, kShdr, 42, m);
        if (s.muestras.emplace(m, 0).second && enlace != 0 && enlace < nMuestras)
            pendientes.push_back(enlace);
    }
    // Numbered only once every instrument and sample is known, so the numbers are dense and in old
    // order.
    Numerar(s.instrumentos);
    Numerar(s.muestras);
    return s;
}

// The pdta list of the cut font.
std::vector<unsigned char> SoundFontRecortable::TablasRecortadas(const Seleccion& s) const
{
    // A preset header's bag index sits at byte 24 and an instrument header's at byte 20.
    const Nivel presets{phdr_, pbag_, pgen_, pmod_, kPhdr, 24, kGenInstrumento};
    const Nivel instrumentos{inst_, ibag_, igen_, imod_, kInst, 20, kGenMuestra};
    NivelRecortado p, i;
    // Presets are copied in sorted order. Instruments are copied in map order, the same order
    // Numerar used, so the instrument numbered n lands at position n.
    for (const std::size_t viejo : s.presets)
        p.CopiarCabecera(presets, viejo, s.instrumentos);
    p.Cerrar(presets);
    for (const auto& [viejo, nuevo] : s.instrumentos)
        i.CopiarCabecera(instrumentos, viejo, s.muestras);
    i.Cerrar(instrumentos);
    std::vector<unsigned char> shdr;
    // A partner that was not kept gets link 0.
    for (const auto& [viejo, nuevo] : s.muestras) {
        const std::size_t registro = shdr.size();
        Copiar(shdr, shdr_, viejo, viejo + 1, kShdr);
        const auto enlace = s.muestras.find(Campo(shdr_, kShdr, 42, viejo));
        PonerLe16(shdr.data() + registro + 42, enlace != s.muestras.end() ? static_cast<unsigned>(enlace->second) : 0);
    }
    // The closing sample record, copied from the original.
    Copiar(shdr, shdr_, shdr_.size() / kShdr - 1, shdr_.size() / kShdr, kShdr);

    // The same table order that Tablas gives and LeerTablas demands.
    std::vector<unsigned char> tablas{'p', 'd', 't', 'a'};
    using Par = std::pair<const char*, const std::vector<unsigned char>*>;
    for (const auto& [id, tabla] : std::initializer_list<Par>{{"phdr", &p.cabeceras}, {"pbag", &p.bags},
                                                            {"pmod", &p.mods}, {"pgen", &p.gens},
                                                            {"inst", &i.cabeceras}, {"ibag", &i.bags},
                                                            {"imod", &i.mods}, {"igen", &i.gens},
                                                            {"shdr", &shdr}})
        AnadirTrozo(tablas, id, *tabla);
    std::vector<unsigned char> pdta;
    // Wrapped as the LIST chunk that follows the samples in the image.
    AnadirTrozo(pdta, "LIST", tablas);
    return pdta;
}

// The image: the RIFF header and INFO in memory, the samples seen through in
// the real file, the cut tables in memory. Registered under a new name.
std::string SoundFontRecortable::Registrar(std::vector<unsigned char> pdta) const
{
    // Shared so that handles opened by the loader keep the image alive.
    auto imagen = std::make_shared<Imagen>();
    imagen->ruta = ruta_;
    std::vector<unsigned char> cabecera{'R', 'I', 'F', 'F'};
    // "sfbk" plus INFO, samples and tables. INFO and the samples already include their pad bytes.
    AnadirLe32(cabecera, 4 + info_.size() + largoSdta_ + pdta.size());
    cabecera.insert(cabecera.end(), {'s', 'f', 'b', 'k'});
    cabecera.insert(cabecera.end(), info_.begin(), info_.end());
    // The pieces are copied by value from the list. Their `inicio` is filled in as the sum of the
    // pieces before, and a memory piece takes its length from its bytes. With a 12-byte header and
    // 100 bytes of INFO, the samples start at 112 and are read from the file at inicioSdta_.
    for (Trozo t : {Trozo{0, 0, std::move(cabecera), 0}, Trozo{0, largoSdta_, {}, inicioSdta_},
                    Trozo{0, 0, std::move(pdta), 0}}) {
        t.inicio = imagen->largo;
        if (!t.memoria.empty())
            t.largo = t.memoria.size();
        imagen->largo += t.largo;
        imagen->trozos.push_back(std::move(t));
    }

    // The lock covers only the counter and the map.
    std::lock_guard<std::mutex> cierre(gMutexImagenes);
    const std::string nombre = "poquer-soundfont-" + std::to_string(++gSiguienteImagen) + ".sf2";
    gImagenes.emplace(nombre, std::move(imagen));
    return nombre;
}

// Choosing, cutting the tables and registering, in that order; each step needs the one before.
std::string SoundFontRecortable::Recortar(const std::vector<std::size_t>& indices) const
{
    return Registrar(TablasRecortadas(Elegir(indices)));
}

// ---------------------------------------------------------------------------
// The loader's file callbacks

namespace {

// One handle per open file. `pos` is tracked by hand only for images; a plain file keeps its own
// position in `fichero`.
struct Abierto {
    std::shared_ptr<const SoundFontRecortable::Imagen> imagen;  // null: a plain file
    std::FILE* fichero = nullptr;
    std::uint64_t pos = 0;
};

// A registered name opens the real font behind its image; any other name is opened as a plain
// file. On failure the unique_ptr frees the handle and null is returned.
void* AbrirFichero(const char* nombre)
{
    if (nombre == nullptr)
        return nullptr;
    auto abierto = std::make_unique<Abierto>();
    {
        std::lock_guard<std::mutex> cierre(gMutexImagenes);
        const auto encontrada = gImagenes.find(nombre);
        if (encontrada != gImagenes.end())
            abierto->imagen = encontrada->second;
    }
    abierto->fichero = std::fopen(abierto->imagen ? abierto->imagen->ruta.c_str() : nombre, "rb");
    if (abierto->fichero == nullptr)
        return nullptr;
    return abierto.release();
}

// Called at the start of each read when set. It is atomic so it can be set from another thread.
std::atomic<void (*)()> gObservadorDeLecturas{nullptr};

// For an image, the pieces are walked in order and each one that covers `pos` supplies what it
// can. A read of 10 bytes at 110, with the first piece ending at 112, takes 2 bytes from memory
// and 8 from the file. A read past the image's end leaves `falta` above zero and fails.
int LeerDelFichero(void* destino, fluid_long_long_t cuantos, void* manejador)
{
    if (const auto observador = gObservadorDeLecturas.load())
        observador();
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
    for (const SoundFontRecortable::Trozo& t : a->imagen->trozos) {
        if (falta == 0)
            break;
        if (a->pos < t.inicio || a->pos >= t.inicio + t.largo)
            continue;
        const std::uint64_t dentro = a->pos - t.inicio;
        const std::uint64_t n = std::min(falta, t.largo - dentro);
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
    return falta == 0 ? FLUID_OK : FLUID_FAILED;
}

// For an image, only `pos` moves. The end of the image itself is allowed, anything beyond it or
// before zero fails, and an unknown origin fails too.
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
    if (destino < 0 || static_cast<std::uint64_t>(destino) > a->imagen->largo)
        return FLUID_FAILED;
    a->pos = static_cast<std::uint64_t>(destino);
    return FLUID_OK;
}

fluid_long_long_t PosicionEnFichero(void* manejador)
{
    auto* a = static_cast<Abierto*>(manejador);
    if (!a->imagen)
        return static_cast<fluid_long_long_t>(ftello(a->fichero));
    return static_cast<fluid_long_long_t>(a->pos);
}

// Frees the handle, and with it this handle's share of the image.
int CerrarFichero(void* manejador)
{
    auto* a = static_cast<Abierto*>(manejador);
    std::fclose(a->fichero);
    delete a;
    return FLUID_OK;
}

} // namespace

// FluidSynth's default SoundFont loader, with its file access routed through the callbacks above.
// It can therefore parse an image by its registered name as if it were a file, and still open
// ordinary files. Null when the loader cannot be made.
fluid_sfloader_t* CargadorRecortes(fluid_settings_t* ajustes)
{
    fluid_sfloader_t* cargador = new_fluid_defsfloader(ajustes);
    if (cargador == nullptr)
        return nullptr;
    fluid_sfloader_set_callbacks(cargador, AbrirFichero, LeerDelFichero, BuscarEnFichero, PosicionEnFichero,
                                 CerrarFichero);
    return cargador;
}

// Null turns the observer off.
void FijarObservadorDeLecturas(void (*observador)()) { gObservadorDeLecturas.store(observador); }

} // namespace poquer
