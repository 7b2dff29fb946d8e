// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs the game's conversion and the model on one text and tells how they
// disagree, if they do.
#include "modelo.h"

#include "core/conversion.h"

#include <optional>
#include <string>

namespace poquer::fuzz {

// Gives nothing when the model and TextoAEntero read the same value, or when both fail with the
// same error text. Otherwise it gives a message with the escaped input and how the two differ.
inline std::optional<std::string> Desacuerdo(const std::string& texto)
{
    const std::optional<std::int32_t> esperado = ModeloEntero(texto);
    std::optional<std::int32_t> obtenido;
    std::string error;
    try {
        // Only ErrorConversion is caught, so its message can be compared. Any other exception
        // passes through.
        obtenido = TextoAEntero(texto);
    } catch (const ErrorConversion& e) {
        error = e.what();
    }

    const std::string entrada = "entrada " + Escapar(texto) + ": ";
    if (esperado && !obtenido)
        return entrada + "el modelo lee " + std::to_string(*esperado) + ", el juego falla con " + Escapar(error);
    if (!esperado && obtenido)
        return entrada + "el modelo falla, el juego lee " + std::to_string(*obtenido);
    if (esperado && *esperado != *obtenido)
        return entrada + "el modelo lee " + std::to_string(*esperado) + ", el juego " + std::to_string(*obtenido);
    // Both failed, so the game's message must equal the model's TextoDeError for the same text.
    if (!esperado && error != TextoDeError(texto))
        return entrada + "el error dice " + Escapar(error) + " en vez de " + Escapar(TextoDeError(texto));
    return std::nullopt;
}

} // namespace poquer::fuzz
