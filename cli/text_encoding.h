// SPDX-License-Identifier: MIT
// The input's encoding: chosen from a name, a byte-order mark or the first bytes, and decoded to
// UTF-8 piece by piece, a character split between two pieces carried over to the next.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/fatal_error.h"

#include "platform/runtime/utf8.h"

namespace cli {

enum class TEncodingKind { Utf8, Utf16LE, Utf16BE, Legacy };

struct TEncoding {
  TEncodingKind Kind = TEncodingKind::Utf8;
  // For Legacy: the name handed to the platform's converter; empty for the system's default
  // (GB18030 on Linux, the ANSI code page on Windows).
  std::string Name;
  // Bytes of a byte-order mark at the start of the input, skipped before decoding.
  std::size_t BomLength = 0;
};

// How many bytes of the first ones are checked for UTF-8 when nothing else decides.
inline constexpr std::size_t kUtf8SniffLength = 64 * 1024;

// The encoding of an input that starts with head (its first kUtf8SniffLength bytes or more, or
// the whole input when complete is true): a byte-order mark decides; else UTF-8 when head is valid
// UTF-8 (a character cut off at the end of an incomplete head counts as valid); else Legacy with
// the system's default.
TEncoding DetectEncoding(std::string_view head, bool complete);
// The encoding a --encoding name gives, with a byte-order mark of that encoding at the start of
// head skipped. UTF-8, UTF-16LE and UTF-16BE are recognised in any case, with or without the
// hyphen; any other name is a Legacy encoding by that name. A name the platform's converter does
// not know raises TFatalError when its decoder is made.
TEncoding NamedEncoding(std::string_view name, std::string_view head);

// The run-time's UTF-8 codec: the longest well-formed prefix of a text (a character cut off at
// its end told apart), and a character appended.
using rtl::AppendUtf8;
using rtl::ValidUtf8Prefix;

// What the bytes of an input say of its encoding, gathered piece by piece: whether they are valid
// UTF-8 (and where they stop being), whether they are all ASCII, and how many of the two-byte
// characters they hold as GB18030 lie in GB2312's range (lead and trail bytes 0xA1–0xFE), which
// Chinese text does and Western European text read as GB18030 does not.
class TByteCensus {
 public:
  void Add(std::string_view piece);
  // The end of the input: a character cut off there makes it invalid UTF-8.
  void End();
  bool Utf8() const noexcept { return utf8_; }
  unsigned long long Utf8InvalidAt() const noexcept { return invalid_at_; }
  bool Ascii() const noexcept { return ascii_; }
  unsigned long long DoubleByte() const noexcept { return double_byte_; }
  unsigned long long Gb2312() const noexcept { return gb2312_; }
  unsigned long long FourByte() const noexcept { return four_byte_; }  // GB18030's four-byte characters
  // The offset of the first byte sequence that is no GB18030 character, when there is one.
  std::optional<unsigned long long> Gb18030InvalidAt() const noexcept { return gb_invalid_at_; }
  // Fewer than half of the two-byte characters are GB2312's: not Chinese text.
  bool ImplausibleAsGb18030() const noexcept { return double_byte_ > 0 && gb2312_ * 2 < double_byte_; }

 private:
  std::string carry_;         // a UTF-8 character cut off at the end of the last piece
  int gb_pending_ = 0;        // bytes of a GB18030 character still to come
  unsigned char gb_lead_ = 0;
  std::optional<unsigned long long> gb_invalid_at_;
  bool utf8_ = true, ascii_ = true;
  unsigned long long offset_ = 0, carry_at_ = 0, invalid_at_ = 0, double_byte_ = 0, gb2312_ = 0, four_byte_ = 0;
};

// Whether the legacy encoding this system defaults to is GB18030 or its two-byte part (code page
// 936), and its name for messages (text_encoding_posix.cpp, text_encoding_windows.cpp).
bool LegacyDefaultIsChinese();
std::string LegacyDefaultName();
// Whether the default legacy decoder reads GB18030's four-byte characters (code page 936 does not),
// and whether the system has a GB18030 decoder that does (Windows' code page 54936; Wine lacks it).
bool LegacyDefaultReadsFourByteGb18030();
bool Gb18030Available();

// The error of an input taken for UTF-8 that turns out not to be.
class TInvalidUtf8 : public TFatalError {
 public:
  using TFatalError::TFatalError;
};

class TDecoder {
 public:
  virtual ~TDecoder() = default;
  // Appends the UTF-8 of the next piece of input to out. A character cut off at the end of the
  // piece is kept for the next call; with last, it is an error. A byte sequence invalid in the
  // encoding raises TFatalError naming its offset in the input.
  virtual void Decode(std::string_view piece, bool last, std::string& out) = 0;
};

// The decoder of an encoding; input offsets in its errors count from offset_base (the mark).
std::unique_ptr<TDecoder> MakeDecoder(const TEncoding& encoding);
// The platform's decoder of a Legacy encoding (text_encoding_posix.cpp, text_encoding_windows.cpp).
std::unique_ptr<TDecoder> MakeLegacyDecoder(const std::string& name, std::size_t offset_base);
// An encoding as the summary names it ("UTF-8", "UTF-8 (with a byte-order mark)", "GB18030") and
// as --encoding names it ("utf-8", "gb18030").
std::string EncodingDisplayName(const TEncoding& encoding);
std::string EncodingOptionName(const TEncoding& encoding);

// The error of an invalid byte sequence at offset in an input in the named encoding.
TFatalError InvalidBytesError(std::string_view encoding, unsigned long long offset);

}  // namespace cli
