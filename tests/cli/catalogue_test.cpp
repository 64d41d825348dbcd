// SPDX-License-Identifier: MIT
// Rating catalogue rows: the appended cells, the margin, the measured value's syntax, JSON lines
// and the summary's counts.
#include "cli/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/errors.h"
#include "tests/support/reference_duties.h"

namespace {

using test_support::ExampleDuty;
using test_support::ExampleTexts;

cli::TCsvRecord Record(std::string text, std::vector<std::string> cells, cli::TLineEnd end = cli::TLineEnd::LF,
                       unsigned long long line = 2) {
  cli::TCsvRecord record;
  record.Text = std::move(text);
  record.Cells = std::move(cells);
  record.End = end;
  record.Line = line;
  return record;
}

cli::TColumns Columns(std::optional<std::size_t> measured, std::size_t width) {
  cli::TColumns columns;
  columns.Header = true;
  columns.Flow = 1;
  columns.Head = 2;
  columns.Speed = 3;
  columns.Measured = measured;
  columns.Width = width;
  return columns;
}

struct TRowCase {
  const char* Name;
  std::string Text;  // the row as read, cells split at ","
  const char* Separator;
  std::string Written;  // the row written with its appended cells
};

std::vector<std::string> Split(const std::string& text, char delimiter) {
  std::vector<std::string> cells(1);
  for (const char c : text) {
    if (c == delimiter) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

class CatalogueRow : public testing::TestWithParam<TRowCase> {};

TEST_P(CatalogueRow, IsWrittenAsReadWithItsResults) {
  const TRowCase& row = GetParam();
  const char delimiter = row.Separator[0] == ',' ? ';' : ',';
  cli::TCatalogue catalogue(Columns(4, 5), rtl::TDecimalSeparator(static_cast<char32_t>(row.Separator[0])), delimiter,
                            cli::TOutputFormat::Csv);
  const cli::TCsvRecord record = Record(row.Text, Split(row.Text, delimiter), cli::TLineEnd::CRLF);
  cli::TRowResult result;
  catalogue.Rate(record, result);
  std::string out;
  catalogue.Write(record, result, out);
  EXPECT_EQ(out, row.Written + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueRow,
    testing::Values(
        TRowCase{"rated_with_margin", "P1,50,20,2900,75", ".", "P1,50,20,2900,75," + ExampleTexts(",") + ",,0.104039294786716"},
        TRowCase{"percent_sign_and_spaces", "P1,50,20,2900, 74.5% ", ".",
                 "P1,50,20,2900, 74.5% ," + ExampleTexts(",") + ",,-0.395960705213284"},
        TRowCase{"decimal_comma", "P1;12,5;20;2900;60", ",",
                 "P1;12,5;20;2900;60;65,9511118717776;59,8796353949022;;0,120364605097848"},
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
  cli::TCatalogue catalogue(Columns(std::nullopt, 4), rtl::TDecimalSeparator(U','), ',', cli::TOutputFormat::Csv);
  const cli::TCsvRecord record = Record("P1,\"12,5\",20,2900", {"P1", "12,5", "20", "2900"});
  cli::TRowResult result;
  catalogue.Rate(record, result);
  std::string out;
  catalogue.Write(record, result, out);
  EXPECT_EQ(out, "P1,\"12,5\",20,2900,\"65,9511118717776\",\"59,8796353949022\",\n");
}

TEST(Catalogue, HeaderGetsTheChineseCaptions) {
  cli::TCatalogue catalogue(Columns(4, 6), rtl::TDecimalSeparator(U'.'), '\t', cli::TOutputFormat::Csv);
  std::string out;
  catalogue.WriteHeader(Record("型号\tQ\tH\tn\tη", {"型号", "Q", "H", "n", "η"}, cli::TLineEnd::CR), out);
  EXPECT_EQ(out, "型号\tQ\tH\tn\tη\t\t比转速\t国家标准效率(%)\t错误信息\t效率裕量(百分点)\r");
}

TEST(Catalogue, JsonLinesHoldTheTextsAndNullsForABlankRow) {
  cli::TCatalogue catalogue(Columns(std::nullopt, 4), rtl::TDecimalSeparator(U'.'), ',', cli::TOutputFormat::Jsonl);
  std::string out;
  cli::TRowResult result;
  const auto write = [&](const cli::TCsvRecord& record) {
    catalogue.Rate(record, result);
    catalogue.Write(record, result, out);
  };
  write(Record("P\"1,50,20,2900", {"P\"1", "50", "20", "2900"}, cli::TLineEnd::LF, 2));
  write(Record(",,,", {"", "", "", ""}, cli::TLineEnd::LF, 3));
  write(Record("P3,x\t,20,2900", {"P3", "x\t", "20", "2900"}, cli::TLineEnd::None, 4));
  EXPECT_EQ(out,
            "{\"line\":2,\"flow\":\"50\",\"head\":\"20\",\"speed\":\"2900\",\"specific_speed\":\"" +
                std::string(ExampleDuty().SpecificSpeed) + "\",\"efficiency\":\"" + std::string(ExampleDuty().Efficiency) +
                "\",\"error\":null}\n"
            "{\"line\":3,\"flow\":null,\"head\":null,\"speed\":null,\"specific_speed\":null,\"efficiency\":null,"
            "\"error\":null}\n"
            "{\"line\":4,\"flow\":\"x\\t\",\"head\":\"20\",\"speed\":\"2900\",\"specific_speed\":null,"
            "\"efficiency\":null,\"error\":\"'x\\t' is not a valid floating point value\"}\n");
}

TEST(Catalogue, SummaryCountsRowsErrorsBelowStandardAndOutsideTheNote) {
  cli::TCatalogue catalogue(Columns(4, 5), rtl::TDecimalSeparator(U'.'), ',', cli::TOutputFormat::Csv);
  cli::TRowResult result;
  for (const std::string text : {"A,50,20,2900,70", "B,50,20,2900,80", "C,50,,2900,80", ",,,,", "D,2,80,2900,1",
                                  "E,50,20,2900,x"}) {
    catalogue.Rate(Record(text, Split(text, ',')), result);
  }
  const cli::TSummary& s = catalogue.Summary();
  EXPECT_EQ(s.Rows, 6u);
  EXPECT_EQ(s.Rated, 4u);
  EXPECT_EQ(s.Errors, 2u);
  EXPECT_EQ(s.Blank, 1u);
  EXPECT_EQ(s.BelowStandard, 1u);
  EXPECT_EQ(s.OutsideNote, 1u);
  EXPECT_EQ(cli::SummaryLine(s, true),
            "6 rows, 4 rated, 2 errors (first at line 2: '' is not a valid floating point value), 1 blank, "
            "1 below the standard efficiency, 1 with ns outside 20~300");
}

// One extended subtraction of the two doubles, rounded once: 0.1 − 0.3 in doubles would differ.
TEST(Margin, IsOneExtendedSubtractionRoundedToADouble) {
  const double standard = 74.8959607052133;
  EXPECT_EQ(cli::MarginOf(75, standard), static_cast<double>(75.0L - static_cast<long double>(standard)));
  EXPECT_EQ(cli::MarginOf(0.1, 0.3), static_cast<double>(static_cast<long double>(0.1) - static_cast<long double>(0.3)));
}

TEST(MeasuredValue, ReadsLikeTheWindowWithATrailingPercent) {
  const rtl::TDecimalSeparator dot(U'.');
  EXPECT_EQ(cli::ReadMeasured("78.50%", dot), 78.5);
  EXPECT_EQ(cli::ReadMeasured(" 78.5 % ", dot), 78.5);
  EXPECT_EQ(cli::ReadMeasured("7.85e1", dot), 78.5);
  EXPECT_THROW(cli::ReadMeasured("78.5%%", dot), rtl::EConvertError);
  EXPECT_THROW(cli::ReadMeasured("%", dot), rtl::EConvertError);
  EXPECT_THROW(cli::ReadMeasured("1e400", dot), rtl::EOverflow);
}

}  // namespace
