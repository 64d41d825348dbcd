// SPDX-License-Identifier: MIT
#include "calc/pump_rating.h"

#include <cmath>

#include "calc/efficiency_curves.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/fpu.h"

using rtl::Extended;

namespace {

// Each line is one extended operation; only the quotient is rounded, to the double it is held as.
[[gnu::always_inline]] inline double SpecificSpeedOf(double flow, double head, double speed) {
  const Extended p = rtl::Power(head, 0.75L);
  const Extended q = flow / 3600.0L;
  const Extended r = rtl::Sqrt(q);
  const Extended m = 3.65L * speed;
  const Extended t = r * m;
  return static_cast<double>(t / p);
}

// Sets value to held when present and to none otherwise, without a branch on present.
[[gnu::always_inline]] inline void Hold(std::optional<double>& value, double held, bool present) {
  asm("" : "+r"(present));
  value.emplace(held);
  if (!present) value.reset();
}

// The rating, written into rating. Both curves are read whether or not their argument lies on
// them, and the efficiency is computed either way: nothing branches on the specific speed.
[[gnu::always_inline]] inline void Rate(TPumpRating& rating, double flow, double head, double speed) {
  const double ns = SpecificSpeedOf(flow, head, speed);
  const TCurveReading base = ReadCurve(kFlowEfficiencyForm, flow);
  const TCurveReading correction = ReadCurve(kSpeedCorrectionForm, ns);
  rating.SpecificSpeed = ns;
  Hold(rating.BaseEfficiency, base.Value, base.OnCurve);
  Hold(rating.EfficiencyCorrection, correction.Value, correction.OnCurve);
  Hold(rating.Efficiency,
       static_cast<double>(static_cast<Extended>(base.Value) - static_cast<Extended>(correction.Value)),
       base.OnCurve & correction.OnCurve);
}

TPumpRating Rated(double flow, double head, double speed) {
  TPumpRating rating;
  Rate(rating, flow, head, speed);
  return rating;
}

}  // namespace

// The fault flags are read only when a result is not finite. A fault always leaves a NaN (invalid
// operation) or an infinity (division by zero, overflow) behind, and every step's result flows
// into the specific speed or a curve value: so finite results mean no step faulted, and the
// costly clearing and reading of the flags is skipped. Otherwise the same steps run again with
// the flags checked, which raises the fault, or returns the same result when there was none (an
// infinite or NaN duty).
double CalcSpecificSpeed(const TPumpDuty& Duty) {
  double ns;
  {
    const rtl::TExtendedMode mode;  // the duty is read after the switch, so all of it runs inside
    ns = SpecificSpeedOf(Duty.Flow, Duty.Head, Duty.Speed);
    rtl::FpuBarrier(ns);
  }
  if (!std::isfinite(ns)) [[unlikely]] ns = rtl::FpuChecked(SpecificSpeedOf, Duty.Flow, Duty.Head, Duty.Speed);
  return ns;
}

TPumpRating RatePump(const TPumpDuty& Duty) {
  TPumpRating rating;
  {
    const rtl::TExtendedMode mode;
    Rate(rating, Duty.Flow, Duty.Head, Duty.Speed);
    rtl::FpuBarrier(rating);
  }
  // Only the specific speed can fault: the curves are read at an argument moved onto them, where
  // no step faults, so their values and the efficiency are finite whatever the duty.
  if (!std::isfinite(rating.SpecificSpeed)) [[unlikely]] {
    rating = rtl::FpuChecked(Rated, Duty.Flow, Duty.Head, Duty.Speed);
  }
  return rating;
}
