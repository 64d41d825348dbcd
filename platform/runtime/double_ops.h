// SPDX-License-Identifier: MIT
// Double-precision steps done in the SSE unit, beside the extended arithmetic of the x87 unit:
// none of them branches, and none touches the x87 control word or its fault flags.
#pragma once

#include <emmintrin.h>

namespace rtl {

// x moved into [least, greatest]; a NaN gives least.
[[gnu::always_inline]] inline double Clamp(double x, double least, double greatest) noexcept {
  // MAXSD gives its second operand when the first is a NaN.
  return _mm_cvtsd_f64(_mm_min_sd(_mm_max_sd(_mm_set_sd(x), _mm_set_sd(least)), _mm_set_sd(greatest)));
}

// The correctly rounded square root of a double; a negative x gives a NaN, with no call into the
// library's error path.
[[gnu::always_inline]] inline double SqrtDouble(double x) noexcept {
  const __m128d v = _mm_set_sd(x);
  return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
}

// Hides value from the optimiser, so that code computed for both outcomes of a condition is not
// turned back into a branch on it.
template <typename T>
[[gnu::always_inline]] inline void HideFromOptimiser(T& value) noexcept {
  asm("" : "+r"(value));
}

}  // namespace rtl
