// SPDX-License-Identifier: MIT
// The extended powers of ten against glibc's correctly rounded strtold, and the scaling steps.
#include "platform/runtime/powers_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using rtl::Extended;

// Converts a decimal text such as "1e32" in one step, so the expected value is rounded once and
// owes nothing to products of table entries.
Extended Nearest(int exponent) { return std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr); }

TEST(PowersOfTen, EveryEntryIsTheNearestExtended) {
  for (int i = 0; i < 32; ++i) EXPECT_EQ(rtl::kPowersOfTen[i], Nearest(i)) << "1e" << i;
  for (int k = 0; k < 16; ++k) EXPECT_EQ(rtl::kPowersOfTen32[k], Nearest(32 * k)) << "1e" << 32 * k;
  // The last entries stand for 31, 480 and 4608, so the three tables together cover exponents up
  // to 5119.
  for (int j = 0; j < 10; ++j) EXPECT_EQ(rtl::kPowersOfTen512[j], Nearest(512 * j)) << "1e" << 512 * j;
}

TEST(ScaleByPowerOfTen, TakesTheThreeTableStepsInOrder) {
  // 1234 = 2 + 32·6 + 512·2 (mod and div as the steps take them).
  Extended expected = 3.0L;
  // The indices are 18, 38 % 16 = 6 and 2: 18 + 192 + 1024 = 1234. Each product is rounded, so
  // exact equality depends on keeping this order.
  expected *= rtl::kPowersOfTen[1234 % 32];
  expected *= rtl::kPowersOfTen32[(1234 / 32) % 16];
  expected *= rtl::kPowersOfTen512[1234 / 512];
  EXPECT_EQ(rtl::ScaleByPowerOfTen(3.0L, 1234), expected);
  Extended divided = 3.0L;
  divided /= rtl::kPowersOfTen[1234 % 32];
  divided /= rtl::kPowersOfTen32[(1234 / 32) % 16];
  divided /= rtl::kPowersOfTen512[1234 / 512];
  EXPECT_EQ(rtl::ScaleByPowerOfTen(3.0L, -1234), divided);
  EXPECT_EQ(rtl::ScaleByPowerOfTen(7.0L, 0), 7.0L);
}

TEST(ScaleByPowerOfTen, EdgesOfTheRange) {
  EXPECT_EQ(rtl::ScaleByPowerOfTen(1.0L, -5120), 0.0L);
  EXPECT_GT(rtl::ScaleByPowerOfTen(1.0L, -4940), 0.0L);  // an extended subnormal
  EXPECT_TRUE(std::isinf(rtl::ScaleByPowerOfTen(1.0L, 4999)));
  EXPECT_TRUE(std::isinf(rtl::ScaleByPowerOfTen(1.0L, 5120)));
  // 5120 is one past the tables' reach. Zero times an infinite factor would be NaN, so zero needs
  // its own check.
  EXPECT_EQ(rtl::ScaleByPowerOfTen(0.0L, 5120), 0.0L);
  EXPECT_FALSE(std::isinf(rtl::ScaleByPowerOfTen(1.0L, 4932)));
}

}  // namespace
