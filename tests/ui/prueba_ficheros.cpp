// SPDX-License-Identifier: GPL-2.0-or-later
// The one way outside files are read: a named pipe or a device never blocks
// or floods the program, a file past its limit is refused before it is read,
// and a folder's files cannot lead out of it through links or "..".
#include "comun/texto_de_error.h"
#include "ui/ficheros.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace poquer {
namespace {

namespace fs = std::filesystem;

using prueba::TextoDeError;

class Ficheros : public ::testing::Test {
protected:
    void SetUp() override
    {
        raiz_ = fs::temp_directory_path() / ("poquer_ficheros_" + std::to_string(::getpid()));
        fs::remove_all(raiz_);
        fs::create_directories(raiz_ / "ayuda" / "dibujos");
    }
    void TearDown() override { fs::remove_all(raiz_); }

    std::string Ruta(const std::string& nombre) const { return (raiz_ / nombre).string(); }
    std::string Crear(const std::string& nombre, std::size_t bytes) const
    {
        std::ofstream(raiz_ / nombre, std::ios::binary) << std::string(bytes, 'x');
        return Ruta(nombre);
    }

    fs::path raiz_;
};

TEST_F(Ficheros, LeeEnteroHastaElLimiteYNiUnByteMas)
{
    struct Caso {
        std::size_t bytes, limite;
        bool cabe;
    };
    for (const Caso c : {Caso{0, 10, true}, Caso{10, 10, true}, Caso{11, 10, false}, Caso{100000, 1 << 20, true},
                         Caso{(1 << 20) + 1, 1 << 20, false}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, limit " + std::to_string(c.limite));
        const std::string ruta = Crear("f.bin", c.bytes);
        if (c.cabe) {
            EXPECT_EQ(LeerFichero(ruta, c.limite).size(), c.bytes);
        } else {
            const std::string texto = TextoDeError([&] { LeerFichero(ruta, c.limite); });
            EXPECT_EQ(texto.find("\"" + ruta + "\" es demasiado grande ("), 0u) << texto;
        }
    }
}

// Sizes a person reads, so the box says how far over the limit a file is.
TEST_F(Ficheros, UnFicheroDispersoDeGigasSeRechazaSinLeerlo)
{
    const std::string ruta = Ruta("enorme.wav");
    { std::ofstream(ruta, std::ios::binary); }
    fs::resize_file(ruta, std::uintmax_t{2} << 30);  // sparse: no disk, 2 GiB to read
    EXPECT_EQ(TextoDeError([&] { LeerFichero(ruta, 8u << 20); }),
              "\"" + ruta + "\" es demasiado grande (2,0 GiB); el juego no lee ficheros de más de 8,0 MiB.");
}

TEST_F(Ficheros, LoQueNoEsUnFicheroSeRechazaSinEsperar)
{
    ASSERT_EQ(::mkfifo(Ruta("tuberia").c_str(), 0600), 0);  // nobody ever writes to it
    fs::create_directory(raiz_ / "carpeta");
    fs::create_symlink("/dev/zero", raiz_ / "ceros");
    fs::create_symlink("/dev/urandom", raiz_ / "azar");
    fs::create_symlink("/dev/null", raiz_ / "nulo");
    struct Caso {
        const char* nombre;
        const char* es;
    };
    for (const Caso c : {Caso{"tuberia", "una tubería"}, Caso{"carpeta", "una carpeta"}, Caso{"ceros", "un dispositivo"},
                         Caso{"azar", "un dispositivo"}, Caso{"nulo", "un dispositivo"}}) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TextoDeError([&] { LeerFichero(Ruta(c.nombre), 1 << 20); }),
                  "\"" + Ruta(c.nombre) + "\" no es un fichero: es " + c.es + ".");
    }
}

TEST_F(Ficheros, LosErroresDeAperturaNombranElFichero)
{
    EXPECT_EQ(TextoDeError([&] { LeerFichero(Ruta("no_esta.wav"), 10); }),
              "No se encuentra el fichero \"" + Ruta("no_esta.wav") + "\".");
    fs::create_symlink("no_lleva_a_nada", raiz_ / "roto.wav");
    EXPECT_EQ(TextoDeError([&] { LeerFichero(Ruta("roto.wav"), 10); }),
              "No se encuentra el fichero \"" + Ruta("roto.wav") + "\".");
    if (::geteuid() != 0) {  // root reads anything
        const std::string cerrado = Crear("cerrado.wav", 4);
        fs::permissions(cerrado, fs::perms::none);
        EXPECT_EQ(TextoDeError([&] { LeerFichero(cerrado, 10); }),
                  "No hay permiso para leer el fichero \"" + cerrado + "\".");
    }
}

// Runs `accion` on a thread of its own on which openat2 fails with ENOSYS,
// as it does on kernels before 5.6 and in sandboxes that filter it. A seccomp
// filter binds only the thread that installs it. False when the filter
// cannot be installed.
bool SinOpenat2(const std::function<void()>& accion)
{
    bool instalado = false;
    std::thread hilo([&] {
        sock_filter filtro[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        const sock_fprog programa{static_cast<unsigned short>(std::size(filtro)), filtro};
        instalado = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
            && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
        if (instalado)
            accion();
    });
    hilo.join();
    return instalado;
}

// The help's folder: what its page names is read only from inside it, the
// same on a kernel with openat2 and on one without (resolved, checked, and
// opened without following a further link).
TEST_F(Ficheros, UnaCarpetaCerradaNoDejaSalirDeElla)
{
    Crear("ayuda/dibujo.png", 3);
    Crear("ayuda/dibujos/dado.png", 4);
    Crear("fuera.png", 5);
    fs::create_symlink("dibujos/dado.png", raiz_ / "ayuda" / "enlace_dentro.png");
    fs::create_symlink("../fuera.png", raiz_ / "ayuda" / "enlace_fuera.png");
    fs::create_symlink(Ruta("fuera.png"), raiz_ / "ayuda" / "enlace_absoluto.png");
    fs::create_symlink("..", raiz_ / "ayuda" / "arriba");
    fs::create_symlink("/dev/zero", raiz_ / "ayuda" / "ceros.png");
    ASSERT_EQ(::mkfifo(Ruta("ayuda/tuberia.css").c_str(), 0600), 0);
    fs::create_directories(raiz_ / "otra");
    Crear("otra/dibujo.png", 6);

    const std::string ayuda = Ruta("ayuda");
    const auto fuera = [&](const std::string& relativa) { return "\"" + ayuda + "/" + relativa + "\" lleva fuera de su carpeta."; };
    struct Caso {
        std::string relativa;
        std::string lee; // the bytes read ("xxx"), or the error's text
    };
    const std::vector<Caso> casos = {
        {"dibujo.png", "xxx"},
        {"dibujos/dado.png", "xxxx"},
        {"enlace_dentro.png", "xxxx"}, // a link that stays inside is followed
        {"dibujos/../dibujo.png", "xxx"},
        {"../fuera.png", fuera("../fuera.png")},
        {"enlace_fuera.png", fuera("enlace_fuera.png")},
        {"enlace_absoluto.png", fuera("enlace_absoluto.png")},
        {"arriba/fuera.png", fuera("arriba/fuera.png")},
        {"dibujos/../../fuera.png", fuera("dibujos/../../fuera.png")},
        {"/etc/passwd", fuera("/etc/passwd")},
        {"ceros.png", fuera("ceros.png")},
        {"tuberia.css", "\"" + ayuda + "/tuberia.css\" no es un fichero: es una tubería."},
        {"no_esta.png", "No se encuentra el fichero \"" + ayuda + "/no_esta.png\"."},
    };
    const auto leer = [](const CarpetaCerrada& carpeta, const std::string& relativa) {
        std::string texto;
        try {
            const std::vector<unsigned char> datos = carpeta.Leer(relativa, 100);
            texto.assign(datos.begin(), datos.end());
        } catch (const std::runtime_error& e) {
            texto = e.what();
        }
        return texto;
    };
    const auto comprobar = [&](const char* como) {
        SCOPED_TRACE(como);
        const CarpetaCerrada carpeta(ayuda);
        for (const Caso& c : casos)
            EXPECT_EQ(leer(carpeta, c.relativa), c.lee) << c.relativa;
        EXPECT_THROW(carpeta.Leer("dibujo.png", 2), std::runtime_error) << "the limit holds inside too";

        // The folder is held, not its name: moved away and its name made a
        // link to another folder, it still reads its own files and nothing
        // of the other.
        fs::rename(ayuda, Ruta("ayuda_movida"));
        fs::create_directory_symlink(Ruta("otra"), ayuda);
        EXPECT_EQ(leer(carpeta, "dibujo.png"), "xxx");
        fs::remove(ayuda);
        fs::rename(Ruta("ayuda_movida"), ayuda);
    };

    comprobar("openat2");
    const bool filtrado = SinOpenat2([&] {
        open_how como{};
        ASSERT_EQ(::syscall(SYS_openat2, AT_FDCWD, ".", &como, sizeof como), -1);
        ASSERT_EQ(errno, ENOSYS) << "the filter stands in for an older kernel";
        comprobar("sin openat2");
    });
    if (!filtrado)
        GTEST_SKIP() << "no seccomp filter here: the path for kernels without openat2 is not checked";
}

TEST_F(Ficheros, UnaCarpetaQueNoLoEsNoSeAbre)
{
    EXPECT_THROW({ const CarpetaCerrada c(Ruta("no_esta")); }, std::runtime_error);
    EXPECT_THROW({ const CarpetaCerrada c(Crear("fichero", 1)); }, std::runtime_error);
}

} // namespace
} // namespace poquer
