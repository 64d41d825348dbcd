// SPDX-License-Identifier: MIT
#include "platform/runtime/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/runtime/errors.h"
#include "platform/runtime/powers_of_ten.h"

namespace rtl {

namespace {

TDecimalSeparator g_separator;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The one code point of a UTF-8 text, or nothing when it holds any other number of them.
bool SingleCodePoint(std::string_view s, char32_t& c) noexcept {
  if (s.empty()) return false;
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t len;
  if (b0 < 0x80) {
    len = 1;
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    c = b0 & 0x07;
  } else {
    return false;
  }
  if (s.size() != len) return false;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
  return c >= kMinForLength[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The fields of an extended value: 64-bit significand with its explicit leading bit, then sign
// and 15-bit biased exponent.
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
  constexpr std::uint64_t kTenTo18 = 1000000000000000000;
  std::uint64_t n = RoundToInteger(scaled);
  while (n >= kTenTo18) {
    const std::uint64_t quotient = n / 10;
    const std::uint64_t remainder = n % 10;
    n = quotient + (remainder > 5 || (remainder == 5 && (quotient & 1) != 0));
    ++e;
  }
  return n;
}

// n < 10^8 as exactly eight digits, two at a time.
inline void WriteEightDigits(std::uint32_t n, char* out) noexcept {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (int k = 6; k >= 0; k -= 2) {
    const std::uint32_t pair = n % 100;
    n /= 100;
    out[k] = kPairs[2 * pair];
    out[k + 1] = kPairs[2 * pair + 1];
  }
}

}  // namespace

std::optional<TDecimalSeparator> SeparatorFromText(std::string_view text) noexcept {
  char32_t c;
  if (!SingleCodePoint(text, c)) return std::nullopt;
  return TDecimalSeparator(c);
}

TDecimalSeparator DecimalSeparator() noexcept { return g_separator; }

void SetDecimalSeparator(TDecimalSeparator separator) noexcept { g_separator = separator; }

bool TryTextToFloat(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Mantissa: every digit goes into one extended accumulator, times ten then plus the digit.
  Extended mantissa = 0;
  bool has_mantissa = false;
  std::int64_t fraction_digits = 0;
  for (; i < n && IsDigit(text[i]); ++i) {
    mantissa = mantissa * 10;
    mantissa = mantissa + (text[i] - '0');
    has_mantissa = true;
  }
  if (text.substr(i).starts_with(separator.Text())) {
    i += separator.Text().size();
    has_mantissa = true;
    for (; i < n && IsDigit(text[i]); ++i) {
      mantissa = mantissa * 10;
      mantissa = mantissa + (text[i] - '0');
      ++fraction_digits;
    }
  }
  if (!has_mantissa) return false;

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
  if (i != n) return false;

  const Extended magnitude = ScaleByPowerOfTen(mantissa, exponent - fraction_digits);
  if (std::isinf(magnitude)) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TryTextToFloat(text, value, g_separator)) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw EConvertError(std::move(message));
  }
  return value;
}

std::size_t FloatToText(char* buffer, Extended value, TDecimalSeparator separator) noexcept {
  char* out = buffer;
  auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
  const TExtendedFields fields = FieldsOf(value);
  const int biased_exponent = fields.SignExponent & 0x7FFF;
  const bool negative = (fields.SignExponent & 0x8000) != 0;
  if (biased_exponent == 0x7FFF) {
    put(fields.Significand << 1 != 0 ? "NAN" : negative ? "-INF" : "INF");
    return static_cast<std::size_t>(out - buffer);
  }
  if (fields.Significand == 0) {
    *out++ = '0';
    return 1;
  }
  const Extended magnitude = negative ? -value : value;

  // Decimal exponent e with magnitude = 0.d1d2… · 10^e, estimated from the binary exponent
  // (19728/65536 is just below log10 2), then corrected by the size of the 18-digit integer.
  const int binary_exponent = biased_exponent != 0 ? biased_exponent - 16383 : std::ilogb(magnitude);
  int e = ((binary_exponent * 19728) >> 16) + 1;
  // magnitude · 10^(18 − e) rounded to a whole number N, ties to even; when N reaches 10^18 it
  // is divided by ten once more (in extended precision) and rounded again, ties to even.
  std::uint64_t whole = EighteenDigitInteger(ScaleByPowerOfTen(magnitude, 18 - e), e);
  // Just above a few powers of two (2^-681, 2^-877) the estimate is one too high and the
  // integer has only 17 digits; one more factor of ten keeps 18 digits and the first non-zero.
  if (whole < 100000000000000000) {
    whole *= 10;
    --e;
  }

  // The 18 digits, rounded half up at the 15th by the 16th alone, carrying through nines; the
  // 17th and 18th play no part, so only the first 16 are written out.
  char digits[16];
  const std::uint64_t first16 = whole / 100;
  WriteEightDigits(static_cast<std::uint32_t>(first16 / 100000000), digits);
  WriteEightDigits(static_cast<std::uint32_t>(first16 % 100000000), digits + 8);
  int count = 15;
  if (digits[15] >= '5') {
    int k = 14;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k >= 0) {
      ++digits[k];
    } else {
      digits[0] = '1';
      ++e;
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  const std::string_view point = separator.Text();
  auto put_digits = [&](int from, int to) { put({digits + from, static_cast<std::size_t>(to - from)}); };
  if (negative) *out++ = '-';
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      *out++ = '0';
      put(point);
      out = std::fill_n(out, -e, '0');
      put_digits(0, count);
    } else if (count <= e) {
      put_digits(0, count);
      out = std::fill_n(out, e - count, '0');
    } else {
      put_digits(0, e);
      put(point);
      put_digits(e, count);
    }
  } else {
    put_digits(0, 1);
    if (count > 1) {
      put(point);
      put_digits(1, count);
    }
    *out++ = 'E';
    int shown = e - 1;
    if (shown < 0) {
      *out++ = '-';
      shown = -shown;
    }
    char exponent[8];
    char* end = exponent + sizeof exponent;
    char* first = end;
    do {
      *--first = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown != 0);
    put({first, static_cast<std::size_t>(end - first)});
  }
  return static_cast<std::size_t>(out - buffer);
}

std::string FloatToStr(Extended value, TDecimalSeparator separator) {
  char text[kFloatTextCapacity];
  return std::string(text, FloatToText(text, value, separator));
}

std::string FloatToStr(Extended value) { return FloatToStr(value, g_separator); }

}  // namespace rtl
