// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "platform/runtime/float_text.h"
#include "tests/support/row_name.h"

namespace {

std::string Text(double value) { return rtl::FloatToStr(value, rtl::TDecimalSeparator(U'.')); }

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
  EXPECT_EQ(*value, EvaluateCurve(curve.subspan(p.Segment - 1, 1), p.X));
}

class FlowEfficiencyAt : public testing::TestWithParam<TCurvePoint> {};

TEST_P(FlowEfficiencyAt, KnownValueFromItsSegment) {
  ExpectPoint(kFlowEfficiencyCurve, FlowEfficiency, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowEfficiencyAt,
                         testing::Values(TCurvePoint{"1.5", 1.5, "45.8987341265052", 1},
                                         TCurvePoint{"5", 5, "57.9881695347687", 1},
                                         TCurvePoint{"5.0000001", 5.0000001, "58.0001565629798", 2},
                                         TCurvePoint{"50", 50, "74.8959607052133", 4},
                                         TCurvePoint{"200", 200, "80.8045512088739", 7},
                                         TCurvePoint{"250", 250, "81.4", 8},
                                         TCurvePoint{"1000", 1000, "85.6", 14},
                                         TCurvePoint{"1000.0001", 1000.0001, "85.70000015", 15},
                                         TCurvePoint{"4500", 4500, "88.8", 18},
                                         TCurvePoint{"11000", 11000, "90.2", 19}),
                         PointName);

class SpeedCorrectionAt : public testing::TestWithParam<TCurvePoint> {};

TEST_P(SpeedCorrectionAt, KnownValueFromItsSegment) {
  ExpectPoint(kSpeedCorrectionCurve, SpeedCorrection, GetParam());
}

INSTANTIATE_TEST_SUITE_P(SpecificSpeed, SpeedCorrectionAt,
                         testing::Values(TCurvePoint{"0.000001", 0.000001, "70.21999806", 1},
                                         TCurvePoint{"18", 18, "35.3", 1},
                                         TCurvePoint{"30", 30, "20.5797379920991", 2},
                                         TCurvePoint{"120", 120, "0", 7},
                                         TCurvePoint{"150", 150, "0", 8},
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
    return std::fabs(*EvaluateCurve(curve.subspan(i, 1), x) -
                     static_cast<double>(*EvaluateCurve(curve.subspan(i + 1, 1), std::nextafter(x, 1e9))));
  };
  for (std::size_t i = 0; i + 1 < 19; ++i) {
    const double limit = i == 13 ? 0.1 + 1e-9 : (i < 7 ? 0.012 : 1e-9);
    EXPECT_LT(gaps(kFlowEfficiencyCurve, i), limit) << "flow segments " << i + 1 << "/" << i + 2;
  }
  for (std::size_t i = 0; i + 1 < 9; ++i) {
    EXPECT_LT(gaps(kSpeedCorrectionCurve, i), 0.1) << "correction segments " << i + 1 << "/" << i + 2;
  }
}

}  // namespace
