// SPDX-License-Identifier: MIT
// UTF-8 and the UTF-16 of the Windows API, by the run-time's conversions: ill-formed input
// becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/utf16.h"

namespace cli {

inline std::wstring WideFromUtf8(std::string_view text) { return rtl::Utf16(text); }
inline std::string Utf8FromWide(std::wstring_view text) { return rtl::Utf8(text); }

}  // namespace cli
