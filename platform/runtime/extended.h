// SPDX-License-Identifier: MIT
// The numeric model: 80-bit extended precision, which on x86-64 GCC is long double evaluated on
// the x87 unit. Every result of the program is fixed to the last bit by this model, so a target
// with any other long double must not build at all.
#pragma once

#include <limits>

#if !(defined(__x86_64__) || defined(__i386__)) || !defined(__GNUC__)
#error "pumprate needs the x87 80-bit extended type: build with GCC or Clang for x86 or x86-64"
#endif

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the 80-bit extended type (64-bit significand); "
              "other widths give other digits");

namespace rtl {
using Extended = long double;
}  // namespace rtl
