// SPDX-License-Identifier: MIT
// Text at the Win32 boundary: the toolkit speaks UTF-8, Win32 speaks UTF-16.
#pragma once

#include <windows.h>

#include <string>

#include "platform/runtime/utf16.h"

namespace toolkit::win32 {

// The run-time's converters; ill-formed input becomes U+FFFD.
using rtl::Utf16;
using rtl::Utf8;

// A window's whole text, however long.
std::wstring WindowText(HWND Window);

}  // namespace toolkit::win32
