// SPDX-License-Identifier: MIT
// The number syntax's group marks, off the path of numbers that have none.
#include "platform/runtime/number_syntax.h"

namespace rtl::number_syntax_detail {

std::size_t ScanGroups(std::string_view text, std::size_t start, std::size_t i, std::string_view marks,
                       TLeadingDigits& digits, char& mark, bool& bad) noexcept {
  const std::size_t n = text.size();
  const std::size_t first_group = i - start;
  while (i + 1 < n && marks.find(text[i]) != std::string_view::npos && IsDigit(text[i + 1])) {
    if (mark != 0 && text[i] != mark) bad = true;
    mark = text[i++];
    const std::size_t group_start = i;
    for (; i < n && IsDigit(text[i]); ++i) digits.Take(&text[i]);
    if (i - group_start != 3) bad = true;
  }
  if (mark != 0 && first_group > 3) bad = true;
  return i;
}

}  // namespace rtl::number_syntax_detail
