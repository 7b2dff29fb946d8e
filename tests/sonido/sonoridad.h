// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Loudness as EBU R128 measures it (ITU-R BS.1770-4): the signal weighted by
// the K filter, its mean square over blocks of 400 ms that overlap by three
// quarters, the blocks quieter than -70 LUFS left out, then those more than
// 10 LU below the mean of the rest. Agrees with ffmpeg's ebur128 filter to a
// tenth of a LU on the game's files.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace poquer::prueba {

struct Sonoridad {
    double integrada = -70.0;  // LUFS; -70 when everything is gated out
    double pico = 0.0;         // the largest sample, 1 = full scale
    std::size_t recortadas = 0; // samples at full scale or beyond
};

// One biquad of the K filter, at the signal's own rate.
class Bicuadratico {
public:
    Bicuadratico(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    double operator()(double x)
    {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0, z2_ = 0;
};

// The K filter's two stages (a high shelf for the head, a high pass), with
// BS.1770's coefficients worked out for any rate from their analogue
// prototypes.
inline std::vector<Bicuadratico> FiltroK(double frecuencia)
{
    std::vector<Bicuadratico> etapas;
    {
        const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / frecuencia);
        const double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        etapas.emplace_back((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / frecuencia);
        const double a0 = 1.0 + k / q + k * k;
        etapas.emplace_back(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
    }
    return etapas;
}

// `muestras`: 16-bit frames of `canales` channels, interleaved (front left
// and right weigh 1). A clip shorter than one block is measured as one block
// of its own length, so that a short voice clip still has a loudness.
inline Sonoridad MedirSonoridad(std::span<const std::int16_t> muestras, int canales, double frecuencia)
{
    Sonoridad r;
    const std::size_t marcos = muestras.size() / static_cast<std::size_t>(canales);
    if (marcos == 0)
        return r;
    // Mean square of the weighted signal over each 100 ms step, summed over
    // the channels; a block is four steps.
    const std::size_t paso = static_cast<std::size_t>(std::lround(frecuencia / 10.0));
    std::vector<std::vector<Bicuadratico>> filtros(static_cast<std::size_t>(canales), FiltroK(frecuencia));
    std::vector<double> pasos;
    double suma = 0;
    std::size_t enPaso = 0;
    for (std::size_t m = 0; m < marcos; ++m) {
        for (int c = 0; c < canales; ++c) {
            const double x = muestras[m * static_cast<std::size_t>(canales) + static_cast<std::size_t>(c)] / 32768.0;
            r.pico = std::max(r.pico, std::abs(x));
            if (std::abs(x) >= 32767.0 / 32768.0)
                ++r.recortadas;
            double y = x;
            for (Bicuadratico& etapa : filtros[static_cast<std::size_t>(c)])
                y = etapa(y);
            suma += y * y;
        }
        if (++enPaso == paso) {
            pasos.push_back(suma / static_cast<double>(paso));
            suma = 0;
            enPaso = 0;
        }
    }
    std::vector<double> bloques;
    for (std::size_t i = 0; i + 4 <= pasos.size(); ++i)
        bloques.push_back((pasos[i] + pasos[i + 1] + pasos[i + 2] + pasos[i + 3]) / 4.0);
    if (bloques.empty()) {
        double total = suma;
        for (double p : pasos)
            total += p * static_cast<double>(paso);
        bloques.push_back(total / static_cast<double>(marcos));
    }
    auto lufs = [](double z) { return z > 0 ? -0.691 + 10.0 * std::log10(z) : -1000.0; };
    auto media = [&](double umbral) {
        double s = 0;
        std::size_t n = 0;
        for (double z : bloques)
            if (lufs(z) > umbral) {
                s += z;
                ++n;
            }
        return n ? s / static_cast<double>(n) : 0.0;
    };
    const double absoluta = media(-70.0);
    if (absoluta <= 0)
        return r;
    r.integrada = lufs(media(lufs(absoluta) - 10.0));
    return r;
}

} // namespace poquer::prueba
