// SPDX-License-Identifier: MIT
// Text from a cell as a message shows it: every control character escaped in one style, cut
// after sixty characters.
#include "cli/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/catalogue.h"

namespace {

struct TShownCase {
  const char* Name;
  std::string Text;
  std::string Shown;
};

class ShownCell : public testing::TestWithParam<TShownCase> {};

TEST_P(ShownCell, EscapesControlsAndCutsLongCells) { EXPECT_EQ(cli::ShownCell(GetParam().Text), GetParam().Shown); }

// The NUL row gives its length because a plain literal would end at the NUL. \x9B is split from 2J
// since a hex escape would swallow the 2. U+00A0 comes just after the C1 controls and stays as it
// is, while the bytes of a cut-off UTF-8 sequence are escaped one by one.
INSTANTIATE_TEST_SUITE_P(
    Cells, ShownCell,
    testing::Values(
        TShownCase{"plain", "IS50-32-125 泵", "IS50-32-125 泵"},
        TShownCase{"terminal_title_and_clear", "\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
        TShownCase{"nul_and_del", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        TShownCase{"line_breaks_tab_backslash", "1\r\n2\t3\\4", "1\\r\\n2\\t3\\\\4"},
        TShownCase{"c1_controls", "\xC2\x80x\xC2\x9B" "2J\xC2\x85\xC2\xA0", "\\x80x\\x9B2J\\x85\xC2\xA0"},
        TShownCase{"unicode_line_separators", "a\u2028b\u2029", "a\\u2028b\\u2029"},
        TShownCase{"bytes_not_utf8", "\xFF\xE6\xB5", "\\xFF\\xE6\\xB5"},
        TShownCase{"sixty_characters_whole", std::string(60, 'x'), std::string(60, 'x')},
        TShownCase{"sixty_one_cut", std::string(61, 'x'), std::string(60, 'x') + "…"},
        // Characters, not bytes, and not the escapes' lengths.
        TShownCase{"cut_counts_characters", std::string(59, 'x') + "流量", std::string(59, 'x') + "流…"},
        TShownCase{"cut_counts_an_escape_once", std::string(60, '\x1B') + "y",
                   [] {
                     // Sixty escapes of four characters each: the result is 240 characters long
                     // plus the ellipsis, because the limit counts the cell's characters before
                     // they are escaped.
                     std::string s;
                     for (int i = 0; i < 60; ++i) s += "\\x1B";
                     return s + "…";
                   }()}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ShownText, CutsAtTheLimitGiven) {
  EXPECT_EQ(cli::ShownText("abcdef", 3), "abc…");
  // A text of exactly the limit is shown whole; the ellipsis appears only when something was cut.
  EXPECT_EQ(cli::ShownText("abc", 3), "abc");
  EXPECT_EQ(cli::ShownText("a\nb", 40), "a\\nb");
}

TEST(ShownMessage, ShowsTheQuotedTextOfTheWindowsMessage) {
  EXPECT_EQ(cli::ShownMessage("'\x1B[2J' is not a valid floating point value"),
            "'\\x1B[2J' is not a valid floating point value");
  // Only the text between the quotes is cut, here from 5000 nines to 60, so the explanation after
  // it survives. A message without quotes, like the last one, passes unchanged.
  EXPECT_EQ(cli::ShownMessage("'" + std::string(5000, '9') + "' is not a valid floating point value"),
            "'" + std::string(60, '9') + "…' is not a valid floating point value");
  EXPECT_EQ(cli::ShownMessage("'it's' is not a valid floating point value"), "'it's' is not a valid floating point value");
  EXPECT_EQ(cli::ShownMessage("Floating point overflow"), "Floating point overflow");
}

// The summary quotes the first error as a terminal may show it; the row's error cell keeps the
// window's text, as data.
TEST(ShownMessage, IsWhatTheSummaryQuotes) {
  cli::TSummary summary;
  summary.Rows = 1;
  summary.Errors = 1;
  summary.FirstErrorLine = 2;
  // Stored raw, with its control characters. SummaryLine does the escaping when it builds the
  // line, so FirstError must not be escaped beforehand or its backslashes would be doubled.
  summary.FirstError = "'\x1B]0;x\x07' is not a valid floating point value";
  EXPECT_EQ(cli::SummaryLine(summary, false),
            "1 row, 0 rated, 1 error (first at line 2: '\\x1B]0;x\\x07' is not a valid floating point value), 0 with "
            "ns outside 20~300");
}

}  // namespace
