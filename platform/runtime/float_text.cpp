#include "float_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>

#include "errors.h"
#include "powers_of_ten.h"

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

}  // namespace

TDecimalSeparator DecimalSeparator() noexcept { return g_separator; }

void SetDecimalSeparator(TDecimalSeparator separator) noexcept { g_separator = separator; }

TDecimalSeparator LocaleDecimalSeparator() {
  // A locale object of its own, so the process-wide C locale stays as it is.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return TDecimalSeparator();
  char32_t c = U'.';
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  const bool single = radix != nullptr && SingleCodePoint(radix, c);
  freelocale(locale);
  return single ? TDecimalSeparator(c) : TDecimalSeparator();
}

void ReadLocaleDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSeparator()); }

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

std::string FloatToStr(Extended value, TDecimalSeparator separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const bool negative = std::signbit(value);
  const Extended magnitude = std::fabs(value);

  // Decimal exponent e with magnitude = 0.d1d2… · 10^e, estimated from the binary exponent
  // (19728/65536 is just below log10 2), then corrected by the size of the 18-digit integer.
  const int binary_exponent = std::ilogb(magnitude);
  int e = ((binary_exponent * 19728) >> 16) + 1;
  Extended whole = std::rint(ScaleByPowerOfTen(magnitude, 18 - e));
  while (whole >= 1e18L) {
    whole = std::rint(whole / 10);
    ++e;
  }
  // Just above a few powers of two (2^-681, 2^-877) the estimate is one too high and the
  // integer has only 17 digits; one more factor of ten keeps 18 digits and the first non-zero.
  if (whole < 1e17L) {
    whole = whole * 10;
    --e;
  }

  // The 18 digits, rounded half up at the 15th by the 16th alone, carrying through nines.
  char digits[18];
  std::uint64_t n = static_cast<std::uint64_t>(whole);
  for (int k = 17; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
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

  std::string text;
  text.reserve(32);
  if (negative) text += '-';
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      text += '0';
      text += separator.Text();
      text.append(static_cast<std::size_t>(-e), '0');
      text.append(digits, static_cast<std::size_t>(count));
    } else if (count <= e) {
      text.append(digits, static_cast<std::size_t>(count));
      text.append(static_cast<std::size_t>(e - count), '0');
    } else {
      text.append(digits, static_cast<std::size_t>(e));
      text += separator.Text();
      text.append(digits + e, static_cast<std::size_t>(count - e));
    }
  } else {
    text += digits[0];
    if (count > 1) {
      text += separator.Text();
      text.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    text += 'E';
    int shown = e - 1;
    if (shown < 0) {
      text += '-';
      shown = -shown;
    }
    char buffer[8];
    int len = 0;
    do {
      buffer[len++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown != 0);
    while (len > 0) text += buffer[--len];
  }
  return text;
}

std::string FloatToStr(Extended value) { return FloatToStr(value, g_separator); }

}  // namespace rtl
