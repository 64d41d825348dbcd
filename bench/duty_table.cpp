// SPDX-License-Identifier: MIT
#include "bench/duty_table.h"

namespace {

// The included rows alone set the array's length.
constexpr TDutyTexts kDuties[] = {
#include "bench/duty_table.inc"
};

}  // namespace

// The array is static, so the span never dangles.
std::span<const TDutyTexts> DutyTable() noexcept { return kDuties; }
