// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "tests/support/row_name.h"

namespace {

using rtl::Extended;

std::string Text(double value) { return rtl::FloatToStr(value, rtl::TDecimalSeparator(U'.')); }

// ---- The curves evaluated as written: the first segment that covers x, and that shape's own
// steps, one extended operation each. The program evaluates every shape by one formula; these
// are what it must agree with to the last bit. ----

bool Covers(const TCurveSegment& segment, double x) {
  const bool above_lo = segment.ClosedBelow ? x >= segment.Lo : x > segment.Lo;
  return above_lo && x <= segment.Hi;
}

double StepByStep(const TCurveSegment& segment, double x) {
  const Extended c = segment.C, a = segment.A, k = segment.R;
  switch (segment.Shape) {
    case TCurveShape::RisingArc:
    case TCurveShape::FallingArc: {
      const Extended d = x - c;
      const Extended t = d * d;
      const Extended s = k * k;
      const Extended u = s - t;
      const Extended r = rtl::Sqrt(u);
      return static_cast<double>(segment.Shape == TCurveShape::RisingArc ? r + a : a - r);
    }
    case TCurveShape::LineFromLeftEnd: {
      const Extended d = x - c;
      const Extended p = d * k;
      return static_cast<double>(p + a);
    }
    case TCurveShape::LineDownFromLeftEnd: {
      const Extended d = x - c;
      const Extended p = d * k;
      return static_cast<double>(a - p);
    }
    case TCurveShape::LineDownFromZero: {
      const Extended p = k * x;
      return static_cast<double>(a - p);
    }
    case TCurveShape::LineThroughLeftEnd: {
      const Extended d = x - c;
      return static_cast<double>(d * k);
    }
    case TCurveShape::Zero:
      break;
  }
  return 0;
}

std::optional<double> AsWritten(std::span<const TCurveSegment> curve, double x) {
  for (const TCurveSegment& segment : curve) {
    if (Covers(segment, x)) return StepByStep(segment, x);
  }
  return std::nullopt;
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// A double to the last bit, in C's hexadecimal notation.
std::string Exactly(std::optional<double> value) {
  if (!value) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%a", *value);
  return text;
}

// A point on a curve: the abscissa as written (and as read), the value to fifteen digits and the
// segment, counted from 1, that must give it.
struct TCurvePoint {
  const char* Text;
  double X;
  const char* Value;
  int Segment;
};

void PrintTo(const TCurvePoint& p, std::ostream* os) { *os << "x = " << p.Text; }

std::string PointName(const testing::TestParamInfo<TCurvePoint>& info) {
  return test_support::RowName({info.param.Text});
}

// The value at x, and the same value from the named segment alone: a point answered by the wrong
// segment fails even when two segments happen to agree to fifteen digits.
void ExpectPoint(std::span<const TCurveSegment> curve, std::optional<double> (*curve_value)(double),
                 const TCurvePoint& p) {
  const std::optional<double> value = curve_value(p.X);
  EXPECT_TRUE(value.has_value());
  if (!value) return;
  EXPECT_EQ(Text(*value), p.Value);
  const TCurveSegment& segment = curve[p.Segment - 1];
  EXPECT_TRUE(Covers(segment, p.X));
  EXPECT_EQ(*value, StepByStep(segment, p.X));
}

// The points of both curves: the ends of the range, bounds between segments and the doubles just
// beside them, and half a unit inside every segment's lower bound, so that a bound moved up in
// both neighbouring rows puts that point in the segment below and changes its value.
class FlowEfficiencyAt : public testing::TestWithParam<TCurvePoint> {};

TEST_P(FlowEfficiencyAt, KnownValueFromItsSegment) {
  ExpectPoint(kFlowEfficiencyCurve, FlowEfficiency, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowEfficiencyAt,
                         testing::Values(TCurvePoint{"1.5", 1.5, "45.8987341265052", 1},
                                         TCurvePoint{"2", 2, "48.1706945079596", 1},
                                         TCurvePoint{"5", 5, "57.9881695347687", 1},
                                         TCurvePoint{"5.0000001", 5.0000001, "58.0001565629798", 2},
                                         TCurvePoint{"5.5", 5.5, "58.8303826894155", 2},
                                         TCurvePoint{"15.5", 15.5, "67.4573789022895", 3},
                                         TCurvePoint{"25.5", 25.5, "71.0174433066662", 4},
                                         TCurvePoint{"50", 50, "74.8959607052133", 4},
                                         TCurvePoint{"50.5", 50.5, "74.9527837303452", 5},
                                         TCurvePoint{"80.5", 80.5, "77.0387854959909", 6},
                                         TCurvePoint{"100.5", 100.5, "78.0266147754457", 7},
                                         TCurvePoint{"200", 200, "80.8045512088739", 7},
                                         TCurvePoint{"200.5", 200.5, "80.806", 8},
                                         TCurvePoint{"250", 250, "81.4", 8},
                                         TCurvePoint{"300.5", 300.5, "82.005", 9},
                                         TCurvePoint{"400.5", 400.5, "83.0035", 10},
                                         TCurvePoint{"500.5", 500.5, "83.7025", 11},
                                         TCurvePoint{"600.5", 600.5, "84.2025", 12},
                                         TCurvePoint{"700.5", 700.5, "84.7015", 13},
                                         TCurvePoint{"800.5", 800.5, "85.0015", 14},
                                         TCurvePoint{"1000", 1000, "85.6", 14},
                                         TCurvePoint{"1000.0001", 1000.0001, "85.70000015", 15},
                                         TCurvePoint{"1000.5", 1000.5, "85.70075", 15},
                                         TCurvePoint{"2000.5", 2000.5, "87.2004", 16},
                                         TCurvePoint{"3000.5", 3000.5, "88.0003", 17},
                                         TCurvePoint{"4000.5", 4000.5, "88.6002", 18},
                                         TCurvePoint{"4500", 4500, "88.8", 18},
                                         TCurvePoint{"5000.5", 5000.5, "89.0001", 19},
                                         TCurvePoint{"11000", 11000, "90.2", 19}),
                         PointName);

class SpeedCorrectionAt : public testing::TestWithParam<TCurvePoint> {};

TEST_P(SpeedCorrectionAt, KnownValueFromItsSegment) {
  ExpectPoint(kSpeedCorrectionCurve, SpeedCorrection, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SpecificSpeed, SpeedCorrectionAt,
                         testing::Values(TCurvePoint{"0.000001", 0.000001, "70.21999806", 1},
                                         TCurvePoint{"0.5", 0.5, "69.25", 1},
                                         TCurvePoint{"18", 18, "35.3", 1},
                                         TCurvePoint{"18.5", 18.5, "34.4073002425829", 2},
                                         TCurvePoint{"30", 30, "20.5797379920991", 2},
                                         TCurvePoint{"30.5", 30.5, "20.1922433403522", 3},
                                         TCurvePoint{"45.5", 45.5, "12.3153930002026", 4},
                                         TCurvePoint{"75.5", 75.5, "3.81975203084425", 5},
                                         TCurvePoint{"90.5", 90.5, "1.94248716036635", 6},
                                         TCurvePoint{"110.5", 110.5, "0.475", 7},
                                         TCurvePoint{"120", 120, "0", 7},
                                         TCurvePoint{"120.5", 120.5, "0", 8},
                                         TCurvePoint{"150", 150, "0", 8},
                                         TCurvePoint{"210.5", 210.5, "0.01666666666665", 9},
                                         TCurvePoint{"300", 300, "2.999999999997", 9},
                                         TCurvePoint{"320", 320, "3.666666666663", 9}),
                         PointName);

// The zero of the correction is a plain +0, at the end of segment 7 and inside segment 8.
TEST(SpeedCorrection, ZeroIsPositiveZero) {
  for (const double ns : {120.0, 150.0}) {
    const std::optional<double> value = SpeedCorrection(ns);
    EXPECT_TRUE(value.has_value()) << ns;
    if (value) {
      EXPECT_FALSE(std::signbit(*value)) << ns;
    }
  }
}

TEST(FlowEfficiency, OffTheCurveOutside1p5To11000) {
  for (double flow : {1.4999999999999998, 1.0, 0.0, -0.0, -5.0, 11000.000000000002, 20000.0,
                      HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    EXPECT_FALSE(FlowEfficiency(flow).has_value()) << flow;
  }
}

TEST(SpeedCorrection, OffTheCurveAtZeroOrBelowAndAbove320) {
  for (double ns : {0.0, -0.0, -1.0, 320.00000000000006, 1e300, HUGE_VAL, std::nan("")}) {
    EXPECT_FALSE(SpeedCorrection(ns).has_value()) << ns;
  }
  EXPECT_TRUE(SpeedCorrection(4.9406564584124654e-324).has_value());
}

// Each curve's segments tile its range in order: every upper bound is the next lower bound.
TEST(EfficiencyCurves, SegmentsAreContiguousAndInOrder) {
  auto check = [](std::span<const TCurveSegment> curve, double lo, double hi) {
    EXPECT_EQ(curve.front().Lo, lo);
    EXPECT_EQ(curve.back().Hi, hi);
    for (std::size_t i = 0; i < curve.size(); ++i) {
      EXPECT_LT(curve[i].Lo, curve[i].Hi) << i;
      EXPECT_EQ(curve[i].ClosedBelow, &curve[i] == &kFlowEfficiencyCurve[0]) << i;
      if (i + 1 < curve.size()) {
        EXPECT_EQ(curve[i].Hi, curve[i + 1].Lo) << i;
      }
    }
  };
  check(kFlowEfficiencyCurve, 1.5, 11000);
  check(kSpeedCorrectionCurve, 0, 320);
}

// Neighbouring segments meet closely: the arcs within 0.012 points, the flow lines exactly but
// at 1000 m³/h, the correction segments within 0.1. A mistyped constant breaks one of these.
TEST(EfficiencyCurves, NeighbouringSegmentsMeet) {
  auto gaps = [](std::span<const TCurveSegment> curve, std::size_t i) {
    const double x = curve[i].Hi;
    return std::fabs(StepByStep(curve[i], x) - StepByStep(curve[i + 1], std::nextafter(x, 1e9)));
  };
  for (std::size_t i = 0; i + 1 < 19; ++i) {
    const double limit = i == 13 ? 0.1 + 1e-9 : (i < 7 ? 0.012 : 1e-9);
    EXPECT_LT(gaps(kFlowEfficiencyCurve, i), limit) << "flow segments " << i + 1 << "/" << i + 2;
  }
  for (std::size_t i = 0; i + 1 < 9; ++i) {
    EXPECT_LT(gaps(kSpeedCorrectionCurve, i), 0.1) << "correction segments " << i + 1 << "/" << i + 2;
  }
}

// Arguments across every segment: both ends and their neighbours, evenly spaced points and
// pseudo-random ones (a fixed sequence, so every run tests the same), and the doubles either
// side of each bound.
std::vector<double> ArgumentsOn(const TCurveSegment& segment) {
  std::vector<double> xs = {segment.Lo, std::nextafter(segment.Lo, HUGE_VAL),
                            std::nextafter(std::nextafter(segment.Lo, HUGE_VAL), HUGE_VAL),
                            segment.Hi, std::nextafter(segment.Hi, -HUGE_VAL),
                            std::nextafter(segment.Hi, HUGE_VAL)};
  const double width = segment.Hi - segment.Lo;
  for (int i = 1; i < 1000; ++i) xs.push_back(segment.Lo + width * i / 1000);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 2000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    xs.push_back(segment.Lo + width * static_cast<double>(state >> 11) * 0x1p-53);
  }
  return xs;
}

struct TCurveUnderTest {
  const char* Name;
  std::span<const TCurveSegment> Segments;
  std::optional<double> (*Read)(double);
  // The curve at x with its segment found from near, off the curve as it is or moved onto it.
  TCurveReading (*ReadNearFast)(double x, double near);
  TCurveReading (*ReadNearFaultFree)(double x, double near);
};

template <TOffCurve kOffCurve, const auto& kForm>
TCurveReading ReadNear(double x, double near) {
  return ReadCurveNear<kOffCurve>(kForm, x, near);
}

const TCurveUnderTest kCurves[] = {
    {"flow", kFlowEfficiencyCurve, FlowEfficiency, ReadNear<TOffCurve::Fast, kFlowEfficiencyForm>,
     ReadNear<TOffCurve::FaultFree, kFlowEfficiencyForm>},
    {"correction", kSpeedCorrectionCurve, SpeedCorrection, ReadNear<TOffCurve::Fast, kSpeedCorrectionForm>,
     ReadNear<TOffCurve::FaultFree, kSpeedCorrectionForm>}};

// The one formula for every shape gives each segment's own steps to the last bit, and the segment
// is found from its place as the search in table order finds it: on every segment, at its bounds
// and just beyond them. Mismatches are counted per segment, with the first one shown.
TEST(EfficiencyCurves, OneFormulaGivesEachShapesOwnStepsToTheBit) {
  for (const TCurveUnderTest& curve : kCurves) {
    for (std::size_t i = 0; i < curve.Segments.size(); ++i) {
      SCOPED_TRACE(std::string(curve.Name) + " segment " + std::to_string(i + 1));
      int mismatches = 0;
      std::string first;
      for (const double x : ArgumentsOn(curve.Segments[i])) {
        const std::optional<double> expected = AsWritten(curve.Segments, x);
        const std::optional<double> value = curve.Read(x);
        const bool same = expected.has_value() == value.has_value() &&
                          (!expected || Bits(*expected) == Bits(*value));
        if (!same && mismatches++ == 0) {
          first = "x = " + Exactly(x) + ": " + Exactly(value) + ", as written " + Exactly(expected);
        }
      }
      EXPECT_EQ(mismatches, 0) << first;
    }
  }
}

// Whatever the argument, reading a curve raises no fault: the fault flags after a rating tell of
// the specific speed alone, so a head of 0 raises division by zero, not an invalid operation from
// a curve read at an infinite specific speed.
TEST(EfficiencyCurves, NoArgumentRaisesAFault) {
  const double arguments[] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                              HUGE_VAL, -HUGE_VAL, DBL_MAX, -DBL_MAX, 1e300, -1e300, 0.0, -0.0,
                              4.9406564584124654e-324, -1.0, 1.0, 1.5, 5, 100, 150, 210, 320, 500,
                              11000, 11000.000000000002, 1e6};
  for (const TCurveUnderTest& curve : kCurves) {
    for (const double x : arguments) {
      SCOPED_TRACE(std::string(curve.Name) + " at " + Text(x));
      EXPECT_NO_THROW(rtl::FpuChecked(curve.Read, x));
      // Off the curve, none; on it, a finite value.
      const std::optional<double> value = curve.Read(x);
      EXPECT_EQ(value.has_value(), AsWritten(curve.Segments, x).has_value());
      if (value) {
        EXPECT_TRUE(std::isfinite(*value));
      }
    }
  }
}

// The place found from the bucket is the number of bounds between places below x: 0 below the
// curve, k in segment k, one more than the segments above it. Checked at the start of every bucket
// and either side of it (a bound on a bucket's start, as 5 and 80 are, is counted by the
// comparison alone), at every bound and either side of it, and beyond the buckets at both ends.
// A negative x or a NaN is placed above the curve.
TEST(EfficiencyCurves, PlaceFromTheBucketCountsTheBoundsBelow) {
  auto check = [](const auto& form, std::span<const TCurveSegment> curve, const char* name) {
    // The bounds between places: the greatest argument below the curve, the segments' upper bounds.
    std::vector<double> bounds = {curve.front().ClosedBelow ? std::nextafter(curve.front().Lo, -HUGE_VAL)
                                                            : curve.front().Lo};
    for (const TCurveSegment& segment : curve) bounds.push_back(segment.Hi);
    std::vector<double> xs = {0.0, 4.9406564584124654e-324, 0.5, 1e6, DBL_MAX, HUGE_VAL};
    for (std::size_t bucket = 0; bucket <= kBuckets; ++bucket) {
      xs.push_back(std::ldexp(1.0 + static_cast<double>(bucket % 4) / 4, static_cast<int>(bucket / 4)));
    }
    xs.insert(xs.end(), bounds.begin(), bounds.end());
    for (std::size_t i = 0, n = xs.size(); i < n; ++i) {
      xs.push_back(std::nextafter(xs[i], 0.0));
      xs.push_back(std::nextafter(xs[i], HUGE_VAL));
    }
    for (const double x : xs) {
      std::size_t below = 0;
      for (const double bound : bounds) below += bound < x;
      EXPECT_EQ(PlaceOf(form, x), below) << name << " at " << Exactly(x);
      EXPECT_EQ(form.OnCurve(below), AsWritten(curve, x).has_value()) << name << " at " << Exactly(x);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double x : {-0.0, -4.9406564584124654e-324, -1.0, -100.0, -HUGE_VAL, nan, -nan}) {
      EXPECT_EQ(PlaceOf(form, x), curve.size() + 1) << name << " at " << Exactly(x);
    }
  };
  check(kFlowEfficiencyForm, kFlowEfficiencyCurve, "flow");
  check(kSpeedCorrectionForm, kSpeedCorrectionCurve, "correction");
}

// The rating finds the correction's segment from an estimate of the specific speed, which may
// name the segment next door (or any other, or be a NaN): the value is still the one of x's own
// segment, and on the curve the fast reading gives the same bits as the fault-free one.
TEST(EfficiencyCurves, SegmentFoundFromAnEstimateIsCheckedAgainstTheArgument) {
  for (const TCurveUnderTest& curve : kCurves) {
    std::vector<double> estimates = {std::numeric_limits<double>::quiet_NaN(), -1.0, 1e9};
    for (const TCurveSegment& segment : curve.Segments) estimates.push_back((segment.Lo + segment.Hi) / 2);
    for (const TCurveSegment& segment : curve.Segments) {
      for (const double x : {segment.Lo, std::nextafter(segment.Lo, HUGE_VAL), (segment.Lo + segment.Hi) / 2,
                             std::nextafter(segment.Hi, -HUGE_VAL), segment.Hi}) {
        const std::optional<double> expected = AsWritten(curve.Segments, x);
        for (const double near : estimates) {
          SCOPED_TRACE(std::string(curve.Name) + " at " + Exactly(x) + ", estimate " + Exactly(near));
          const TCurveReading fault_free = curve.ReadNearFaultFree(x, near);
          EXPECT_EQ(fault_free.OnCurve, expected.has_value());
          if (expected) {
            EXPECT_EQ(Exactly(fault_free.Value), Exactly(*expected));
            EXPECT_EQ(Exactly(curve.ReadNearFast(x, near).Value), Exactly(*expected));
          }
        }
      }
    }
  }
}

}  // namespace
