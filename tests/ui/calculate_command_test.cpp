// SPDX-License-Identifier: MIT
// The Calculate command from three typed texts to the two result texts, without a window.
#include "ui/calculate_command.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "tests/support/reference_duties.h"
#include "tests/support/row_name.h"

namespace {

using test_support::TReferenceDuty;
using test_support::WithSeparator;

// Every test starts and ends with "." as the separator, whatever another test set.
class SeparatorReset {
 public:
  SeparatorReset() { rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.')); }
  ~SeparatorReset() { rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.')); }
};

class CalculateCommand : public testing::Test {
  SeparatorReset reset_;
};

// ---- The reference duties, under "." and under "," ----

class ReferenceDuty : public testing::TestWithParam<TReferenceDuty> {
  SeparatorReset reset_;
};

std::string Edit5Text(const TReferenceDuty& row, std::string_view separator) {
  return row.HasEfficiency() ? WithSeparator(row.Efficiency, separator) : std::string(kOutOfRangeText);
}

// Each row twice, since a second press with the same texts must write the same again.
TEST_P(ReferenceDuty, WritesTheReferenceTexts) {
  const TReferenceDuty& row = GetParam();
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(testing::Message() << "press " << press);
    const TRatingTexts texts = Calculate(row.Flow, row.Head, row.Speed);
    EXPECT_EQ(texts.SpecificSpeed, row.SpecificSpeed);
    EXPECT_EQ(texts.Efficiency, Edit5Text(row, "."));
  }
}

// The row's texts with the separator set to c, read and written with it.
void ExpectSameDigitsWith(const TReferenceDuty& row, char32_t c) {
  const rtl::TDecimalSeparator separator(c);
  const std::string_view text = separator.Text();
  rtl::SetDecimalSeparator(separator);
  const TRatingTexts texts =
      Calculate(WithSeparator(row.Flow, text), WithSeparator(row.Head, text), WithSeparator(row.Speed, text));
  EXPECT_EQ(texts.SpecificSpeed, WithSeparator(row.SpecificSpeed, text));
  EXPECT_EQ(texts.Efficiency, Edit5Text(row, text));
}

TEST_P(ReferenceDuty, CommaSeparatorReadsAndWritesTheSameDigits) { ExpectSameDigitsWith(GetParam(), U','); }

// The Arabic decimal separator (ps_AF): one character of two UTF-8 bytes.
TEST_P(ReferenceDuty, MultiByteSeparatorReadsAndWritesTheSameDigits) {
  ExpectSameDigitsWith(GetParam(), U'\u066B');
}

// The form with the numbers: the same texts, the duty as read and the rating of that duty.
TEST_P(ReferenceDuty, CalculateIntoGivesTheTextsWithTheirNumbers) {
  const TReferenceDuty& row = GetParam();
  TCalculation result;
  CalculateInto(result, row.Flow, row.Head, row.Speed, rtl::TDecimalSeparator(U'.'));
  EXPECT_EQ(result.SpecificSpeed.View(), row.SpecificSpeed);
  EXPECT_EQ(result.Efficiency.View(), Edit5Text(row, "."));
  EXPECT_EQ(result.Duty.Flow, row.FlowValue);
  EXPECT_EQ(result.Duty.Head, row.HeadValue);
  EXPECT_EQ(result.Duty.Speed, row.SpeedValue);
  const TPumpRating rating = RatePump(result.Duty);
  EXPECT_EQ(result.Rating.SpecificSpeed, rating.SpecificSpeed);
  EXPECT_EQ(result.Rating.Efficiency, rating.Efficiency);
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceDuty, testing::ValuesIn(test_support::ReferenceDuties()),
                         [](const auto& info) { return test_support::RowName(info.param); });

// ---- Other rows that calculate ----

struct TTextsRow {
  const char* Flow;
  const char* Head;
  const char* Speed;
  std::string_view Edit4;
  std::string_view Edit5;
};

void ExpectTexts(std::span<const TTextsRow> rows) {
  for (const TTextsRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "'" << r.Flow << "' | '" << r.Head << "' | '" << r.Speed << "'");
    const TRatingTexts texts = Calculate(r.Flow, r.Head, r.Speed);
    EXPECT_EQ(texts.SpecificSpeed, r.Edit4);
    EXPECT_EQ(texts.Efficiency, r.Edit5);
  }
}

// Spaces around a number, a trailing separator, an exponent with no digits and a plus sign.
TEST_F(CalculateCommand, ReadsEveryFormOfTheSameNumber) {
  const TReferenceDuty& kExample = test_support::ExampleDuty();
  const TTextsRow rows[] = {
      {" 50 ", "20", "2900", kExample.SpecificSpeed, kExample.Efficiency},
      {"50.", "20e", "+2900", kExample.SpecificSpeed, kExample.Efficiency},
      {"5E1", "2e1", "2.9E3", kExample.SpecificSpeed, kExample.Efficiency},
  };
  ExpectTexts(rows);
}

// With no efficiency the box says so; the specific speed is still written.
TEST_F(CalculateCommand, OutOfRangeWhenEitherCurveHasNoValue) {
  const TTextsRow rows[] = {
      {"1", "20", "2900", "18.6537913725306", "超出范围"},  // flow below 1.5
      {"50", "1", "2900", "1247.45421314327", "超出范围"},  // ns above 320
  };
  ExpectTexts(rows);
}

// ---- Failures: the error's class and message ----

const char* ClassOf(const rtl::Exception& e) {
  if (dynamic_cast<const rtl::EConvertError*>(&e)) return "EConvertError";
  if (dynamic_cast<const rtl::EInvalidOp*>(&e)) return "EInvalidOp";
  if (dynamic_cast<const rtl::EZeroDivide*>(&e)) return "EZeroDivide";
  if (dynamic_cast<const rtl::EOverflow*>(&e)) return "EOverflow";
  return "another class";
}

struct TFailureRow {
  const char* Flow;
  const char* Head;
  const char* Speed;
  const char* ErrorClass;
  const char* Message;
};

void PrintTo(const TFailureRow& r, std::ostream* os) {
  *os << "'" << r.Flow << "' | '" << r.Head << "' | '" << r.Speed << "'";
}

class CalculateFails : public testing::TestWithParam<TFailureRow> {
  SeparatorReset reset_;
};

TEST_P(CalculateFails, WithTheErrorOfTheFirstFault) {
  const TFailureRow& r = GetParam();
  try {
    const TRatingTexts texts = Calculate(r.Flow, r.Head, r.Speed);
    ADD_FAILURE() << "no error; wrote '" << texts.SpecificSpeed << "' and '" << texts.Efficiency << "'";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(ClassOf(e), r.ErrorClass);
    EXPECT_EQ(e.Message(), r.Message);
  }
}

// CalculateInto raises the same error as Calculate.
TEST_P(CalculateFails, CalculateIntoRaisesTheSameError) {
  const TFailureRow& r = GetParam();
  TCalculation result;
  try {
    CalculateInto(result, r.Flow, r.Head, r.Speed, rtl::TDecimalSeparator(U'.'));
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(ClassOf(e), r.ErrorClass);
    EXPECT_EQ(e.Message(), r.Message);
  }
}

std::string FailureName(const testing::TestParamInfo<TFailureRow>& info) {
  return test_support::RowName({info.param.Flow, info.param.Head, info.param.Speed});
}

// Only the first bad box is reported, and later boxes are not read at all.
INSTANTIATE_TEST_SUITE_P(
    NotANumber, CalculateFails,
    testing::Values(
        TFailureRow{"", "", "", "EConvertError", "'' is not a valid floating point value"},
        TFailureRow{"abc", "xyz", "", "EConvertError", "'abc' is not a valid floating point value"},
        TFailureRow{"50", " 2 0 ", "x", "EConvertError", "' 2 0 ' is not a valid floating point value"},
        TFailureRow{"50", "20", "-", "EConvertError", "'-' is not a valid floating point value"},
        TFailureRow{"50 m3/h", "20", "2900", "EConvertError", "'50 m3/h' is not a valid floating point value"},
        TFailureRow{"\t50", "20", "2900", "EConvertError", "'\t50' is not a valid floating point value"},
        TFailureRow{"1e5000", "20", "2900", "EConvertError", "'1e5000' is not a valid floating point value"},
        TFailureRow{"1,5", "20", "2900", "EConvertError", "'1,5' is not a valid floating point value"}),
    FailureName);

// A typed value beyond the double range is an overflow, not a conversion error, and it is
// reported before a later box's bad text.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheDoubleRange, CalculateFails,
    testing::Values(TFailureRow{"1e400", "20", "2900", "EOverflow", "Floating point overflow"},
                    TFailureRow{"50", "-1e309", "bad", "EOverflow", "Floating point overflow"}),
    FailureName);

// The rating's arithmetic faults; 1e-400 is held as 0.
INSTANTIATE_TEST_SUITE_P(
    ArithmeticFault, CalculateFails,
    testing::Values(
        TFailureRow{"50", "0", "2900", "EZeroDivide", "Floating point division by zero"},
        TFailureRow{"50", "1e-400", "2900", "EZeroDivide", "Floating point division by zero"},
        TFailureRow{"0", "0", "2900", "EInvalidOp", "Invalid floating point operation"},
        TFailureRow{"50", "1e-400", "0", "EInvalidOp", "Invalid floating point operation"},
        TFailureRow{"-50", "20", "2900", "EInvalidOp", "Invalid floating point operation"},
        TFailureRow{"1e6", "1e-300", "1e300", "EOverflow", "Floating point overflow"}),
    FailureName);

// Under "," the comma is read (here in a flow off the reference rows) and a dot is not.
TEST_F(CalculateCommand, CommaSeparatorRejectsADot) {
  rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U','));
  EXPECT_EQ(Calculate("1,5", "20", "2900").SpecificSpeed, "22,8461353155155");
  try {
    Calculate("12.5", "20", "2900");
    ADD_FAILURE() << "12.5 was read under ','";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12.5' is not a valid floating point value");
  }
}

}  // namespace
