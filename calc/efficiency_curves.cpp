// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {
constexpr auto RisingArc = TCurveShape::RisingArc;
constexpr auto FallingArc = TCurveShape::FallingArc;
constexpr auto LineFromLeftEnd = TCurveShape::LineFromLeftEnd;
constexpr auto LineDownFromLeftEnd = TCurveShape::LineDownFromLeftEnd;
constexpr auto LineDownFromZero = TCurveShape::LineDownFromZero;
constexpr auto LineThroughLeftEnd = TCurveShape::LineThroughLeftEnd;
constexpr auto Zero = TCurveShape::Zero;
constexpr bool Closed = true;
constexpr bool Open = false;
}  // namespace

// Efficiency by flow, % over m³/h. Constants are extended literals: each is the extended value
// nearest to the decimal written.
constexpr TCurveSegment kFlowEfficiencyCurve[19] = {
    //   lo     hi   lower   shape             c or x0   a or b     R or k
    {   1.5,     5, Closed, RisingArc,          78.7L,    30.1L,    78.8L},  //  1
    {     5,    15, Open,   RisingArc,         24.52L,   46.81L,    22.5L},  //  2
    {    15,    25, Open,   RisingArc,         34.96L,   28.62L,   43.44L},  //  3
    {    25,    50, Open,   RisingArc,         62.01L,  -80.29L,  155.65L},  //  4
    {    50,    80, Open,   RisingArc,        100.25L, -427.45L,  504.86L},  //  5
    {    80,   100, Open,   RisingArc,        115.06L,  -423.7L,  501.93L},  //  6
    {   100,   200, Open,   RisingArc,        237.56L, -3047.85L, 3128.88L}, //  7
    {   200,   300, Open,   LineFromLeftEnd,     200L,    80.8L,   0.012L},  //  8
    {   300,   400, Open,   LineFromLeftEnd,     300L,      82L,    0.01L},  //  9
    {   400,   500, Open,   LineFromLeftEnd,     400L,      83L,   0.007L},  // 10
    {   500,   600, Open,   LineFromLeftEnd,     500L,    83.7L,   0.005L},  // 11
    {   600,   700, Open,   LineFromLeftEnd,     600L,    84.2L,   0.005L},  // 12
    {   700,   800, Open,   LineFromLeftEnd,     700L,    84.7L,   0.003L},  // 13
    {   800,  1000, Open,   LineFromLeftEnd,     800L,      85L,   0.003L},  // 14
    {  1000,  2000, Open,   LineFromLeftEnd,    1000L,    85.7L,  0.0015L},  // 15
    {  2000,  3000, Open,   LineFromLeftEnd,    2000L,    87.2L,  0.0008L},  // 16
    {  3000,  4000, Open,   LineFromLeftEnd,    3000L,      88L,  0.0006L},  // 17
    {  4000,  5000, Open,   LineFromLeftEnd,    4000L,    88.6L,  0.0004L},  // 18
    {  5000, 11000, Open,   LineFromLeftEnd,    5000L,      89L,  0.0002L},  // 19
};

// Correction by specific speed, percentage points over ns. The last slope is the decimal
// 0.0333333333333 (thirteen threes), not 1/30, and that segment has no constant term.
constexpr TCurveSegment kSpeedCorrectionCurve[9] = {
    //  lo   hi   lower  shape                c or x0   a or b     R or k
    {    0,  18, Open,  LineDownFromZero,        0L,   70.22L,   1.94L},  // 1
    {   18,  30, Open,  FallingArc,           65.5L,    61.8L,   54.4L},  // 2
    {   30,  45, Open,  FallingArc,           71.5L,    79.5L,   72.1L},  // 3
    {   45,  75, Open,  FallingArc,         106.22L,  171.38L, 170.26L},  // 4
    {   75,  90, Open,  FallingArc,         102.28L,  155.25L, 153.78L},  // 5
    {   90, 110, Open,  FallingArc,         115.08L,  202.25L, 201.81L},  // 6
    {  110, 120, Open,  LineDownFromLeftEnd,   110L,     0.5L,   0.05L},  // 7
    {  120, 210, Open,  Zero,                    0L,       0L,      0L},  // 8
    {  210, 320, Open,  LineThroughLeftEnd,    210L,       0L, 0.0333333333333L},  // 9
};

namespace {

// A line's left end, which the line reads as a double.
constexpr double LeftEnd(rtl::Extended x0) {
  if (static_cast<double>(x0) != x0) throw "a line's left end must be a double";
  return static_cast<double>(x0);
}

// The segment in the one form every shape is evaluated by (see TSegmentForm).
constexpr TSegmentForm FormOf(const TCurveSegment& s) {
  switch (s.Shape) {
    //                                          A    C    R    K     X0            Side  Arc
    case TCurveShape::RisingArc:           return {s.A, s.C, s.R, 0,    0,            1,    true};
    case TCurveShape::FallingArc:          return {s.A, s.C, s.R, 0,    0,            -1,   true};
    case TCurveShape::LineFromLeftEnd:     return {s.A, 0,   0,   s.R,  LeftEnd(s.C), 0,    false};
    case TCurveShape::LineDownFromLeftEnd: return {s.A, 0,   0,   -s.R, LeftEnd(s.C), 0,    false};
    case TCurveShape::LineDownFromZero:    return {s.A, 0,   0,   -s.R, 0,            0,    false};
    case TCurveShape::LineThroughLeftEnd:  return {0,   0,   0,   s.R,  LeftEnd(s.C), 0,    false};
    case TCurveShape::Zero:                break;
  }
  return {0, 0, 0, 0, 0, 0, false};
}

// The doubles next to a finite x ≥ 0.
constexpr double NextAbove(double x) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + 1); }
constexpr double NextBelow(double x) { return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1); }

// The least double of a bucket, but for the first: the first holds everything below the second.
constexpr double BucketStart(std::size_t bucket) {
  if (bucket == 0) return -std::numeric_limits<double>::infinity();
  return std::bit_cast<double>((kFirstBucket + bucket) << kBucketShift);
}

template <std::size_t N>
constexpr TCurveForm<N> FormOf(const TCurveSegment (&curve)[N]) {
  static_assert(N >= 2);
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double below_curve = curve[0].ClosedBelow ? NextBelow(curve[0].Lo) : curve[0].Lo;
  TCurveForm<N> form{NextAbove(below_curve), {}, {}, {}};
  form.Ends[0] = -kInfinity;
  form.Ends[1] = below_curve;
  for (std::size_t i = 0; i < N; ++i) form.Ends[i + 2] = curve[i].Hi;
  form.Ends[N + 2] = kInfinity;
  for (std::size_t place = 0; place < N + 2; ++place) {
    form.Segments[place] = FormOf(curve[std::clamp<std::size_t>(place, 1, N) - 1]);
  }
  // The bucket of a bound is where its bits put it only for a bound ≥ 0.
  if (!(below_curve >= 0)) throw "a curve's bounds must not be negative";
  for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
    const double start = BucketStart(bucket);
    const double end = bucket + 1 < kBuckets ? BucketStart(bucket + 1) : kInfinity;
    std::size_t below = 0, inside = 0;
    for (std::size_t i = 1; i <= N + 1; ++i) {
      below += form.Ends[i] < start;
      inside += form.Ends[i] >= start && form.Ends[i] < end;
    }
    if (inside > 1) throw "two bounds of a curve share a bucket";
    form.BoundsBelow[bucket] = static_cast<std::uint8_t>(below);
  }
  return form;
}

}  // namespace

constexpr TCurveForm<19> kFlowEfficiencyForm = FormOf(kFlowEfficiencyCurve);
constexpr TCurveForm<9> kSpeedCorrectionForm = FormOf(kSpeedCorrectionCurve);
