// SPDX-License-Identifier: MIT
// Conversions between text and extended numbers, in the program's one number syntax and its
// general display format with 15 significant digits, and the decimal separator both use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/extended.h"

namespace rtl {

// One character, held with its UTF-8 form so conversions can match and write it directly.
class TDecimalSeparator {
 public:
  constexpr TDecimalSeparator() noexcept : TDecimalSeparator(U'.') {}
  // c must be a Unicode scalar value (not a surrogate, at most U+10FFFF).
  constexpr explicit TDecimalSeparator(char32_t c) noexcept : char_(c) {
    if (c < 0x80) {
      utf8_[0] = static_cast<char>(c);
      size_ = 1;
    } else if (c < 0x800) {
      utf8_[0] = static_cast<char>(0xC0 | (c >> 6));
      utf8_[1] = static_cast<char>(0x80 | (c & 0x3F));
      size_ = 2;
    } else if (c < 0x10000) {
      utf8_[0] = static_cast<char>(0xE0 | (c >> 12));
      utf8_[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8_[2] = static_cast<char>(0x80 | (c & 0x3F));
      size_ = 3;
    } else {
      utf8_[0] = static_cast<char>(0xF0 | (c >> 18));
      utf8_[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8_[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8_[3] = static_cast<char>(0x80 | (c & 0x3F));
      size_ = 4;
    }
  }
  constexpr char32_t Char() const noexcept { return char_; }
  constexpr std::string_view Text() const noexcept { return {utf8_, size_}; }
  friend constexpr bool operator==(TDecimalSeparator a, TDecimalSeparator b) noexcept {
    return a.char_ == b.char_;
  }

 private:
  char32_t char_;
  char utf8_[4] = {};
  unsigned char size_ = 0;
};

// The separator a UTF-8 text names when it holds exactly one character; none otherwise.
std::optional<TDecimalSeparator> SeparatorFromText(std::string_view text) noexcept;

// The separator every conversion uses unless it is given one. Starts as ".".
TDecimalSeparator DecimalSeparator() noexcept;
void SetDecimalSeparator(TDecimalSeparator separator) noexcept;

// The user's locale decimal separator (LC_ALL, LC_NUMERIC, LANG) when it is one character,
// "." when it is longer or cannot be read.
TDecimalSeparator LocaleDecimalSeparator();
// Sets DecimalSeparator() from the user's locale; called at start-up and on a settings change.
void ReadLocaleDecimalSeparator();

// Reads text in the number syntax: optional spaces, optional sign, a mantissa with optional
// separator, an optional exponent, optional spaces. Returns false when the text is not a number,
// including a value beyond the extended range. Never raises a floating-point fault.
//
// The value: the mantissa's digits accumulated as one number (times ten, then plus the digit,
// each step rounded in extended precision), then scaled by ScaleByPowerOfTen. The digits are
// gathered in a 64-bit integer while that is exact and in extended steps beyond it.
bool TryTextToFloat(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept;
// The same reading with every digit taken by an extended step: the rule itself, slower, kept to
// check TryTextToFloat against.
bool TryTextToFloatDigitByDigit(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept;

// As TryTextToFloat; a text that is not a number raises EConvertError
// "'<text>' is not a valid floating point value". The first form uses the current separator.
Extended StrToFloat(std::string_view text, TDecimalSeparator separator);
Extended StrToFloat(std::string_view text);

// The general format with 15 significant digits: fixed-point for decimal exponents −3 … 15,
// scientific ("1.5E20", "1E-5") otherwise; zero of either sign is "0". A double is written as
// the extended value it widens to, exactly; its overload reads the double's own fields.
std::string FloatToStr(Extended value, TDecimalSeparator separator);
std::string FloatToStr(double value, TDecimalSeparator separator);

// The buffer FloatToText writes into. The longest text is 26 characters (a sign, one digit, a
// four-byte separator, 14 digits, "E-" and a four-digit exponent); the writer copies digits in
// fixed blocks of 16 characters, which may reach up to 35 characters into the buffer.
inline constexpr std::size_t kFloatTextCapacity = 40;
// FloatToStr into a buffer of kFloatTextCapacity characters; returns the length written.
std::size_t FloatToText(char* buffer, Extended value, TDecimalSeparator separator) noexcept;
std::size_t FloatToText(char* buffer, double value, TDecimalSeparator separator) noexcept;
// With the current separator.
std::string FloatToStr(Extended value);
std::string FloatToStr(double value);

}  // namespace rtl
