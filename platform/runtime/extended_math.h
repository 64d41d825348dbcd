// SPDX-License-Identifier: MIT
// Logarithm, exponential and power in 80-bit extended precision, formed by the x87 unit's own
// base-2 instructions so that every step is rounded exactly as the hardware rounds it:
//   Ln(x)  = ln 2 · log2 x              (FLDLN2, FYL2X)
//   Exp(x) = 2^n · 2^f, with y = x · log2 e, n = y rounded to the nearest whole number, f = y − n
//                                        (FLDL2E, FMUL, FRNDINT, FSUB, F2XM1, FLD1, FADD, FSCALE)
// Faults only set the x87 flags; callers check them with FpuChecked().
#pragma once

#include "platform/runtime/extended.h"

namespace rtl {

// The correctly rounded square root, by FSQRT itself: a negative operand sets the x87 invalid
// flag here rather than in a library's error path.
inline Extended Sqrt(Extended x) noexcept {
  Extended result;
  asm("fsqrt" : "=t"(result) : "0"(x));
  return result;
}

inline Extended Ln(Extended x) noexcept {
  Extended result;
  asm("fldln2\n\t"
      "fxch\n\t"
      "fyl2x"
      : "=t"(result)
      : "0"(x)
      : "st(1)");
  return result;
}

inline Extended Exp(Extended x) noexcept {
  Extended result;
  asm("fldl2e\n\t"
      "fmulp\n\t"           // y = x · log2 e
      "fld %%st(0)\n\t"
      "frndint\n\t"         // n = y rounded to nearest, ties to even
      "fxch\n\t"
      "fsub %%st(1), %%st\n\t"  // f = y − n, |f| ≤ 1/2
      "f2xm1\n\t"           // 2^f − 1
      "fld1\n\t"
      "faddp\n\t"           // 2^f
      "fscale\n\t"          // 2^f · 2^n
      "fstp %%st(1)"
      : "=t"(result)
      : "0"(x)
      : "st(1)", "st(2)");
  return result;
}

// base^exponent for a positive exponent and a base that is not zero: Exp(exponent · Ln(base)).
// A negative base makes Ln an invalid operation. A zero base gives a NaN (Ln gives −∞, and Exp
// of −∞ forms ∞ − ∞), where its power is 0.
inline Extended PowerOfNonzero(Extended base, Extended exponent) noexcept { return Exp(exponent * Ln(base)); }

// base^exponent for a positive exponent: 0 for a zero base (either sign), otherwise
// PowerOfNonzero.
inline Extended Power(Extended base, Extended exponent) noexcept {
  if (base == 0) return 0;
  return PowerOfNonzero(base, exponent);
}

}  // namespace rtl
