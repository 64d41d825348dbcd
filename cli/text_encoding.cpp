// SPDX-License-Identifier: MIT
#include "cli/text_encoding.h"

#include <algorithm>
#include <cctype>

#include "cli/fatal_error.h"
#include "platform/runtime/utf16.h"

namespace cli {

namespace {

// Settles which encoding some input is in, from its first bytes or from a name the user gave, and
// turns the input into UTF-8 piece by piece. A TEncoding carries the choice and the length of the
// byte-order mark to MakeDecoder, whose decoders keep characters cut off between pieces and report
// bad bytes by their offset in the input. TByteCensus separately tallies, over successive pieces
// closed by End, whether the bytes are ASCII, valid UTF-8 or plausible GB18030.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

std::string Canonical(std::string_view name) {
  std::string canonical;
  for (const char c : name) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold. "UTF_16-LE" becomes "utf16le".
    if (c != '-' && c != '_') canonical += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return canonical;
}

// UTF-8 input: checked and passed on as it is.
class TUtf8Decoder final : public TDecoder {
 public:
  explicit TUtf8Decoder(std::size_t offset_base) : offset_(offset_base) {}
  void Decode(std::string_view piece, bool last, std::string& out) override {
    std::string_view text = piece;
    if (!carry_.empty()) {
      // Complete the character cut off at the end of the last piece, then go on after it.
      const std::size_t taken = std::min<std::size_t>(piece.size(), 4 - carry_.size());
      carry_.append(piece.substr(0, taken));
      bool incomplete = false;
      const std::size_t valid = ValidUtf8Prefix(carry_, incomplete);
      if (valid == 0 && incomplete && !last && taken == piece.size()) return;  // still cut off
      if (valid == 0) Fail();
      out.append(carry_, 0, valid);
      // The bytes carry_ held before this piece are not counted as used from it. With E4 BD
      // carried and a piece starting A0 E5, taken is 2 and valid 3, so 1 byte of the piece is used
      // and decoding resumes at E5.
      const std::size_t used_from_piece = valid - (carry_.size() - taken);
      offset_ += valid;
      carry_.clear();
      text = piece.substr(used_from_piece);
    }
    bool incomplete = false;
    const std::size_t valid = ValidUtf8Prefix(text, incomplete);
    out.append(text.substr(0, valid));
    offset_ += valid;
    if (valid == text.size()) return;
    // A cut-off character is an error only in the last piece. offset_ has already moved past the
    // valid part, so the error names the first byte of the bad character.
    if (!incomplete || last) Fail();
    carry_.assign(text.substr(valid));
  }

 private:
  // Thrown as TInvalidUtf8 rather than a plain TFatalError so that RateCatalogueReadingAgain can
  // catch it and read the file again in the legacy encoding.
  [[noreturn]] void Fail() const { throw TInvalidUtf8(TMessage::InvalidBytes, {"UTF-8", std::to_string(offset_)}); }
  std::string carry_;
  unsigned long long offset_;
};

class TUtf16Decoder final : public TDecoder {
 public:
  TUtf16Decoder(bool big_endian, std::size_t offset_base) : big_endian_(big_endian), offset_(offset_base) {}
  void Decode(std::string_view piece, bool last, std::string& out) override {
    for (const char byte : piece) {
      carry_[carried_++] = static_cast<unsigned char>(byte);
      if (carried_ == 2) {
        Unit(big_endian_ ? (carry_[0] << 8 | carry_[1]) : (carry_[1] << 8 | carry_[0]), out);
        carried_ = 0;
      }
    }
    if (!last) return;
    // offset_ is already past the waiting high surrogate, hence the step back of 2. An odd byte
    // left over sits at offset_ itself.
    if (high_ != 0) Fail(offset_ - 2);  // a high surrogate with nothing after it
    if (carried_ != 0) Fail(offset_);
  }

 private:
  // Holds a high surrogate in high_ until the next unit; 0 can mean none because no surrogate is
  // 0. D83D followed by DE00 comes out as the one character U+1F600.
  void Unit(unsigned unit, std::string& out) {
    if (high_ != 0) {
      if (!rtl::IsLowSurrogate(unit)) Fail(offset_ - 2);
      AppendUtf8(out, rtl::FromSurrogates(high_, unit));
      high_ = 0;
    } else if (rtl::IsHighSurrogate(unit)) {
      high_ = unit;
    } else if (rtl::IsLowSurrogate(unit)) {
      Fail(offset_);
    } else {
      AppendUtf8(out, unit);
    }
    offset_ += 2;
  }
  [[noreturn]] void Fail(unsigned long long offset) const {
    throw InvalidBytesError(big_endian_ ? "UTF-16BE" : "UTF-16LE", offset);
  }
  bool big_endian_;
  unsigned char carry_[2] = {};
  int carried_ = 0;
  unsigned high_ = 0;
  unsigned long long offset_;
};

}  // namespace

// Runs two independent passes over the piece: the GB18030 tally, then the UTF-8 check. gb_pending_
// is 0 between characters, -1 when a second byte is due, and 2 or 1 when that many bytes of a
// four-byte character remain, so a character may span pieces.
void TByteCensus::Add(std::string_view piece) {
  const auto* s = reinterpret_cast<const unsigned char*>(piece.data());
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (gb_pending_ == 0) {
      i += rtl::AsciiPrefix(piece.substr(i));
      if (i >= piece.size()) break;
    }
    const unsigned char c = s[i];
    if (c < 0x80 && gb_pending_ == 0) continue;
    ascii_ = false;
    if (gb_pending_ != 0) {
      // The second byte of a GB18030 character decides its length: 0x30–0x39 starts a four-byte one.
      const unsigned long long at = offset_ + i;
      if (gb_pending_ == -1) {
        if (c >= 0x30 && c <= 0x39) {
          gb_pending_ = 2;
        } else {
          gb_pending_ = 0;
          if (c >= 0x40 && c != 0x7F && c != 0xFF) {
            ++double_byte_;
            if (gb_lead_ >= 0xA1 && c >= 0xA1) ++gb2312_;
          } else if (!gb_invalid_at_) {
            gb_invalid_at_ = at - 1;
          }
        }
      } else {
        // A four-byte character: a lead byte, then a digit byte.
        const bool valid = gb_pending_ == 2 ? (c >= 0x81 && c <= 0xFE) : (c >= 0x30 && c <= 0x39);
        // The error is placed at the lead byte, which is 2 back from the third byte and 3 back
        // from the fourth, even if it came in an earlier piece.
        if (!valid && !gb_invalid_at_) gb_invalid_at_ = at - (gb_pending_ == 2 ? 2 : 3);
        if (valid && gb_pending_ == 1) ++four_byte_;
        --gb_pending_;
      }
      continue;
    }
    if (c >= 0x81 && c <= 0xFE) {
      gb_lead_ = c;
      gb_pending_ = -1;
    } else if (c >= 0x80 && !gb_invalid_at_) {
      gb_invalid_at_ = offset_ + i;
    }
  }
  const unsigned long long start = offset_;
  offset_ += piece.size();
  // Once UTF-8 is ruled out it stays so, but the GB18030 tally above still runs on every later
  // piece.
  if (!utf8_) return;
  std::string_view text = piece;
  std::size_t at = 0;  // where text starts in piece
  // Complete a character cut off at the end of the last piece, a byte at a time.
  while (!carry_.empty() && !text.empty()) {
    carry_ += text.front();
    text.remove_prefix(1);
    ++at;
    bool incomplete = false;
    const std::size_t valid = ValidUtf8Prefix(carry_, incomplete);
    if (valid == carry_.size()) {
      carry_.clear();
    } else if (!incomplete) {
      utf8_ = false;
      invalid_at_ = carry_at_;
      return;
    }
  }
  bool incomplete = false;
  const std::size_t valid = ValidUtf8Prefix(text, incomplete);
  // Also taken when the piece ended inside the carried character: text is then empty and carry_
  // stays for the next call.
  if (valid == text.size()) return;
  if (!incomplete) {
    utf8_ = false;
    // With start 100, 1 byte used to finish the carried character and 5 valid bytes after it, the
    // offset is 106.
    invalid_at_ = start + at + valid;
    return;
  }
  carry_.assign(text.substr(valid));
  carry_at_ = start + at + valid;
}

// Must follow the last Add, since only here does a character still unfinished count as invalid.
// The GB18030 offset is then the input's total length, the UTF-8 one the character's first byte.
void TByteCensus::End() {
  if (gb_pending_ != 0 && !gb_invalid_at_) gb_invalid_at_ = offset_;
  if (utf8_ && !carry_.empty()) {
    utf8_ = false;
    invalid_at_ = carry_at_;
  }
  carry_.clear();
}

// UTF-16 is recognised only by its mark. A UTF-8 answer without one covers just the sniffed bytes,
// so the decoder may still fail further on.
TEncoding DetectEncoding(std::string_view head, bool complete) {
  if (head.starts_with(kUtf8Bom)) return {TEncodingKind::Utf8, "", kUtf8Bom.size()};
  if (head.starts_with(kUtf16LEBom)) return {TEncodingKind::Utf16LE, "", kUtf16LEBom.size()};
  if (head.starts_with(kUtf16BEBom)) return {TEncodingKind::Utf16BE, "", kUtf16BEBom.size()};
  const std::string_view sniffed = head.substr(0, kUtf8SniffLength);
  bool incomplete = false;
  const std::size_t valid = ValidUtf8Prefix(sniffed, incomplete);
  // A character cut off by the end of the sniffed bytes is tolerated unless they are the whole
  // input. 41 E4 BD as a complete input is Legacy, but as the start of a longer one it is Utf8.
  if (valid == sniffed.size() || (incomplete && !(complete && sniffed.size() == head.size()))) {
    return {TEncodingKind::Utf8, "", 0};
  }
  return {TEncodingKind::Legacy, "", 0};
}

// BomLength is set only when head really starts with the matching mark. Plain "utf16" follows the
// mark and falls back to little-endian without one.
TEncoding NamedEncoding(std::string_view name, std::string_view head) {
  const std::string canonical = Canonical(name);
  if (canonical == "utf8") return {TEncodingKind::Utf8, "", head.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0};
  if (canonical == "utf16le") {
    return {TEncodingKind::Utf16LE, "", head.starts_with(kUtf16LEBom) ? kUtf16LEBom.size() : 0};
  }
  if (canonical == "utf16be") {
    return {TEncodingKind::Utf16BE, "", head.starts_with(kUtf16BEBom) ? kUtf16BEBom.size() : 0};
  }
  if (canonical == "utf16") {
    if (head.starts_with(kUtf16BEBom)) return {TEncodingKind::Utf16BE, "", kUtf16BEBom.size()};
    return {TEncodingKind::Utf16LE, "", head.starts_with(kUtf16LEBom) ? kUtf16LEBom.size() : 0};
  }
  // Any other name is kept as typed and not checked here; it goes on to MakeLegacyDecoder.
  return {TEncodingKind::Legacy, std::string(name), 0};
}

// BomLength becomes the starting offset, so reported positions count from the start of the input.
// The decoders do not skip the mark themselves, so they must be fed from the byte after it.
std::unique_ptr<TDecoder> MakeDecoder(const TEncoding& encoding) {
  switch (encoding.Kind) {
    case TEncodingKind::Utf8:
      return std::make_unique<TUtf8Decoder>(encoding.BomLength);
    case TEncodingKind::Utf16LE:
      return std::make_unique<TUtf16Decoder>(false, encoding.BomLength);
    case TEncodingKind::Utf16BE:
      return std::make_unique<TUtf16Decoder>(true, encoding.BomLength);
    case TEncodingKind::Legacy:
      break;
  }
  return MakeLegacyDecoder(encoding.Name, encoding.BomLength);
}

std::string EncodingDisplayName(const TEncoding& encoding) {
  switch (encoding.Kind) {
    case TEncodingKind::Utf8:
      return encoding.BomLength > 0 ? "UTF-8 (with a byte-order mark)" : "UTF-8";
    case TEncodingKind::Utf16LE:
      return "UTF-16LE";
    case TEncodingKind::Utf16BE:
      return "UTF-16BE";
    case TEncodingKind::Legacy:
      break;
  }
  return encoding.Name.empty() ? LegacyDefaultName() : encoding.Name;
}

// Gives the encoding as an option value: lower case and, unlike EncodingDisplayName, without
// mention of a mark.
std::string EncodingOptionName(const TEncoding& encoding) {
  switch (encoding.Kind) {
    case TEncodingKind::Utf8:
      return "utf-8";
    case TEncodingKind::Utf16LE:
      return "utf-16le";
    case TEncodingKind::Utf16BE:
      return "utf-16be";
    case TEncodingKind::Legacy:
      break;
  }
  std::string name = encoding.Name.empty() ? LegacyDefaultName() : encoding.Name;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

TFatalError InvalidBytesError(std::string_view encoding, unsigned long long offset) {
  return TFatalError(TMessage::InvalidBytes, {encoding, std::to_string(offset)});
}

}  // namespace cli
