// SPDX-License-Identifier: MIT
// Extended powers of ten, each the extended value nearest to the exact power, and the scaling
// by 10^s that text conversion uses in both directions.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "platform/runtime/extended.h"

namespace rtl {

// 10^0 … 10^31
extern const std::array<Extended, 32> kPowersOfTen;
// 10^(32·k), k = 0 … 15
extern const std::array<Extended, 16> kPowersOfTen32;
// 10^(512·j), j = 0 … 9
extern const std::array<Extended, 10> kPowersOfTen512;

// value · 10^scale in three rounded steps, 10^(|s| mod 32), then 10^(32·((|s| div 32) mod 16)),
// then 10^(512·(|s| div 512)); a negative scale divides by the same factors. A scale of −5120 or
// below gives 0 at once, one of 5120 or above infinity (for a non-zero value).
inline Extended ScaleByPowerOfTen(Extended value, std::int64_t scale) noexcept {
  if (scale == 0) return value;
  if (scale <= -5120) return 0;
  if (scale >= 5120) return value == 0 ? value : std::numeric_limits<Extended>::infinity();
  const std::uint64_t s = scale < 0 ? -static_cast<std::uint64_t>(scale) : scale;
  // A factor of 1 changes nothing, so only the steps with another factor are taken.
  const std::uint64_t i1 = s % 32;
  const std::uint64_t i32 = (s / 32) % 16;
  const std::uint64_t i512 = s / 512;
  if (scale > 0) {
    if (i1 != 0) value *= kPowersOfTen[i1];
    if (i32 != 0) value *= kPowersOfTen32[i32];
    if (i512 != 0) value *= kPowersOfTen512[i512];
  } else {
    if (i1 != 0) value /= kPowersOfTen[i1];
    if (i32 != 0) value /= kPowersOfTen32[i32];
    if (i512 != 0) value /= kPowersOfTen512[i512];
  }
  return value;
}

}  // namespace rtl
