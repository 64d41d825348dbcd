// SPDX-License-Identifier: MIT
// Reading numbers in the program's syntax and writing them in the 15-digit general format.
#include "platform/runtime/float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/fpu.h"

namespace {

using rtl::Extended;
using rtl::TDecimalSeparator;

const TDecimalSeparator kDot(U'.');
const TDecimalSeparator kComma(U',');

// The double a text is held as, or none when it does not convert.
std::optional<double> Held(const std::string& text, TDecimalSeparator separator = kDot) {
  Extended value;
  if (!rtl::TryTextToFloat(text, value, separator)) return std::nullopt;
  return rtl::HoldAsDouble(value);
}

struct ReadCase {
  const char* text;
  std::optional<double> held;  // none: not a number
};

void ExpectReads(std::initializer_list<ReadCase> cases, TDecimalSeparator separator = kDot) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    const std::optional<double> held = Held(c.text, separator);
    ASSERT_EQ(held.has_value(), c.held.has_value());
    if (held) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*held), std::bit_cast<std::uint64_t>(*c.held))
          << *held << " vs " << *c.held;
    }
  }
}

constexpr std::nullopt_t kInvalid = std::nullopt;

TEST(TextToFloat, SpacesOnlyTheSpaceCharacterAroundTheNumber) {
  ExpectReads({
      {"50", 50},       {" 50", 50},     {"50 ", 50},     {"   50   ", 50},
      {"\t50", kInvalid}, {"50\t", kInvalid}, {"5 0", kInvalid}, {"50 m3/h", kInvalid},
      {"\n50", kInvalid}, {"50\xC2\xA0", kInvalid},  // no-break space
      {"", kInvalid},   {" ", kInvalid},
  });
}

TEST(TextToFloat, OptionalSignDirectlyBeforeTheMantissa) {
  ExpectReads({
      {"+50", 50},   {"-50", -50},   {" -50 ", -50},  {"-0", -0.0},
      {"-", kInvalid}, {"+", kInvalid}, {"- 5", kInvalid}, {"--5", kInvalid},
      {"+-5", kInvalid}, {"5-", kInvalid},
  });
}

TEST(TextToFloat, MantissaNeedsADigitOrTheSeparator) {
  ExpectReads({
      {"50.", 50},    {".5", 0.5},    {"0.5", 0.5},  {".", 0.0},   {"-.", -0.0},
      {"12.5", 12.5}, {"007", 7},     {"1.2.3", kInvalid}, {"1,5", kInvalid},
      {"1 .5", kInvalid}, {"..", kInvalid},
  });
}

TEST(TextToFloat, ExponentWithOptionalSignAndDigits) {
  ExpectReads({
      {"50e", 50},     {"50E", 50},      {"1e+", 1},       {"1e-", 1},
      {".5e2", 50},    {"1E5", 1e5},     {"1e-5", 1e-5},   {"1e+05", 1e5},
      {".e5", 0},      {"1e0000000000005", 1e5},
      {"e5", kInvalid}, {"1e 5", kInvalid}, {"1 e5", kInvalid}, {"1e5.5", kInvalid},
      {"1ee5", kInvalid}, {"1e+-5", kInvalid},
  });
}

// Exponent digits are taken while the exponent so far is below 500: 4999 is the largest, and a
// digit left over is not part of any number.
TEST(TextToFloat, ExponentDigitsStopAt500OrMore) {
  ExpectReads({
      {"1e-4999", 0}, {"1e-400", 0}, {"1e-320", 1e-320}, {"1e308", 1e308},
      {"1e5000", kInvalid}, {"1e5001", kInvalid}, {"1e-5000", kInvalid}, {"1e49999", kInvalid},
  });
  Extended value;
  EXPECT_TRUE(rtl::TryTextToFloat("1e500", value, kDot));
  EXPECT_TRUE(rtl::TryTextToFloat("1e4932", value, kDot));
  EXPECT_FALSE(rtl::TryTextToFloat("1e4933", value, kDot)) << "beyond the extended range";
  EXPECT_FALSE(rtl::TryTextToFloat("1e4999", value, kDot)) << "beyond the extended range";
}

TEST(TextToFloat, NothingButDigitsSignsSeparatorAndExponent) {
  ExpectReads({
      {"INF", kInvalid}, {"NAN", kInvalid},   {"inf", kInvalid},  {"0x10", kInvalid},
      {"1,000", kInvalid}, {"50%", kInvalid}, {"$5", kInvalid},   {"\xEF\xBC\x95\xEF\xBC\x90", kInvalid},
  });
  Extended value;
  EXPECT_FALSE(rtl::TryTextToFloat(std::string_view("5\0", 2), value, kDot)) << "embedded NUL";
}

// Digits accumulate in one extended value and one division scales them: 0.1 is the extended
// value nearest 0.1, not the double.
TEST(TextToFloat, ValueIsTheExtendedAccumulationScaled) {
  Extended value;
  ASSERT_TRUE(rtl::TryTextToFloat("0.1", value, kDot));
  EXPECT_EQ(value, 0.1L);
  ASSERT_TRUE(rtl::TryTextToFloat("3.65", value, kDot));
  EXPECT_EQ(value, 3.65L);
  ASSERT_TRUE(rtl::TryTextToFloat("18446744073709551617", value, kDot));  // 2^64 + 1
  EXPECT_EQ(value, 18446744073709551616.0L);
  const std::string tiny = "0." + std::string(400, '0') + "1";
  EXPECT_EQ(Held(tiny), 0.0);
  const std::string huge(5000, '9');  // the accumulator itself leaves the extended range
  EXPECT_FALSE(rtl::TryTextToFloat(huge, value, kDot));
  EXPECT_EQ(Held("0." + huge), kInvalid);
  EXPECT_EQ(Held(huge + "e-6000"), kInvalid) << "exponent digits left over";
}

TEST(TextToFloat, SeparatorIsTheOneGiven) {
  ExpectReads({{"1,5", 1.5}, {",5", 0.5}, {"1.5", kInvalid}, {"-,", -0.0}}, kComma);
  const TDecimalSeparator momayyez(U'\u066B');  // a separator that is not ASCII
  ExpectReads({{"1\u066B5", 1.5}, {"1.5", kInvalid}, {"1\xD9", kInvalid}}, momayyez);
}

TEST(StrToFloat, ConversionErrorQuotesTheWholeTextAsTyped) {
  rtl::SetDecimalSeparator(kDot);
  for (const std::string text : {"", " 5 0 ", "abc", "1e5000", "'", "流量"}) {
    try {
      rtl::StrToFloat(text);
      ADD_FAILURE() << text;
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    }
  }
  EXPECT_EQ(rtl::StrToFloat(" 12.5 "), 12.5L);
}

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
    EXPECT_EQ(rtl::FloatToStr(c.value, kDot), c.text) << static_cast<double>(c.value);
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
  EXPECT_EQ(rtl::FloatToStr(0.5, TDecimalSeparator(U'\u066B')), "0\u066B5");
}

// Writing, reading back and writing again gives the same text, over doubles of every kind.
TEST(FloatToStr, TextSurvivesReadingBack) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> decade(-330, 310);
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
      const std::optional<double> back = Held(text, separator);
      ASSERT_TRUE(back.has_value()) << text;
      ASSERT_EQ(rtl::FloatToStr(*back, separator), text) << value;
    }
  }
}

TEST(SeparatorFromText, OneCharacterOnly) {
  EXPECT_EQ(rtl::SeparatorFromText(","), kComma);
  EXPECT_EQ(rtl::SeparatorFromText("\u066B"), TDecimalSeparator(U'\u066B'));
  EXPECT_EQ(rtl::SeparatorFromText(""), std::nullopt);
  EXPECT_EQ(rtl::SeparatorFromText(",,"), std::nullopt);
  EXPECT_EQ(rtl::SeparatorFromText("\xD9"), std::nullopt) << "a cut-off UTF-8 sequence";
  EXPECT_EQ(rtl::SeparatorFromText("\xC0\xAE"), std::nullopt) << "an overlong \".\"";
}

}  // namespace
