// SPDX-License-Identifier: MIT
// UTF-8, the program's text: one code point decoded or encoded, and the check of a text. Well
// formed means no overlong form, no surrogate, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

enum class TUtf8Status {
  Valid,
  // Bytes no well-formed character starts with.
  Invalid,
  // The beginning of a well-formed character, cut off by the end of the text.
  CutOff,
};

// The character a text starts with.
struct TUtf8Char {
  // The code point; kReplacementCharacter when not Valid.
  char32_t Char;
  // Its bytes, 1 to 4; when not Valid, the bytes that begin a well-formed character before the
  // first that cannot continue it (at least 1): each such run stands for one bad character.
  std::size_t Length;
  TUtf8Status Status;
};

// The character at the start of text, which must not be empty.
constexpr TUtf8Char DecodeUtf8(std::string_view text) noexcept {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, TUtf8Status::Valid};
  std::size_t length;
  char32_t c;
  unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacementCharacter, 1, TUtf8Status::Invalid};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k == text.size()) return {kReplacementCharacter, k, TUtf8Status::CutOff};
    const auto b = static_cast<unsigned char>(text[k]);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) {
      return {kReplacementCharacter, k, TUtf8Status::Invalid};
    }
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length, TUtf8Status::Valid};
}

// The longest UTF-8 form: four bytes.
inline constexpr std::size_t kUtf8MaxLength = 4;

// Writes the UTF-8 of c, a Unicode scalar value (at most U+10FFFF, no surrogate), into out (room
// for kUtf8MaxLength bytes) and returns its length.
constexpr std::size_t EncodeUtf8(char32_t c, char* out) noexcept {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Appends the UTF-8 of c, a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t c);

// The length of text's first run of ASCII bytes (below 0x80).
std::size_t AsciiPrefix(std::string_view text) noexcept;

// The length of the longest prefix of text that is well-formed UTF-8; incomplete tells whether
// what follows it is only the beginning of a well-formed character cut off by the end of text.
std::size_t ValidUtf8Prefix(std::string_view text, bool& incomplete) noexcept;

}  // namespace rtl
