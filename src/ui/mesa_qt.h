// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The table as the rules see it, over the two real windows and the three
// media players of the main window.
#include "core/mesa.h"

#include <functional>
#include <limits>
#include <random>

namespace poquer {

class TForm1;
class TForm2;

class MesaQt : public Mesa {
public:
    // The windows are built after the table that they talk to.
    void Enlazar(TForm1* form1, TForm2* form2);

    // Seeds the program's one random generator from the clock.
    void Sembrar();
    // Tests: a scripted source of faces (nullptr puts the generator back),
    // and pauses that return at once or last at most `ms`.
    void PonerFuenteCaras(std::function<int()> fuente) { fuente_ = std::move(fuente); }
    void PonerPausasActivas(bool activas) { pausaMaxima_ = activas ? std::numeric_limits<int>::max() : 0; }
    void PonerPausaMaxima(int ms) { pausaMaxima_ = ms; }

    void MostrarImagen(int imagen, int dibujo) override;
    void Bombear() override;
    void Pausa(int ms) override;
    void Mensaje(const std::string& texto) override;

    void PonerTexto(Etiqueta etiqueta, const std::string& texto) override;
    void PonerVisible(Etiqueta etiqueta, bool visible) override;
    void PonerColor(Etiqueta etiqueta, Color color) override;

    void Habilitar(Control control, bool habilitado) override;
    void Marcar(Control control, bool marcado) override;
    bool Marcado(Control control) override;

    std::string CajaNombre(int jugador) override;
    bool RondaElegida() override;
    bool MusicaActiva() override;

    std::string Celda(int columna, int fila) override;
    void PonerCelda(int columna, int fila, const std::string& texto) override;

    void Abrir(Reproductor reproductor, const std::string& fichero) override;
    bool Abierto(Reproductor reproductor) override;
    bool PuedeTocar(Reproductor reproductor) override;
    void Tocar(Reproductor reproductor) override;
    void Parar(Reproductor reproductor) override;
    std::int64_t Longitud(Reproductor reproductor) override;
    std::int64_t Posicion(Reproductor reproductor) override;
    void InformarError(const std::string& texto) override;

    int CaraAleatoria() override;

    void PedirSalida() override;

    void EnfocarDado(int imagen) override;
    void Enfocar(Control control) override;
    void Anunciar(const std::string& texto) override;
    void DadosQuietos(std::int32_t jugador) override;
    void AnotarPartida(const ActaPartida& acta) override;

private:
    TForm1* form1_ = nullptr;
    TForm2* form2_ = nullptr;
    std::mt19937 generador_;
    std::function<int()> fuente_;
    int pausaMaxima_ = std::numeric_limits<int>::max();
};

} // namespace poquer
