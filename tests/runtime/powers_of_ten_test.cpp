// SPDX-License-Identifier: MIT
// The extended powers of ten and the scaling by them, against values formed independently of the
// tables: glibc's correctly rounded strtold, and bit patterns worked out in exact rational
// arithmetic (each step's exact product or quotient rounded to 64 significant bits, ties to even).
#include "platform/runtime/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/runtime/fpu.h"
#include "tests/support/extended_bits.h"

namespace {

using rtl::Extended;
using testbits::Bits;
using testbits::FromBits;

Extended CorrectlyRounded(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

TEST(PowersOfTen, EveryEntryIsTheCorrectlyRoundedPower) {
  // Comparing bits rather than values within a tolerance makes an error in the last place of a
  // table entry fail, and the trace names the exponent concerned.
  auto expect_entry = [](Extended entry, int exponent) {
    SCOPED_TRACE(testing::Message() << "1e" << exponent);
    EXPECT_EQ(Bits(entry), Bits(CorrectlyRounded("1e" + std::to_string(exponent))));
  };
  // The tables step by 1, 32 and 512, so one entry from each multiplies to any power from 0 to
  // 5119: 4931 is 3 + 320 + 4608, and the last entries give 31 + 480 + 4608 = 5119. The loop
  // bounds must match the table sizes.
  for (int i = 0; i < 32; ++i) expect_entry(rtl::kPowersOfTen[i], i);
  for (int k = 0; k < 16; ++k) expect_entry(rtl::kPowersOfTen32[k], 32 * k);
  for (int j = 0; j < 10; ++j) expect_entry(rtl::kPowersOfTen512[j], 512 * j);
}

TEST(PowersOfTen, EntriesMatchTheirBitPatterns) {
  struct Entry {
    const char* name;
    Extended entry;
    // Sign in the top bit, then a 15-bit exponent biased by 0x3FFF; the significand holds its
    // leading 1 explicitly, so 1.0 is 0x3FFF with 0x8000000000000000.
    std::uint16_t sign_exponent;
    std::uint64_t significand;
  };
  // 10^27 is exact because its odd factor 5^27 fits in 64 bits; 5^28 does not, so rounding starts
  // at 1e28.
  const Entry entries[] = {
      {"1e0", rtl::kPowersOfTen[0], 0x3FFF, 0x8000000000000000},
      {"1e27, the last exact one", rtl::kPowersOfTen[27], 0x4058, 0xCECB8F27F4200F3A},
      {"1e28, the first rounded one", rtl::kPowersOfTen[28], 0x405C, 0x813F3978F8940984},
      {"1e31", rtl::kPowersOfTen[31], 0x4065, 0xFC6F7C4045812296},
      {"1e32", rtl::kPowersOfTen32[1], 0x4069, 0x9DC5ADA82B70B59E},
      {"1e320", rtl::kPowersOfTen32[10], 0x4426, 0x81842F29F2CCE376},
      {"1e480", rtl::kPowersOfTen32[15], 0x4639, 0xB83ED8DC0795A262},
      {"1e512", rtl::kPowersOfTen512[1], 0x46A3, 0xE319A0AEA60E91C7},
      {"1e4608", rtl::kPowersOfTen512[9], 0x7BCA, 0xAE3511626ED559F0},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Bits(e.entry), Bits(FromBits(e.sign_exponent, e.significand)));
  }
}

// Each result worked out step by step in exact arithmetic. Two of them differ in the last bit from
// the correctly rounded value of value · 10^scale: the three rounded steps are the rule.
TEST(ScaleByPowerOfTen, ThreeRoundedStepsGiveTheseBits) {
  struct Case {
    const char* name;
    Extended value;
    std::int64_t scale;
    std::uint16_t sign_exponent;
    std::uint64_t significand;
  };
  // An exponent field of 0x7FFE is the highest finite one. A field of 0 marks a subnormal or zero,
  // whose significand counts steps of about 3.6E-4951; 1e-4951 is under half a step and rounds to
  // 0.
  const Case cases[] = {
      {"3e1234: 10^2, 10^192, 10^1024, one bit below correct rounding", 3, 1234, 0x5003,
       0xE5CCA95961712BD6},
      {"3e-1234: the same three factors dividing", 3, -1234, 0x2FFD, 0xA06B0AB5FC3D1A8B},
      {"1e4931: one bit below correct rounding", 1, 4931, 0x7FFB, 0xAC23C22116CBF8A3},
      {"1e4932: near the top of the range", 1, 4932, 0x7FFE, 0xD72CB2A95C7EF6CD},
      {"7e27: one exact factor", 7, 27, 0x405B, 0xB4F21D42F59C0D53},
      {"7e-27: one division", 7, -27, 0x3FA8, 0x8AA637809FA46E7F},
      {"123456789e-300", 123456789, -300, 0x3C35, 0x9DB22E9094E247D0},
      {"1e-4940: an extended subnormal", 1, -4940, 0x0000, 0x0000000663278E62},
      {"1e-4951: below half the smallest subnormal", 1, -4951, 0x0000, 0x0000000000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected patterns hold only if each step rounds to nearest at 64-bit precision.
    const Extended scaled = rtl::InExtendedMode(rtl::ScaleByPowerOfTen, c.value, c.scale);
    EXPECT_EQ(Bits(scaled), Bits(FromBits(c.sign_exponent, c.significand)));
  }
  // Confirms that these two patterns really differ from the correctly rounded values, so the cases
  // above can tell the stepwise rule from correct rounding. The literals repeat those in the table
  // and must change with them.
  EXPECT_NE(Bits(FromBits(0x5003, 0xE5CCA95961712BD6)), Bits(CorrectlyRounded("3e1234")));
  EXPECT_NE(Bits(FromBits(0x7FFB, 0xAC23C22116CBF8A3)), Bits(CorrectlyRounded("1e4931")));
}

TEST(ScaleByPowerOfTen, EdgesOfTheRange) {
  struct Case {
    const char* name;
    Extended value;
    std::int64_t scale;
    const char* expected;  // "0", "inf", "finite" or the value itself ("same")
  };
  // 4999 is still within reach of the tables (7 + 384 + 4608), while 5120 is the first scale past
  // them. Zero at 5120 needs its own case, since zero times infinity would be NaN.
  const Case cases[] = {
      {"a scale of 0 leaves the value", 7, 0, "same"},
      {"-5120 gives 0 at once", 1, -5120, "0"},
      {"below -5120 likewise", 1, -100000, "0"},
      {"4932 is still finite", 1, 4932, "finite"},
      {"4999 leaves the range", 1, 4999, "inf"},
      {"5120 gives infinity at once", 1, 5120, "inf"},
      {"zero stays zero at 5120", 0, 5120, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Extended scaled = rtl::ScaleByPowerOfTen(c.value, c.scale);
    const std::string expected = c.expected;
    if (expected == "0") {
      EXPECT_EQ(scaled, 0.0L);
    } else if (expected == "inf") {
      EXPECT_TRUE(std::isinf(scaled));
    } else if (expected == "finite") {
      EXPECT_TRUE(std::isfinite(scaled));
      // Being finite is not enough, as a result that collapsed to zero would pass too.
      EXPECT_GT(scaled, 0.0L);
    } else {
      // Any other word in expected also lands here, so a new kind of outcome needs its own branch.
      EXPECT_EQ(scaled, c.value);
    }
  }
}

}  // namespace
