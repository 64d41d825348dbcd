// SPDX-License-Identifier: MIT
#include "calc/pump_rating.h"

#include "calc/efficiency_curves.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/fpu.h"

using rtl::Extended;

namespace {

// Each line is one extended operation; only the quotient is rounded, to the double it is held as.
double SpecificSpeedOf(double flow, double head, double speed) {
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

}  // namespace

double CalcSpecificSpeed(const TPumpDuty& Duty) {
  return rtl::FpuChecked(SpecificSpeedOf, Duty.Flow, Duty.Head, Duty.Speed);
}

TPumpRating RatePump(const TPumpDuty& Duty) {
  // One fault check for the whole rating. A fault in the specific speed leaves a NaN or an
  // infinity, which lies off the correction curve, so no later step adds a fault of its own;
  // within the curves' ranges no step can fault at all.
  return rtl::FpuChecked(
      [](double flow, double head, double speed) {
        TPumpRating rating{SpecificSpeedOf(flow, head, speed), {}, {}, {}};
        rating.BaseEfficiency = FlowEfficiency(flow);
        rating.EfficiencyCorrection = SpeedCorrection(rating.SpecificSpeed);
        rating.Efficiency = Difference(rating.BaseEfficiency, rating.EfficiencyCorrection);
        return rating;
      },
      Duty.Flow, Duty.Head, Duty.Speed);
}
