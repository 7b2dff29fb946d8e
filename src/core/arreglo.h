// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Arrays indexed from 1, as every rule of the game counts players, dice and
// faces: jugadores[1..4], dados[1..5], usados[1..6]. An index outside the
// range throws instead of reading past the end.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace poquer {

template <typename T, int N>
class Arreglo {
public:
    constexpr Arreglo() = default;
    // The elements in order, the first at index 1.
    constexpr explicit Arreglo(const std::array<T, N>& datos) : datos_(datos) {}

    constexpr T& operator[](int i) { return datos_[Indice(i)]; }
    constexpr const T& operator[](int i) const { return datos_[Indice(i)]; }

    static constexpr int Tamano() { return N; }
    constexpr auto begin() { return datos_.begin(); }
    constexpr auto end() { return datos_.end(); }
    constexpr auto begin() const { return datos_.begin(); }
    constexpr auto end() const { return datos_.end(); }

private:
    static constexpr std::size_t Indice(int i)
    {
        if (i < 1 || i > N)
            throw std::out_of_range("índice fuera de rango: " + std::to_string(i));
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> datos_{};
};

} // namespace poquer
