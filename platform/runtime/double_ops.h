// SPDX-License-Identifier: MIT
// Double-precision steps done in the SSE unit, beside the extended arithmetic of the x87 unit:
// none of them branches, and none touches the x87 control word or its fault flags.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <utility>

namespace rtl {

// How many of the values are below x (all of them when x is a NaN). The values are compared two
// at a time and the comparisons added up, without a branch; every comparison is independent of
// the others, so a short table is counted in a few cycles. The table must be 16-byte aligned.
template <std::size_t N>
  requires(N % 2 == 0)
[[gnu::always_inline]] inline int CountBelow(const double (&values)[N], double x) noexcept {
  const __m128d both = _mm_set1_pd(x);
  // −1 in a 64-bit lane for each value below x. "Not x ≤ value" rather than "value < x": it is
  // the same but for a NaN, and it takes the value straight from memory into the comparison,
  // where the other way round loads each pair into a register first.
  const __m128i below = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (_mm_castpd_si128(_mm_cmpnle_pd(both, _mm_load_pd(&values[2 * I]))) + ...);
  }(std::make_index_sequence<N / 2>());
  return -(_mm_cvtsi128_si32(below) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(below, below)));
}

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
