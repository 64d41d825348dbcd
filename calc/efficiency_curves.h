// SPDX-License-Identifier: MIT
// The two piecewise curves of the national-standard efficiency: the efficiency by flow, and the
// correction by specific speed that is subtracted from it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/runtime/double_ops.h"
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
// Every shape is evaluated by one formula, so that one short sequence of instructions serves
// every segment and the only choice left is whether m needs a root:
//
//   value = A + m·F,   m = √(R² − (x − C)²) for an arc,   m = x − C for a line.
//
// Each shape's own steps give the same bits: the root is formed by the same steps, and for an arc
// F is +1 or −1, so m·F is ±m exactly and A − r = A + (−r); for a line F is the slope, negated
// for a falling line, and d·(−k) = −(d·k) exactly under rounding to nearest. A line from zero has
// C = 0 (x − 0 = x); a line through its left end has A = 0, and 0 + p = p as p > 0 on it; the
// zero segment has A = F = 0 and gives 0 + x·0 = +0.
//
// A constant that is a double is held as one: an x87 operation takes a 64-bit operand straight
// from memory, while loading an 80-bit one (FLD m80) costs about as much as eight 64-bit loads.
// An arc's F (±1) and a line's C (a whole number) are such; the other constants are not.
struct TSegmentForm {
  rtl::Extended A;
  rtl::Extended C;  // an arc's centre abscissa
  rtl::Extended R;  // an arc's radius
  rtl::Extended K;  // a line's F, its signed slope
  double X0;        // a line's C, its left end
  double Side;      // an arc's F: +1 for an upper half, −1 for a lower
  bool Arc;
};

// Where an argument lies on a curve of N segments is its place: 0 below the curve, 1 … N in
// segment 1 … N, N + 1 above it. One lookup gives both the segment to evaluate and whether the
// argument is on the curve at all.
//
// Finding the place. An argument's bucket is the top 14 bits of its double: the sign, the exponent
// and the two leading fraction bits, a quarter of an octave. There are 64 buckets, from the one of
// 1.0 up: an argument below 1.25 falls in the first, and one from 57344 up, or negative, or a NaN,
// in the last. No two bounds between places share a bucket (checked as the forms are made), so the
// place of x is the number of bounds below its bucket, plus one when x is above the bound inside
// it: a shift, two clamps, a table entry and one comparison, whatever the number of segments.
inline constexpr int kBucketShift = 50;
inline constexpr std::uint64_t kFirstBucket = 0x3FF0'0000'0000'0000 >> kBucketShift;  // that of 1.0
inline constexpr std::size_t kBuckets = 64;

// The bucket of x, counted from the first.
[[gnu::always_inline]] constexpr std::size_t BucketOf(double x) noexcept {
  const std::uint64_t bucket = std::bit_cast<std::uint64_t>(x) >> kBucketShift;
  return std::clamp(bucket, kFirstBucket, kFirstBucket + kBuckets - 1) - kFirstBucket;
}

// A curve in that form.
template <std::size_t N>
struct TCurveForm {
  double Least;  // the least argument on the curve (above an open lower end: the next double)
  // Place k holds the arguments above Ends[k] up to Ends[k + 1]: −∞; the greatest argument below
  // the curve (an open lower end, or the double below a closed one); each segment's upper bound,
  // the last one the greatest argument on the curve; +∞. The bounds between places are the N + 1
  // finite ones.
  double Ends[N + 3];
  std::uint8_t BoundsBelow[kBuckets];  // for each bucket, the number of bounds below its start
  TSegmentForm Segments[N + 2];        // each place's segment: below and above, the end's own

  static constexpr bool OnCurve(std::size_t place) noexcept { return place - 1 < N; }
};

extern const TCurveForm<19> kFlowEfficiencyForm;
extern const TCurveForm<9> kSpeedCorrectionForm;

// A curve's value at x, and whether x lies on the curve at all. Off the curve the value means
// nothing.
struct TCurveReading {
  double Value;
  bool OnCurve;
};

// The segment's formula at x, one extended operation per step, rounded once to a double.
[[gnu::always_inline]] inline double ValueOn(const TSegmentForm& segment, double x) noexcept {
  using rtl::Extended;
  Extended mf;  // m·F
  if (segment.Arc) {
    const Extended d = x - segment.C;
    const Extended t = d * d;
    const Extended s = segment.R * segment.R;
    const Extended u = s - t;
    mf = rtl::Sqrt(u) * segment.Side;
  } else {
    mf = (Extended{x} - segment.X0) * segment.K;
  }
  return static_cast<double>(segment.A + mf);
}

// The place of x, found without a branch: a table entry and one comparison, whatever the number
// of segments.
template <std::size_t N>
[[gnu::always_inline]] inline std::size_t PlaceOf(const TCurveForm<N>& curve, double x) noexcept {
  const std::size_t below = curve.BoundsBelow[BucketOf(x)];
  return below + (x > curve.Ends[below + 1]);
}

// How a curve is read at an argument off it. Fast: as it is, where a step may raise a fault flag
// (an arc's root of a negative number); for a reading whose flags nothing looks at. FaultFree:
// moved to the curve's nearer end first (a NaN to the lower end), and its segment found from
// there, so that every step runs inside a segment, where no step can fault; a rating whose flags
// are checked needs that, as they must tell of the specific speed alone. The move would hold up
// every reading of the specific speed by two round trips between the SSE and the x87 registers.
enum class TOffCurve { Fast, FaultFree };

template <TOffCurve kOffCurve, std::size_t N>
[[gnu::always_inline]] inline TCurveReading ReadCurve(const TCurveForm<N>& curve, double x) noexcept {
  const std::size_t place = PlaceOf(curve, x);
  if constexpr (kOffCurve == TOffCurve::FaultFree) {
    const double at = rtl::Clamp(x, curve.Least, curve.Ends[N + 1]);
    return {ValueOn(curve.Segments[PlaceOf(curve, at)], at), curve.OnCurve(place)};
  }
  return {ValueOn(curve.Segments[place], x), curve.OnCurve(place)};
}

// The curve at x, its place found from near, a value close to x that is known earlier (an
// estimate of x computed another way). The segment's constants can then be loaded, and the arc
// or line chosen, while x is still being computed, as they would be for a segment known in
// advance. Only when near and x lie in different places, which takes x within a hair of a bound,
// is the place found again from x: a branch as good as never taken, so predicted right.
template <TOffCurve kOffCurve, std::size_t N>
[[gnu::always_inline]] inline TCurveReading ReadCurveNear(const TCurveForm<N>& curve, double x,
                                                          double near) noexcept {
  if constexpr (kOffCurve == TOffCurve::FaultFree) {
    return ReadCurve<kOffCurve>(curve, x);
  } else {
    std::size_t place = PlaceOf(curve, near);
    if (!(x > curve.Ends[place] && x <= curve.Ends[place + 1])) [[unlikely]] place = PlaceOf(curve, x);
    return {ValueOn(curve.Segments[place], x), curve.OnCurve(place)};
  }
}

// The efficiency in % at Flow (m³/h); none off the curve.
inline std::optional<double> FlowEfficiency(double Flow) {
  const TCurveReading reading = ReadCurve<TOffCurve::FaultFree>(kFlowEfficiencyForm, Flow);
  return reading.OnCurve ? std::optional<double>(reading.Value) : std::nullopt;
}

// The correction in percentage points at SpecificSpeed; none off the curve.
inline std::optional<double> SpeedCorrection(double SpecificSpeed) {
  const TCurveReading reading = ReadCurve<TOffCurve::FaultFree>(kSpeedCorrectionForm, SpecificSpeed);
  return reading.OnCurve ? std::optional<double>(reading.Value) : std::nullopt;
}
