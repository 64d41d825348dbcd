// SPDX-License-Identifier: MIT
// The separator a locale's text names, and the current setting; the locale itself is read in
// decimal_separator_posix.cpp or decimal_separator_windows.cpp.
#include "platform/runtime/decimal_separator.h"

namespace rtl {

namespace {

TDecimalSeparator g_separator;

// The one code point of a UTF-8 text, or nothing when it holds any other number of them.
bool SingleCodePoint(std::string_view s, char32_t& c) noexcept {
  if (s.empty()) return false;
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len;
  if (b0 < 0x80) {
    len = 1;
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
  } else {
    return false;
  }
  if (s.size() != len) return false;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
  return c >= kMinForLength[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

std::optional<TDecimalSeparator> SeparatorFromText(std::string_view text) noexcept {
  char32_t c;
  if (!SingleCodePoint(text, c)) return std::nullopt;
  return TDecimalSeparator(c);
}

TDecimalSeparator DecimalSeparator() noexcept { return g_separator; }

void SetDecimalSeparator(TDecimalSeparator separator) noexcept { g_separator = separator; }

void ReadLocaleDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSeparator()); }

}  // namespace rtl
