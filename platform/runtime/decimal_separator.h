// SPDX-License-Identifier: MIT
// The decimal separator that reading and writing numbers use, and the current setting: the
// user's locale separator, read at start-up and again on a settings change.
#pragma once

#include <optional>
#include <string_view>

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

// The current setting, the one place it lives: the command reads it once and hands it to every
// conversion it makes. Starts as ".".
TDecimalSeparator DecimalSeparator() noexcept;
void SetDecimalSeparator(TDecimalSeparator separator) noexcept;

// The user's locale decimal separator when it is one character, "." when it is longer or cannot
// be read: on POSIX from the locale (LC_ALL, LC_NUMERIC, LANG), on Windows from the user's own
// setting (decimal_separator_posix.cpp, decimal_separator_windows.cpp).
TDecimalSeparator LocaleDecimalSeparator();
// Sets DecimalSeparator() from the user's locale; called at start-up and on a settings change.
void ReadLocaleDecimalSeparator();

}  // namespace rtl
