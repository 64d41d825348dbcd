// SPDX-License-Identifier: MIT
// The two piecewise curves of the national-standard efficiency: the efficiency by flow, and the
// correction by specific speed that is subtracted from it.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/runtime/extended.h"
#include "platform/runtime/extended_math.h"

// The shapes a curve segment can take; x is the abscissa, the constants are the segment's
// (C: arc centre abscissa or line's left end x0; A: arc centre ordinate or line's b;
//  R: arc radius or line's slope k).
enum class TCurveShape {
  RisingArc,            // A + √(R² − (x − C)²)
  FallingArc,           // A − √(R² − (x − C)²)
  LineFromLeftEnd,      // A + (x − C)·R
  LineDownFromLeftEnd,  // A − (x − C)·R
  LineDownFromZero,     // A − R·x
  LineThroughLeftEnd,   // (x − C)·R
  Zero,                 // 0
};

// One segment: covers Lo < x ≤ Hi, or Lo ≤ x ≤ Hi when ClosedBelow.
struct TCurveSegment {
  double Lo;
  double Hi;
  bool ClosedBelow;
  TCurveShape Shape;
  rtl::Extended C;
  rtl::Extended A;
  rtl::Extended R;
};

// The efficiency in % by flow in m³/h, 1.5 ≤ Flow ≤ 11000.
extern const TCurveSegment kFlowEfficiencyCurve[19];
// The correction in percentage points by specific speed, 0 < ns ≤ 320.
extern const TCurveSegment kSpeedCorrectionCurve[9];

// ---- Evaluation ----
//
// Every shape is evaluated by one formula, so that the same instructions serve every segment and
// nothing branches on which segment or shape applies (the correction's segment depends on the
// specific speed computed just before; a mispredicted branch there would cost more than the
// arithmetic):
//
//   value = A + m·F,   m = √|R² − (x − C)²| for an arc,   m = x − C for a line.
//
// Each shape's own steps give the same bits: the root is formed by the same steps, and for an arc
// F is +1 or −1, so m·F is ±m exactly and A − r = A + (−r); for a line F is the slope, negated
// for a falling line, and d·(−k) = −(d·k) exactly under rounding to nearest. A line from zero has
// C = 0 (x − 0 = x); a line through its left end has A = 0, and 0 + p = p as p > 0 on it; the
// zero segment has A = F = 0 and gives 0 + x·0 = +0. |…| changes nothing on an arc, whose R
// exceeds every distance from its centre on the segment; it keeps the root of a line, which is
// computed and not used, from taking the root of a negative number.
struct TSegmentForm {
  rtl::Extended C;
  rtl::Extended A;
  rtl::Extended R;  // an arc's radius; 0 for a line
  rtl::Extended F;  // ±1 for an arc, the signed slope for a line
  bool Arc;
};

// A curve in that form, with the upper bounds of all its segments but the last in a row of their
// own for counting.
template <std::size_t N>
struct TCurveForm {
  double Lowest;
  double Highest;
  bool ClosedBelow;  // Lowest itself lies on the curve
  // Upper bounds of segments 1 … N−1, filled up to pairs with Highest (no argument exceeds it).
  static constexpr std::size_t kBoundPairs = N / 2;
  alignas(16) double Bounds[2 * kBoundPairs];
  TSegmentForm Segments[N];
};

extern const TCurveForm<19> kFlowEfficiencyForm;
extern const TCurveForm<9> kSpeedCorrectionForm;

// A curve's value at x, and whether x lies on the curve at all. Off the curve the value is the
// curve's value at its nearer end and means nothing.
struct TCurveReading {
  double Value;
  bool OnCurve;
};

// The segment's formula at x, one extended operation per step, rounded once to a double.
[[gnu::always_inline]] inline double ValueOn(const TSegmentForm& segment, double x) noexcept {
  using rtl::Extended;
  const Extended d = x - segment.C;
  const Extended t = d * d;
  const Extended s = segment.R * segment.R;
  const Extended u = s - t;
  const Extended r = rtl::Sqrt(__builtin_fabsl(u));
  const Extended m = rtl::Select(segment.Arc, r, d);
  return static_cast<double>(segment.A + m * segment.F);
}

// Reads the curve at x without a branch on x. The segment is the number of upper bounds below x,
// counted two at a time by SSE comparisons. An x off the curve (a NaN too) is first moved to the
// nearer end, so every step runs inside a segment, where no step can fault: the fault flags then
// tell only of the specific speed.
template <std::size_t N>
[[gnu::always_inline]] inline TCurveReading ReadCurve(const TCurveForm<N>& curve, double x) noexcept {
  const bool on_curve = ((x > curve.Lowest) | ((x == curve.Lowest) & curve.ClosedBelow)) &
                        (x <= curve.Highest);
  // MAXSD gives its second operand when the first is a NaN.
  const __m128d inside =
      _mm_min_sd(_mm_max_sd(_mm_set_sd(x), _mm_set_sd(curve.Lowest)), _mm_set_sd(curve.Highest));
  const __m128d both = _mm_unpacklo_pd(inside, inside);
  // −1 in a 64-bit lane for each bound below x.
  const __m128i below = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (_mm_castpd_si128(_mm_cmplt_pd(_mm_load_pd(&curve.Bounds[2 * I]), both)) + ...);
  }(std::make_index_sequence<TCurveForm<N>::kBoundPairs>());
  const int index = -(_mm_cvtsi128_si32(below) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(below, below)));
  return {ValueOn(curve.Segments[index], _mm_cvtsd_f64(inside)), on_curve};
}

// The efficiency in % at Flow (m³/h); none off the curve.
inline std::optional<double> FlowEfficiency(double Flow) {
  const TCurveReading reading = ReadCurve(kFlowEfficiencyForm, Flow);
  return reading.OnCurve ? std::optional<double>(reading.Value) : std::nullopt;
}

// The correction in percentage points at SpecificSpeed; none off the curve.
inline std::optional<double> SpeedCorrection(double SpecificSpeed) {
  const TCurveReading reading = ReadCurve(kSpeedCorrectionForm, SpecificSpeed);
  return reading.OnCurve ? std::optional<double>(reading.Value) : std::nullopt;
}
