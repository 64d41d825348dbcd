// SPDX-License-Identifier: MIT
// The CSV reader: records as read, their line ends and first lines, their cells unquoted; the same
// whatever pieces the text arrives in.
#include "cli/csv_reader.h"
#include "cli/fatal_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::TCsvReader;
using cli::TCsvRecord;
using cli::TLineEnd;

// Hands the text out in pieces of a given length.
class TPieces final : public cli::TTextSource {
 public:
  // The piece length must be at least 1: with 0, Read would add nothing, leave pos_ where it is
  // and still return true, so a reader would never reach the end.
  TPieces(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  bool Read(std::string& text) override {
    if (pos_ >= text_.size()) return false;
    // append clips the count to what is left, so the last piece may be short. pos_ then moves by
    // the full length and can pass the end, which is why the check above is >= and not ==.
    text.append(text_, pos_, piece_);
    pos_ += piece_;
    return true;
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

// One record as it should come back. Text is the raw record with its quotes still on and its line
// end taken off, while Cells holds the same content unquoted.
struct TExpected {
  std::string Text;
  TLineEnd End;
  // The line the record starts on, counted from 1. Breaks inside quotes advance it, so it can run
  // ahead of the record's number.
  unsigned long long Line;
  std::vector<std::string> Cells;
  bool Unterminated = false;
};

struct TDialectRow {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* Name;
  std::string Input;
  char Delimiter;
  std::vector<TExpected> Records;
};

// Sets the delimiter before the first Next, as the records are split by it. The records are
// returned by value because the source and the reader end with this function.
std::vector<TCsvRecord> ReadAll(const std::string& input, char delimiter, std::size_t piece) {
  TPieces source(input, piece);
  TCsvReader reader(source);
  reader.SetDelimiter(delimiter);
  std::vector<TCsvRecord> records;
  // One record is filled again by each Next; push_back stores a copy, so a later read does not
  // change those already kept.
  TCsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

class CsvDialect : public testing::TestWithParam<TDialectRow> {};

// Every piece length from 1 byte to the whole text gives the same records.
TEST_P(CsvDialect, ReadsEachRecordAsWritten) {
  const TDialectRow& row = GetParam();
  // The bound is one more than the size so that the empty input still runs once, with pieces of 1.
  // Short pieces also part a CR from its LF, the two quotes of a doubled quote and the bytes of
  // one Chinese character, so the reader has to carry its state from one Read to the next.
  for (std::size_t piece = 1; piece <= row.Input.size() + 1; ++piece) {
    SCOPED_TRACE(testing::Message() << "pieces of " << piece);
    const std::vector<TCsvRecord> records = ReadAll(row.Input, row.Delimiter, piece);
    // Fatal on purpose: the loop below indexes row.Records by the position in records, and would
    // run past its end if more records came back than expected.
    ASSERT_EQ(records.size(), row.Records.size());
    std::string joined;
    for (std::size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "record " << i);
      EXPECT_EQ(records[i].Text, row.Records[i].Text);
      EXPECT_EQ(records[i].End, row.Records[i].End);
      EXPECT_EQ(records[i].Line, row.Records[i].Line);
      EXPECT_EQ(records[i].CellTexts(), row.Records[i].Cells);
      EXPECT_EQ(records[i].Unterminated, row.Records[i].Unterminated);
      joined += records[i].Text;
      joined += cli::LineEndText(records[i].End);
    }
    // The records and their line ends are the input, byte for byte.
    EXPECT_EQ(joined, row.Input);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, CsvDialect,
    testing::Values(
        TDialectRow{"empty", "", ',', {}},
        TDialectRow{"lf", "a,b\n1,2\n", ',', {{"a,b", TLineEnd::LF, 1, {"a", "b"}}, {"1,2", TLineEnd::LF, 2, {"1", "2"}}}},
        TDialectRow{"crlf_no_final_break",
                    "a;b\r\n1;2",
                    ';',
                    {{"a;b", TLineEnd::CRLF, 1, {"a", "b"}}, {"1;2", TLineEnd::None, 2, {"1", "2"}}}},
        TDialectRow{"lone_cr", "a\tb\r1\t2\r", '\t', {{"a\tb", TLineEnd::CR, 1, {"a", "b"}}, {"1\t2", TLineEnd::CR, 2, {"1", "2"}}}},
        TDialectRow{"mixed_ends",
                    "a\r\nb\nc\rd",
                    ',',
                    {{"a", TLineEnd::CRLF, 1, {"a"}},
                     {"b", TLineEnd::LF, 2, {"b"}},
                     {"c", TLineEnd::CR, 3, {"c"}},
                     {"d", TLineEnd::None, 4, {"d"}}}},
        TDialectRow{"blank_lines",
                    "\n\n,\n",
                    ',',
                    {{"", TLineEnd::LF, 1, {""}}, {"", TLineEnd::LF, 2, {""}}, {",", TLineEnd::LF, 3, {"", ""}}}},
        TDialectRow{"quoted_delimiter_quote_and_breaks",
                    "\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\nz\"\r\nnext\n",
                    ',',
                    {{"\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\nz\"", TLineEnd::CRLF, 1, {"a,b", "say \"hi\"", "x\r\ny\nz"}},
                     {"next", TLineEnd::LF, 4, {"next"}}}},
        TDialectRow{"quote_inside_unquoted_cell_and_after_closing",
                    "5\"x,\"ab\"c,\"\"\n",
                    ',',
                    {{"5\"x,\"ab\"c,\"\"", TLineEnd::LF, 1, {"5\"x", "abc", ""}}}},
        TDialectRow{"unterminated_quote",
                    "a,\"b\nc",
                    ',',
                    {{"a,\"b\nc", TLineEnd::None, 1, {"a", "b\nc"}, true}}},
        TDialectRow{"chinese_cells",
                    "型号,流量(m3/h)\r\nIS50,12.5\r\n",
                    ',',
                    {{"型号,流量(m3/h)", TLineEnd::CRLF, 1, {"型号", "流量(m3/h)"}},
                     {"IS50,12.5", TLineEnd::CRLF, 2, {"IS50", "12.5"}}}},
        TDialectRow{"cr_then_lf_inside_quotes_counts_one_line",
                    "\"a\r\nb\",c\nd\n",
                    ',',
                    {{"\"a\r\nb\",c", TLineEnd::LF, 1, {"a\r\nb", "c"}}, {"d", TLineEnd::LF, 3, {"d"}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDelimiterRow {
  const char* Name;
  std::string FirstLine;
  char Delimiter;
};

class DelimiterOfFirstLine : public testing::TestWithParam<TDelimiterRow> {};

TEST_P(DelimiterOfFirstLine, IsTheOneUsedMost) {
  EXPECT_EQ(cli::DetectDelimiter(GetParam().FirstLine), GetParam().Delimiter);
}

// On equal counts the comma loses: 1,5;20,5;2900 has two commas and two semicolons and gives the
// semicolon, and two commas against two tabs give the tab. With no candidate in the line, as in
// flow, the comma is the answer.
INSTANTIATE_TEST_SUITE_P(
    Lines, DelimiterOfFirstLine,
    testing::Values(TDelimiterRow{"comma", "型号,流量,扬程,转速", ','},
                    TDelimiterRow{"semicolon_with_decimal_commas", "1,5;20,5;2900", ';'},
                    TDelimiterRow{"tab_over_commas", "a,b\tc,d\te", '\t'},
                    TDelimiterRow{"commas_in_quotes_do_not_count", "\"a,b,c\";d;e", ';'},
                    TDelimiterRow{"tie_prefers_semicolon", "a,b;c", ';'},
                    TDelimiterRow{"none_is_comma", "flow", ','}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first line is read ahead without being taken from the records.
TEST(CsvReader, FirstLineIsReadAheadOnly) {
  // The quoted break makes the first record span two lines, and pieces of 2 bytes mean that
  // FirstLine has to read several times before it has the whole record.
  TPieces source("a;\"b\nc\";d\n1;2;3\n", 2);
  TCsvReader reader(source);
  EXPECT_EQ(reader.FirstLine(), "a;\"b\nc\";d");
  reader.SetDelimiter(';');
  TCsvRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.CellTexts(), (std::vector<std::string>{"a", "b\nc", "d"}));
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.Line, 3u);
  EXPECT_FALSE(reader.Next(record));
}

}  // namespace

namespace {

struct TBoundRow {
  const char* Name;
  std::string Input;
  // In the order the rows use them: cells in a record, characters in a cell, and the size of a
  // whole record.
  cli::TCsvLimits Limits;
  const char* Says;  // empty: the records are read
};

class CsvBounds : public testing::TestWithParam<TBoundRow> {};

// A record beyond a bound is refused naming its line, in whatever pieces the text arrives;
// one just within is read.
TEST_P(CsvBounds, RefuseARecordBeyondThemNamingItsLine) {
  const TBoundRow& row = GetParam();
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, row.Input.size() + 1}) {
    TPieces source(row.Input, piece);
    TCsvReader reader(source, row.Limits);
    TCsvRecord record;
    try {
      // The body is empty because only the outcome counts: either the text is read to its end or
      // Next throws.
      while (reader.Next(record)) {
      }
      EXPECT_STREQ(row.Says, "") << "pieces of " << piece;
    } catch (const cli::TFatalError& e) {
      // An empty Says is found in whatever message comes, so this check alone would let an
      // unexpected refusal pass; the next one fails it.
      EXPECT_NE(std::string(e.what()).find(row.Says), std::string::npos) << e.what();
      EXPECT_NE(*row.Says, '\0') << e.what();
    }
  }
}

// Cells are measured in UTF-16 units, not bytes: 流量流量 is 12 bytes but 4 units and fits a limit of
// 4, while two characters beyond U+FFFF and an x make 2 + 2 + 1 = 5. A doubled quote counts once,
// so "ab""cd" is 5 as well. The 3000 letters of the last row are within its cell limit and break
// only the record's limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Limits, CsvBounds,
    testing::Values(
        TBoundRow{"cells_within", "a,b,c\n1,2,3\n", {3, 10, 100}, ""},
        TBoundRow{"cells_beyond", "a,b,c\n1,2,3,4\n", {3, 10, 100}, "line 2: a record of more than 3 cells"},
        TBoundRow{"cell_within_in_utf16_units", "a,流量流量\n", {4, 4, 100}, ""},
        TBoundRow{"cell_beyond", "a,abcde\n", {4, 4, 100}, "line 1: a cell of more than 4 characters"},
        TBoundRow{"character_beyond_u_ffff_counts_twice", "\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80x\"\n", {4, 4, 100},
                  "a cell of more than 4 characters"},
        TBoundRow{"quoted_cell_beyond", "a\n\"ab\"\"cd\"\n", {4, 4, 100}, "line 2: a cell of more than 4 characters"},
        TBoundRow{"record_beyond", "a\n" + std::string(3000, 'x') + "\n", {16384, 32767, 1000},
                  "line 2: a record of more than"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
