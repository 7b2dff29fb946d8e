// SPDX-License-Identifier: GPL-2.0-or-later
// The wall time of one roll of all five dice of player 1 on the real main
// window: its twenty animated frames, its pumps and pauses, the dice sound.
//   tirada [veces]      (10 by default)
// Prints each roll in milliseconds, and the median on the last line.
#include "match/partida.h"
#include "core/estado.h"
#include "ui/aplicacion.h"
#include "ui/sonido/reproductor.h"
#include "ui/tform1.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    std::vector<double> tiempos;
    try {
        auto programa = poquer::Arrancar();
        programa->Form1->show();
        QApplication::processEvents();

        for (int i = 0; i < veces; ++i) {
            for (int k = 1; k <= 5; ++k)
                poquer::jugadores[1].dados[k].marcado = true;
            const auto inicio = std::chrono::steady_clock::now();
            poquer::TirarDados(programa->mesa, 1);
            const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - inicio;
            tiempos.push_back(ms.count());
            std::printf("tirada %d: %.1f ms\n", i + 1, ms.count());
            QApplication::processEvents();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    poquer::CerrarAudio();

    std::vector<double> orden = tiempos;
    std::sort(orden.begin(), orden.end());
    const std::size_t n = orden.size();
    const double mediana = n % 2 ? orden[n / 2] : (orden[n / 2 - 1] + orden[n / 2]) / 2;
    const double desvio = (mediana - 1400.0) / 1400.0 * 100.0;
    std::printf("tirada de cinco dados (mediana de %zu): %.1f ms, %+.1f %% sobre 1400 ms (objetivo 1400 ms +- 5 %%, %s)\n",
                n, mediana, desvio, (desvio >= -5.0 && desvio <= 5.0) ? "cumple" : "NO cumple");
    return 0;
}
