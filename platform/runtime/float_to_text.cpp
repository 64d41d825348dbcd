// SPDX-License-Identifier: MIT
// The writer in two steps: the digit step scales the value to an 18-digit integer and rounds it to
// 15 digits, in integers; the format step lays the digits out in fixed point or scientific.
#include "platform/runtime/float_to_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/runtime/fpu.h"
#include "platform/runtime/powers_of_ten.h"

namespace rtl {

namespace {

// Fields of the extended format.
constexpr int kExponentBias = 16383;
constexpr int kLargestBiasedExponent = 0x7FFF;  // infinities and NaNs
constexpr std::uint16_t kSignBit = 0x8000;

// Fields of a double.
constexpr int kDoubleSignificandBits = 52;
constexpr std::uint64_t kDoubleSignificandMask = (std::uint64_t{1} << kDoubleSignificandBits) - 1;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleLargestBiasedExponent = 0x7FF;  // infinities and NaNs
constexpr int kDoubleSubnormalExponent = -1074;      // binary exponent of a subnormal's lowest bit

// The significand with its explicit leading bit, then sign and biased exponent.
struct TExtendedFields {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
};

TExtendedFields FieldsOf(Extended value) noexcept {
  TExtendedFields fields;
  std::memcpy(&fields.Significand, &value, sizeof fields.Significand);
  std::memcpy(&fields.SignExponent, reinterpret_cast<const char*>(&value) + 8, sizeof fields.SignExponent);
  return fields;
}

// The digit step's constants.
constexpr int kIntegerDigits = 18;                // digits of the integer they are rounded from
constexpr int kLog10Of2Times65536 = 19728;        // ⌊log10 2 · 2^16⌋, just below the true value
constexpr std::uint64_t kTenTo8 = 100000000;
constexpr std::uint64_t kTenTo14 = 100000000000000;
constexpr std::uint64_t kTenTo15 = 1000000000000000;
constexpr std::uint64_t kTenTo17 = 100000000000000000;
constexpr std::uint64_t kTenTo18 = 1000000000000000000;

// The format step's constants: decimal exponents e (value = 0.d1d2… · 10^e) written in fixed
// point; the others are written in scientific notation.
constexpr int kFixedLowest = -3;
constexpr int kFixedHighest = 15;

// A value below 2^63 rounded to the nearest integer, ties to even, by FISTP in the x87's rounding
// mode (the plain conversion would switch the control word to truncation and back).
std::uint64_t RoundToInteger(Extended whole) noexcept {
  std::int64_t n;
  asm("fistpll %0" : "=m"(n) : "t"(whole) : "st");
  return static_cast<std::uint64_t>(n);
}

// The scaled magnitude rounded to an integer of at most 18 digits, e growing by one when the
// rounded value reaches 10^18 and is divided by ten. The exponent estimate is at most one too
// low, so the scaled magnitude stays below 2.4 · 10^18 (under 2^63) and FISTP rounds it exactly
// as the x87 rounds a value to a whole number. The division is done in integers: the extended
// quotient N/10 of such an N keeps at least four fraction bits, so rounding it to a whole number
// rounds the decimal fraction r/10 (r = N mod 10) up above 5 and to even at 5.
std::uint64_t EighteenDigitInteger(Extended scaled, int& e) noexcept {
  std::uint64_t n = RoundToInteger(scaled);
  while (n >= kTenTo18) {
    const std::uint64_t quotient = n / 10;
    const std::uint64_t remainder = n % 10;
    n = quotient + (remainder > 5 || (remainder == 5 && (quotient & 1) != 0));
    ++e;
  }
  return n;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030;  // "00000000" as the bytes of a word

// n < 10^8 as eight ASCII digits in the bytes of a word, first digit in the lowest byte: the two
// halves of four digits, then of two, then single digits, each split in every lane at once.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t n) noexcept {
  std::uint64_t lanes = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
  std::uint64_t high = ((lanes * 10486) >> 20) & 0x0000007F0000007F;  // ⌊x / 100⌋ for x < 10^4
  lanes = high | ((lanes - 100 * high) << 16);
  high = ((lanes * 103) >> 10) & 0x000F000F000F000F;  // ⌊x / 10⌋ for x < 100
  lanes = high | ((lanes - 10 * high) << 8);
  return lanes | kEightZeros;
}

// The digit step's result: magnitude ≈ 0.d1d2…d15 · 10^Exponent with d1 ≠ 0, and Count digits
// before the trailing zeros. Digits holds d1…d15 followed by zeros, so the format step can copy a
// fixed 16 characters from any digit up to d15.
struct TShownDigits {
  char Digits[32];
  int Count;
  int Exponent;
};

// The digit step: magnitude (finite, non-zero) · 10^(18 − e) rounded to an 18-digit integer,
// e estimated from the binary exponent, then rounded half up at the 15th digit by the 16th alone.
[[gnu::always_inline]] inline TShownDigits ShownDigits(Extended magnitude, int binary_exponent) noexcept {
  int e = ((binary_exponent * kLog10Of2Times65536) >> 16) + 1;
  std::uint64_t whole = EighteenDigitInteger(ScaleByPowerOfTen(magnitude, kIntegerDigits - e), e);
  // Just above a few powers of two (2^-681, 2^-877) the estimate is one too high and the
  // integer has only 17 digits; one more factor of ten keeps 18 digits and the first non-zero.
  if (whole < kTenTo17) {
    whole *= 10;
    --e;
  }
  // The first 15 digits, rounded half up by the 16th; the 17th and 18th play no part. Adding
  // one carries through nines, and 15 nines carried become 10^15: one digit more, so e grows.
  std::uint64_t shown = whole / 1000 + ((whole / 100) % 10 >= 5);
  if (shown == kTenTo15) [[unlikely]] {
    shown = kTenTo14;
    ++e;
  }

  // 15 digits: 7 from the high part (its word's leading zero shifted out), then 8.
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(shown / kTenTo8)) >> 8;
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(shown % kTenTo8));
  const std::uint64_t words[4] = {high | (low << 56), (low >> 8) | (kEightZeros << 56), kEightZeros,
                                  kEightZeros};
  TShownDigits shown_digits;
  std::memcpy(shown_digits.Digits, words, sizeof words);
  // The last digit that is not 0: the highest non-zero byte of the words less "0".
  const std::uint64_t first8 = words[0] ^ kEightZeros;
  const std::uint64_t next8 = words[1] ^ kEightZeros;
  shown_digits.Count = next8 != 0 ? 8 + (63 - __builtin_clzll(next8)) / 8 + 1
                                  : (63 - __builtin_clzll(first8)) / 8 + 1;
  shown_digits.Exponent = e;
  return shown_digits;
}

// Fixed-size copies: the buffer has room for them past the end of the longest text.
inline char* Put16(char* out, const char* from, int length) noexcept {
  std::memcpy(out, from, 16);
  return out + length;
}

inline char* PutSeparator(char* out, TDecimalSeparator separator) noexcept {
  const std::string_view text = separator.Text();
  std::memcpy(out, text.data(), 4);
  return out + text.size();
}

// The format step: ±0.d1…dCount · 10^e in the general format, fixed point for e in −3 … 15,
// scientific otherwise.
std::size_t WriteGeneral(char* buffer, bool negative, const TShownDigits& shown,
                         TDecimalSeparator separator) noexcept {
  static constexpr char kZeros[16] = {'0', '0', '0', '0', '0', '0', '0', '0',
                                      '0', '0', '0', '0', '0', '0', '0', '0'};
  const char* const digits = shown.Digits;
  const int count = shown.Count;
  const int e = shown.Exponent;
  char* out = buffer;
  *out = '-';  // kept only for a negative value; otherwise the next character overwrites it
  out += negative;
  if (e >= kFixedLowest && e <= kFixedHighest) {
    if (e <= 0) {  // 0.000ddd
      *out++ = '0';
      out = PutSeparator(out, separator);
      out = Put16(out, kZeros, -e);
      out = Put16(out, digits, count);
    } else if (count <= e) {  // ddd000
      Put16(out, digits, count);
      Put16(out + count, kZeros, e - count);
      out += e;
    } else {  // ddd.ddd
      out = Put16(out, digits, e);
      out = PutSeparator(out, separator);
      out = Put16(out, digits + e, count - e);
    }
  } else {  // d.dddE-ddd
    *out++ = digits[0];
    if (count > 1) {
      out = PutSeparator(out, separator);
      out = Put16(out, digits + 1, count - 1);
    }
    *out++ = 'E';
    int shown_exponent = e - 1;
    if (shown_exponent < 0) {
      *out++ = '-';
      shown_exponent = -shown_exponent;
    }
    char exponent[8];
    char* end = exponent + sizeof exponent;
    char* first = end;
    do {
      *--first = static_cast<char>('0' + shown_exponent % 10);
      shown_exponent /= 10;
    } while (shown_exponent != 0);
    out = std::copy(first, end, out);
  }
  return static_cast<std::size_t>(out - buffer);
}

std::size_t WriteNonFinite(char* buffer, bool nan, bool negative) noexcept {
  const std::string_view text = nan ? "NAN" : negative ? "-INF" : "INF";
  std::memcpy(buffer, text.data(), text.size());
  return text.size();
}

}  // namespace

std::size_t FloatToText(char* buffer, Extended value, TDecimalSeparator separator) noexcept {
  const TExtendedMode mode;
  const TExtendedFields fields = FieldsOf(value);
  const int biased_exponent = fields.SignExponent & kLargestBiasedExponent;
  const bool negative = (fields.SignExponent & kSignBit) != 0;
  if (biased_exponent == kLargestBiasedExponent) [[unlikely]] {
    return WriteNonFinite(buffer, fields.Significand << 1 != 0, negative);
  }
  if (fields.Significand == 0) {
    buffer[0] = '0';
    return 1;
  }
  Extended magnitude = negative ? -value : value;
  FpuBarrier(magnitude);  // scaled in the program's mode
  const int binary_exponent = biased_exponent != 0 ? biased_exponent - kExponentBias : std::ilogb(magnitude);
  return WriteGeneral(buffer, negative, ShownDigits(magnitude, binary_exponent), separator);
}

std::size_t FloatToText(char* buffer, double value, TDecimalSeparator separator) noexcept {
  const TExtendedMode mode;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased_exponent = static_cast<int>(bits >> kDoubleSignificandBits) & kDoubleLargestBiasedExponent;
  const std::uint64_t significand = bits & kDoubleSignificandMask;
  const bool negative = (bits >> 63) != 0;
  if (biased_exponent == kDoubleLargestBiasedExponent) [[unlikely]] {
    return WriteNonFinite(buffer, significand != 0, negative);
  }
  if (biased_exponent == 0 && significand == 0) {
    buffer[0] = '0';
    return 1;
  }
  // The double widens to extended exactly; a subnormal double is a normal extended value.
  Extended magnitude = negative ? -value : value;
  FpuBarrier(magnitude);  // scaled in the program's mode
  const int binary_exponent = biased_exponent != 0 ? biased_exponent - kDoubleExponentBias
                                                   : kDoubleSubnormalExponent + std::bit_width(significand) - 1;
  return WriteGeneral(buffer, negative, ShownDigits(magnitude, binary_exponent), separator);
}

std::string FloatToStr(Extended value, TDecimalSeparator separator) {
  char text[kFloatTextCapacity];
  return std::string(text, FloatToText(text, value, separator));
}

std::string FloatToStr(double value, TDecimalSeparator separator) {
  char text[kFloatTextCapacity];
  return std::string(text, FloatToText(text, value, separator));
}

}  // namespace rtl
