// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/runtime/float_text.h"

namespace {

std::string Text(double value) { return rtl::FloatToStr(value, rtl::TDecimalSeparator(U'.')); }

struct CurvePoint {
  double x;
  const char* value;
  int segment;
};

TEST(FlowEfficiency, KnownValuesAndTheSegmentsThatGiveThem) {
  const CurvePoint points[] = {
      {1.5, "45.8987341265052", 1},     {5, "57.9881695347687", 1},
      {5.0000001, "58.0001565629798", 2}, {50, "74.8959607052133", 4},
      {200, "80.8045512088739", 7},     {250, "81.4", 8},
      {1000, "85.6", 14},               {1000.0001, "85.70000015", 15},
      {4500, "88.8", 18},               {11000, "90.2", 19},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.x);
    const auto value = FlowEfficiency(p.x);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Text(*value), p.value);
    const TCurveSegment& segment = kFlowEfficiencyCurve[p.segment - 1];
    EXPECT_EQ(*value, EvaluateCurve({&segment, 1}, p.x));
  }
}

TEST(SpeedCorrection, KnownValuesAndTheSegmentsThatGiveThem) {
  const CurvePoint points[] = {
      {0.000001, "70.21999806", 1}, {18, "35.3", 1},    {30, "20.5797379920991", 2},
      {120, "0", 7},                {150, "0", 8},      {300, "2.999999999997", 9},
      {320, "3.666666666663", 9},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.x);
    const auto value = SpeedCorrection(p.x);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Text(*value), p.value);
    const TCurveSegment& segment = kSpeedCorrectionCurve[p.segment - 1];
    EXPECT_EQ(*value, EvaluateCurve({&segment, 1}, p.x));
  }
  EXPECT_FALSE(std::signbit(*SpeedCorrection(120)));
  EXPECT_EQ(*SpeedCorrection(150), 0.0);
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
