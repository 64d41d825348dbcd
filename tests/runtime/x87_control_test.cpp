// SPDX-License-Identifier: MIT
// The x87 state a Windows program starts with. Every result depends on 64-bit significands and
// round-to-nearest; the Windows x64 convention's default is 53-bit precision, which MinGW-w64's
// start-up code replaces (FNINIT) for the main thread, the one thread the program computes on.
#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint16_t ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

TEST(X87Control, MainThreadComputesInExtendedPrecisionWithFaultsMasked) {
  const std::uint16_t word = ControlWord();
  EXPECT_EQ((word >> 8) & 3, 3) << "precision control is not 64-bit: control word " << std::hex << word;
  EXPECT_EQ((word >> 10) & 3, 0) << "rounding is not to nearest: control word " << std::hex << word;
  EXPECT_EQ(word & 0x3F, 0x3F) << "a floating-point exception is unmasked: control word " << std::hex
                               << word;
}

TEST(X87Control, SumsRoundAtTheSixtyFourthBit) {
  // 1 + 2^-60 is exact in 64 bits and rounds to 1 in 53.
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-60L;
  EXPECT_NE(one + tiny, one);
}

}  // namespace
