// SPDX-License-Identifier: MIT
#include "calc/efficiency_curves.h"
#include "calc/pump_rating.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/float_text.h"

namespace {

// Compares ratings as text of fifteen significant digits, which hides differences in the last bits
// of a double. The separator is passed in, so the expected texts do not depend on the program-wide
// setting.
std::string Text(double value) { return rtl::FloatToStr(value, rtl::TDecimalSeparator(U'.')); }

struct ReferenceRating {
  double flow, head, speed;
  const char* specific_speed;
  const char* efficiency;  // nullptr: none
};

// Known ratings with the curve segments they go through.
const ReferenceRating kReferenceRatings[] = {
    {50, 20, 2900, "131.902223743555", "74.8959607052133"},      // flow 4, zero band
    {100, 32, 2900, "131.122472003165", "78.0040176239373"},     // flow 6, zero band
    {3, 10, 2900, "54.337573335052", "42.7674417269844"},        // flow 1, correction 4
    {12.5, 20, 2900, "65.9511118717776", "59.8796353949022"},    // flow 2, correction 4
    {1000, 80, 980, "70.4774528209242", "80.6860263271504"},     // flow 14, correction 4
    {2000, 100, 980, "84.310698543476", "84.6765288192086"},     // flow 15, correction 5
    {400, 90, 1480, "61.6242211002889", "75.9358060088198"},     // flow 9, correction 4
    {100, 1000, 2900, "9.92063821189974", "27.0300557550228"},   // flow 6, correction 1
    {100, 13.5, 2900, "250.489361423955", "76.6543722431402"},   // flow 6, correction 9
    {250, 60, 2900, "129.388649082751", "81.4"},                 // flow 8, zero band
    {5000, 60, 740, "147.653891724665", "89"},                   // flow 18, zero band
    {2, 80, 2900, "9.32689568626531", "-3.95512786068574"},      // flow 1, correction 1
    {20000, 600, 2900, "205.798010500447", nullptr},             // flow off its curve
    {50, 20, 0, "0", nullptr},                                   // ns 0 is off its curve
    {50, 20, -2900, "-131.902223743555", nullptr},               // negative ns likewise
    {0, 20, 2900, "0", nullptr},                                 // flow 0: ns 0, off both
};

// Ties the two curves together through whole ratings. For {100, 13.5, 2900} the flow alone gives
// 78.0040176239373, as the zero-band row with flow 100 shows; the correction at 250.489 is about
// 1.3496, which leaves 76.6543722431402.
TEST(RatePump, ReproducesReferenceRatings) {
  for (const auto& row : kReferenceRatings) {
    SCOPED_TRACE(testing::Message() << row.flow << ", " << row.head << ", " << row.speed);
    const TPumpRating rating = RatePump({row.flow, row.head, row.speed});
    EXPECT_EQ(Text(rating.SpecificSpeed), row.specific_speed);
    // Equality of the doubles themselves, stricter than the text above: the separate function and
    // the full rating must agree to the last bit.
    EXPECT_EQ(CalcSpecificSpeed({row.flow, row.head, row.speed}), rating.SpecificSpeed);
    if (row.efficiency) {
      // Stops the test before an empty optional is dereferenced; the rows after it are then not
      // checked.
      ASSERT_TRUE(rating.Efficiency.has_value());
      EXPECT_EQ(Text(*rating.Efficiency), row.efficiency);
    } else {
      // Being off a curve is not a fault: the call returns normally, with the specific speed
      // filled in and only the efficiency left empty.
      EXPECT_FALSE(rating.Efficiency.has_value());
    }
  }
}

TEST(RatePump, EfficiencyIsFlowEfficiencyLessCorrection) {
  const TPumpRating rating = RatePump({3, 10, 2900});
  // All three parts must be present before the dereferences below.
  ASSERT_TRUE(rating.BaseEfficiency && rating.EfficiencyCorrection && rating.Efficiency);
  EXPECT_EQ(*rating.BaseEfficiency, *FlowEfficiency(3));
  // The subtraction is done in long double and rounded to double once, at the end; the comparison
  // is exact, so the expected value has to take that route too.
  EXPECT_EQ(*rating.Efficiency, static_cast<double>(static_cast<long double>(*rating.BaseEfficiency) -
                                                    static_cast<long double>(*rating.EfficiencyCorrection)));
}

// A duty that must raise an error, with the exact message. The error class is not stored here but
// given as the template argument of ExpectFault.
struct FaultCase {
  const char* name;
  TPumpDuty duty;
  const char* message;
};

// Passes only if the rating raises Error with the expected message. The handler for Error must
// stand before the one for rtl::Exception, since the first matching handler wins and the base
// would otherwise take every case. A different rtl error is reported as a failure with its own
// message, and so is a normal return.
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
  // Three of these rows have head 0 and still count as invalid rather than as a division by zero:
  // with flow or speed also 0 it is zero over zero, and a negative flow takes precedence over the
  // zero head.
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
  // Here flow and speed are both nonzero, so a zero head is a true division by zero. Head -0.0
  // counts as zero, not as negative, and the sign of the speed does not change the error.
  const FaultCase cases[] = {
      {"head 0", {50, 0, 2900}, "Floating point division by zero"},
      {"head -0", {50, -0.0, 2900}, "Floating point division by zero"},
      {"head 0, negative speed", {50, 0, -2900}, "Floating point division by zero"},
  };
  for (const auto& c : cases) ExpectFault<rtl::EZeroDivide>(c);
}

TEST(RatePump, SpecificSpeedBeyondDoubleRangeRaisesOverflow) {
  // Every operand is a finite double; only the result leaves the range, through a huge speed or a
  // tiny head. A negative result too large in magnitude raises the same error instead of returning
  // minus infinity.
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
  // The same duty as the first reference row, so a different text or an error here could come only
  // from the fault just raised.
  EXPECT_EQ(Text(RatePump({50, 20, 2900}).SpecificSpeed), "131.902223743555");
}

// EXPECT_THROW also accepts classes derived from the one named, so these lines check the
// inheritance: a caller can catch either fault through the base.
TEST(RatePump, AllErrorsShareOneBase) {
  EXPECT_THROW(RatePump({50, -1, 2900}), rtl::Exception);
  EXPECT_THROW(RatePump({50, 0, 2900}), rtl::EMathError);
}

}  // namespace
