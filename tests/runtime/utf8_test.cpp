// SPDX-License-Identifier: MIT
// The UTF-8 codec and the UTF-16 conversions built on it.
#include "platform/runtime/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/runtime/utf16.h"

namespace {

using rtl::TUtf8Status;

// One row serves two functions: the first character's decoding, and how far the whole text is well
// formed. Name also becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. Bytes views a literal, so a text with a NUL in it needs its length
// given.
struct TSequenceRow {
  const char* Name;
  std::string_view Bytes;
  // What the first character decodes to: the code point of a valid one, the bytes taken and
  // the status.
  char32_t Char;
  // For a bad sequence, the bytes that could still begin a character, at least one. E6 B5 followed
  // by "A" gives 2 and leaves the "A" for the next step, while ED A0 80 gives 1, because A0 cannot
  // follow ED.
  std::size_t Length;
  TUtf8Status Status;
  // How many bytes of the whole sequence ValidUtf8Prefix accepts, and whether it is cut off.
  std::size_t ValidPrefix;
  // True only where more bytes could complete the last character. ED A0 also ends early, yet no
  // third byte would make it valid, so its row says false.
  bool Incomplete;
};

// GoogleTest finds this by argument-dependent lookup and shows a row by its name; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const TSequenceRow& row, std::ostream* os) { *os << row.Name; }

// Expected for cut-off and invalid sequences alike. A properly encoded U+FFFD decodes to the same
// code point, so only the status tells an error from a real character.
constexpr char32_t kBad = rtl::kReplacementCharacter;

class Utf8Sequence : public testing::TestWithParam<TSequenceRow> {};

// The two calls can rightly disagree on one text: 17 ASCII letters and then FF decode to a valid
// "a" of length 1, while the valid prefix is 17 bytes.
TEST_P(Utf8Sequence, DecodesAndValidates) {
  const TSequenceRow& row = GetParam();
  const rtl::TUtf8Char c = rtl::DecodeUtf8(row.Bytes);
  EXPECT_EQ(c.Char, row.Char);
  EXPECT_EQ(c.Length, row.Length);
  EXPECT_EQ(c.Status, row.Status);
  // Starts as true so that the rows expecting false also prove that the function clears the flag,
  // not just that it sets it.
  bool incomplete = true;
  EXPECT_EQ(rtl::ValidUtf8Prefix(row.Bytes, incomplete), row.ValidPrefix);
  EXPECT_EQ(incomplete, row.Incomplete);
}

// Some literals are split, as in "\xE6" "A", because a hex escape takes in every hex digit after
// it: unsplit, the "A" would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Codec, Utf8Sequence,
    testing::Values(
        TSequenceRow{"ascii", "A", U'A', 1, TUtf8Status::Valid, 1, false},
        TSequenceRow{"nul", std::string_view("\0", 1), 0, 1, TUtf8Status::Valid, 1, false},
        TSequenceRow{"two_bytes_lowest", "\xC2\x80", 0x80, 2, TUtf8Status::Valid, 2, false},
        TSequenceRow{"two_bytes_highest", "\xDF\xBF", 0x7FF, 2, TUtf8Status::Valid, 2, false},
        TSequenceRow{"three_bytes_lowest", "\xE0\xA0\x80", 0x800, 3, TUtf8Status::Valid, 3, false},
        TSequenceRow{"cjk", "\xE6\xB5\x81", U'流', 3, TUtf8Status::Valid, 3, false},
        TSequenceRow{"below_the_surrogates", "\xED\x9F\xBF", 0xD7FF, 3, TUtf8Status::Valid, 3, false},
        TSequenceRow{"above_the_surrogates", "\xEE\x80\x80", 0xE000, 3, TUtf8Status::Valid, 3, false},
        TSequenceRow{"four_bytes_lowest", "\xF0\x90\x80\x80", 0x10000, 4, TUtf8Status::Valid, 4, false},
        TSequenceRow{"highest_code_point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, TUtf8Status::Valid, 4, false},
        // Overlong forms.
        TSequenceRow{"overlong_two_bytes_C0", "\xC0\xAE", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"overlong_two_bytes_C1", "\xC1\xBF", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"overlong_three_bytes", "\xE0\x9F\xBF", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", kBad, 1, TUtf8Status::Invalid, 0, false},
        // Surrogates and beyond U+10FFFF.
        TSequenceRow{"high_surrogate", "\xED\xA0\x80", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"low_surrogate", "\xED\xBF\xBF", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"above_10FFFF", "\xF4\x90\x80\x80", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"lead_F5", "\xF5\x80\x80\x80", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"byte_FF", "\xFF", kBad, 1, TUtf8Status::Invalid, 0, false},
        // Continuation bytes out of place.
        TSequenceRow{"lone_continuation", "\x80", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"second_byte_not_a_continuation", "\xE6" "A", kBad, 1, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"third_byte_not_a_continuation", "\xE6\xB5" "A", kBad, 2, TUtf8Status::Invalid, 0, false},
        TSequenceRow{"fourth_byte_not_a_continuation", "\xF0\x90\x80" "A", kBad, 3, TUtf8Status::Invalid, 0,
                     false},
        // Cut off by the end of the text: incomplete, unless a byte before the end already fails.
        TSequenceRow{"cut_after_one_of_three", "\xE6", kBad, 1, TUtf8Status::CutOff, 0, true},
        TSequenceRow{"cut_after_two_of_three", "\xE6\xB5", kBad, 2, TUtf8Status::CutOff, 0, true},
        TSequenceRow{"cut_after_three_of_four", "\xF0\x9F\x98", kBad, 3, TUtf8Status::CutOff, 0, true},
        TSequenceRow{"cut_surrogate_is_invalid", "\xED\xA0", kBad, 1, TUtf8Status::Invalid, 0, false},
        // Whole texts: the prefix ends at the first bad byte, past runs of ASCII of any length.
        TSequenceRow{"long_ascii_then_bad", "abcdefghijklmnopq\xFF", U'a', 1, TUtf8Status::Valid, 17, false},
        TSequenceRow{"mixed_then_cut", "ab\xE6\xB5\x81" "cdefghij\xE9\x87", U'a', 1, TUtf8Status::Valid, 13,
                     true},
        TSequenceRow{"mixed_valid", "Q(\xE6\xB5\x81\xE9\x87\x8F) m\xC2\xB3/h", U'Q', 1, TUtf8Status::Valid, 15,
                     false}),
    [](const testing::TestParamInfo<TSequenceRow>& info) { return std::string(info.param.Name); });

// The code points sit on both sides of each change in length and of the surrogate gap, where an
// off-by-one limit would show: U+07FF takes two bytes, U+0800 three.
TEST(Utf8, EncodesEveryLengthAndRoundTrips) {
  for (const char32_t c : {U'\0', U'A', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'流', U'\xD7FF', U'\xE000',
                           U'\xFFFF', U'\x10000', U'\x1F600', U'\x10FFFF'}) {
    // C++20 deletes stream output of char32_t to a narrow stream; the cast prints the code point
    // as a number.
    SCOPED_TRACE(static_cast<unsigned long>(c));
    std::string bytes;
    rtl::AppendUtf8(bytes, c);
    EXPECT_EQ(bytes.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u);
    const rtl::TUtf8Char decoded = rtl::DecodeUtf8(bytes);
    EXPECT_EQ(decoded.Status, TUtf8Status::Valid);
    EXPECT_EQ(decoded.Char, c);
    EXPECT_EQ(decoded.Length, bytes.size());
  }
  // The lambda is called on the spot, so the constant holds its result. U+066B is 11001 101011 in
  // binary; the lead bits C0 and 80 turn the halves into D9 and AB.
  constexpr auto kEncodedAtCompileTime = [] {
    char bytes[rtl::kUtf8MaxLength] = {};
    return rtl::EncodeUtf8(U'\u066B', bytes) == 2 && bytes[0] == '\xD9' && bytes[1] == '\xAB';
  }();
  // If the encoder stops being usable in constant expressions, or gives other bytes, the build
  // fails rather than the test.
  static_assert(kEncodedAtCompileTime);
}

TEST(Utf16, ConvertsBothWaysWithSurrogatePairs) {
  // The last character is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits, 0x3D, give
  // D83D and whose lower ten, 0x200, give DE00.
  const std::string text = "Q,\xE6\xB5\x81\xE9\x87\x8F \xF0\x9F\x98\x80";
  const std::u16string units = u"Q,\u6D41\u91CF \xD83D\xDE00";
  EXPECT_EQ(rtl::Utf16Units(text), units);
  EXPECT_EQ(rtl::Utf8FromUnits(units), text);
  // Both lengths are explicit because a view or string made from the bare literal would end at the
  // NUL.
  EXPECT_EQ(rtl::Utf16Units(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_EQ(rtl::Utf16Units(""), u"");
}

// Each run of bytes that begins a character and cannot go on becomes one U+FFFD, as each byte
// that begins none; the text around them stays.
TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string_view Utf8;
    std::u16string_view Units;
  };
  // ED A0 80 gives three marks: ED cannot go on with A0, and A0 and 80 each begin nothing. E6 B5
  // is a proper beginning, so its two bytes share one mark.
  const Case cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"a\xE6\xB5" "b", u"a\uFFFDb"},
      {"a\xE6\xB5", u"a\uFFFD"},
      {"\xC0\xAE", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the unprintable bytes, which keeps the trace readable for ill-formed
    // text.
    SCOPED_TRACE(testing::PrintToString(std::string(c.Utf8)));
    EXPECT_EQ(rtl::Utf16Units(c.Utf8), c.Units);
  }
}

// Replacing works unit by unit, whereas refusing gives up the whole text: "a" before a lone
// surrogate is lost too, and the result is empty.
TEST(Utf16, LoneSurrogatesAreReplacedOrRefused) {
  struct Case {
    std::u16string_view Units;
    std::string_view Replaced;
  };
  // The last row holds both halves of a pair in the wrong order. They do not combine, so each is
  // replaced on its own.
  const Case cases[] = {
      {std::u16string_view(u"a\xD83D" "b"), "a\xEF\xBF\xBD" "b"},
      {std::u16string_view(u"a\xDE00"), "a\xEF\xBF\xBD"},
      {std::u16string_view(u"\xD83D"), "\xEF\xBF\xBD"},
      {std::u16string_view(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Replaced)));
    EXPECT_EQ(rtl::Utf8FromUnits(c.Units), c.Replaced);
    EXPECT_EQ(rtl::Utf8FromUnits(c.Units, rtl::TIllFormed::Refuse), "");
  }
  // A proper pair passes under Refuse, so the empty results above come from the lone surrogates
  // and not from surrogates as such.
  EXPECT_EQ(rtl::Utf8FromUnits(u"\xD83D\xDE00", rtl::TIllFormed::Refuse), "\xF0\x9F\x98\x80");
}

#ifdef _WIN32
// Needs a 16-bit wchar_t, as on Windows, where a wide literal holds UTF-16 units and a surrogate
// pair is two of them.
TEST(Utf16, WideStringsOfTheWindowsApiAreTheSameUnits) {
  const std::string text = "\xE6\xB5\x81 \xF0\x9F\x98\x80";
  EXPECT_EQ(rtl::Utf16(text), L"\u6D41 \xD83D\xDE00");
  EXPECT_EQ(rtl::Utf8(rtl::Utf16(text)), text);
  EXPECT_EQ(rtl::Utf8(std::wstring_view(L"\xD83D"), rtl::TIllFormed::Refuse), "");
}
#endif

}  // namespace
