// SPDX-License-Identifier: MIT
// The user's locale decimal separator, read through the Windows national-language settings.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/utf16.h"

namespace rtl {

TDecimalSeparator LocaleDecimalSeparator() {
  // The user's own setting, as changed in the control panel, not the locale's default. One
  // character takes at most two UTF-16 units; a value too long for the buffer fails the call and
  // gives ".", as any separator longer than one character does, and so does one that is not
  // well-formed UTF-16.
  wchar_t buffer[8];
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer,
                                     static_cast<int>(std::size(buffer)));
  // The length counts the terminating null.
  const std::optional<TDecimalSeparator> separator =
      length > 1 ? SeparatorFromText(Utf8(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)),
                                          TIllFormed::Refuse))
                 : std::nullopt;
  return separator.value_or(TDecimalSeparator());
}

}  // namespace rtl
