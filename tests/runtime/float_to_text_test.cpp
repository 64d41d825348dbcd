// SPDX-License-Identifier: MIT
// Writing numbers in the 15-digit general format, and reading the written text back.
#include "platform/runtime/float_to_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"
#include "tests/support/failures.h"

namespace {

using rtl::Extended;
using rtl::TDecimalSeparator;
using test_support::TFailures;

const TDecimalSeparator kDot(U'.');
const TDecimalSeparator kComma(U',');

struct WriteCase {
  Extended value;
  const char* text;
};

TEST(FloatToStr, GeneralFormatFifteenDigits) {
  const WriteCase cases[] = {
      {81.4, "81.4"},
      {1000, "1000"},
      {2.0L / 3.0L, "0.666666666666667"},
      {0.0001234, "0.0001234"},
      {0.00001234, "1.234E-5"},
      {123456789012345, "123456789012345"},
      {1234567890123456, "1.23456789012346E15"},
      {1e20, "1E20"},
      {-3.5, "-3.5"},
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {0.5, "0.5"},
      {0.001, "0.001"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.5, "1E15"},       // the carry runs through every nine
      {0.99999999999999999, "1"},
      {100, "100"},
      {1e100, "1E100"},
      {-1.5e-300, "-1.5E-300"},
      {DBL_MAX, "1.79769313486232E308"},
      {DBL_MIN, "2.2250738585072E-308"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {131.90222374355528, "131.902223743555"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::FloatToStr(c.value, kDot), c.text);
    // A double is written as the extended value it widens to.
    const double as_double = static_cast<double>(c.value);
    if (static_cast<Extended>(as_double) == c.value) {
      EXPECT_EQ(rtl::FloatToStr(as_double, kDot), c.text);
    }
  }
}

// Values whose binary exponent the writer cannot read from a normal exponent field, and values
// that are not numbers.
TEST(FloatToStr, SubnormalsInfinitiesAndNaNs) {
  struct Case {
    const char* name;
    Extended value;
    const char* text;
  };
  const Case cases[] = {
      {"smallest subnormal double", 4.9406564584124654e-324, "4.94065645841247E-324"},
      {"largest subnormal double", 2.2250738585072009e-308, "2.2250738585072E-308"},
      {"a subnormal double: 2024 of the smallest", -1e-320, "-9.99988867182683E-321"},
      {"smallest extended subnormal", std::numeric_limits<Extended>::denorm_min(), "3.64519953188247E-4951"},
      {"an extended subnormal: the one nearest 1e-4940", 1e-4940L, "9.99999999996053E-4941"},
      {"infinity", HUGE_VALL, "INF"},
      {"minus infinity", -HUGE_VALL, "-INF"},
      {"NaN", std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rtl::FloatToStr(c.value, kDot), c.text);
    const double as_double = static_cast<double>(c.value);
    if (static_cast<Extended>(as_double) == c.value || std::isnan(c.value)) {
      EXPECT_EQ(rtl::FloatToStr(as_double, kDot), c.text);
    }
  }
}

// The writer copies digits in fixed blocks; nothing may land past the buffer's capacity, and the
// text itself stays within the longest there is.
TEST(FloatToText, StaysInsideItsBuffer) {
  const TDecimalSeparator four_bytes(U'\U0001F4A7');  // a separator of four UTF-8 bytes
  const Extended values[] = {-0.000123456789012345L, -12345678901234.5L, -123456789012345L,
                             -1.23456789012345e-300L, -1.23456789012345e-4900L, -999999999999999.5L,
                             -100000000000000L, -1e15L, -0.001L};
  for (const Extended value : values) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(value));
    char buffer[rtl::kFloatTextCapacity + 16];
    std::memset(buffer, '#', sizeof buffer);
    const std::size_t length = rtl::FloatToText(buffer, value, four_bytes);
    EXPECT_LE(length, 26u);
    EXPECT_EQ(std::string(buffer + rtl::kFloatTextCapacity, 16), std::string(16, '#'));
  }
}

// Rounding looks at the 16th digit of an 18-digit integer formed in extended precision, not at
// the exact decimal value of the double: this double lies just below ...2185.
TEST(FloatToStr, RoundsTheEighteenDigitIntegerHalfUp) {
  EXPECT_EQ(rtl::FloatToStr(332.9419722662185, kDot), "332.941972266219");
}

// Just above 2^-681 and 2^-877 the exponent estimate is one too high; the text must still start
// with its first significant digit.
TEST(FloatToStr, ExponentEstimateOneTooHigh) {
  EXPECT_EQ(rtl::FloatToStr(std::ldexp(1.0, -681), kDot), "9.96719495109757E-206");
  EXPECT_EQ(rtl::FloatToStr(std::ldexp(1.0, -877), kDot), "9.9241610332961E-265");
}

TEST(FloatToStr, WritesTheSeparatorGiven) {
  EXPECT_EQ(rtl::FloatToStr(74.8959607052133, kComma), "74,8959607052133");
  EXPECT_EQ(rtl::FloatToStr(1.234e-5, kComma), "1,234E-5");
  const TDecimalSeparator momayyez(U'\u066B');  // two UTF-8 bytes
  EXPECT_EQ(rtl::FloatToStr(0.5, momayyez), "0\u066B5");
  EXPECT_EQ(rtl::FloatToStr(74.8959607052133, momayyez), "74\u066B8959607052133");
  EXPECT_EQ(rtl::FloatToStr(1.234e-5, momayyez), "1\u066B234E-5");
  EXPECT_EQ(rtl::FloatToStr(-0.0001234, momayyez), "-0\u066B0001234");
}

// The double a text reads back as, or none when it does not convert.
std::optional<double> ReadBack(const std::string& text, TDecimalSeparator separator) {
  Extended value;
  if (!rtl::TryTextToFloat(text, value, separator)) return std::nullopt;
  return rtl::HoldAsDouble(value);
}

// Writing, reading back and writing again gives the same text, over doubles of every kind.
TEST(FloatToStr, TextSurvivesReadingBack) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> decade(-330, 310);
  TFailures failures;
  for (int i = 0; i < 200000; ++i) {
    double value;
    switch (i % 4) {
      case 0: value = std::bit_cast<double>(random()); break;                         // any bits
      case 1: value = std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFF); break;  // subnormal
      case 2: value = std::pow(10.0, decade(random)); break;
      default: value = std::uniform_real_distribution<double>(-1e6, 1e6)(random); break;
    }
    if (!std::isfinite(value)) continue;
    for (TDecimalSeparator separator : {kDot, kComma}) {
      const std::string text = rtl::FloatToStr(value, separator);
      const std::optional<double> back = ReadBack(text, separator);
      const std::string again = back ? rtl::FloatToStr(*back, separator) : "(not read)";
      if (again != text) failures.Add(text + " read back and written: " + again);
      if (rtl::FloatToStr(static_cast<Extended>(value), separator) != text) {
        failures.Add(text + ": the extended overload writes otherwise");
      }
    }
  }
  failures.Expect();
}

}  // namespace
