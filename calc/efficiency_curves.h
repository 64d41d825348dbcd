// SPDX-License-Identifier: MIT
// The two piecewise curves of the national-standard efficiency: the efficiency by flow, and the
// correction by specific speed that is subtracted from it.
#pragma once

#include <optional>
#include <span>

#include "platform/runtime/extended.h"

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

// The value of the first segment that covers x, evaluated step by step in extended precision and
// rounded once to a double; none when no segment covers x.
std::optional<double> EvaluateCurve(std::span<const TCurveSegment> curve, double x);

// The efficiency in % at Flow (m³/h); none off the curve.
std::optional<double> FlowEfficiency(double Flow);
// The correction in percentage points at SpecificSpeed; none off the curve.
std::optional<double> SpeedCorrection(double SpecificSpeed);
