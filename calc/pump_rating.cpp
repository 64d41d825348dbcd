// SPDX-License-Identifier: MIT
#include "calc/pump_rating.h"

#include <cmath>

#include "calc/efficiency_curves.h"
#include "platform/runtime/double_ops.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/fpu.h"

using rtl::Extended;

namespace {

// How a computation runs. Unchecked: its fault flags not looked at; a result that is not finite
// sends the duty to a Checked run, whose flags are read.
enum class TRun { Unchecked, Checked };

// Each line is one extended operation; only the quotient is rounded, to the double it is held as.
// A zero head has no logarithm: its power is 0, and the division by it raises the fault. The
// unchecked run leaves that test out, as no other duty needs it, so no branch stands at the head
// of its x87 sequence: a zero head gives a NaN power there, so a NaN specific speed, and the
// checked run that follows takes the test.
template <TRun kRun>
[[gnu::always_inline]] inline double SpecificSpeedOf(double flow, double head, double speed) {
  const Extended p = kRun == TRun::Checked ? rtl::Power(head, 0.75L) : rtl::PowerOfNonzero(head, 0.75L);
  const Extended q = flow / 3600.0L;
  const Extended r = rtl::Sqrt(q);
  const Extended m = 3.65L * speed;
  const Extended t = r * m;
  return static_cast<double>(t / p);
}

// The specific speed in doubles, ns ≈ 3.65/60 · n · √(Q / (H·√H)): within a few units in the
// last place of the held one (but where H·√H leaves the double range), and ready long before it,
// as the extended steps (a logarithm, an exponential, two divisions) take several times as long.
// It serves only to find the correction's segment early (ReadCurveNear); no result depends on it.
// Double arithmetic: its faults leave the x87 flags alone.
[[gnu::always_inline]] inline double EstimatedSpecificSpeed(double flow, double head, double speed) {
  return 3.65 / 60 * speed * rtl::SqrtDouble(flow / (head * rtl::SqrtDouble(head)));
}

// Sets value to held when present and to none otherwise, without a branch on present: seeing
// present, the optimiser would branch on it and skip forming held when it is not present.
[[gnu::always_inline]] inline void SetWhenPresent(std::optional<double>& value, double held, bool present) {
  rtl::HideFromOptimiser(present);
  value.emplace(held);
  if (!present) value.reset();
}

// The rating, written into rating. Both curves are read whether or not their argument lies on
// them, and the efficiency is computed either way: nothing that waits for the specific speed
// branches on it, but for a check that is as good as never failed.
template <TRun kRun>
[[gnu::always_inline]] inline void Rate(TPumpRating& rating, double flow, double head, double speed) {
  // The checked run reads the curves without a fault at an argument off them.
  constexpr TOffCurve kOffCurve = kRun == TRun::Checked ? TOffCurve::FaultFree : TOffCurve::Fast;
  const double estimate = EstimatedSpecificSpeed(flow, head, speed);
  const double ns = SpecificSpeedOf<kRun>(flow, head, speed);
  const TCurveReading base = ReadCurve<kOffCurve>(kFlowEfficiencyForm, flow);
  const TCurveReading correction = ReadCurveNear<kOffCurve>(kSpeedCorrectionForm, ns, estimate);
  rating.SpecificSpeed = ns;
  SetWhenPresent(rating.BaseEfficiency, base.Value, base.OnCurve);
  SetWhenPresent(rating.EfficiencyCorrection, correction.Value, correction.OnCurve);
  SetWhenPresent(rating.Efficiency,
                 static_cast<double>(static_cast<Extended>(base.Value) - static_cast<Extended>(correction.Value)),
                 base.OnCurve & correction.OnCurve);
}

// The rating with its flags checked: no flag but the specific speed's.
TPumpRating CheckedRating(double flow, double head, double speed) {
  TPumpRating rating;
  Rate<TRun::Checked>(rating, flow, head, speed);
  return rating;
}

}  // namespace

// The fault flags are read only when a result is not finite. A fault always leaves a NaN (invalid
// operation) or an infinity (division by zero, overflow) behind, and every step's result flows
// into the specific speed or a curve value: so finite results mean no step faulted, and the
// costly clearing and reading of the flags is skipped. Otherwise the steps run again with the
// flags checked (and a zero head's test, see SpecificSpeedOf), which raises the fault, or returns
// the same result when there was none (an infinite or NaN duty).
double CalcSpecificSpeed(const TPumpDuty& Duty) {
  double ns;
  {
    const rtl::TExtendedMode mode;  // the duty is read after the switch, so all of it runs inside
    ns = SpecificSpeedOf<TRun::Unchecked>(Duty.Flow, Duty.Head, Duty.Speed);
    rtl::FpuBarrier(ns);
  }
  if (!std::isfinite(ns)) [[unlikely]] {
    ns = rtl::FpuChecked(SpecificSpeedOf<TRun::Checked>, Duty.Flow, Duty.Head, Duty.Speed);
  }
  return ns;
}

TPumpRating RatePump(const TPumpDuty& Duty) {
  TPumpRating rating;
  {
    const rtl::TExtendedMode mode;
    Rate<TRun::Unchecked>(rating, Duty.Flow, Duty.Head, Duty.Speed);
    rtl::FpuBarrier(rating);
  }
  // Only the specific speed's steps can fault: on the curves no step faults, and a reading off a
  // curve, which may raise a flag, is not used. A fault leaves a NaN or an infinity in the specific
  // speed; then the rating runs again with the flags checked, reading off the curves at their
  // ends, so that the flags tell of the specific speed alone.
  if (!std::isfinite(rating.SpecificSpeed)) [[unlikely]] {
    rating = rtl::FpuChecked(CheckedRating, Duty.Flow, Duty.Head, Duty.Speed);
  }
  return rating;
}
