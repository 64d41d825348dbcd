// SPDX-License-Identifier: MIT
// The number syntax as a step of its own: a text scanned into its parts (sign, integer digits,
// fraction digits, exponent, and the integer its leading digits form) without converting it to a
// floating-point value; TryNumberValue (text_to_float.h) converts the parts by the value rule.
//
// The syntax: optional spaces (the space character only), an optional sign, a mantissa of digits
// with an optional decimal separator (at least a digit or the separator), an optional exponent
// ("E" or "e", an optional sign, digits taken while the exponent so far is below 500), optional
// spaces. Optionally, group marks between the integer part's digits in groups of three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/runtime/decimal_separator.h"

namespace rtl {

struct TNumberSyntax {
  TDecimalSeparator Decimal;
  // ASCII characters that may group the integer part's digits ("," or "." or " ", or two of
  // them); empty: no grouping. A group mark stands only between two digits; a number uses one
  // mark throughout, its first group holds one to three digits and every later one exactly three.
  // None of them may be the decimal separator.
  std::string_view GroupMarks;
};

// A number's parts as they stand in its text.
struct TNumberText {
  bool Negative = false;
  // The integer part's digits, with the group marks between them when GroupMark is set.
  std::string_view Integer;
  // The digits after the decimal separator.
  std::string_view Fraction;
  // The exponent as read, sign applied: its magnitude is at most 4999.
  std::int32_t Exponent = 0;
  // The mark that grouped the integer part, 0 when none did.
  char GroupMark = 0;
  // The integer the mantissa's first digits form, gathered while it takes any further digit
  // without reaching 2^64 (19 digits at least, so every digit of most numbers), and where in the
  // text the first digit it could not take stands (null when it took them all): the conversion
  // passes over those digits once more only when there are more.
  std::uint64_t Leading = 0;
  const char* Rest = nullptr;
};

enum class TScan {
  Number,
  // A number but for its group marks: two kinds of mark, or a group of other than three digits
  // (or a first group of more than three).
  BadGrouping,
  NotANumber,
};

namespace number_syntax_detail {

inline bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The mantissa's digits as they are scanned: the first ones into TNumberText::Leading.
class TLeadingDigits {
 public:
  void Take(const char* digit) noexcept {
    if (leading_ <= kLargestBeforeDigit) [[likely]] {
      leading_ = leading_ * 10 + static_cast<unsigned>(*digit - '0');
    } else if (rest_ == nullptr) {
      rest_ = digit;
    }
  }
  void Store(TNumberText& number) const noexcept {
    number.Leading = leading_;
    number.Rest = rest_;
  }

 private:
  // The largest integer that takes any further digit without reaching 2^64.
  static constexpr std::uint64_t kLargestBeforeDigit = (UINT64_MAX - 9) / 10;
  std::uint64_t leading_ = 0;
  const char* rest_ = nullptr;
};

// Whether text continues at i with the separator; the first byte alone decides for most texts.
inline bool SeparatorAt(std::string_view text, std::size_t i, TDecimalSeparator separator) noexcept {
  const std::string_view point = separator.Text();
  if (i >= text.size() || text[i] != point[0]) return false;
  return point.size() == 1 || text.substr(i).starts_with(point);
}

// The groups after the integer part's first run of digits, which began at start and ends at i:
// each a mark of marks followed by digits. Returns where the integer part ends; mark is the one
// mark used and bad tells whether the groups break the rule of threes.
std::size_t ScanGroups(std::string_view text, std::size_t start, std::size_t i, std::string_view marks,
                       TLeadingDigits& digits, char& mark, bool& bad) noexcept;

}  // namespace number_syntax_detail

// Scans text by the syntax; number holds its parts when the result is TScan::Number, and is
// unspecified otherwise. Inline: reading a number is on the Calculate command's path, where the
// parts stay in registers on their way to the conversion.
[[gnu::always_inline]] inline TScan ScanNumber(std::string_view text, const TNumberSyntax& syntax,
                                              TNumberText& number) noexcept {
  using number_syntax_detail::IsDigit;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  number.Negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) number.Negative = text[i++] == '-';

  number_syntax_detail::TLeadingDigits digits;
  const std::size_t integer_start = i;
  for (; i < n && IsDigit(text[i]); ++i) digits.Take(&text[i]);
  char mark = 0;
  bool bad_grouping = false;
  if (!syntax.GroupMarks.empty() && i != integer_start) [[unlikely]] {
    i = number_syntax_detail::ScanGroups(text, integer_start, i, syntax.GroupMarks, digits, mark, bad_grouping);
  }
  number.Integer = text.substr(integer_start, i - integer_start);
  bool has_mantissa = i != integer_start;

  std::size_t fraction_start = i;
  if (number_syntax_detail::SeparatorAt(text, i, syntax.Decimal)) {
    i += syntax.Decimal.Text().size();
    has_mantissa = true;
    fraction_start = i;
    for (; i < n && IsDigit(text[i]); ++i) digits.Take(&text[i]);
  }
  number.Fraction = text.substr(fraction_start, i - fraction_start);
  if (!has_mantissa) return TScan::NotANumber;

  // Exponent digits are taken only while the exponent so far is below 500, so 4999 is the
  // largest that can be read and a digit left over makes the text invalid.
  std::int32_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    for (; i < n && IsDigit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  number.Exponent = exponent;

  while (i < n && text[i] == ' ') ++i;
  if (i != n) return TScan::NotANumber;
  if (bad_grouping) return TScan::BadGrouping;
  number.GroupMark = mark;
  digits.Store(number);
  return TScan::Number;
}

}  // namespace rtl
