// SPDX-License-Identifier: MIT
// Reading numbers in the program's syntax, by the fast reader and by the digit-by-digit rule.
#include "platform/runtime/text_to_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/fpu.h"
#include "tests/support/extended_bits.h"
#include "tests/support/failures.h"

namespace {

using rtl::Extended;
using rtl::TDecimalSeparator;
using test_support::TFailures;
using testbits::Bits;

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

// What the reader makes of a text: the extended value's bits, or "invalid". Both readers are run;
// they must agree.
std::string ReadBits(std::string_view text, TDecimalSeparator separator = kDot) {
  Extended fast;
  Extended by_digits;
  const bool read = rtl::TryTextToFloat(text, fast, separator);
  const bool read_by_digits = rtl::TryTextToFloatDigitByDigit(text, by_digits, separator);
  EXPECT_EQ(read, read_by_digits) << "the readers disagree on whether it is a number";
  if (!read) return "invalid";
  EXPECT_EQ(Bits(fast), Bits(by_digits)) << "the readers disagree on the value";
  return Bits(fast);
}

void ExpectReads(std::initializer_list<ReadCase> cases, TDecimalSeparator separator = kDot) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
    const std::string bits = ReadBits(c.text, separator);
    const std::optional<double> held = Held(c.text, separator);
    EXPECT_EQ(held.has_value(), c.held.has_value());
    if (held && c.held) {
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

// The value is the digits accumulated one at a time (times ten, then plus the digit, each step
// rounded to extended), then scaled: not always the correctly rounded value of the decimal. Each
// expected pattern was worked out in exact rational arithmetic, step by step.
TEST(TextToFloat, ValueIsTheExtendedAccumulationScaled) {
  struct Case {
    const char* name;
    const char* text;
    const char* bits;
  };
  const Case cases[] = {
      {"0.1 is the extended value nearest 0.1, not the double", "0.1", "3ffbcccccccccccccccd"},
      {"3.65 likewise", "3.65", "4000e99999999999999a"},
      {"2^64 − 1: twenty digits, still exact", "18446744073709551615", "403effffffffffffffff"},
      {"2^64 + 1: the last step rounds, ties to even", "18446744073709551617", "403f8000000000000000"},
      {"30 digits: one bit below correct rounding", "123456789012345678901234567890",
       "405fc77487fb61b9f076"},
      {"29 digits: here the steps round correctly", "98765432109876543210987654321",
       "405f9f906ce17ffc4e9c"},
      {"a 1 and 25 nines: one bit above correct rounding", "19999999999999999999999999",
       "405384595161401484a1"},
      {"40 fraction digits", "0.3333333333333333333333333333333333333333", "3ffdaaaaaaaaaaaaaaaa"},
      {"29 digits scaled down by 10^20", "12345678901234567890123456789e-20", "4019eb79a2a06522c3e3"},
      {"leading zeros add nothing", "000000000000000000000000000000000012.5", "4002c800000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBits(c.text), c.bits);
  }
}

TEST(TextToFloat, BeyondTheRanges) {
  const std::string huge(5000, '9');  // the accumulator itself leaves the extended range
  struct Case {
    const char* name;
    std::string text;
    std::optional<double> held;
  };
  const Case cases[] = {
      {"400 zeros, then a 1", "0." + std::string(400, '0') + "1", 0.0},
      {"5000 nines", huge, kInvalid},
      {"5000 nines after the separator: their accumulation already overflows", "0." + huge, kInvalid},
      {"exponent digits left over", huge + "e-6000", kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadBits(c.text);
    EXPECT_EQ(Held(c.text), c.held);
  }
}

TEST(TextToFloat, SeparatorIsTheOneGiven) {
  ExpectReads({{"1,5", 1.5}, {",5", 0.5}, {"1.5", kInvalid}, {"-,", -0.0}}, kComma);
  const TDecimalSeparator momayyez(U'\u066B');  // a separator that is not ASCII
  ExpectReads({{"1\u066B5", 1.5}, {"\u066B5", 0.5}, {"-\u066B", -0.0}, {" 1\u066B5e1 ", 15},
               {"1.5", kInvalid}, {"1,5", kInvalid}, {"1\xD9", kInvalid}, {"1\xD9" "5", kInvalid},
               {"1\u066B5\u066B", kInvalid}},
              momayyez);
}

TEST(StrToFloat, ConversionErrorQuotesTheWholeTextAsTyped) {
  for (const std::string text : {"", " 5 0 ", "abc", "1e5000", "'", "流量"}) {
    SCOPED_TRACE("text \"" + text + "\"");
    try {
      rtl::StrToFloat(text, kDot);
      ADD_FAILURE() << "no error raised";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
    }
  }
  EXPECT_EQ(rtl::StrToFloat(" 12.5 ", kDot), 12.5L);
}

// Random texts of the kinds that stress the fast reader: long digit strings around the 19 digits
// a 64-bit integer holds, runs of nines and of zeros, leading zeros, many fraction digits,
// exponents near the 500 and 4999 limits, signs, spaces, three separators and stray characters.
class TTextMaker {
 public:
  explicit TTextMaker(std::uint64_t seed) : random_(seed) {}

  std::string Next(const std::string& separator) {
    std::string text;
    if (Chance(8)) text.append(Below(3), ' ');
    if (Chance(4)) text += Chance(2) ? '-' : '+';
    if (Chance(4)) text.append(Below(40), '0');
    text += Digits(IntegerLength());
    if (Chance(2)) {
      text += separator;
      if (Chance(6)) text.append(Below(30), '0');
      text += Digits(Chance(4) ? Below(80) : Below(12));
    }
    if (Chance(2)) {
      text += Chance(2) ? 'e' : 'E';
      if (Chance(2)) text += Chance(2) ? '-' : '+';
      if (Chance(4)) text.append(Below(4), '0');
      static constexpr int kNear[] = {0, 18, 19, 20, 27, 28, 49, 50, 300, 308, 324, 499, 500, 501,
                                      4930, 4951, 4999, 5000, 9999};
      const int exponent = Chance(2) ? kNear[Below(std::size(kNear))] + static_cast<int>(Below(5)) - 2
                                     : static_cast<int>(Below(10000));
      if (!Chance(10)) text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    if (Chance(8)) text.append(Below(3), ' ');
    if (Chance(20)) {  // a stray character anywhere
      static constexpr char kStray[] = {'x', '.', ',', 'e', '-', ' ', '\t', '5'};
      text.insert(Below(text.size() + 1), 1, kStray[Below(sizeof kStray)]);
    }
    return text;
  }

 private:
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
  bool Chance(std::size_t one_in) { return Below(one_in) == 0; }

  std::size_t IntegerLength() {
    switch (Below(4)) {
      case 0: return Below(6);
      case 1: return 17 + Below(6);  // around the 64-bit limit
      case 2: return Below(45);
      default: return Below(120);
    }
  }

  std::string Digits(std::size_t n) {
    std::string digits(n, '0');
    const int kind = static_cast<int>(Below(5));
    for (char& d : digits) {
      if (kind == 0) {
        d = '9';
      } else if (kind == 1 && &d == &digits.front()) {
        d = '1';
      } else if (kind == 1) {
        d = Chance(3) ? '9' : '8';  // near 18446744073709551615 and its neighbours
      } else {
        d = static_cast<char>('0' + Below(10));
      }
    }
    if (kind == 2 && n >= 20) digits.replace(0, 20, Chance(2) ? "18446744073709551615" : "18446744073709551616");
    if (kind == 3 && n >= 19) digits.replace(0, 19, "1844674407370955161");
    return digits;
  }

  std::mt19937_64 random_;
};

// The fast reader gathers digits in a 64-bit integer; the rule takes every digit by an extended
// step. Over three million random texts both give the same verdict and the same bits.
TEST(TextToFloat, FastReaderEqualsTheDigitByDigitRule) {
  const TDecimalSeparator separators[] = {kDot, kComma, TDecimalSeparator(U'\u066B')};
  TTextMaker maker(20260708);
  TFailures failures;
  long numbers = 0;
  for (long i = 0; i < 3000000; ++i) {
    const TDecimalSeparator separator = separators[i % 3];
    const std::string text = maker.Next(std::string(separator.Text()));
    Extended fast;
    Extended by_digits;
    const bool read = rtl::TryTextToFloat(text, fast, separator);
    const bool read_by_digits = rtl::TryTextToFloatDigitByDigit(text, by_digits, separator);
    numbers += read;
    if (read != read_by_digits || (read && std::memcmp(&fast, &by_digits, 10) != 0)) {
      failures.Add("\"" + text + "\": " + (read ? Bits(fast) : "invalid") + " vs " +
                   (read_by_digits ? Bits(by_digits) : "invalid"));
    }
  }
  failures.Expect();
  EXPECT_GT(numbers, 1000000) << "most texts should be numbers, or the test tests little";
}

}  // namespace
