// SPDX-License-Identifier: GPL-2.0-or-later
#include "ficheros.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace poquer {

namespace {

bool Existe(const std::filesystem::path& ruta)
{
    std::error_code error;
    return std::filesystem::exists(ruta, error);
}

// The data directory beside the installed program (<prefix>/bin/poquer →
// <prefix>/share/poquer), so that an installation moved or made with
// `cmake --install --prefix` elsewhere still finds its files.
std::filesystem::path DatosJuntoAlPrograma()
{
    std::error_code error;
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return programa.parent_path().parent_path() / "share" / "poquer";
}

[[noreturn]] void Fallar(const std::string& texto) { throw std::runtime_error(texto); }

std::string Entre(const std::string& ruta) { return "\"" + ruta + "\""; }

// A size as a person reads it: "87 KiB", "2,0 GiB".
std::string Tamano(std::uint64_t bytes)
{
    const char* unidades[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double valor = static_cast<double>(bytes);
    int u = 0;
    while (valor >= 1024 && u < 4) {
        valor /= 1024;
        ++u;
    }
    char texto[32];
    if (u == 0 || valor >= 10)
        std::snprintf(texto, sizeof texto, "%.0f %s", valor, unidades[u]);
    else
        std::snprintf(texto, sizeof texto, "%.1f %s", valor, unidades[u]);
    std::string s = texto;
    if (const auto punto = s.find('.'); punto != std::string::npos)
        s[punto] = ',';
    return s;
}

[[noreturn]] void FallarApertura(const std::string& ruta, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        Fallar("No se encuentra el fichero " + Entre(ruta) + ".");
    case EACCES:
    case EPERM:
        Fallar("No hay permiso para leer el fichero " + Entre(ruta) + ".");
    case ELOOP:
        Fallar(Entre(ruta) + " es un enlace que da vueltas o que no se sigue.");
    case EXDEV:
        Fallar(Entre(ruta) + " lleva fuera de su carpeta.");
    default:
        Fallar("No se puede abrir el fichero " + Entre(ruta) + ": " + std::strerror(error) + ".");
    }
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// O_NONBLOCK: opening a named pipe for reading would otherwise wait for a
// writer, and some devices wait in their open too. It changes nothing for a
// regular file, the only kind that is read.
constexpr int kModoApertura = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::vector<unsigned char> LeerAbierto(int fd, const std::string& ruta, std::uint64_t limite)
{
    struct stat estado {};
    if (::fstat(fd, &estado) != 0)
        Fallar("No se puede leer el fichero " + Entre(ruta) + ": " + std::strerror(errno) + ".");
    if (!S_ISREG(estado.st_mode)) {
        const char* que = S_ISDIR(estado.st_mode)    ? "una carpeta"
            : S_ISFIFO(estado.st_mode)               ? "una tubería"
            : S_ISSOCK(estado.st_mode)               ? "un socket"
            : S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode) ? "un dispositivo"
                                                     : "algo que no se lee";
        Fallar(Entre(ruta) + " no es un fichero: es " + que + ".");
    }
    auto demasiado = [&](std::uint64_t tamano) {
        Fallar(Entre(ruta) + " es demasiado grande (" + Tamano(tamano) + "); el juego no lee ficheros de más de "
               + Tamano(limite) + ".");
    };
    const auto tamano = static_cast<std::uint64_t>(estado.st_size);
    if (tamano > limite)
        demasiado(tamano);
    // The size is only a hint: the file may grow or shrink while it is read,
    // and it is read until its end or one byte past the limit.
    std::vector<unsigned char> datos(static_cast<std::size_t>(tamano) + 1);
    std::size_t leidos = 0;
    for (;;) {
        if (leidos == datos.size()) {
            if (leidos > limite)
                demasiado(leidos);
            datos.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limite + 1, 2 * datos.size())));
        }
        const ssize_t n = ::read(fd, datos.data() + leidos, datos.size() - leidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fallar("No se puede leer el fichero " + Entre(ruta) + ": " + std::strerror(errno) + ".");
        if (n == 0)
            break;
        leidos += static_cast<std::size_t>(n);
    }
    if (leidos > limite)
        demasiado(leidos);
    datos.resize(leidos);
    return datos;
}

} // namespace

std::string RutaDatos(const std::string& nombre)
{
    if (Existe(nombre))
        return nombre;
    // Only plain names are looked up elsewhere: the game asks for fixed names
    // and a path must not wander out of the data directory.
    if (nombre.empty() || nombre.find('/') != std::string::npos)
        return nombre;
    for (const std::filesystem::path& carpeta : {DatosJuntoAlPrograma(), std::filesystem::path(POQUER_DATADIR)}) {
        if (carpeta.empty())
            continue;
        const std::filesystem::path ruta = carpeta / nombre;
        if (Existe(ruta))
            return ruta.string();
    }
    return nombre;
}

std::vector<unsigned char> LeerFichero(const std::string& ruta, std::uint64_t limite)
{
    const Descriptor fd(::open(ruta.c_str(), kModoApertura));
    if (fd.Fd() < 0)
        FallarApertura(ruta, errno);
    return LeerAbierto(fd.Fd(), ruta, limite);
}

CarpetaCerrada::CarpetaCerrada(const std::string& carpeta)
    : ruta_(carpeta), carpeta_(::open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    if (carpeta_ < 0)
        FallarApertura(carpeta, errno);
}

CarpetaCerrada::~CarpetaCerrada() { ::close(carpeta_); }

std::vector<unsigned char> CarpetaCerrada::Leer(const std::string& relativa, std::uint64_t limite) const
{
    const std::string ruta = ruta_ + "/" + relativa;
    // The kernel resolves the whole path, links included, and refuses any
    // step that leaves the folder: nothing can be swapped between a check of
    // the name and the open.
    open_how como{};
    como.flags = static_cast<std::uint64_t>(kModoApertura);
    como.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int fd = static_cast<int>(::syscall(SYS_openat2, carpeta_, relativa.c_str(), &como, sizeof como));
    if (fd < 0 && errno == ENOSYS) {
        // Kernels before 5.6, and sandboxes that filter openat2: the path is
        // resolved first and checked, and the open follows no further link.
        // The folder is the one held open, wherever it is now, not whatever
        // its name has come to lead to.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::canonical("/proc/self/fd/" + std::to_string(carpeta_), error);
        const std::filesystem::path real = error ? base : std::filesystem::canonical(base / relativa, error);
        if (error)
            FallarApertura(ruta, error.value());
        const auto [fin, resto] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
        if (fin != base.end() || resto == real.end())
            FallarApertura(ruta, EXDEV);
        fd = ::open(real.c_str(), kModoApertura | O_NOFOLLOW);
    }
    const Descriptor abierto(fd);
    if (fd < 0)
        FallarApertura(ruta, errno);
    return LeerAbierto(fd, ruta, limite);
}

} // namespace poquer
