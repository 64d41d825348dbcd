// SPDX-License-Identifier: MIT
// One conversion each way, for any 16-bit unit type: char16_t everywhere, wchar_t on Windows.
#include "platform/runtime/utf16.h"

#include "platform/runtime/utf8.h"

namespace rtl {

namespace {

// Decodes one character per pass and steps by its Length, which is at least 1 even for bad bytes,
// so the loop ends. A bad run arrives as U+FFFD and takes the one-unit branch.
template <typename TUnit>
std::basic_string<TUnit> UnitsOf(std::string_view utf8) {
  std::basic_string<TUnit> units;
  // Enough for any input: one to three bytes give one unit, four bytes give two.
  units.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const TUtf8Char c = DecodeUtf8(utf8.substr(i));
    i += c.Length;
    if (c.Char < 0x10000) {
      units += static_cast<TUnit>(c.Char);
    } else {
      // U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give
      // 0xDE00.
      units += static_cast<TUnit>(0xD800 + ((c.Char - 0x10000) >> 10));
      units += static_cast<TUnit>(0xDC00 + ((c.Char - 0x10000) & 0x3FF));
    }
  }
  return units;
}

template <typename TUnit>
std::string Utf8Of(std::basic_string_view<TUnit> units, TIllFormed ill_formed) {
  std::string utf8;
  // Only a starting size: U+20AC is one unit but three bytes.
  utf8.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = static_cast<char16_t>(units[i]);
    char32_t c = unit;
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(static_cast<char16_t>(units[i + 1]))) {
      // The extra increment consumes the low half, so the loop does not meet it again as a lone
      // surrogate.
      c = FromSurrogates(unit, static_cast<char16_t>(units[++i]));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // Drops what was already converted; the caller sees the same result as for empty input.
      if (ill_formed == TIllFormed::Refuse) return {};
      c = kReplacementCharacter;
    }
    AppendUtf8(utf8, c);
  }
  return utf8;
}

}  // namespace

std::u16string Utf16Units(std::string_view Utf8) { return UnitsOf<char16_t>(Utf8); }

std::string Utf8FromUnits(std::u16string_view Utf16, TIllFormed IllFormed) { return Utf8Of(Utf16, IllFormed); }

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring Utf16(std::string_view Utf8) { return UnitsOf<wchar_t>(Utf8); }

std::string Utf8(std::wstring_view Utf16, TIllFormed IllFormed) { return Utf8Of(Utf16, IllFormed); }
#endif

}  // namespace rtl
