// SPDX-License-Identifier: MIT
// Text between UTF-8, which the program speaks, and UTF-16, which Windows speaks: the
// conversions, by the run-time's UTF-8 codec, and the surrogate pairs of UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

constexpr bool IsHighSurrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }
// The code point of a high surrogate followed by a low one.
constexpr char32_t FromSurrogates(char32_t high, char32_t low) noexcept {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Ill-formed UTF-8 becomes U+FFFD rather than failing, one for each run of bytes that begins a
// character and cannot be continued (and for each byte that begins none): a caption or a typed
// text is never lost whole because of one bad byte.
std::u16string Utf16Units(std::string_view Utf8);

// What becomes of ill-formed UTF-16 (a surrogate without its partner) on the way back: each bad
// unit is replaced by U+FFFD, or the whole text is refused and the result is empty (a setting
// read exactly or not at all).
enum class TIllFormed { Replace, Refuse };
std::string Utf8FromUnits(std::u16string_view Utf16, TIllFormed IllFormed = TIllFormed::Replace);

#ifdef _WIN32
// The same for the Windows API's wide strings, whose units are UTF-16.
std::wstring Utf16(std::string_view Utf8);
std::string Utf8(std::wstring_view Utf16, TIllFormed IllFormed = TIllFormed::Replace);
#endif

}  // namespace rtl
