// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"
#include "calc/pump_rating.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_to_text.h"
#include "tests/support/reference_duties.h"

namespace {

std::string Text(double value) { return rtl::FloatToStr(value, rtl::TDecimalSeparator(U'.')); }

// ---- The reference duties: the texts of both results, and how the efficiency is composed ----

class ReferenceDuty : public testing::TestWithParam<test_support::TReferenceDuty> {
 protected:
  static TPumpDuty Duty() { return {GetParam().FlowValue, GetParam().HeadValue, GetParam().SpeedValue}; }
};

TEST_P(ReferenceDuty, RatesToTheReferenceTexts) {
  const test_support::TReferenceDuty& row = GetParam();
  const TPumpRating rating = RatePump(Duty());
  EXPECT_EQ(Text(rating.SpecificSpeed), row.SpecificSpeed);
  EXPECT_EQ(CalcSpecificSpeed(Duty()), rating.SpecificSpeed);
  if (row.HasEfficiency()) {
    EXPECT_TRUE(rating.Efficiency.has_value());
    if (rating.Efficiency) {
      EXPECT_EQ(Text(*rating.Efficiency), row.Efficiency);
    }
  } else {
    EXPECT_FALSE(rating.Efficiency.has_value());
  }
}

// Each curve is read where it should be, and the efficiency is their difference taken once in
// extended precision: none when either curve has no value.
TEST_P(ReferenceDuty, EfficiencyIsFlowEfficiencyLessCorrection) {
  const TPumpRating rating = RatePump(Duty());
  EXPECT_EQ(rating.BaseEfficiency, FlowEfficiency(Duty().Flow));
  EXPECT_EQ(rating.EfficiencyCorrection, SpeedCorrection(rating.SpecificSpeed));
  if (rating.BaseEfficiency && rating.EfficiencyCorrection) {
    EXPECT_EQ(rating.Efficiency,
              static_cast<double>(static_cast<long double>(*rating.BaseEfficiency) -
                                  static_cast<long double>(*rating.EfficiencyCorrection)));
  } else {
    EXPECT_FALSE(rating.Efficiency.has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceDuty, testing::ValuesIn(test_support::ReferenceDuties()),
                         [](const auto& info) { return test_support::RowName(info.param); });

// ---- The rating against its parts ----

bool SameBits(std::optional<double> a, std::optional<double> b) {
  return a.has_value() == b.has_value() &&
         (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

// RatePump reads both curves its own way (the correction's segment found early from an estimate
// of the specific speed, an argument off a curve read as it is); every field must be what the
// curve functions give, to the last bit: over flows in every flow segment and off the curve,
// heads from 0.5 to 2000 m and speeds including 0 and negative ones, which take the specific speed
// through every correction segment and off the curve on both sides.
TEST(RatePump, EveryFieldIsWhatItsPartsGive) {
  const double flows[] = {1, 1.5, 3, 5, 10, 20, 40, 63, 90, 150, 200, 250, 350, 450, 550, 650,
                          750, 900, 1000, 1500, 2500, 3500, 4500, 8000, 11000, 20000};
  const double speeds[] = {2900, 1450, 980, 740, 0, -2900};
  int mismatches = 0;
  std::string first;
  for (const double flow : flows) {
    for (double head = 0.5; head < 2000; head *= 1.1) {
      for (const double speed : speeds) {
        const TPumpDuty duty{flow, head, speed};
        const TPumpRating rating = RatePump(duty);
        const double ns = CalcSpecificSpeed(duty);
        const std::optional<double> base = FlowEfficiency(flow);
        const std::optional<double> correction = SpeedCorrection(ns);
        std::optional<double> efficiency;
        if (base && correction) {
          efficiency = static_cast<double>(static_cast<long double>(*base) - static_cast<long double>(*correction));
        }
        if (!(SameBits(rating.SpecificSpeed, ns) && SameBits(rating.BaseEfficiency, base) &&
              SameBits(rating.EfficiencyCorrection, correction) && SameBits(rating.Efficiency, efficiency)) &&
            mismatches++ == 0) {
          first = "flow " + Text(flow) + ", head " + Text(head) + ", speed " + Text(speed);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

// ---- Faults ----

struct FaultCase {
  const char* name;
  TPumpDuty duty;
  const char* message;
};

template <typename Error>
void ExpectFault(const FaultCase& c) {
  SCOPED_TRACE(c.name);
  try {
    RatePump(c.duty);
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.Message(), c.message);
  } catch (const rtl::Exception& e) {
    ADD_FAILURE() << "wrong error class: " << e.Message();
  }
}

TEST(RatePump, NegativeOrZeroOperandsRaiseInvalidOperation) {
  const FaultCase cases[] = {
      {"head < 0", {50, -20, 2900}, "Invalid floating point operation"},
      {"flow < 0", {-50, 20, 2900}, "Invalid floating point operation"},
      {"head < 0 and flow < 0", {-50, -20, 2900}, "Invalid floating point operation"},
      {"head 0 and flow 0", {0, 0, 2900}, "Invalid floating point operation"},
      {"head 0 and speed 0", {50, 0, 0}, "Invalid floating point operation"},
      {"flow < 0 and head 0", {-50, 0, 2900}, "Invalid floating point operation"},
  };
  for (const auto& c : cases) ExpectFault<rtl::EInvalidOp>(c);
}

TEST(RatePump, ZeroHeadRaisesDivisionByZero) {
  const FaultCase cases[] = {
      {"head 0", {50, 0, 2900}, "Floating point division by zero"},
      {"head -0", {50, -0.0, 2900}, "Floating point division by zero"},
      {"head 0, negative speed", {50, 0, -2900}, "Floating point division by zero"},
      // The specific speed is infinite, and the curves are read at whatever flow: no reading
      // adds a fault of its own.
      {"head 0, flow on the first arc", {3, 0, 2900}, "Floating point division by zero"},
      {"head 0, flow below the curve", {1, 0, 2900}, "Floating point division by zero"},
      {"head 0, flow above the curve", {20000, 0, 2900}, "Floating point division by zero"},
  };
  for (const auto& c : cases) ExpectFault<rtl::EZeroDivide>(c);
}

TEST(RatePump, SpecificSpeedBeyondDoubleRangeRaisesOverflow) {
  const FaultCase cases[] = {
      {"speed near the top", {1e6, 1, DBL_MAX}, "Floating point overflow"},
      {"tiny head", {50, 1e-300, 1e100}, "Floating point overflow"},
      {"negative overflow", {1e6, 1, -DBL_MAX}, "Floating point overflow"},
  };
  for (const auto& c : cases) ExpectFault<rtl::EOverflow>(c);
}

// After a fault the next rating starts clean: no flag is left behind to fail it.
TEST(RatePump, FaultLeavesNoStateBehind) {
  EXPECT_THROW(RatePump({50, 0, 2900}), rtl::EZeroDivide);
  EXPECT_EQ(Text(RatePump({50, 20, 2900}).SpecificSpeed), test_support::ExampleDuty().SpecificSpeed);
}

TEST(RatePump, AllErrorsShareOneBase) {
  EXPECT_THROW(RatePump({50, -1, 2900}), rtl::Exception);
  EXPECT_THROW(RatePump({50, 0, 2900}), rtl::EMathError);
}

}  // namespace
