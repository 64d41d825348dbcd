// SPDX-License-Identifier: MIT
#include "cli/chart/svg_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"

namespace {

// Checks the text helpers of the SVG chart through two tables of cases. The first gives Escaped a
// text and a character limit and expects exact bytes back: markup turned into entities, characters
// XML cannot hold dropped, long texts cut. The second passes one number to both Coord and
// NumberText, since the same value is written differently as a coordinate and as a label.
struct TEscapeCase {
  const char* Name;
  std::string Text;
  std::size_t MaxChars;
  std::string Expected;
};

class EscapedText : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapedText, IsSafeXml) {
  EXPECT_EQ(chart_svg::Escaped(GetParam().Text, GetParam().MaxChars), GetParam().Expected);
}

// The limit counts characters of the source, the ellipsis included: "abcdef" at 5 keeps four and
// adds "…", and "a&b&c" at 3 keeps "a" and "&", though "&amp;" alone is five bytes. The string
// with a NUL is given its length, as a plain literal would end there. The literal before "b" is
// split because b is a hex digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Chart, EscapedText,
    testing::Values(
        TEscapeCase{"markup", "<script>alert(\"x\")</script>", chart_svg::kWhole,
                    "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
        TEscapeCase{"ampersand_and_apostrophe", "A&B's", chart_svg::kWhole, "A&amp;B&apos;s"},
        TEscapeCase{"entity_stays_text", "&amp;", chart_svg::kWhole, "&amp;amp;"},
        TEscapeCase{"chinese_kept", "清水泵 η", chart_svg::kWhole, "清水泵 η"},
        TEscapeCase{"controls_dropped_tab_and_newline_kept", std::string("a\x01\tb\r\nc\x7f", 9),
                    chart_svg::kWhole, "a\tb\nc\x7f"},
        TEscapeCase{"nul_dropped", std::string("a\0b", 3), chart_svg::kWhole, "ab"},
        TEscapeCase{"not_utf8_dropped", "a\xff\xc0\xaf" "b\xe6\x96", chart_svg::kWhole, "ab"},
        TEscapeCase{"surrogate_dropped", "a\xed\xa0\x80z", chart_svg::kWhole, "az"},
        TEscapeCase{"noncharacters_dropped", "a\xef\xbf\xbe\xef\xbf\xbfz", chart_svg::kWhole, "az"},
        TEscapeCase{"astral_kept", "\xf0\xa0\x80\x80", chart_svg::kWhole, "\xf0\xa0\x80\x80"},
        TEscapeCase{"fits_exactly", "abcde", 5, "abcde"},
        TEscapeCase{"cut_with_ellipsis", "abcdef", 5, "abcd…"},
        TEscapeCase{"cut_counts_characters_not_bytes", "水泵水泵水泵", 3, "水泵…"},
        TEscapeCase{"cut_after_an_entity", "a&b&c", 3, "a&amp;…"},
        TEscapeCase{"nothing_allowed", "abc", 0, ""}),
    [](const testing::TestParamInfo<TEscapeCase>& info) { return std::string(info.param.Name); });

// Coord keeps at most two decimals and an ASCII hyphen, so 12.346 gives 12.35 and 0.001 gives 0;
// NumberText keeps 12.346 and 0.001 and writes the typographic minus.
struct TNumberCase {
  double Value;
  const char* Coord;
  const char* Number;
};

class ChartNumbers : public testing::TestWithParam<TNumberCase> {};

TEST_P(ChartNumbers, AreWrittenAsPeopleReadThem) {
  EXPECT_EQ(chart_svg::Coord(GetParam().Value), GetParam().Coord);
  EXPECT_EQ(chart_svg::NumberText(GetParam().Value), GetParam().Number);
}

INSTANTIATE_TEST_SUITE_P(Chart, ChartNumbers,
                         testing::Values(TNumberCase{10000, "10000", "10000"}, TNumberCase{2, "2", "2"},
                                         TNumberCase{-10, "-10", "−10"}, TNumberCase{0, "0", "0"},
                                         TNumberCase{1.5, "1.5", "1.5"}, TNumberCase{12.346, "12.35", "12.346"},
                                         TNumberCase{-0.25, "-0.25", "−0.25"}, TNumberCase{0.001, "0", "0.001"}),
                         [](const testing::TestParamInfo<TNumberCase>& info) {
                           // GoogleTest wants unique names of ASCII letters, digits and
                           // underscores, so "−0.25" cannot be used as it stands.
                           return test_support::RowName({chart_svg::NumberText(info.param.Value)});
                         });

}  // namespace
