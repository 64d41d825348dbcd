// SPDX-License-Identifier: MIT
// The input's encoding: chosen from a name, a mark or the first bytes, and decoded to UTF-8 in
// pieces of any length.
#include "cli/text_encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/fatal_error.h"

namespace {

using cli::TEncodingKind;

// "流量" in each encoding.
const std::string kUtf8 = "\xE6\xB5\x81\xE9\x87\x8F";
// The code units 6D41 and 91CF, low byte first.
const std::string kUtf16LE = "\x41\x6D\xCF\x91";
// The same two units, high byte first.
const std::string kUtf16BE = "\x6D\x41\x91\xCF";
// Two bytes a character; they do not form valid UTF-8, which is how detection tells them apart.
const std::string kGb18030 = "\xC1\xF7\xC1\xBF";

struct TDetectRow {
  const char* Name;
  std::string Head;
  // Whether Head is the whole input. If it is not, a character cut off at its end is no sign of
  // another encoding.
  bool Complete;
  TEncodingKind Kind;
  // Bytes to skip before decoding; 0 without a mark.
  std::size_t BomLength;
};

class EncodingOfHead : public testing::TestWithParam<TDetectRow> {};

TEST_P(EncodingOfHead, IsChosenByMarkThenUtf8) {
  const cli::TEncoding encoding = cli::DetectEncoding(GetParam().Head, GetParam().Complete);
  EXPECT_EQ(encoding.Kind, GetParam().Kind);
  EXPECT_EQ(encoding.BomLength, GetParam().BomLength);
}

// In utf8_cut_by_the_sniff_window the letters leave one place in the window, so only the first of
// the three bytes of 流 fits, and the text must still count as UTF-8. Cut by the real end of the
// input, such a character makes it Legacy. ED A0 80 would be a surrogate and C0 AF an overlong
// slash; strict UTF-8 forbids both.
INSTANTIATE_TEST_SUITE_P(
    Heads, EncodingOfHead,
    testing::Values(
        TDetectRow{"utf8_bom", "\xEF\xBB\xBF" + kUtf8, true, TEncodingKind::Utf8, 3},
        TDetectRow{"utf16le_bom", "\xFF\xFE" + kUtf16LE, true, TEncodingKind::Utf16LE, 2},
        TDetectRow{"utf16be_bom", "\xFE\xFF" + kUtf16BE, true, TEncodingKind::Utf16BE, 2},
        TDetectRow{"plain_utf8", "a," + kUtf8, true, TEncodingKind::Utf8, 0},
        TDetectRow{"ascii", "50,20,2900\n", true, TEncodingKind::Utf8, 0},
        TDetectRow{"gb18030", "a," + kGb18030, true, TEncodingKind::Legacy, 0},
        TDetectRow{"utf8_cut_by_the_sniff_window", std::string(cli::kUtf8SniffLength - 1, 'a') + kUtf8, false,
                   TEncodingKind::Utf8, 0},
        TDetectRow{"utf8_cut_by_the_end_of_the_input", "a\xE6\xB5", true, TEncodingKind::Legacy, 0},
        TDetectRow{"surrogate_in_utf8_form", "\xED\xA0\x80", true, TEncodingKind::Legacy, 0},
        TDetectRow{"overlong", "\xC0\xAF", true, TEncodingKind::Legacy, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDecodeRow {
  const char* Name;
  // Kind, name and length of the mark; in these rows only Legacy carries a name.
  cli::TEncoding Encoding;
  std::string Input;  // after any mark
  std::string Utf8;
};

class Decoding : public testing::TestWithParam<TDecodeRow> {};

// Split at every byte, the pieces give the same text.
TEST_P(Decoding, GivesTheSameUtf8InAnyPieces) {
  const TDecodeRow& row = GetParam();
  // From single bytes up to the whole input at once, so a character is cut at each of its inner
  // places.
  for (std::size_t piece = 1; piece <= row.Input.size(); ++piece) {
    SCOPED_TRACE(testing::Message() << "pieces of " << piece);
    // A new decoder for each length, because it holds the bytes of an unfinished character from
    // one call to the next.
    const std::unique_ptr<cli::TDecoder> decoder = cli::MakeDecoder(row.Encoding);
    std::string out;
    for (std::size_t at = 0; at < row.Input.size(); at += piece) {
      // False says that more may follow; substr shortens the last piece when the input runs out.
      // Decode appends to out.
      decoder->Decode(std::string_view(row.Input).substr(at, piece), false, out);
    }
    // The closing call brings no bytes, only the word that the input has ended, so that leftover
    // bytes cannot go unnoticed.
    decoder->Decode({}, true, out);
    EXPECT_EQ(out, row.Utf8);
  }
}

// Inputs with a zero byte give their length, since a plain literal would end at the zero. The
// surrogate pair is D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Decoding,
    testing::Values(TDecodeRow{"utf8", {TEncodingKind::Utf8, "", 0}, "Q," + kUtf8 + "\r\n", "Q," + kUtf8 + "\r\n"},
                    TDecodeRow{"utf16le", {TEncodingKind::Utf16LE, "", 0}, kUtf16LE + std::string("\t\0", 2),
                               kUtf8 + "\t"},
                    TDecodeRow{"utf16be", {TEncodingKind::Utf16BE, "", 0}, kUtf16BE + std::string("\0\t", 2),
                               kUtf8 + "\t"},
                    TDecodeRow{"utf16le_surrogate_pair", {TEncodingKind::Utf16LE, "", 0}, std::string("\x3D\xD8\x00\xDE", 4),
                               "\xF0\x9F\x98\x80"},
                    TDecodeRow{"gb18030", {TEncodingKind::Legacy, "GB18030", 0}, "a," + kGb18030 + "\r\n",
                               "a," + kUtf8 + "\r\n"},
#ifndef _WIN32
                    // Wine has no code page 54936, so the four-byte sequences are checked here only.
                    TDecodeRow{"gb18030_four_bytes", {TEncodingKind::Legacy, "GB18030", 0}, "\x81\x30\x81\x30",
                               "\xC2\x80"},
#endif
                    TDecodeRow{"utf8_ascii_only", {TEncodingKind::Utf8, "", 0}, "50,20,2900\n", "50,20,2900\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TInvalidRow {
  const char* Name;
  cli::TEncoding Encoding;
  std::string Input;
  std::string Message;
};

class InvalidBytes : public testing::TestWithParam<TInvalidRow> {};

TEST_P(InvalidBytes, StopWithTheirOffset) {
  const TInvalidRow& row = GetParam();
  const std::unique_ptr<cli::TDecoder> decoder = cli::MakeDecoder(row.Encoding);
  std::string out;
  try {
    // The whole input in one call, marked as the last, so a character cut off at the end is an
    // error and not a wait for more.
    decoder->Decode(row.Input, true, out);
    ADD_FAILURE() << "decoded";
  } catch (const cli::TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find(row.Message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, InvalidBytes,
    testing::Values(TInvalidRow{"utf8_late_byte", {TEncodingKind::Utf8, "", 3}, "abc\xFF", "UTF-8: invalid bytes at byte 6"},
                    TInvalidRow{"utf8_cut_at_end", {TEncodingKind::Utf8, "", 0}, "ab\xE6\xB5", "at byte 2"},
                    TInvalidRow{"utf16_odd_length", {TEncodingKind::Utf16LE, "", 0}, std::string("a\0b", 3), "UTF-16LE"},
                    TInvalidRow{"utf16_lone_low_surrogate", {TEncodingKind::Utf16BE, "", 0}, "\xDC\x00", "at byte 0"},
                    // Reported where the surrogate stands, not where the file ends.
                    TInvalidRow{"utf16_high_surrogate_at_end", {TEncodingKind::Utf16BE, "", 2}, std::string("\0a\xD8\x3D", 4),
                                "at byte 4 ("},
                    TInvalidRow{"utf16_high_surrogate_then_odd_byte", {TEncodingKind::Utf16LE, "", 0},
                                std::string("a\0\x3D\xD8x", 5), "at byte 2 ("},
                    TInvalidRow{"gb18030_bad_trail", {TEncodingKind::Legacy, "GB18030", 0}, "ab\x81\x7F", "invalid bytes"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A bad character deep in a piece of a code page 936 input is reported at its own offset in the
// input (counted from the start, the mark's bytes included), not at the start of its piece: a
// first piece of 1,000 bytes, then one of 70,000 good bytes, the bad character and more text.
TEST(LegacyDecoding, ReportsTheBadCharactersOwnOffset) {
  const std::string line = "a," + kGb18030 + "\r\n";  // 8 bytes
  std::string first, second, first_utf8;
  while (first.size() < 1000) {
    first += line;
    first_utf8 += "a," + kUtf8 + "\r\n";
  }
  while (second.size() < 70000) second += line;
  second += "\x81\x7F" + line;  // 0x7F is no trail byte in code page 936
  const std::unique_ptr<cli::TDecoder> decoder = cli::MakeLegacyDecoder("cp936", 3);
  std::string out;
  decoder->Decode(first, false, out);
  EXPECT_EQ(out, first_utf8);
  try {
    decoder->Decode(second, false, out);
    ADD_FAILURE() << "decoded";
  } catch (const cli::TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("invalid bytes at byte 71003 ("), std::string::npos) << e.what();
  }
}

// A named encoding skips its own mark.
TEST(NamedEncoding, SkipsItsMarkAndKnowsTheUnicodeNames) {
  // The literal is split because the hex escape would otherwise take the "a" as another digit.
  EXPECT_EQ(cli::NamedEncoding("UTF-8", "\xEF\xBB\xBF" "a").BomLength, 3u);
  EXPECT_EQ(cli::NamedEncoding("utf16le", "\xFF\xFE").Kind, TEncodingKind::Utf16LE);
  // "UTF-16" does not say the byte order, so here the mark decides it.
  EXPECT_EQ(cli::NamedEncoding("UTF-16", "\xFE\xFF").Kind, TEncodingKind::Utf16BE);
  EXPECT_EQ(cli::NamedEncoding("gb18030", "").Kind, TEncodingKind::Legacy);
  // A name that no decoder knows must end in TFatalError, at the latest when the decoder is made.
  EXPECT_THROW(cli::MakeDecoder(cli::NamedEncoding("no-such-encoding", "")), cli::TFatalError);
}

}  // namespace
