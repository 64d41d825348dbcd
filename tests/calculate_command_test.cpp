// SPDX-License-Identifier: MIT
// The Calculate command from three typed texts to the two result texts, without a window.
#include "ui/calculate_command.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/float_text.h"

namespace {

// Runs Calculate on typed texts and compares what it writes, or the message of the error it
// raises, with literal texts. ExpectTexts covers the duties that succeed and ErrorOf those that
// fail. Reading and writing both depend on a decimal separator kept outside the command, so the
// fixture sets a point before and after each test; a test that changes it leaves nothing to the
// next.
class CalculateCommand : public testing::Test {
 protected:
  void SetUp() override { rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.')); }
  void TearDown() override { rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.')); }

  // The message of the error the command raises, or "" when it succeeds.
  template <typename Error>
  static std::string ErrorOf(const char* flow, const char* head, const char* speed) {
    // The handler for Error must stand before the one for its base, which would otherwise take
    // everything. An error of another class comes back with a prefix, so the caller's comparison
    // fails and shows its message.
    try {
      Calculate(flow, head, speed);
    } catch (const Error& e) {
      return e.Message();
    } catch (const rtl::Exception& e) {
      return "wrong class: " + e.Message();
    }
    return "";
  }
};

// Three typed texts, then the expected specific speed (edit4) and efficiency (edit5).
struct Row {
  const char* flow;
  const char* head;
  const char* speed;
  const char* edit4;
  const char* edit5;
};

void ExpectTexts(std::span<const Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.flow << " | " << r.head << " | " << r.speed);
    const TRatingTexts texts = Calculate(r.flow, r.head, r.speed);
    EXPECT_EQ(texts.SpecificSpeed, r.edit4);
    EXPECT_EQ(texts.Efficiency, r.edit5);
  }
}

TEST_F(CalculateCommand, WritesBothResults) {
  // ".5e2" is 0.5 × 100 = 50, and "20e" reads as 20, its exponent being empty. A quarter of the
  // flow halves the specific speed: 131.902… becomes 65.951…. A negative efficiency is still
  // written as a number.
  const Row rows[] = {
      {"50", "20", "2900", "131.902223743555", "74.8959607052133"},
      {"12.5", "20", "2900", "65.9511118717776", "59.8796353949022"},
      {".5e2", "20", "2900", "131.902223743555", "74.8959607052133"},
      {"250", "60", "2900", "129.388649082751", "81.4"},
      {"2", "80", "2900", "9.32689568626531", "-3.95512786068574"},
      {" 50 ", "20", "2900", "131.902223743555", "74.8959607052133"},
      {"50.", "20e", "+2900", "131.902223743555", "74.8959607052133"},
  };
  ExpectTexts(rows);
}

// With no efficiency the box says so; the specific speed is still written.
TEST_F(CalculateCommand, OutOfRangeWhenEitherCurveHasNoValue) {
  // Head 600 keeps the first specific speed at 205.8, under 320, so the flow alone puts that row
  // out of range.
  const Row rows[] = {
      {"20000", "600", "2900", "205.798010500447", "超出范围"},  // flow above 11000
      {"1", "20", "2900", "18.6537913725306", "超出范围"},        // flow below 1.5
      {"50", "20", "0", "0", "超出范围"},                         // ns 0
      {"50", "20", "-2900", "-131.902223743555", "超出范围"},     // ns below 0
      {"50", "1", "2900", "1247.45421314327", "超出范围"},        // ns above 320
  };
  ExpectTexts(rows);
}

TEST_F(CalculateCommand, FirstBadTextIsTheOneReported) {
  // Texts are read in the order flow, head, speed, and the message quotes the text untrimmed.
  // Outer spaces are accepted elsewhere, but an inner space or a tab is not.
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("", "", ""), "'' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("abc", "xyz", ""), "'abc' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("50", " 2 0 ", "x"), "' 2 0 ' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("50", "20", "-"), "'-' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("50 m3/h", "20", "2900"),
            "'50 m3/h' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("\t50", "20", "2900"), "'\t50' is not a valid floating point value");
  // 1e5000 exceeds even the extended range, so it fails as a text, unlike 1e400 below.
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("1e5000", "20", "2900"),
            "'1e5000' is not a valid floating point value");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("1,5", "20", "2900"), "'1,5' is not a valid floating point value");
}

// A typed value beyond the double range is an overflow, not a conversion error; and it is
// reported before a later box's bad text.
TEST_F(CalculateCommand, ValueBeyondTheDoubleRangeOverflows) {
  // 1e400 fits an extended value and overflows only when narrowed to double. Each box is narrowed
  // before the next is read, so "bad" is never reached.
  EXPECT_EQ(ErrorOf<rtl::EOverflow>("1e400", "20", "2900"), "Floating point overflow");
  EXPECT_EQ(ErrorOf<rtl::EOverflow>("50", "-1e309", "bad"), "Floating point overflow");
}

TEST_F(CalculateCommand, ArithmeticFaultsOfTheRating) {
  EXPECT_EQ(ErrorOf<rtl::EZeroDivide>("50", "0", "2900"), "Floating point division by zero");
  // 1e-400 is below the smallest double, about 4.9e-324, and narrows to zero: a zero divisor here,
  // and zero over zero when the speed is 0 too.
  EXPECT_EQ(ErrorOf<rtl::EZeroDivide>("50", "1e-400", "2900"), "Floating point division by zero");
  EXPECT_EQ(ErrorOf<rtl::EInvalidOp>("0", "0", "2900"), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf<rtl::EInvalidOp>("50", "1e-400", "0"), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf<rtl::EInvalidOp>("-50", "20", "2900"), "Invalid floating point operation");
  EXPECT_EQ(ErrorOf<rtl::EOverflow>("1e6", "1e-300", "1e300"), "Floating point overflow");
}

TEST_F(CalculateCommand, CommaSeparatorReadsAndWrites) {
  rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U','));
  const TRatingTexts texts = Calculate("12,5", "20", "2900");
  EXPECT_EQ(texts.SpecificSpeed, "65,9511118717776");
  EXPECT_EQ(texts.Efficiency, "59,8796353949022");
  // The separator is exclusive: "1,5" is refused under a point, and "12.5" under a comma.
  EXPECT_EQ(Calculate("1,5", "20", "2900").SpecificSpeed, "22,8461353155155");
  EXPECT_EQ(ErrorOf<rtl::EConvertError>("12.5", "20", "2900"), "'12.5' is not a valid floating point value");
}

TEST_F(CalculateCommand, SamePressTwiceWritesTheSameTexts) {
  // Comparing two runs shows any state the first would leave behind.
  const TRatingTexts first = Calculate("100", "13.5", "2900");
  const TRatingTexts second = Calculate("100", "13.5", "2900");
  EXPECT_EQ(first.SpecificSpeed, second.SpecificSpeed);
  EXPECT_EQ(first.Efficiency, "76.6543722431402");
  EXPECT_EQ(second.Efficiency, first.Efficiency);
}

}  // namespace
