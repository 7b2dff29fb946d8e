// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Money, pot, bet and scores are 32-bit signed values. The bet can be any
// 32-bit value the player types, so sums and differences must wrap in two's
// complement instead of overflowing (which C++ leaves undefined).
#include <cstdint>

namespace poquer {

constexpr std::int32_t Sumar32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t Restar32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace poquer
