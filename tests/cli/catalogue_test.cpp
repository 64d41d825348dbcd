// SPDX-License-Identifier: MIT
// Rating catalogue rows: the appended cells, the margin, the measured value's syntax, JSON lines
// and the summary's counts.
#include "cli/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/runtime/errors.h"
#include "tests/support/reference_duties.h"

namespace {

using test_support::ExampleDuty;
using test_support::ExampleTexts;
using test_support::ReferenceDuty;
using test_support::ResultTexts;

// A catalogue read from its whole text: every record as pumprate-cli writes it, and the counts.
struct TRated {
  std::string Out;
  cli::TSummary Summary;
};

// Runs the reader and the catalogue over a whole text in memory, so a test can compare complete
// output. The catalogue is built on the reader and must come after it. With no options given the
// defaults apply, and the output is CSV unless a test asks for JSON lines.
TRated Rate(const std::string& text, cli::TReadOptions options = {},
            cli::TOutputFormat format = cli::TOutputFormat::Csv) {
  cli::TStringSource source(text);
  cli::TCatalogueReader reader(source, options);
  cli::TCatalogue catalogue(reader, format);
  TRated rated;
  // Both objects live outside the loop and are filled again for each row, so a text or error left
  // over from an earlier row would show up in the compared output.
  cli::TCatalogueRecord record;
  cli::TRowResult result;
  while (reader.Next(record)) {
    switch (record.Kind) {
      case cli::TCatalogueRecord::TKind::Header:
        catalogue.WriteHeader(*record.Record, rated.Out);
        break;
      case cli::TCatalogueRecord::TKind::PassThrough:
        catalogue.WritePassThrough(*record.Record, record.Verbatim, rated.Out);
        break;
      case cli::TCatalogueRecord::TKind::Data:
        // Rate fills the result that Write then appends to the row, so the two calls must stay in
        // this order. Header and pass-through records skip the rating step.
        catalogue.Rate(*record.Record, result);
        catalogue.Write(*record.Record, result, rated.Out);
        break;
    }
  }
  // Taken after the last record, so that the counts cover all the rows.
  rated.Summary = catalogue.Summary();
  return rated;
}

// The rows after the header line.
std::string Rows(const std::string& out) { return out.substr(out.find('\n') + 1); }

struct TRowCase {
  const char* Name;
  std::string Text;  // the row as read, cells split at ","
  // The first character is the decimal mark. The test derives the delimiter from it, so Text and
  // Written must be split by the other mark: ";" for a decimal comma, "," for a point.
  const char* Separator;
  std::string Written;  // the row written with its appended cells
};

class CatalogueRow : public testing::TestWithParam<TRowCase> {};

TEST_P(CatalogueRow, IsWrittenAsReadWithItsResults) {
  const TRowCase& row = GetParam();
  // A decimal comma cannot share a file with a comma delimiter unless cells are quoted. With ","
  // as the mark, "P1;12,5;20;2900;60" splits at ";" into five cells and 12,5 stays whole.
  const char delimiter = row.Separator[0] == ',' ? ';' : ',';
  std::string header = "型号,Q,H,n,η\n";
  // The header must be split by the same delimiter as the row. Replacing bytes is harmless to the
  // Chinese captions, because no byte of a multi-byte UTF-8 character equals a comma.
  std::replace(header.begin(), header.end(), ',', delimiter);
  cli::TReadOptions options;
  options.Decimal = row.Separator[0];
  // The header ends in LF but the row in CRLF, and the written row must end in CRLF too: the line
  // end comes from the row itself.
  EXPECT_EQ(Rows(Rate(header + row.Text + "\r\n", options).Out), row.Written + "\r\n");
}

// The appended cells are specific speed, standard efficiency, error and margin, in that order. The
// margin is measured minus standard: 75 − 74.8959607052133 gives 0.104…, and 74.5 gives −0.395…. A
// bad measured cell keeps the two ratings and fills the error, while a bad duty leaves both
// ratings empty. The short row first gets an empty measured cell, so its results stay under their
// captions.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueRow,
    testing::Values(
        TRowCase{"rated_with_margin", "P1,50,20,2900,75", ".", "P1,50,20,2900,75," + ExampleTexts(",") + ",,0.104039294786716"},
        TRowCase{"percent_sign_and_spaces", "P1,50,20,2900, 74.5% ", ".",
                 "P1,50,20,2900, 74.5% ," + ExampleTexts(",") + ",,-0.395960705213284"},
        TRowCase{"exponent", "P1,50,20,2900,7.45e1", ".",
                 "P1,50,20,2900,7.45e1," + ExampleTexts(",") + ",,-0.395960705213284"},
        TRowCase{"two_percent_signs", "P1,50,20,2900,74.5%%", ".",
                 "P1,50,20,2900,74.5%%," + ExampleTexts(",") + ",'74.5%%' is not a valid floating point value,"},
        TRowCase{"measured_overflow", "P1,50,20,2900,1e400", ".",
                 "P1,50,20,2900,1e400," + ExampleTexts(",") + ",Floating point overflow,"},
        TRowCase{"decimal_comma", "P1;12,5;20;2900;60", ",",
                 "P1;12,5;20;2900;60;" + ResultTexts(ReferenceDuty("12.5", "20", "2900"), ";", ",") + ";;0,120364605097848"},
        TRowCase{"out_of_range_has_no_margin", "P1,12000,40,980,90", ".", "P1,12000,40,980,90,410.594681225397,超出范围,,"},
        TRowCase{"no_measured_value", "P1,50,20,2900,", ".", "P1,50,20,2900,," + ExampleTexts(",") + ",,"},
        TRowCase{"short_row_padded", "P1,50,20,2900", ".", "P1,50,20,2900,," + ExampleTexts(",") + ",,"},
        TRowCase{"bad_measured_keeps_ratings", "P1,50,20,2900,abc", ".",
                 "P1,50,20,2900,abc," + ExampleTexts(",") + ",'abc' is not a valid floating point value,"},
        TRowCase{"bad_duty_quoted_only_where_it_must", "P1,x\"y,20,2900,70", ".",
                 "P1,x\"y,20,2900,70,,,\"'x\"\"y' is not a valid floating point value\","},
        TRowCase{"arithmetic_error", "P1,50,0,2900,70", ".", "P1,50,0,2900,70,,,Floating point division by zero,"},
        TRowCase{"blank_row", ",,,,", ".", ",,,,,,,,"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Told to read commas as decimals in a comma-separated file, the results are quoted.
TEST(Catalogue, ResultsAreQuotedWhenTheSeparatorIsTheDelimiter) {
  cli::TReadOptions options;
  options.Decimal = ',';
  // The results are joined with "\",\"" so that the quotes around the pair close and reopen
  // between the two texts. The header has no efficiency column, so the row ends after the empty
  // error cell, with no margin.
  EXPECT_EQ(Rows(Rate("型号,Q,H,n\nP1,\"12,5\",20,2900\n", options).Out),
            "P1,\"12,5\",20,2900,\"" + ResultTexts(ReferenceDuty("12.5", "20", "2900"), "\",\"", ",") + "\",\n");
}

TEST(Catalogue, HeaderGetsTheChineseCaptions) {
  const std::string out = Rate("型号\tQ\tH\tn\tη\t\r50\t20\t2900\t1\r").Out;
  // The header's own trailing empty cell is kept, which is why two tabs stand before the first new
  // caption. The bare CR that ends the lines is kept as well.
  EXPECT_EQ(out.substr(0, out.find('\r') + 1), "型号\tQ\tH\tn\tη\t\t比转速\t国家标准效率(%)\t错误信息\t效率裕量(百分点)\r");
}

// The shortest text that reads back to a double, as JSON numbers are written.
std::string Shortest(double value) {
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room and its error code needs no check.
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(Catalogue, JsonLinesHoldTheTextsAndNullsForABlankRow) {
  TCalculation example;
  RateInto(example, TPumpDuty{50, 20, 2900}, rtl::TDecimalSeparator(U'.'));
  // The quote inside an unquoted cell is plain text and comes out escaped. The last row has no
  // line end but is written with one. Its flow is no number, so head_value and speed_value are
  // null too, although their texts are kept.
  EXPECT_EQ(Rate("型号,Q,H,n\nP\"1,50,20,2900\n,,,\nP3,\"x\t\",20,2900", {}, cli::TOutputFormat::Jsonl).Out,
            "{\"line\":2,\"label\":\"P\\\"1\",\"flow\":\"50\",\"head\":\"20\",\"speed\":\"2900\","
            "\"specific_speed\":\"" + std::string(ExampleDuty().SpecificSpeed) + "\",\"efficiency\":\"" +
                std::string(ExampleDuty().Efficiency) + "\",\"error\":null,"
            "\"flow_value\":50,\"head_value\":20,\"speed_value\":2900,\"specific_speed_value\":" +
                Shortest(example.Rating.SpecificSpeed) + ",\"efficiency_value\":" + Shortest(*example.Rating.Efficiency) +
                "}\n"
            "{\"line\":3,\"label\":null,\"flow\":null,\"head\":null,\"speed\":null,\"specific_speed\":null,"
            "\"efficiency\":null,\"error\":null,\"flow_value\":null,\"head_value\":null,\"speed_value\":null,"
            "\"specific_speed_value\":null,\"efficiency_value\":null}\n"
            "{\"line\":4,\"label\":\"P3\",\"flow\":\"x\\t\",\"head\":\"20\",\"speed\":\"2900\",\"specific_speed\":null,"
            "\"efficiency\":null,\"error\":\"'x\\t' is not a valid floating point value\",\"flow_value\":null,"
            "\"head_value\":null,\"speed_value\":null,\"specific_speed_value\":null,\"efficiency_value\":null}\n");
}

// The numbers beside the texts are the doubles rated, each the shortest text that reads back to
// them: a flow in L/s is the one converted to m³/h; a comma-decimal file's numbers are JSON numbers.
TEST(Catalogue, JsonNumbersReadBackToTheDoublesRated) {
  cli::TReadOptions options;
  options.Decimal = ',';
  const std::string out = Rate("型号;流量(L/s);扬程;转速;效率\nA;12,5;20;2900;76,5\n", options, cli::TOutputFormat::Jsonl).Out;
  TCalculation expected;
  // 12.5 L/s is 45 m³/h. The product is formed in long double and rounded to a double once,
  // because the comparison below is exact.
  const double flow = static_cast<double>(12.5L * 3.6L);
  RateInto(expected, TPumpDuty{flow, 20, 2900}, rtl::TDecimalSeparator(U','));
  const auto number = [&](const std::string& name) {
    // The offset name.size() + 3 skips the two quotes and the colon around the name. strtod then
    // stops by itself at the comma or brace after the number.
    const std::size_t at = out.find("\"" + name + "\":");
    EXPECT_NE(at, std::string::npos) << name;
    return std::strtod(out.c_str() + at + name.size() + 3, nullptr);
  };
  EXPECT_EQ(number("flow_value"), flow);
  EXPECT_EQ(number("head_value"), 20.0);
  EXPECT_EQ(number("specific_speed_value"), expected.Rating.SpecificSpeed);
  EXPECT_EQ(number("efficiency_value"), *expected.Rating.Efficiency);
  EXPECT_EQ(number("margin_value"), cli::MarginOf(76.5, *expected.Rating.Efficiency));
  // The text stays as typed, in L/s with its comma, while flow_value holds the converted flow.
  EXPECT_NE(out.find("\"flow\":\"12,5\""), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("\"specific_speed\":\"") + std::string(expected.SpecificSpeed.View()) + "\""),
            std::string::npos) << out;
}

TEST(Catalogue, SummaryCountsRowsErrorsBelowStandardAndOutsideTheNote) {
  // A is below the standard at 70. C lacks its head and is an error. E is rated but its measured
  // cell is bad, so it counts as both rated and an error: 4 + 2 + 1 exceeds the 6 rows. D is the
  // one outside the note, and its measured 1 is not counted as below the standard.
  const cli::TSummary s =
      Rate("型号,Q,H,n,η\nA,50,20,2900,70\nB,50,20,2900,80\nC,50,,2900,80\n,,,,\nD,2,80,2900,1\nE,50,20,2900,x\n")
          .Summary;
  EXPECT_EQ(s.Rows, 6u);
  EXPECT_EQ(s.Rated, 4u);
  EXPECT_EQ(s.Errors, 2u);
  EXPECT_EQ(s.Blank, 1u);
  EXPECT_EQ(s.BelowStandard, 1u);
  EXPECT_EQ(s.OutsideNote, 1u);
  EXPECT_EQ(cli::SummaryLine(s, true),
            "6 rows, 4 rated, 2 errors (first at line 4: '' is not a valid floating point value), 1 blank, "
            "1 below the standard efficiency, 1 with ns outside 20~300");
}

// One extended subtraction of the two doubles, rounded once: 0.1 − 0.3 in doubles would differ.
TEST(Margin, IsOneExtendedSubtractionRoundedToADouble) {
  const double standard = 74.8959607052133;
  EXPECT_EQ(cli::MarginOf(75, standard), static_cast<double>(75.0L - static_cast<long double>(standard)));
  // 0.1 and 0.3 are doubles first and widened afterwards. Writing 0.1L and 0.3L would subtract
  // different numbers from those MarginOf receives.
  EXPECT_EQ(cli::MarginOf(0.1, 0.3), static_cast<double>(static_cast<long double>(0.1) - static_cast<long double>(0.3)));
}

}  // namespace
