// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a refusal says: the tests of outside files assert the very text the
// error box will show.
#include <functional>
#include <stdexcept>
#include <string>

namespace poquer::prueba {

// The text of the std::runtime_error that `accion` throws, or
// "(ningún error)" when it throws none.
inline std::string TextoDeError(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(ningún error)";
}

} // namespace poquer::prueba
