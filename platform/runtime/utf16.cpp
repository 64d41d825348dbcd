// SPDX-License-Identifier: MIT
#include "platform/runtime/utf16.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <limits>
#include <stdexcept>

namespace rtl {

namespace {

// Converts each way with two calls to Windows, the first to measure and the second to fill a
// string of exactly that size. Lengths go to Windows as int, so text longer than that holds throws
// std::length_error instead of being cut.
int LengthOf(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
  return static_cast<int>(size);
}

}  // namespace

std::wstring Utf16(std::string_view Utf8) {
  // Windows takes a length of zero as an error, so empty text is answered here.
  if (Utf8.empty()) return {};
  const int length = LengthOf(Utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), length, result.data(), size);
  return result;
}

std::string Utf8(std::wstring_view Utf16, TIllFormed IllFormed) {
  if (Utf16.empty()) return {};
  const int length = LengthOf(Utf16.size());
  // With this flag an unpaired surrogate makes the measuring call return 0, which ends in the
  // empty result below.
  const DWORD flags = IllFormed == TIllFormed::Refuse ? WC_ERR_INVALID_CHARS : 0;
  const int size = WideCharToMultiByte(CP_UTF8, flags, Utf16.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, flags, Utf16.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace rtl
