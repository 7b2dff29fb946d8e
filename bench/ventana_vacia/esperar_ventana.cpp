// SPDX-License-Identifier: GPL-2.0-or-later
// Starts a program and measures, on the X server named by DISPLAY, the time
// from its exec to the mapping of its window with a given title, and its
// peak resident memory (VmHWM) at that moment; then ends it.
//   esperar_ventana <título> <plazo en ms> <programa> [argumentos...]
// Prints "<milisegundos> <KiB>" on success; exit status 1 when the window does
// not map in time or the program ends first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

double Ahora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The UTF-8 title when the program set one, else the old-style name.
std::string Titulo(Display* pantalla, Window ventana)
{
    const Atom nombreNet = XInternAtom(pantalla, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(pantalla, "UTF8_STRING", False);
    Atom tipo = None;
    int formato = 0;
    unsigned long cuantos = 0, resto = 0;
    unsigned char* datos = nullptr;
    std::string titulo;
    if (XGetWindowProperty(pantalla, ventana, nombreNet, 0, 1024, False, utf8, &tipo, &formato, &cuantos, &resto,
                           &datos) == Success && datos) {
        titulo.assign(reinterpret_cast<const char*>(datos), cuantos);
        XFree(datos);
        return titulo;
    }
    char* viejo = nullptr;
    if (XFetchName(pantalla, ventana, &viejo) && viejo) {
        titulo = viejo;
        XFree(viejo);
    }
    return titulo;
}

std::optional<long> PicoMemoriaKiB(pid_t pid)
{
    std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0)
            return std::strtol(linea.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

void Terminar(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s <título> <plazo en ms> <programa> [argumentos...]\n", argv[0]);
        return 2;
    }
    const std::string buscado = argv[1];
    const double plazo = std::atof(argv[2]);

    Display* pantalla = XOpenDisplay(nullptr);
    if (!pantalla) {
        std::fprintf(stderr, "no se puede abrir la pantalla\n");
        return 2;
    }
    // Top-level windows are children of the root when no window manager
    // reparents them: their mapping is reported to whoever watches the root.
    XSelectInput(pantalla, DefaultRootWindow(pantalla), SubstructureNotifyMask);
    XSync(pantalla, False);

    const double inicio = Ahora();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(pantalla));
        // Whatever the program prints must not mix with the figures.
        const int nulo = open("/dev/null", O_WRONLY);
        if (nulo >= 0) {
            dup2(nulo, STDOUT_FILENO);
            dup2(nulo, STDERR_FILENO);
            close(nulo);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    for (;;) {
        while (XPending(pantalla)) {
            XEvent evento;
            XNextEvent(pantalla, &evento);
            if (evento.type != MapNotify || Titulo(pantalla, evento.xmap.window) != buscado)
                continue;
            const double ms = Ahora() - inicio;
            const auto kib = PicoMemoriaKiB(pid);
            Terminar(pid);
            if (!kib) {
                std::fprintf(stderr, "no se puede leer VmHWM\n");
                return 1;
            }
            std::printf("%.1f %ld\n", ms, *kib);
            return 0;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s terminó sin mostrar «%s»\n", argv[3], buscado.c_str());
            return 1;
        }
        const double queda = plazo - (Ahora() - inicio);
        if (queda <= 0) {
            Terminar(pid);
            std::fprintf(stderr, "«%s» no aparece en %.0f ms\n", buscado.c_str(), plazo);
            return 1;
        }
        pollfd espera{ConnectionNumber(pantalla), POLLIN, 0};
        poll(&espera, 1, static_cast<int>(queda < 50 ? queda + 1 : 50));
    }
}
