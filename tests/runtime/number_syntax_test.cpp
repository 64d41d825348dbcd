// SPDX-License-Identifier: MIT
// The number syntax's scan: which texts are numbers, their parts, and digit grouping.
#include "platform/runtime/number_syntax.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/runtime/text_to_float.h"
#include "tests/support/extended_bits.h"

namespace {

using rtl::TDecimalSeparator;
using rtl::TNumberSyntax;
using rtl::TNumberText;
using rtl::TScan;

struct TScanRow {
  std::string_view Text;
  // The group marks allowed, "" for none (the window's syntax).
  std::string_view Marks;
  // The parts as "<sign><integer>.<fraction>e<exponent>", with " grouped by <mark>" when a mark
  // grouped the integer part; or "bad grouping", or "not a number".
  std::string_view Scanned;
  // The separator's character, "." unless given.
  char32_t Separator = U'.';
};

void PrintTo(const TScanRow& row, std::ostream* os) { *os << '"' << row.Text << '"'; }

std::string Describe(std::string_view text, std::string_view marks, char32_t separator) {
  TNumberText number;
  switch (rtl::ScanNumber(text, TNumberSyntax{TDecimalSeparator(separator), marks}, number)) {
    case TScan::NotANumber: return "not a number";
    case TScan::BadGrouping: return "bad grouping";
    case TScan::Number: break;
  }
  std::string parts = number.Negative ? "-" : "+";
  parts += number.Integer;
  parts += '.';
  parts += number.Fraction;
  parts += "e" + std::to_string(number.Exponent);
  if (number.GroupMark != 0) parts += std::string(" grouped by ") + number.GroupMark;
  return parts;
}

// The row's name from its text and marks: letters and digits kept, "." "p", "," "c", a space "_",
// a tab "tab", signs "minus" and "plus", anything else "x".
std::string RowName(const testing::TestParamInfo<TScanRow>& info) {
  std::string name;
  const auto add = [&name](std::string_view text) {
    for (const char c : text) {
      if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        name += c;
      } else {
        switch (c) {
          case '.': name += 'p'; break;
          case ',': name += 'c'; break;
          case ' ': name += '_'; break;
          case '\t': name += "tab"; break;
          case '-': name += "minus"; break;
          case '+': name += "plus"; break;
          default: name += 'x';
        }
      }
    }
  };
  add(info.param.Text);
  if (info.param.Text.empty()) name += "empty";
  if (!info.param.Marks.empty()) {
    name += "_grouped_by_";
    add(info.param.Marks);
  }
  if (info.param.Separator != U'.') name += "_separator_" + std::to_string(info.param.Separator);
  return name;
}

class ScanNumber : public testing::TestWithParam<TScanRow> {};

TEST_P(ScanNumber, GivesTheParts) {
  const TScanRow& row = GetParam();
  EXPECT_EQ(Describe(row.Text, row.Marks, row.Separator), row.Scanned);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ScanNumber,
    testing::Values(
        // Spaces: the space character only, around the number, never inside it.
        TScanRow{"50", "", "+50.e0"}, TScanRow{"  50  ", "", "+50.e0"}, TScanRow{"", "", "not a number"},
        TScanRow{"   ", "", "not a number"}, TScanRow{"5 0", "", "not a number"},
        TScanRow{"\t50", "", "not a number"}, TScanRow{"50\t", "", "not a number"},
        TScanRow{"50 m3/h", "", "not a number"}, TScanRow{"50\xC2\xA0", "", "not a number"},
        // Signs, directly before the mantissa.
        TScanRow{"-50", "", "-50.e0"}, TScanRow{"+50", "", "+50.e0"}, TScanRow{" -50 ", "", "-50.e0"},
        TScanRow{"-", "", "not a number"}, TScanRow{"- 5", "", "not a number"},
        TScanRow{"--5", "", "not a number"}, TScanRow{"5-", "", "not a number"},
        // The mantissa: a digit or the separator at least.
        TScanRow{".", "", "+.e0"}, TScanRow{"-.", "", "-.e0"}, TScanRow{"50.", "", "+50.e0"},
        TScanRow{".5", "", "+.5e0"}, TScanRow{"12.50", "", "+12.50e0"}, TScanRow{"007", "", "+007.e0"},
        TScanRow{"..", "", "not a number"}, TScanRow{"1.2.3", "", "not a number"},
        TScanRow{"1 .5", "", "not a number"},
        // The exponent: an optional sign and digits, none counting as 0.
        TScanRow{"1E", "", "+1.e0"}, TScanRow{"1e-", "", "+1.e0"}, TScanRow{".5e2", "", "+.5e2"},
        TScanRow{"1E-5", "", "+1.e-5"}, TScanRow{".e5", "", "+.e5"}, TScanRow{"e5", "", "not a number"},
        TScanRow{"1e 5", "", "not a number"}, TScanRow{"1 e5", "", "not a number"},
        TScanRow{"1e5.5", "", "not a number"}, TScanRow{"1ee5", "", "not a number"},
        // Exponent digits are read while the exponent so far is below 500: 4999 is the largest.
        TScanRow{"1e499", "", "+1.e499"}, TScanRow{"1e500", "", "+1.e500"}, TScanRow{"1e4999", "", "+1.e4999"},
        TScanRow{"1e-4999", "", "+1.e-4999"}, TScanRow{"1e0004999", "", "+1.e4999"},
        TScanRow{"1e5000", "", "not a number"}, TScanRow{"1e49999", "", "not a number"},
        // Nothing else.
        TScanRow{"INF", "", "not a number"}, TScanRow{"0x10", "", "not a number"},
        TScanRow{"50%", "", "not a number"}, TScanRow{"1,000", "", "not a number"},
        TScanRow{std::string_view("5\0", 2), "", "not a number"},
        // Another separator, of one or two bytes.
        TScanRow{"1,5", "", "+1.5e0", U','}, TScanRow{"1.5", "", "not a number", U','},
        TScanRow{"1\u066B5e1", "", "+1.5e1", U'\u066B'}, TScanRow{"1\xD9" "5", "", "not a number", U'\u066B'}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Grouping, ScanNumber,
    testing::Values(
        TScanRow{"1,100", ",", "+1,100.e0 grouped by ,"}, TScanRow{"12,345,678.5", ",", "+12,345,678.5e0 grouped by ,"},
        TScanRow{"-123,456", ",", "-123,456.e0 grouped by ,"}, TScanRow{"1.100,5", ".", "+1.100.5e0 grouped by .", U','},
        TScanRow{"1 100", " ", "+1 100.e0 grouped by  "}, TScanRow{" 1 100 ", " ", "+1 100.e0 grouped by  "},
        TScanRow{"1,100e3", ",", "+1,100.e3 grouped by ,"},
        // Allowed but not used: a plain number.
        TScanRow{"1100", ",", "+1100.e0"}, TScanRow{"1100.5", ", ", "+1100.5e0"},
        // A mark needs a digit on either side, so these marks are no group marks at all.
        TScanRow{",100", ",", "not a number"}, TScanRow{"1,", ",", "not a number"},
        TScanRow{"1,,100", ",", "not a number"}, TScanRow{"1 ", " ", "+1.e0"}, TScanRow{"1  100", " ", "not a number"},
        TScanRow{"- 1 100", " ", "not a number"},
        // Groups of other than three digits, a first group of more, two kinds of mark.
        TScanRow{"1,10", ",", "bad grouping"}, TScanRow{"1,1000", ",", "bad grouping"},
        TScanRow{"1234,567", ",", "bad grouping"}, TScanRow{"1,100,5", ",", "bad grouping"},
        TScanRow{"1.100.5", ".", "bad grouping", U','}, TScanRow{"1,100 000", ", ", "bad grouping"},
        TScanRow{"1 100,000", ", ", "bad grouping"},
        // Only in the integer part: a mark among the fraction's digits ends the number's syntax.
        TScanRow{"1.100,5", ",", "not a number"}, TScanRow{"1,100.000,5", ",", "not a number"},
        // A bad group in a text that is no number at all is no number.
        TScanRow{"1,10x", ",", "not a number"}),
    RowName);

// A grouped number's value is the value of its digits written without marks, to the last bit,
// also where the digits go beyond what a 64-bit integer holds.
TEST(ScanNumber, GroupedValueIsThePlainNumbersValue) {
  struct Case {
    std::string_view Grouped;
    std::string_view Marks;
    std::string_view Plain;
  };
  const Case cases[] = {
      {"1,100", ",", "1100"},
      {"-12,345.678", ",", "-12345.678"},
      {"1 234 567e-3", " ", "1234567e-3"},
      {"18,446,744,073,709,551,617", ",", "18446744073709551617"},
      {"123,456,789,012,345,678,901,234,567,890.5", ",", "123456789012345678901234567890.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Grouped));
    TNumberText number;
    ASSERT_EQ(rtl::ScanNumber(c.Grouped, TNumberSyntax{TDecimalSeparator(U'.'), c.Marks}, number), TScan::Number);
    rtl::Extended grouped;
    rtl::Extended plain;
    ASSERT_TRUE(rtl::TryNumberValue(number, grouped));
    ASSERT_TRUE(rtl::TryTextToFloat(c.Plain, plain, TDecimalSeparator(U'.')));
    EXPECT_EQ(testbits::Bits(grouped), testbits::Bits(plain));
  }
}

}  // namespace
