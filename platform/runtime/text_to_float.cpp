// SPDX-License-Identifier: MIT
// The reader: one pass over the text by the number syntax, its mantissa's digits gathered by one
// of two accumulators that give the same value: a 64-bit integer while that is exact (the fast
// reader), or an extended step for every digit (the rule itself).
#include "platform/runtime/text_to_float.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/runtime/errors.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/powers_of_ten.h"

namespace rtl {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The mantissa's digits by the number rule: for each digit, times ten, then plus the digit, each
// step rounded in extended precision.
class TExtendedDigits {
 public:
  TExtendedDigits() = default;
  explicit TExtendedDigits(Extended start) noexcept : value_(start) {}
  void Add(int digit) noexcept {
    value_ = value_ * 10;
    value_ = value_ + digit;
  }
  Extended Value() const noexcept { return value_; }

 private:
  Extended value_ = 0;
};

// The same value with fewer extended steps. While the digits so far form an integer below 2^64,
// every step of the rule is exact, since the 64-bit significand holds any such integer: so they
// are accumulated in a 64-bit integer (19 significant digits at least) and converted once. From
// the digit that could leave that range on, the rule goes on in extended precision from the
// integer's exact extended value, so the result is the rule's to the last bit.
class TIntegerDigits {
 public:
  void Add(int digit) noexcept {
    if (!extended_) [[likely]] {
      if (integer_ <= kLargestBeforeDigit) [[likely]] {
        integer_ = integer_ * 10 + static_cast<unsigned>(digit);
        return;
      }
      extended_ = true;
      rest_ = TExtendedDigits(static_cast<Extended>(integer_));
    }
    rest_.Add(digit);
  }
  Extended Value() const noexcept { return extended_ ? rest_.Value() : static_cast<Extended>(integer_); }

 private:
  // The largest integer that takes any further digit without reaching 2^64.
  static constexpr std::uint64_t kLargestBeforeDigit = (UINT64_MAX - 9) / 10;

  std::uint64_t integer_ = 0;
  bool extended_ = false;
  TExtendedDigits rest_;
};

// Whether text continues at i with the separator; the first byte alone decides for most texts.
inline bool SeparatorAt(std::string_view text, std::size_t i, TDecimalSeparator separator) noexcept {
  const std::string_view point = separator.Text();
  if (i >= text.size() || text[i] != point[0]) return false;
  return point.size() == 1 || text.substr(i).starts_with(point);
}

// The number syntax, with the mantissa's digits accumulated by TDigits; a NaN when the text is not
// a number (no text reads as a NaN). Runs in the program's x87 mode; no step raises a fault. The
// value comes back in an x87 register: through memory, an extended value waits for its store.
template <typename TDigits>
Extended TextToExtended(std::string_view text, TDecimalSeparator separator) noexcept {
  constexpr Extended kNotANumber = std::numeric_limits<Extended>::quiet_NaN();
  const TExtendedMode mode;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  TDigits mantissa;
  bool has_mantissa = false;
  std::int64_t fraction_digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) {
    mantissa.Add(text[i] - '0');
    has_mantissa = true;
  }
  if (SeparatorAt(text, i, separator)) {
    i += separator.Text().size();
    has_mantissa = true;
    for (; i < n && IsDigit(text[i]); ++i) {
      mantissa.Add(text[i] - '0');
      ++fraction_digits;
    }
  }
  if (!has_mantissa) return kNotANumber;

  // Exponent: digits are taken only while the exponent so far is below 500, so 4999 is the
  // largest that can be read and a digit left over makes the text invalid.
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    for (; i < n && IsDigit(text[i]) && exponent < 500; ++i) exponent = exponent * 10 + (text[i] - '0');
    if (exponent_negative) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) return kNotANumber;

  Extended magnitude = ScaleByPowerOfTen(mantissa.Value(), exponent - fraction_digits);
  FpuBarrier(magnitude);  // formed before the caller's mode comes back
  if (std::isinf(magnitude)) return kNotANumber;
  return negative ? -magnitude : magnitude;
}

bool IsNaN(Extended value) noexcept { return value != value; }

[[noreturn, gnu::noinline]] void RaiseNotANumber(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

// The reading with the mantissa's digits accumulated by TDigits, into value when it is a number.
template <typename TDigits>
bool TryRead(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  const Extended read = TextToExtended<TDigits>(text, separator);
  if (IsNaN(read)) return false;
  value = read;
  return true;
}

}  // namespace

bool TryTextToFloat(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  return TryRead<TIntegerDigits>(text, value, separator);
}

bool TryTextToFloatDigitByDigit(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  return TryRead<TExtendedDigits>(text, value, separator);
}

Extended StrToFloat(std::string_view text, TDecimalSeparator separator) {
  const Extended read = TextToExtended<TIntegerDigits>(text, separator);
  if (IsNaN(read)) [[unlikely]] RaiseNotANumber(text);
  return read;
}

}  // namespace rtl
