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

std::optional<double> Difference(std::optional<double> base, std::optional<double> correction) {
  if (!base || !correction) return std::nullopt;
  return static_cast<double>(static_cast<Extended>(*base) - static_cast<Extended>(*correction));
}

TPumpRating Rate(double flow, double head, double speed) {
  TPumpRating rating{SpecificSpeedOf(flow, head, speed), {}, {}, {}};
  rating.BaseEfficiency = FlowEfficiency(flow);
  rating.EfficiencyCorrection = SpeedCorrection(rating.SpecificSpeed);
  rating.Efficiency = Difference(rating.BaseEfficiency, rating.EfficiencyCorrection);
  return rating;
}

bool IsFinite(std::optional<double> value) { return !value || std::isfinite(*value); }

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
    rating = Rate(Duty.Flow, Duty.Head, Duty.Speed);
    rtl::FpuBarrier(rating);
  }
  if (!std::isfinite(rating.SpecificSpeed) || !IsFinite(rating.BaseEfficiency) ||
      !IsFinite(rating.EfficiencyCorrection) || !IsFinite(rating.Efficiency)) [[unlikely]] {
    // A fault in the specific speed leaves a NaN or an infinity, which lies off the correction
    // curve, so no later step adds a fault of its own; within the curves' ranges no step can fault.
    rating = rtl::FpuChecked(Rate, Duty.Flow, Duty.Head, Duty.Speed);
  }
  return rating;
}
