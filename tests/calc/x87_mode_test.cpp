// SPDX-License-Identifier: MIT
// Reading, writing and rating give the same results whatever x87 control word the caller left
// behind (a DLL or a C run-time may set 53-bit precision or another rounding), and the caller gets
// its control word back, after an error too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/pump_rating.h"
#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"
#include "tests/support/extended_bits.h"
#include "tests/support/reference_duties.h"

namespace {

using rtl::Extended;
using testbits::Bits;

const rtl::TDecimalSeparator kDot(U'.');

struct ForeignMode {
  const char* name;
  std::uint16_t control;
};

// Each of these changes some result below when the run-time does not switch the mode.
const ForeignMode kForeignModes[] = {
    {"53-bit precision, to nearest", 0x027F},
    {"53-bit precision, toward zero", 0x0E7F},
    {"64-bit precision, toward zero", 0x0F7F},
    {"64-bit precision, up", 0x0B7F},
    {"64-bit precision, down", 0x077F},
    {"24-bit precision, up", 0x087F},
    {"invalid, division by zero and overflow unmasked", 0x0372},
    {"53-bit precision, inexact unmasked", 0x025F},
};

// What a call left behind for its caller: the control word and whether a flag is pending whose
// exception that control word leaves unmasked (it would trap at the next x87 instruction).
struct Aftermath {
  std::uint16_t control;
  bool pending_unmasked;
};

// Runs fn under the given control word, then restores the test's own. Between the switch and
// the restore nothing runs but fn, whose results are texts or bits copied out by integer code.
template <typename Fn>
Aftermath UnderControlWord(std::uint16_t control, Fn fn) {
  const std::uint16_t own = rtl::FpuControlWord();
  rtl::ClearFpuFaults();
  rtl::SetFpuControlWord(control);
  try {
    fn();
  } catch (...) {
    rtl::ClearFpuFaults();
    rtl::SetFpuControlWord(own);
    throw;
  }
  const Aftermath after{rtl::FpuControlWord(),
                        (rtl::FpuStatus() & ~control & rtl::kFpuExceptionMasks) != 0};
  rtl::ClearFpuFaults();
  rtl::SetFpuControlWord(own);
  return after;
}

void ExpectRestored(const Aftermath& after, std::uint16_t control) {
  EXPECT_EQ(after.control, control) << "the caller's control word comes back";
  EXPECT_FALSE(after.pending_unmasked) << "no flag left that traps in the caller";
}

// Reference ratings; the last four change their last digit under a foreign mode.
const test_support::TReferenceDuty* const kRatings[] = {
    &test_support::ReferenceDuty("50", "20", "2900"),   &test_support::ReferenceDuty("100", "32", "2900"),
    &test_support::ReferenceDuty("1000", "80", "980"),  &test_support::ReferenceDuty("250", "60", "2900"),
    &test_support::ReferenceDuty("12.5", "20", "2900"), &test_support::ReferenceDuty("400", "90", "1480"),
    &test_support::ReferenceDuty("100", "13.5", "2900"), &test_support::ReferenceDuty("2", "80", "2900"),
};

TEST(ForeignControlWord, RatingGivesTheReferenceTexts) {
  for (const ForeignMode& mode : kForeignModes) {
    for (const test_support::TReferenceDuty* row : kRatings) {
      SCOPED_TRACE(testing::Message() << mode.name << "; duty " << row->Flow << ", " << row->Head << ", "
                                      << row->Speed);
      const TPumpDuty duty{row->FlowValue, row->HeadValue, row->SpeedValue};
      TPumpRating rating{};
      double specific_speed = 0;
      const Aftermath after = UnderControlWord(mode.control, [&] {
        rating = RatePump(duty);
        specific_speed = CalcSpecificSpeed(duty);
      });
      ExpectRestored(after, mode.control);
      EXPECT_EQ(rtl::FloatToStr(rating.SpecificSpeed, kDot), row->SpecificSpeed);
      EXPECT_EQ(specific_speed, rating.SpecificSpeed);
      ASSERT_TRUE(rating.Efficiency.has_value());
      EXPECT_EQ(rtl::FloatToStr(*rating.Efficiency, kDot), row->Efficiency);
    }
  }
}

// Texts whose extended value depends on the precision or the rounding of the accumulation and
// the scaling.
const char* const kTexts[] = {
    "0.1", "0.3", "3.65", "74.8959607052133", "123456789012345678901234567890", "1e-300",
    "1.7976931348623158e308", "12.5",
};

TEST(ForeignControlWord, ReadingGivesTheSameValues) {
  for (const char* text : kTexts) {
    Extended reference;
    ASSERT_TRUE(rtl::TryTextToFloat(text, reference, kDot)) << text;
    const double reference_held = rtl::HoldAsDouble(reference);
    for (const ForeignMode& mode : kForeignModes) {
      SCOPED_TRACE(testing::Message() << mode.name << "; text " << text);
      Extended value = 0;
      Extended by_digits = 0;
      double held = 0;
      bool read = false;
      const Aftermath after = UnderControlWord(mode.control, [&] {
        read = rtl::TryTextToFloat(text, value, kDot) &&
               rtl::TryTextToFloatDigitByDigit(text, by_digits, kDot);
        held = rtl::HoldAsDouble(rtl::StrToFloat(text, kDot));
      });
      ExpectRestored(after, mode.control);
      EXPECT_TRUE(read);
      EXPECT_EQ(Bits(value), Bits(reference));
      EXPECT_EQ(Bits(by_digits), Bits(reference));
      EXPECT_EQ(held, reference_held);
    }
  }
}

struct Written {
  double value;
  const char* text;
};

// Values whose 15 digits change under one foreign mode or another when the scaling or the
// rounding to a whole number is done in that mode.
const Written kWritten[] = {
    {287.9377681780345, "287.937768178035"},  {55.093158503943052, "55.0931585039431"},
    {657.2862570784215, "657.286257078422"},  {703.2037697368595, "703.203769736859"},
    {332.9419722662185, "332.941972266219"},  {2.0 / 3.0, "0.666666666666667"},
    {1e23, "1E23"},                            {4.9406564584124654e-324, "4.94065645841247E-324"},
};

TEST(ForeignControlWord, WritingGivesTheReferenceTexts) {
  for (const ForeignMode& mode : kForeignModes) {
    for (const Written& row : kWritten) {
      SCOPED_TRACE(testing::Message() << mode.name << "; value " << row.text);
      std::string from_double;
      std::string from_extended;
      const Aftermath after = UnderControlWord(mode.control, [&] {
        from_double = rtl::FloatToStr(row.value, kDot);
        from_extended = rtl::FloatToStr(static_cast<Extended>(row.value), kDot);
      });
      ExpectRestored(after, mode.control);
      EXPECT_EQ(from_double, row.text);
      EXPECT_EQ(from_extended, row.text);
    }
  }
}

// An error leaves by an exception; the caller's control word still comes back, and the error is
// the program's own, not a trap of an exception the caller left unmasked.
TEST(ForeignControlWord, RestoredAfterAnError) {
  for (const ForeignMode& mode : kForeignModes) {
    SCOPED_TRACE(mode.name);
    std::uint16_t after = 0;
    auto expect_error = [&](auto fn, const char* message) {
      const std::uint16_t own = rtl::FpuControlWord();
      rtl::SetFpuControlWord(mode.control);
      std::string caught;
      try {
        fn();
      } catch (const rtl::Exception& e) {
        caught = e.Message();
      }
      after = rtl::FpuControlWord();
      rtl::ClearFpuFaults();
      rtl::SetFpuControlWord(own);
      EXPECT_EQ(caught, message);
      EXPECT_EQ(after, mode.control);
    };
    expect_error([] { RatePump({50, -20, 2900}); }, "Invalid floating point operation");
    expect_error([] { RatePump({50, 0, 2900}); }, "Floating point division by zero");
    expect_error([] { RatePump({1e6, 1, 1.7e308}); }, "Floating point overflow");
    expect_error([] { rtl::HoldAsDouble(rtl::StrToFloat("1e400", kDot)); }, "Floating point overflow");
    expect_error([] { rtl::StrToFloat("5 0", kDot); }, "'5 0' is not a valid floating point value");
  }
}

}  // namespace
