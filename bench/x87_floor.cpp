// SPDX-License-Identifier: MIT
#include "bench/x87_floor.h"

#include <array>

#include "platform/runtime/extended.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/fpu.h"

namespace floor87 {

namespace {

using rtl::Extended;

template <std::size_t N>
std::array<TFloorSegment, N> FloorSegments(const TCurveSegment (&curve)[N]) {
  std::array<TFloorSegment, N> segments;
  for (std::size_t i = 0; i < N; ++i) segments[i] = {curve[i], static_cast<double>(curve[i].C)};
  return segments;
}

// Made on first use: the duty tables that point into them are made while the program starts.
const std::array<TFloorSegment, 19>& FlowSegments() {
  static const auto segments = FloorSegments(kFlowEfficiencyCurve);
  return segments;
}
const std::array<TFloorSegment, 9>& CorrectionSegments() {
  static const auto segments = FloorSegments(kSpeedCorrectionCurve);
  return segments;
}

const TFloorSegment* SegmentOf(std::span<const TFloorSegment> curve, double x) {
  for (const TFloorSegment& floor_segment : curve) {
    const TCurveSegment& segment = floor_segment.Segment;
    const bool above_lo = segment.ClosedBelow ? x >= segment.Lo : x > segment.Lo;
    if (above_lo && x <= segment.Hi) return &floor_segment;
  }
  return nullptr;
}

// 0.75 and 3600 are doubles, taken by the x87 instructions straight from memory; 3.65 is not.
const double kThreeQuarters = 0.75;
const Extended kThreePointSixFive = 3.65L;
const double kSecondsPerHour = 3600;

// ns = 3.65 · n · √(Q / 3600) / H^0.75, H^0.75 = exp(0.75 · ln H), in one block of x87
// instructions (a head of 0, which the rating takes apart, is not in the table).
double SpecificSpeed(double flow, double head, double speed) noexcept {
  double ns;
  asm("fldl %[head]\n\t"
      "fldln2\n\t"
      "fxch\n\t"
      "fyl2x\n\t"                  // ln H
      "fmull %[three_quarters]\n\t"  // 0.75 · ln H
      "fldl2e\n\t"
      "fmulp\n\t"                  // y = 0.75 · ln H · log2 e
      "fld %%st(0)\n\t"
      "frndint\n\t"                // n
      "fxch\n\t"
      "fsub %%st(1), %%st\n\t"     // f = y − n
      "f2xm1\n\t"
      "fld1\n\t"
      "faddp\n\t"                  // 2^f
      "fscale\n\t"                 // p = 2^f · 2^n
      "fstp %%st(1)\n\t"
      "fldl %[flow]\n\t"
      "fdivl %[seconds]\n\t"       // q = Q / 3600
      "fsqrt\n\t"                  // r
      "fldt %[three_point_six_five]\n\t"
      "fmull %[speed]\n\t"         // m = 3.65 · n
      "fmulp\n\t"                  // t = r · m
      "fdiv %%st(1), %%st\n\t"     // t / p
      "fstpl %[ns]\n\t"            // held as a double
      "fstp %%st(0)"
      : [ns] "=m"(ns)
      : [head] "m"(head), [flow] "m"(flow), [speed] "m"(speed), [seconds] "m"(kSecondsPerHour),
        [three_quarters] "m"(kThreeQuarters), [three_point_six_five] "m"(kThreePointSixFive)
      : "st", "st(1)", "st(2)");
  return ns;
}

// The segment's formula, one extended operation per step, rounded to a double.
double OnSegment(const TFloorSegment& floor_segment, double x) noexcept {
  const TCurveSegment& segment = floor_segment.Segment;
  switch (segment.Shape) {
    case TCurveShape::RisingArc:
    case TCurveShape::FallingArc: {
      const Extended d = x - segment.C;
      const Extended u = segment.R * segment.R - d * d;
      const Extended r = rtl::Sqrt(u);
      return static_cast<double>(segment.Shape == TCurveShape::RisingArc ? r + segment.A : segment.A - r);
    }
    case TCurveShape::LineFromLeftEnd:
      return static_cast<double>((Extended{x} - floor_segment.LeftEnd) * segment.R + segment.A);
    case TCurveShape::LineDownFromLeftEnd:
      return static_cast<double>(segment.A - (Extended{x} - floor_segment.LeftEnd) * segment.R);
    case TCurveShape::LineDownFromZero:
      return static_cast<double>(segment.A - segment.R * x);
    case TCurveShape::LineThroughLeftEnd:
      return static_cast<double>((Extended{x} - floor_segment.LeftEnd) * segment.R);
    case TCurveShape::Zero:
      break;
  }
  return 0;
}

}  // namespace

std::vector<TFloorDuty> FloorDuties(std::span<const TPumpDuty> duties) {
  std::vector<TFloorDuty> floor;
  for (const TPumpDuty& d : duties) {
    const double ns = RatePump(d).SpecificSpeed;
    floor.push_back({d.Flow, d.Head, d.Speed, SegmentOf(FlowSegments(), d.Flow),
                     SegmentOf(CorrectionSegments(), ns)});
  }
  return floor;
}

TPumpRating RateOnFloor(const TFloorDuty& duty) noexcept {
  const rtl::TExtendedMode mode;
  TPumpRating rating{SpecificSpeed(duty.Flow, duty.Head, duty.Speed), {}, {}, {}};
  if (duty.FlowSegment) rating.BaseEfficiency = OnSegment(*duty.FlowSegment, duty.Flow);
  if (duty.CorrectionSegment) {
    rating.EfficiencyCorrection = OnSegment(*duty.CorrectionSegment, rating.SpecificSpeed);
  }
  if (duty.FlowSegment && duty.CorrectionSegment) {
    rating.Efficiency = static_cast<double>(static_cast<Extended>(*rating.BaseEfficiency) -
                                            static_cast<Extended>(*rating.EfficiencyCorrection));
  }
  return rating;
}

}  // namespace floor87
