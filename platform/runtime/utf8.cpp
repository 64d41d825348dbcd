// SPDX-License-Identifier: MIT
#include "platform/runtime/utf8.h"

#include <cstdint>
#include <cstring>

namespace rtl {

void AppendUtf8(std::string& out, char32_t c) {
  char bytes[kUtf8MaxLength];
  out.append(bytes, EncodeUtf8(c, bytes));
}

std::size_t AsciiPrefix(std::string_view text) noexcept {
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Eight bytes at a time, then byte by byte from the block that holds a byte above 0x7F.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t block;
    std::memcpy(&block, text.data() + i, 8);
    if (block & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

std::size_t ValidUtf8Prefix(std::string_view text, bool& incomplete) noexcept {
  incomplete = false;
  std::size_t i = 0;
  while ((i += AsciiPrefix(text.substr(i))) < text.size()) {
    const TUtf8Char c = DecodeUtf8(text.substr(i));
    if (c.Status != TUtf8Status::Valid) {
      incomplete = c.Status == TUtf8Status::CutOff;
      return i;
    }
    i += c.Length;
  }
  return text.size();
}

}  // namespace rtl
