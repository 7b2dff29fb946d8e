// SPDX-License-Identifier: GPL-2.0-or-later
// Plays background music on the audio device for a while and reports the CPU
// the whole process spent meanwhile, as a share of one core, from /proc.
//   bench_musica [fichero.mid] [segundos]
// Without a file (or when it is missing) it plays a generated three-part tune.
#include "fixturas.h"
#include "ui/sonido/reproductor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace poquer;
using namespace poquer::prueba;

// utime + stime of this process, in seconds.
double SegundosDeCpu()
{
    std::ifstream f("/proc/self/stat");
    std::string linea;
    std::getline(f, linea);
    // The command name may hold blanks: the fields start after its ')'.
    std::istringstream campos(linea.substr(linea.rfind(')') + 2));
    std::string campo;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && campos >> campo; ++i) {
        if (i == 14)
            utime = std::stoull(campo);
        if (i == 15)
            stime = std::stoull(campo);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::string PicoDeMemoria()
{
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea)) {
        if (linea.rfind("VmHWM:", 0) == 0)
            return linea.substr(6);
    }
    return "?";
}

// About half a minute of melody, bass and chords, like a real track.
Bytes MusicaDePrueba()
{
    const std::uint32_t negra = 480;
    Pista melodia{0, 73, {}};  // flute
    Pista bajo{1, 32, {}};     // acoustic bass
    Pista acordes{2, 24, {}};  // nylon guitar
    const unsigned char frase[] = {64, 65, 67, 69, 67, 65, 64, 62, 60, 62, 64, 65, 64, 62, 60, 59};
    const unsigned char raices[] = {45, 41, 43, 40};
    for (std::uint32_t compas = 0; compas < 16; ++compas) {
        const std::uint32_t inicio = compas * 4 * negra;
        for (std::uint32_t i = 0; i < 4; ++i)
            melodia.notas.push_back({inicio + i * negra, negra - 20, 0,
                                     frase[(compas * 4 + i) % 16], 90});
        const unsigned char raiz = raices[compas % 4];
        bajo.notas.push_back({inicio, 2 * negra, 1, raiz, 95});
        bajo.notas.push_back({inicio + 2 * negra, 2 * negra, 1, static_cast<unsigned char>(raiz + 7), 85});
        for (std::uint32_t tiempo = 0; tiempo < 4; ++tiempo)
            for (unsigned char intervalo : {12, 16, 19})
                acordes.notas.push_back({inicio + tiempo * negra, negra / 2, 2,
                                         static_cast<unsigned char>(raiz + intervalo), 60});
    }
    return Smf(negra, 450000, {melodia, bajo, acordes});
}

} // namespace

int main(int argc, char** argv)
{
    std::string fichero = argc > 1 ? argv[1] : "";
    const int segundos = argc > 2 ? std::atoi(argv[2]) : 20;
    try {
        if (fichero.empty() || !std::ifstream(fichero)) {
            fichero = "/tmp/bench_musica_" + std::to_string(::getpid()) + ".mid";
            Escribir(fichero, MusicaDePrueba());
            std::printf("Pista generada: %s\n", fichero.c_str());
        } else {
            std::printf("Pista: %s\n", fichero.c_str());
        }
        AbrirAudio();
        MediaPlayer musica;
        musica.SetFileName(fichero);
        musica.Open();
        musica.Play();

        const auto inicio = std::chrono::steady_clock::now();
        const double cpuInicio = SegundosDeCpu();
        const auto fin = inicio + std::chrono::seconds(segundos);
        int vueltas = 0;
        while (std::chrono::steady_clock::now() < fin) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            // As the game does: a finished track starts again.
            if (musica.Position() == musica.Length()) {
                musica.Play();
                ++vueltas;
            }
        }
        const double cpu = SegundosDeCpu() - cpuInicio;
        const double pared =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        musica.Close();
        CerrarAudio();
        if (fichero.rfind("/tmp/bench_musica_", 0) == 0)
            std::remove(fichero.c_str());

        std::printf("Duración %.1f s, CPU %.2f s, %d vuelta(s) de la pista, pico de memoria%s\n", pared,
                    cpu, vueltas, PicoDeMemoria().c_str());
        std::printf("CPU musica: %.2f %% de un núcleo (objetivo <= 1.5 %%)\n", 100.0 * cpu / pared);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_musica: %s\n", e.what());
        return 1;
    }
}
