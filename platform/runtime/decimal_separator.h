// SPDX-License-Identifier: MIT
// The decimal separator that reading and writing numbers use, and the current setting: the
// user's locale separator, read at start-up and again on a settings change.
#pragma once

#include <optional>
#include <string_view>

#include "platform/runtime/utf8.h"

namespace rtl {

// One character, held with its UTF-8 form so conversions can match and write it directly.
class TDecimalSeparator {
 public:
  constexpr TDecimalSeparator() noexcept : TDecimalSeparator(U'.') {}
  // c must be a Unicode scalar value (not a surrogate, at most U+10FFFF).
  constexpr explicit TDecimalSeparator(char32_t c) noexcept
      : char_(c), size_(static_cast<unsigned char>(EncodeUtf8(c, utf8_))) {}
  constexpr char32_t Char() const noexcept { return char_; }
  constexpr std::string_view Text() const noexcept { return {utf8_, size_}; }
  friend constexpr bool operator==(TDecimalSeparator a, TDecimalSeparator b) noexcept {
    return a.char_ == b.char_;
  }

 private:
  char32_t char_;
  char utf8_[kUtf8MaxLength] = {};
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
