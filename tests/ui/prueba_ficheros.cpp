// SPDX-License-Identifier: GPL-2.0-or-later
// The one way outside files are read: a named pipe or a device never blocks
// or floods the program, a file past its limit is refused before it is read,
// and a folder's files cannot lead out of it through links or "..".
#include "ui/ficheros.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace poquer {
namespace {

namespace fs = std::filesystem;

std::string TextoDeError(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(ningún error)";
}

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

// The help's folder: what its page names is read only from inside it.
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
    const CarpetaCerrada carpeta(Ruta("ayuda"));

    EXPECT_EQ(carpeta.Leer("dibujo.png", 100).size(), 3u);
    EXPECT_EQ(carpeta.Leer("dibujos/dado.png", 100).size(), 4u);
    EXPECT_EQ(carpeta.Leer("enlace_dentro.png", 100).size(), 4u) << "a link that stays inside is followed";
    EXPECT_EQ(carpeta.Leer("dibujos/../dibujo.png", 100).size(), 3u);
    for (const char* fuera : {"../fuera.png", "enlace_fuera.png", "enlace_absoluto.png", "arriba/fuera.png",
                              "dibujos/../../fuera.png", "/etc/passwd"}) {
        SCOPED_TRACE(fuera);
        EXPECT_THROW(carpeta.Leer(fuera, 100), std::runtime_error);
    }
    EXPECT_EQ(TextoDeError([&] { carpeta.Leer("tuberia.css", 100); }),
              "\"" + Ruta("ayuda") + "/tuberia.css\" no es un fichero: es una tubería.");
    EXPECT_THROW(carpeta.Leer("ceros.png", 100), std::runtime_error);
    EXPECT_THROW(carpeta.Leer("dibujo.png", 2), std::runtime_error) << "the limit holds inside too";
}

TEST_F(Ficheros, UnaCarpetaQueNoLoEsNoSeAbre)
{
    EXPECT_THROW({ const CarpetaCerrada c(Ruta("no_esta")); }, std::runtime_error);
    EXPECT_THROW({ const CarpetaCerrada c(Crear("fichero", 1)); }, std::runtime_error);
}

} // namespace
} // namespace poquer
