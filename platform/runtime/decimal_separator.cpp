// SPDX-License-Identifier: MIT
// The separator a locale's text names, and the current setting; the locale itself is read in
// decimal_separator_posix.cpp or decimal_separator_windows.cpp.
#include "platform/runtime/decimal_separator.h"

namespace rtl {

namespace {

TDecimalSeparator g_separator;

}  // namespace

std::optional<TDecimalSeparator> SeparatorFromText(std::string_view text) noexcept {
  if (text.empty()) return std::nullopt;
  const TUtf8Char c = DecodeUtf8(text);
  if (c.Status != TUtf8Status::Valid || c.Length != text.size()) return std::nullopt;
  return TDecimalSeparator(c.Char);
}

TDecimalSeparator DecimalSeparator() noexcept { return g_separator; }

void SetDecimalSeparator(TDecimalSeparator separator) noexcept { g_separator = separator; }

void ReadLocaleDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSeparator()); }

}  // namespace rtl
