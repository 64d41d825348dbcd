// SPDX-License-Identifier: MIT
// The conversion of a scanned number (number_syntax.h) by the value rule, its mantissa's digits
// gathered in one of two ways that give the same value: from the 64-bit integer the scan
// gathered while that is exact (the fast reader), or by an extended step for every digit (the
// rule itself).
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
  explicit TExtendedDigits(Extended start) noexcept : value_(start) {}
  void Add(int digit) noexcept {
    value_ = value_ * 10;
    value_ = value_ + digit;
  }
  Extended Value() const noexcept { return value_; }

 private:
  Extended value_;
};

// Adds the digits of part to digits by the rule; the integer part's group marks are passed over.
void AddDigits(std::string_view part, TExtendedDigits& digits) noexcept {
  for (const char c : part) {
    if (IsDigit(c)) digits.Add(c - '0');
  }
}

// The mantissa's value by the rule, every digit an extended step.
struct TDigitByDigit {
  static Extended Mantissa(const TNumberText& number) noexcept {
    TExtendedDigits digits(0);
    AddDigits(number.Integer, digits);
    AddDigits(number.Fraction, digits);
    return digits.Value();
  }
};

// The same value with fewer extended steps. While the digits so far form an integer below 2^64,
// every step of the rule is exact, since the 64-bit significand holds any such integer: the scan
// gathered them in a 64-bit integer (19 significant digits at least), converted here once. From
// the digit that could leave that range on, the rule goes on in extended precision from the
// integer's exact extended value, so the result is the rule's to the last bit.
struct TFromLeading {
  static Extended Mantissa(const TNumberText& number) noexcept {
    const Extended leading = static_cast<Extended>(number.Leading);
    if (number.Rest == nullptr) [[likely]] return leading;
    TExtendedDigits digits(leading);
    const char* const fraction = number.Fraction.data();
    if (number.Rest < fraction) {
      AddDigits(number.Integer.substr(static_cast<std::size_t>(number.Rest - number.Integer.data())), digits);
      AddDigits(number.Fraction, digits);
    } else {
      AddDigits(number.Fraction.substr(static_cast<std::size_t>(number.Rest - fraction)), digits);
    }
    return digits.Value();
  }
};

// The value of a scanned number by the rule, its mantissa by TMantissa; a NaN when it overflows
// the extended range (no number's value is a NaN). Runs in the program's x87 mode; no step raises
// a fault. The value comes back in an x87 register: through memory, an extended value waits for
// its store.
template <typename TMantissa>
[[gnu::always_inline]] inline Extended ValueOf(const TNumberText& number) noexcept {
  const TExtendedMode mode;
  const std::int64_t scale = std::int64_t{number.Exponent} - static_cast<std::int64_t>(number.Fraction.size());
  Extended magnitude = ScaleByPowerOfTen(TMantissa::Mantissa(number), scale);
  FpuBarrier(magnitude);  // formed before the caller's mode comes back
  if (std::isinf(magnitude)) return std::numeric_limits<Extended>::quiet_NaN();
  return number.Negative ? -magnitude : magnitude;
}

// The number syntax with the given separator and no grouping, then the value; a NaN when the
// text is not a number.
template <typename TMantissa>
Extended TextToExtended(std::string_view text, TDecimalSeparator separator) noexcept {
  TNumberText number;
  if (ScanNumber(text, TNumberSyntax{separator, {}}, number) != TScan::Number) {
    return std::numeric_limits<Extended>::quiet_NaN();
  }
  return ValueOf<TMantissa>(number);
}

bool IsNaN(Extended value) noexcept { return value != value; }

bool Held(Extended read, Extended& value) noexcept {
  if (IsNaN(read)) return false;
  value = read;
  return true;
}

[[noreturn, gnu::noinline]] void RaiseNotANumber(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

}  // namespace

bool TryNumberValue(const TNumberText& number, Extended& value) noexcept {
  return Held(ValueOf<TFromLeading>(number), value);
}

bool TryTextToFloat(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  return Held(TextToExtended<TFromLeading>(text, separator), value);
}

bool TryTextToFloatDigitByDigit(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  return Held(TextToExtended<TDigitByDigit>(text, separator), value);
}

Extended StrToFloat(std::string_view text, TDecimalSeparator separator) {
  const Extended read = TextToExtended<TFromLeading>(text, separator);
  if (IsNaN(read)) [[unlikely]] RaiseNotANumber(text);
  return read;
}

}  // namespace rtl
