// SPDX-License-Identifier: MIT
// Text at the Win32 boundary: the toolkit speaks UTF-8, Win32 speaks UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace toolkit::win32 {

// Ill-formed input becomes U+FFFD rather than failing: a caption or a typed text is never lost
// whole because of one bad unit.
std::wstring Utf16(std::string_view Utf8);
std::string Utf8(std::wstring_view Utf16);

// A window's whole text, however long.
std::wstring WindowText(HWND Window);

}  // namespace toolkit::win32
