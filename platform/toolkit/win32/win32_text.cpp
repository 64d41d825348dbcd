// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

std::wstring WindowText(HWND Window) {
  const int length = GetWindowTextLengthW(Window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(Window, text.data(), length + 1);
  // GetWindowTextLengthW may report more than the text holds, so the copied count decides; this
  // also drops the terminator's place, 6 characters becoming 5.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace toolkit::win32
