// SPDX-License-Identifier: MIT
// Numbers in catalogue cells: each cell read by a dialect, the evidence of the cells read ahead,
// and the dialect decided from it.
#include "cli/cell_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/text_to_float.h"
#include "platform/runtime/utf8.h"
#include "tests/support/extended_bits.h"

namespace {

using cli::TCellKind;
using cli::TMarkEvidence;
using cli::TNumberDialect;

// The dialects the rows use, by name.
constexpr TNumberDialect kPoint{'.', 0, false};
// The members are the decimal mark, the group mark and whether spaces group; a 0 means no group
// mark. Under kComma "1,100" is 1.1, under kPointComma it is 1100.
constexpr TNumberDialect kComma{',', 0, false};
constexpr TNumberDialect kPointComma{'.', ',', false};
constexpr TNumberDialect kCommaPoint{',', '.', false};
constexpr TNumberDialect kPointSpace{'.', 0, true};
constexpr TNumberDialect kCommaSpace{',', 0, true};
constexpr TNumberDialect kPointCommaSpace{'.', ',', true};

// The columns' units, as the header gives them.
constexpr std::string_view kFlowUnits[] = {"m3/h", "m\u00B3/h"};
// Letter case does not matter when a unit is matched: a row below reads "2900 RPM" as 2900.
constexpr std::string_view kSpeedUnits[] = {"r/min", "rpm"};
constexpr std::string_view kPercent[] = {"%"};

enum class TColumn { Flow, Speed, Measured };

// The spans point into arrays at namespace scope, so they stay valid for the whole run. Measured
// leaves the switch for the last return, which gives the function a result on every path.
std::span<const std::string_view> UnitsOf(TColumn column) {
  switch (column) {
    case TColumn::Flow: return kFlowUnits;
    case TColumn::Speed: return kSpeedUnits;
    case TColumn::Measured: break;
  }
  return kPercent;
}

// The row's name from a text: letters and digits kept, "." "p", "," "c", a space "_", "-"
// "minus", "+" "plus", "%" "pct", "/" "s", "#" "hash", "!" "bang", any other ASCII "x", and a
// character beyond ASCII "U" and its code point in hexadecimal.
std::string NameOf(std::string_view text) {
  // The test framework accepts no empty name and no punctuation in one, and names within a suite
  // must differ. "1,100" becomes "1c100" and "1 100" becomes "1_100".
  if (text.empty()) return "empty";
  std::string name;
  for (std::size_t i = 0; i < text.size();) {
    // The loop ends only if the decoded length is at least 1, also for a malformed byte such as
    // the \xFF in one of the rows.
    const rtl::TUtf8Char c = rtl::DecodeUtf8(text.substr(i));
    i += c.Length;
    const char32_t ch = c.Char;
    // The ranges are spelled out so that ASCII alone passes. A full-width digit falls through to
    // the code point form: U+FF11 gives "UFF11".
    if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
      name += static_cast<char>(ch);
      continue;
    }
    switch (ch) {
      case '.': name += 'p'; break;
      case ',': name += 'c'; break;
      case ' ': name += '_'; break;
      case '-': name += "minus"; break;
      case '+': name += "plus"; break;
      case '%': name += "pct"; break;
      case '/': name += 's'; break;
      case '#': name += "hash"; break;
      case '!': name += "bang"; break;
      case '\t': name += "tab"; break;
      default:
        if (ch < 0x80) {
          name += 'x';
        } else {
          // Twelve characters hold "U", up to eight hexadecimal digits of a 32-bit value and the
          // terminating zero.
          char hex[12];
          std::snprintf(hex, sizeof hex, "U%04X", static_cast<unsigned>(ch));
          name += hex;
        }
    }
  }
  return name;
}

struct TCellRow {
  std::string_view Cell;
  // Kept as text beside the dialect because it becomes part of the test's name. The same cell
  // appears under several dialects, and this is what tells those rows apart.
  const char* DialectName;
  TNumberDialect Dialect;
  TColumn Column;
  // The number as the window would be given it, typed plainly with ".": "missing", or "" for
  // not a number.
  std::string_view Plain;
  // Last and defaulted, so that rows made by ROW can leave it out; MEASURED sets it.
  bool MissingAllowed = false;
};

// The test framework finds this by the row's type and uses it in failure messages instead of
// dumping the struct's bytes.
void PrintTo(const TCellRow& row, std::ostream* os) { *os << '"' << row.Cell << "\" by " << row.DialectName; }

std::string RowName(const testing::TestParamInfo<TCellRow>& info) {
  return NameOf(info.param.Cell) + "_by_" + info.param.DialectName + (info.param.MissingAllowed ? "_measured" : "");
}

class CellNumber : public testing::TestWithParam<TCellRow> {};

// The kind, and for a number the value to the last bit: the window's for the plain text.
TEST_P(CellNumber, ReadsAsTheWindowReadsThePlainNumber) {
  const TCellRow& row = GetParam();
  std::string scratch;
  const cli::TCellNumber read = cli::ReadCellNumber(row.Cell, row.Dialect, UnitsOf(row.Column), row.MissingAllowed, scratch);
  // Plain picks the expected kind. The empty text means not a number, so a row that expects a
  // missing value has to spell out "missing".
  if (row.Plain.empty()) {
    EXPECT_EQ(read.Kind, TCellKind::NotANumber);
  } else if (row.Plain == "missing") {
    EXPECT_EQ(read.Kind, TCellKind::Missing);
  } else {
    rtl::Extended window;
    // The expected value comes from the window's own parser rather than from a literal. The
    // assertion stops the test if the plain text itself is unreadable, since there would be
    // nothing to compare with.
    ASSERT_TRUE(rtl::TryTextToFloat(row.Plain, window, rtl::TDecimalSeparator(U'.')));
    ASSERT_EQ(read.Kind, TCellKind::Number);
    // Bits are compared because == is weaker: it takes −0 for 0.
    EXPECT_EQ(testbits::Bits(read.Value), testbits::Bits(window)) << "the window's value of " << row.Plain;
  }
}

// The dialect is passed once and used twice, as its value and, through #, as its name. It must
// therefore be one of the named constants: a braced value would put punctuation into the test's
// name.
#define ROW(cell, dialect, column, plain) \
  TCellRow { cell, #dialect, dialect, TColumn::column, plain }
// Fixes the point dialect and the measured column, and allows missing values, so a row gives just
// the cell and what it means.
#define MEASURED(cell, plain) \
  TCellRow { cell, "kPoint", kPoint, TColumn::Measured, plain, true }

// The first group has one to three digits and each later one exactly three, so "1234,567" and
// "1,10" fail. No group mark may follow the decimal mark, which rules out "1.100,5" under
// kPointComma. Commas and spaces may both be allowed, yet one number must keep to one of them: "1
// 100 000" reads, "1 100,000" does not. No-break and thin spaces group like plain ones.
INSTANTIATE_TEST_SUITE_P(
    Grouping, CellNumber,
    testing::Values(
        ROW("1,100", kPointComma, Flow, "1100"), ROW("1,100", kComma, Flow, "1.1"), ROW("1,100", kPoint, Flow, ""),
        ROW("2,900", kPointComma, Speed, "2900"), ROW("1,234,567.25", kPointComma, Flow, "1234567.25"),
        ROW("-1,100", kPointComma, Flow, "-1100"), ROW("1100", kPointComma, Flow, "1100"),
        ROW("1.100,5", kCommaPoint, Flow, "1100.5"), ROW("1.100", kCommaPoint, Flow, "1100"),
        ROW("1.100", kPointComma, Flow, "1.1"),
        ROW("1 100", kPointSpace, Flow, "1100"), ROW("1\u00A0100", kPointSpace, Flow, "1100"),
        ROW("1\u2009100", kPointSpace, Flow, "1100"), ROW("1\u202F100", kPointSpace, Flow, "1100"),
        ROW("1 100,5", kCommaSpace, Flow, "1100.5"), ROW("1 100", kPoint, Flow, ""),
        ROW("1\u00A0100", kPoint, Flow, ""),
        // A group mark only between valid groups.
        ROW("1,10", kPointComma, Flow, ""), ROW("1,1000", kPointComma, Flow, ""),
        ROW("1234,567", kPointComma, Flow, ""), ROW("1.100.5", kCommaPoint, Flow, ""),
        ROW("1.100.5", kPointComma, Flow, ""), ROW("1.100,5", kPointComma, Flow, ""),
        ROW("1,100.000,5", kPointComma, Flow, ""), ROW(",100", kPointComma, Flow, ""),
        ROW("1,100 000", kPointCommaSpace, Flow, ""), ROW("1 100,000", kPointCommaSpace, Flow, ""),
        ROW("1,100,000", kPointCommaSpace, Flow, "1100000"), ROW("1 100 000", kPointCommaSpace, Flow, "1100000")),
    RowName);

// Spaces around the number are dropped, the ideographic one included, but a tab is not. At most
// one unit may follow the number, and it must belong to the column: "2900 r/min" fails as a flow.
// The odd readings "1E" as 1 and "." as 0 are the window's. The last literal is split because the
// \xFF escape would otherwise take in the 5.
INSTANTIATE_TEST_SUITE_P(
    FullWidthAndUnits, CellNumber,
    testing::Values(
        ROW("\uFF11\uFF12.\uFF15", kPoint, Flow, "12.5"), ROW("\uFF11\uFF12\uFF0E\uFF15", kPoint, Flow, "12.5"),
        ROW("\uFF15\uFF10", kPoint, Flow, "50"), ROW("\uFF0D\uFF15", kPoint, Flow, "-5"),
        ROW("\uFF0B\uFF15", kPoint, Flow, "5"), ROW("\u3000\uFF15\uFF10\u3000", kPoint, Flow, "50"),
        ROW("\uFF11,\uFF11\uFF10\uFF10", kPointComma, Flow, "1100"),
        ROW("12.5 m3/h", kPoint, Flow, "12.5"), ROW("12.5m3/h", kPoint, Flow, "12.5"),
        ROW("12.5 M3/H", kPoint, Flow, "12.5"), ROW("12.5 m\u00B3/h", kPoint, Flow, "12.5"),
        ROW(" 12.5  m3/h ", kPoint, Flow, "12.5"), ROW("1e3 m3/h", kPoint, Flow, "1e3"),
        ROW("2900r/min", kPoint, Speed, "2900"), ROW("2900 RPM", kPoint, Speed, "2900"),
        ROW("2,900 r/min", kPointComma, Speed, "2900"), ROW("78 %", kPoint, Measured, "78"),
        ROW("78%", kPoint, Measured, "78"), ROW("\uFF17\uFF18\u3000%", kPoint, Measured, "78"),
        // Another unit, a unit alone, a unit before the number, two units.
        ROW("12.5 L/s", kPoint, Flow, ""), ROW("m3/h", kPoint, Flow, ""), ROW("m3/h 12.5", kPoint, Flow, ""),
        ROW("12.5 m3/h m3/h", kPoint, Flow, ""), ROW("2900 r/min", kPoint, Flow, ""),
        // The window's syntax otherwise.
        ROW("\t50", kPoint, Flow, ""), ROW("5 0", kPoint, Flow, ""), ROW("1e5000", kPoint, Flow, ""),
        ROW("1E", kPoint, Flow, "1"), ROW(".", kPoint, Flow, "0"), ROW("abc", kPoint, Flow, ""),
        ROW("12,5", kComma, Flow, "12.5"), ROW("12.5", kComma, Flow, ""), ROW("\xFF" "5", kPoint, Flow, "")),
    RowName);

// A mark must be the whole cell once the spaces around it are gone: " - " is missing, but "--" and
// "N/A 78" are not numbers. The full-width minus counts as "-". A measured 0 is a number and must
// not be taken for a missing value.
INSTANTIATE_TEST_SUITE_P(
    MissingMarks, CellNumber,
    testing::Values(MEASURED("\u2014", "missing"), MEASURED("\u2013", "missing"), MEASURED("-", "missing"),
                    MEASURED("/", "missing"), MEASURED("\u65E0", "missing"), MEASURED("N/A", "missing"),
                    MEASURED("n/a", "missing"), MEASURED("#N/A", "missing"), MEASURED("#VALUE!", "missing"),
                    MEASURED("#DIV/0!", "missing"), MEASURED("", "missing"), MEASURED("   ", "missing"),
                    MEASURED("\u3000", "missing"), MEASURED(" - ", "missing"), MEASURED("\uFF0D", "missing"),
                    MEASURED("78.5", "78.5"), MEASURED("--", ""), MEASURED("N/A 78", ""), MEASURED("0", "0")),
    RowName);

// In a duty column the same marks are no number: that row's error.
TEST(CellNumber, MissingMarksAreNoNumberInADutyColumn) {
  std::string scratch;
  for (const std::string_view cell : {"\u2014", "\u2013", "-", "/", "\u65E0", "N/A", "#N/A", "#VALUE!", "#DIV/0!", "", "  "}) {
    // Names the cell in a failure message, as all the cells share one expectation line.
    SCOPED_TRACE(std::string(cell));
    EXPECT_EQ(cli::ReadCellNumber(cell, kPoint, kFlowUnits, false, scratch).Kind, TCellKind::NotANumber);
  }
}

// A plain ASCII cell is read where it stands; another is made plain in the caller's scratch, whose
// buffer the next cell reuses.
TEST(CellNumber, OnlyACellBeyondAsciiIsCopied) {
  std::string scratch;
  // Grouping and a unit do not force a copy: this cell has both and is still plain ASCII, so
  // scratch must stay empty.
  EXPECT_EQ(cli::ReadCellNumber("1,100 m3/h", kPointComma, kFlowUnits, false, scratch).Kind, TCellKind::Number);
  EXPECT_TRUE(scratch.empty());
  // Reserved before the pointer is taken, because growing the string may move its buffer. Both
  // cells below fit in 64 bytes, so an unchanged pointer at the end shows that no new buffer was
  // allocated.
  scratch.reserve(64);
  const char* const buffer = scratch.data();
  // 12.5 and 34.5 are exact in binary, so plain equality is enough here.
  EXPECT_EQ(cli::ReadCellNumber("\uFF11\uFF12.\uFF15 m\u00B3/h", kPoint, kFlowUnits, false, scratch).Value, 12.5L);
  EXPECT_EQ(cli::ReadCellNumber("\uFF13\uFF14.\uFF15", kPoint, kFlowUnits, false, scratch).Value, 34.5L);
  EXPECT_EQ(scratch.data(), buffer);
}

// ---- The dialect from the cells read ahead ----

struct TDecisionRow {
  const char* Name;
  std::vector<std::string_view> Cells;
  char Delimiter;
  // Empty when no --decimal is given, so that the cells and the delimiter have to settle the
  // dialect.
  std::optional<char> DecimalOption;
  // The dialect decided, or none and a part of the refusal.
  std::optional<TNumberDialect> Dialect;
  // Read only for rows without a dialect. Such a row must fill it in, because an empty part is
  // found in any refusal and would check nothing.
  std::string_view Refusal = {};
};

void PrintTo(const TDecisionRow& row, std::ostream* os) { *os << row.Name; }

class DialectDecision : public testing::TestWithParam<TDecisionRow> {};

TEST_P(DialectDecision, FollowsTheMarksTheCellsShow) {
  const TDecisionRow& row = GetParam();
  TMarkEvidence evidence;
  // The marks of all the cells are merged before anything is decided, so one telling cell settles
  // the others: "12.5" shows that the comma in "1,100" groups.
  for (const std::string_view cell : row.Cells) evidence |= cli::MarksOf(cell, kFlowUnits);
  const cli::TDialectDecision decision = cli::DecideDialect(evidence, row.Delimiter, row.DecimalOption);
  // Two empty optionals compare equal, so this line also checks the rows that expect no decision.
  EXPECT_EQ(decision.Dialect, row.Dialect);
  if (row.Dialect) {
    // A decision holds either a dialect or a refusal, not both.
    EXPECT_EQ(decision.Refusal, std::nullopt);
  } else {
    ASSERT_TRUE(decision.Refusal);
    // The refusal is a message with places for the marks, so it is turned into English text before
    // the expected part is looked for.
    const std::string refusal = cli::Say(cli::TLanguage::En, *decision.Refusal, {decision.Marks});
    EXPECT_NE(refusal.find(row.Refusal), std::string::npos) << refusal;
  }
}

// A mark shows itself as the decimal when it is followed by other than three digits, as in "12.5",
// "1,1000" or "50.", or when it is the last of both marks in a cell. "1,100" alone may be 1.1 or
// 1100 and is refused, unless the delimiter is a comma or --decimal is given. In those two cases
// the other mark is set to group even if no cell shows it: "12.5" in a comma CSV gives
// kPointComma.
INSTANTIATE_TEST_SUITE_P(
    ReadAhead, DialectDecision,
    testing::Values(
        TDecisionRow{"no_marks", {"50", "1100", "2900"}, '\t', std::nullopt, kPoint},
        TDecisionRow{"point_shows_the_decimal", {"12.5", "50"}, '\t', std::nullopt, kPoint},
        TDecisionRow{"point_shows_the_decimal_and_comma_groups", {"1,100", "12.5"}, ';', std::nullopt, kPointComma},
        TDecisionRow{"both_in_one_cell_point_last", {"1,100.5"}, '\t', std::nullopt, kPointComma},
        TDecisionRow{"both_in_one_cell_comma_last", {"1.100,5"}, ';', std::nullopt, kCommaPoint},
        TDecisionRow{"comma_shows_the_decimal", {"12,5", "50"}, ';', std::nullopt, kComma},
        TDecisionRow{"comma_shows_the_decimal_and_point_groups", {"1.100", "12,5"}, ';', std::nullopt, kCommaPoint},
        TDecisionRow{"comma_followed_by_four_digits", {"1,1000"}, '\t', std::nullopt, kComma},
        TDecisionRow{"trailing_point", {"50.", "1,100"}, '\t', std::nullopt, kPointComma},
        TDecisionRow{"with_units_and_full_width", {"\uFF11,\uFF11\uFF10\uFF10 m3/h", "12.5m3/h"}, '\t', std::nullopt,
                     kPointComma},
        TDecisionRow{"spaces_group", {"1 100", "12.5"}, '\t', std::nullopt, kPointSpace},
        TDecisionRow{"no_break_spaces_group", {"1\u00A0100,5"}, ';', std::nullopt, kCommaSpace},
        TDecisionRow{"spaces_and_commas", {"1 100", "1,100.5"}, '\t', std::nullopt, kPointCommaSpace},
        TDecisionRow{"spaces_around_are_no_grouping", {" 50 ", "12.5 m3/h"}, '\t', std::nullopt, kPoint},
        TDecisionRow{"cells_that_are_no_numbers_show_nothing", {"N/A", "\u2014", "1,5 Pa", "abc.def"}, '\t',
                     std::nullopt, kPoint},
        // The file does not settle it.
        TDecisionRow{"comma_before_three_digits_only", {"1,100", "2,900"}, '\t', std::nullopt, std::nullopt,
                     "every ',' in the numbers stands before exactly three digits"},
        TDecisionRow{"point_before_three_digits_only", {"1.100", "50"}, ';', std::nullopt, std::nullopt,
                     "every '.' in the numbers stands before exactly three digits"},
        TDecisionRow{"both_before_three_digits", {"1.100", "2,900"}, ';', std::nullopt, std::nullopt,
                     "every ',' / '.' in the numbers"},
        TDecisionRow{"conflicting_decimal_marks", {"12,5", "12.5"}, ';', std::nullopt, std::nullopt,
                     "conflicting decimal marks"},
        TDecisionRow{"conflicting_in_two_cells_of_both_marks", {"1,100.5", "1.100,5"}, '\t', std::nullopt,
                     std::nullopt, "conflicting decimal marks"},
        // A comma-delimited file keeps the point as its decimal: a quoted "1,100" groups.
        TDecisionRow{"comma_csv_quoted_grouping", {"1,100", "50"}, ',', std::nullopt, kPointComma},
        TDecisionRow{"comma_csv_point_decimal", {"12.5"}, ',', std::nullopt, kPointComma},
        TDecisionRow{"comma_csv_spaces_group", {"1 100"}, ',', std::nullopt,
                     TNumberDialect{'.', ',', true}},
        // --decimal decides; the other mark groups.
        TDecisionRow{"decimal_option_comma", {"1.100", "2,900"}, ';', ',', kCommaPoint},
        TDecisionRow{"decimal_option_point", {"1,100"}, '\t', '.', kPointComma},
        TDecisionRow{"decimal_option_over_conflict", {"12,5", "12.5"}, ';', ',', kCommaPoint},
        TDecisionRow{"decimal_option_in_comma_csv", {"12,5"}, ',', ',', kCommaPoint},
        TDecisionRow{"decimal_option_with_spaces", {"1 100"}, '\t', '.', kPointCommaSpace}),
    [](const testing::TestParamInfo<TDecisionRow>& info) { return std::string(info.param.Name); });

// A cell read by the dialect decided from it and its neighbours: "1,100" in a comma CSV is 1100.
TEST(DialectDecision, QuotedGroupedCellInACommaCsvReadsAsItsNumber) {
  const std::string_view cells[] = {"1,100", "12.5"};
  TMarkEvidence evidence;
  // No units are passed, here or to ReadCellNumber below. Both calls should get the same list, so
  // that a cell counted as evidence is also one that can be read.
  for (const std::string_view cell : cells) evidence |= cli::MarksOf(cell, {});
  const cli::TDialectDecision decision = cli::DecideDialect(evidence, ',', std::nullopt);
  ASSERT_TRUE(decision.Dialect);
  std::string scratch;
  const cli::TCellNumber read = cli::ReadCellNumber("1,100", *decision.Dialect, {}, false, scratch);
  ASSERT_EQ(read.Kind, TCellKind::Number);
  EXPECT_EQ(read.Value, 1100);
}

TEST(MarksOf, TellsWhichMarkShowsTheDecimal) {
  struct Case {
    std::string_view Cell;
    TMarkEvidence Evidence;
  };
  // The flags are, in order: comma present, point present, comma is the decimal, point is the
  // decimal, spaces group. In "1,100.000" the point is the decimal despite its three digits,
  // because it comes after a comma. In "1.100.000" the point repeats and can only group. "12.5
  // L/s" shows nothing, since its unit is not among the flow units.
  const Case cases[] = {
      {"1,100", {true, false, false, false, false}},
      {"1,10", {true, false, true, false, false}},
      {".5", {false, true, false, true, false}},
      {"1.100.000", {false, true, false, false, false}},
      {"1.100.5", {false, true, false, true, false}},
      {"1.100,5", {true, true, true, false, false}},
      {"1,100.000", {true, true, false, true, false}},
      {"1 100", {false, false, false, false, true}},
      {"1 100,5 m3/h", {true, false, true, false, true}},
      {"12.5 L/s", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Cell));
    // The unit is taken off before the marks are looked at. The space before "m3/h" is thus no
    // grouping; in "1 100,5 m3/h" it is the one between the digits that sets the last flag.
    EXPECT_EQ(cli::MarksOf(c.Cell, kFlowUnits), c.Evidence);
  }
}

}  // namespace
