// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A table that records what the game did to it and plays scripted people.
//
// Every call is appended to `registro` as one short line ("pausa 60",
// "mensaje Hay Empate (...)", "imagen 11 7", "abrir 1 dados.wav", ...), so a
// test can compare the exact sequence. Faces come from `caras` while it has
// any, then from a seeded generator. `alBombear` actions run, one per pump,
// in order: each returns true when it is done, false to be tried again at the
// next pump. `alMensaje` runs while a message box "is open".
//
// What a screen reader would say is kept apart from `registro`: `anuncios`
// holds the announcements, `focos` every move of the keyboard, `oido` the
// announcements, the message boxes (error reports included) and the moves of
// the keyboard (as "foco ...", since the reader then reads the control) in
// the order a blind player hears them, and `quietos` the seats whose thrown
// dice have stopped, once a throw.
// `actas` holds what the match gave the records, with the number of messages
// shown before it in `mensajesAntesDeActa`.
#include "core/mesa.h"
#include "core/records.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace poquer::prueba {

class MesaFalsa : public Mesa {
public:
    // What was recorded.
    std::vector<std::string> registro;
    std::vector<int> pausas;
    std::vector<std::string> mensajes;
    std::vector<std::string> errores; // the error reports shown, in order
    std::map<int, int> imagenes; // die control -> picture shown last
    std::map<Etiqueta, std::string> textos;
    std::map<Etiqueta, bool> visibles;
    std::map<Etiqueta, Color> colores;
    std::map<Control, bool> habilitados;
    std::map<Control, bool> marcados;
    std::array<std::array<std::string, 8>, 5> celdas{}; // [columna][fila]
    int bombeos = 0;
    bool salidaPedida = false;
    std::vector<std::string> anuncios;
    std::vector<std::string> oido;
    std::vector<std::string> focos; // "dado 11", "control 3"
    std::vector<int> quietos;
    std::vector<ActaPartida> actas;
    std::vector<std::size_t> mensajesAntesDeActa;

    // What the configuration window holds.
    std::array<std::string, 5> cajas{"", "Sin Nombre", "", "", ""}; // [1..4]
    bool ronda = false;
    bool musica = true;

    // Scripted world.
    std::deque<int> caras;
    std::mt19937 generador{12345};
    std::deque<std::function<bool(MesaFalsa&)>> alBombear;
    std::function<void(MesaFalsa&, const std::string&)> alMensaje;
    std::function<void(MesaFalsa&, int)> alQuedarQuietos;
    std::set<std::string> ficherosRotos; // Abrir throws for these names

    // Media players: what each has open and whether it plays.
    struct EstadoReproductor {
        std::string fichero;
        bool abierto = false;
        bool tocando = false;
        bool puede = true;
        std::int64_t longitud = 1000;
        std::int64_t posicion = 0;
    };
    std::array<EstadoReproductor, 4> reproductores{}; // [1..3]

    void MostrarImagen(int imagen, int dibujo) override
    {
        imagenes[imagen] = dibujo;
        Anotar("imagen " + std::to_string(imagen) + " " + std::to_string(dibujo));
    }

    void Bombear() override
    {
        ++bombeos;
        registro.push_back("bombear");
        if (!alBombear.empty()) {
            auto accion = alBombear.front();
            if (accion(*this) && !alBombear.empty())
                alBombear.pop_front();
        }
    }

    void Pausa(int ms) override
    {
        pausas.push_back(ms);
        Anotar("pausa " + std::to_string(ms));
    }

    void Mensaje(const std::string& texto) override
    {
        mensajes.push_back(texto);
        oido.push_back(texto);
        Anotar("mensaje " + texto);
        if (alMensaje)
            alMensaje(*this, texto);
    }

    void PonerTexto(Etiqueta e, const std::string& t) override
    {
        textos[e] = t;
        Anotar("texto " + std::to_string(static_cast<int>(e)) + " " + t);
    }
    void PonerVisible(Etiqueta e, bool v) override { visibles[e] = v; }
    void PonerColor(Etiqueta e, Color c) override { colores[e] = c; }

    void Habilitar(Control c, bool h) override
    {
        habilitados[c] = h;
        Anotar(std::string(h ? "habilitar " : "deshabilitar ") + std::to_string(static_cast<int>(c)));
    }
    void Marcar(Control c, bool m) override
    {
        // Radio buttons form one group: checking one unchecks the others.
        if (m && c >= Control::RadioButton1)
            for (int v = 1; v <= 6; ++v)
                marcados[BotonValor(v)] = false;
        marcados[c] = m;
    }
    bool Marcado(Control c) override { return marcados[c]; }

    std::string CajaNombre(int jugador) override { return cajas.at(static_cast<std::size_t>(jugador)); }
    bool RondaElegida() override { return ronda; }
    bool MusicaActiva() override { return musica; }

    std::string Celda(int c, int f) override { return celdas.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(f)); }
    void PonerCelda(int c, int f, const std::string& t) override
    {
        celdas.at(static_cast<std::size_t>(c)).at(static_cast<std::size_t>(f)) = t;
    }

    void Abrir(Reproductor r, const std::string& fichero) override
    {
        auto& e = Rep(r);
        Anotar("abrir " + std::to_string(static_cast<int>(r)) + " " + fichero);
        e = EstadoReproductor{};
        e.fichero = fichero;
        if (ficherosRotos.count(fichero))
            throw std::runtime_error("No se puede abrir " + fichero);
        e.abierto = true;
    }
    bool Abierto(Reproductor r) override { return Rep(r).abierto; }
    bool PuedeTocar(Reproductor r) override { return Rep(r).abierto && Rep(r).puede; }
    void Tocar(Reproductor r) override
    {
        auto& e = Rep(r);
        Anotar("tocar " + std::to_string(static_cast<int>(r)));
        if (!e.abierto)
            throw std::runtime_error("no hay fichero abierto");
        if (e.posicion >= e.longitud)
            e.posicion = 0;
        e.tocando = true;
    }
    void Parar(Reproductor r) override
    {
        Anotar("parar " + std::to_string(static_cast<int>(r)));
        Rep(r).tocando = false;
    }
    std::int64_t Longitud(Reproductor r) override { return Rep(r).longitud; }
    std::int64_t Posicion(Reproductor r) override { return Rep(r).posicion; }

    void InformarError(const std::string& texto) override
    {
        errores.push_back(texto);
        oido.push_back(texto);
        Anotar("error " + texto);
    }

    int CaraAleatoria() override
    {
        if (!caras.empty()) {
            const int c = caras.front();
            caras.pop_front();
            return c;
        }
        return std::uniform_int_distribution<int>(0, 5)(generador) + 1;
    }

    void PedirSalida() override
    {
        salidaPedida = true;
        Anotar("salir");
    }

    void EnfocarDado(int imagen) override { Foco("dado " + std::to_string(imagen)); }
    void Enfocar(Control c) override { Foco("control " + std::to_string(static_cast<int>(c))); }
    void Anunciar(const std::string& texto) override
    {
        anuncios.push_back(texto);
        oido.push_back(texto);
    }
    void DadosQuietos(std::int32_t jugador) override
    {
        quietos.push_back(jugador);
        if (alQuedarQuietos)
            alQuedarQuietos(*this, jugador);
    }
    void AnotarPartida(const ActaPartida& acta) override
    {
        actas.push_back(acta);
        mensajesAntesDeActa.push_back(mensajes.size());
    }

    // Helpers for tests.
    EstadoReproductor& Rep(Reproductor r) { return reproductores.at(static_cast<std::size_t>(r)); }
    int Pausas(int ms) const
    {
        int n = 0;
        for (int p : pausas)
            n += p == ms;
        return n;
    }
    void Limpiar()
    {
        registro.clear();
        pausas.clear();
        mensajes.clear();
        errores.clear();
        anuncios.clear();
        oido.clear();
        focos.clear();
        quietos.clear();
    }

private:
    void Anotar(std::string linea) { registro.push_back(std::move(linea)); }
    void Foco(const std::string& donde)
    {
        focos.push_back(donde);
        oido.push_back("foco " + donde);
    }
};

} // namespace poquer::prueba
