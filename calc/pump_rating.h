// SPDX-License-Identifier: MIT
// Rating of a single-stage centrifugal clean-water pump: its specific speed and its
// national-standard efficiency, in 80-bit extended precision with values held as doubles.
#pragma once

#include <optional>

// The duty of one pump. Unchecked: zero and negative values reach the calculation.
struct TPumpDuty {
  double Flow;   // m³/h
  double Head;   // m
  double Speed;  // r/min
};

struct TPumpRating {
  double SpecificSpeed;
  std::optional<double> BaseEfficiency;        // %, none when the flow is off the flow curve
  std::optional<double> EfficiencyCorrection;  // percentage points, none when ns is off its curve
  std::optional<double> Efficiency;            // %, none when either of the two is none
};

// ns = 3.65 · n · √(Q / 3600) / H^0.75. Raises EInvalidOp (head < 0, flow < 0, 0/0),
// EZeroDivide (head 0) or EOverflow (ns beyond the double range).
double CalcSpecificSpeed(const TPumpDuty& Duty);

// The specific speed, both curve values and the efficiency (flow efficiency less correction).
// Raises the errors of CalcSpecificSpeed; on an error nothing is returned.
TPumpRating RatePump(const TPumpDuty& Duty);
