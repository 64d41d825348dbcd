// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_text.h"

#include <limits>
#include <stdexcept>

namespace toolkit::win32 {

std::wstring Utf16(std::string_view Utf8) {
  if (Utf8.empty()) return {};
  if (Utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
  const int length = static_cast<int>(Utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), length, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), length, result.data(), size);
  return result;
}

std::string Utf8(std::wstring_view Utf16) {
  if (Utf16.empty()) return {};
  if (Utf16.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
  const int length = static_cast<int>(Utf16.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

std::wstring WindowText(HWND Window) {
  const int length = GetWindowTextLengthW(Window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(Window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace toolkit::win32
