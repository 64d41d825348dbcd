// SPDX-License-Identifier: MIT
// Text between UTF-8, which the program speaks, and UTF-16, which Windows speaks. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

// Ill-formed input becomes U+FFFD rather than failing: a caption or a typed text is never lost
// whole because of one bad unit.
std::wstring Utf16(std::string_view Utf8);

// What becomes of ill-formed UTF-16 on the way back: each bad unit is replaced by U+FFFD, or the
// whole text is refused and the result is empty (a setting read exactly or not at all).
enum class TIllFormed { Replace, Refuse };
std::string Utf8(std::wstring_view Utf16, TIllFormed IllFormed = TIllFormed::Replace);

}  // namespace rtl
