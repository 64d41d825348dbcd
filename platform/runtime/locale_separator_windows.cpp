// SPDX-License-Identifier: MIT
// The user's locale decimal separator, read through the Windows national-language settings.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string>

#include "platform/runtime/float_text.h"

namespace rtl {

namespace {

// The UTF-8 form of a UTF-16 text; empty when the text is not well-formed UTF-16.
std::string Utf8FromUtf16(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                       nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

}  // namespace

TDecimalSeparator LocaleDecimalSeparator() {
  // The user's own setting, as changed in the control panel, not the locale's default. One
  // character takes at most two UTF-16 units; a value too long for the buffer fails the call and
  // gives ".", as any separator longer than one character does.
  wchar_t buffer[8];
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer,
                                     static_cast<int>(std::size(buffer)));
  // The length counts the terminating null.
  const std::optional<TDecimalSeparator> separator =
      length > 1 ? SeparatorFromText(Utf8FromUtf16(buffer, length - 1)) : std::nullopt;
  return separator.value_or(TDecimalSeparator());
}

void ReadLocaleDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSeparator()); }

}  // namespace rtl
