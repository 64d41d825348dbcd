// SPDX-License-Identifier: MIT
// Floating-point faults as errors, and the x87 power, logarithm and exponential.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "platform/runtime/errors.h"
#include "platform/runtime/extended_math.h"
#include "platform/runtime/fpu.h"

namespace {

using rtl::Extended;

// The arithmetic runs with every x87 exception masked, 64-bit precision, round to nearest.
TEST(Fpu, ControlWordIsExtendedNearestAllMasked) {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  EXPECT_EQ(control & 0x3F, 0x3F) << "exceptions masked";
  EXPECT_EQ((control >> 8) & 3, 3) << "64-bit significand";
  EXPECT_EQ((control >> 10) & 3, 0) << "round to nearest";
}

// The mode switches only the fields it needs (exception masks, precision, rounding), keeps the
// caller's other bits, and hands back the caller's control word exactly.
TEST(ExtendedMode, SwitchesOnlyWhenTheCallerDiffersAndRestores) {
  struct Case {
    const char* name;
    std::uint16_t caller;
    std::uint16_t inside;
  };
  const Case cases[] = {
      {"the program's own mode: no switch", 0x037F, 0x037F},
      {"53-bit precision", 0x027F, 0x037F},
      {"round toward zero, 24-bit precision", 0x0C7F, 0x037F},
      {"infinity-control bit kept", 0x127F, 0x137F},
      {"unmasked exceptions masked inside", 0x0360, 0x037F},
  };
  const std::uint16_t own = rtl::FpuControlWord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtl::ClearFpuFaults();  // a caller that unmasks exceptions has no flag of them pending
    rtl::SetFpuControlWord(c.caller);
    std::uint16_t inside = 0;
    {
      const rtl::TExtendedMode mode;
      inside = rtl::FpuControlWord();
      {
        const rtl::TExtendedMode nested;  // a mode inside a mode changes nothing
        EXPECT_EQ(rtl::FpuControlWord(), inside);
      }
      EXPECT_EQ(rtl::FpuControlWord(), inside);
    }
    const std::uint16_t after = rtl::FpuControlWord();
    rtl::SetFpuControlWord(own);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(after, c.caller);
  }
}

// Flags raised inside the mode whose exceptions the caller leaves unmasked are cleared before its
// control word comes back; otherwise the caller's next x87 instruction would trap.
TEST(ExtendedMode, LeavesNoPendingFlagTheCallerWouldTrapOn) {
  const std::uint16_t own = rtl::FpuControlWord();
  const std::uint16_t caller = 0x0372;  // invalid operation, division by zero, overflow unmasked
  rtl::ClearFpuFaults();
  rtl::SetFpuControlWord(caller);
  std::uint16_t status;
  {
    const rtl::TExtendedMode mode;
    volatile Extended zero = 0;
    Extended nan = zero / zero;  // masked here: only the flag is raised
    rtl::FpuBarrier(nan);
  }
  status = rtl::FpuStatus();
  rtl::ClearFpuFaults();
  rtl::SetFpuControlWord(own);
  EXPECT_EQ(status & rtl::kFpuInvalid, 0);
}

// The operands are constants the optimiser sees; the checks must still catch the fault.
TEST(FpuChecked, CatchesFaultsOfConstantOperands) {
  auto divide = [](Extended a, Extended b) { return a / b; };
  EXPECT_THROW(rtl::FpuChecked(divide, 0.0L, 0.0L), rtl::EInvalidOp);
  EXPECT_THROW(rtl::FpuChecked(divide, 1.0L, 0.0L), rtl::EZeroDivide);
  EXPECT_THROW(rtl::FpuChecked([](Extended a) { return rtl::Sqrt(a); }, -1.0L), rtl::EInvalidOp);
  EXPECT_THROW(rtl::FpuChecked([](Extended a) { return rtl::Ln(a); }, -2.0L), rtl::EInvalidOp);
  EXPECT_EQ(rtl::FpuChecked(divide, 1.0L, 4.0L), 0.25L);
}

TEST(FpuChecked, UnderflowDenormalsAndInexactPassSilently) {
  auto divide = [](Extended a, Extended b) { return a / b; };
  EXPECT_NO_THROW(rtl::FpuChecked(divide, 1.0L, 3.0L));
  EXPECT_EQ(rtl::FpuChecked(divide, LDBL_MIN, 1e30L), LDBL_MIN / 1e30L);
  EXPECT_EQ(rtl::FpuChecked([](double d) { return d * 0.5; }, 4.9406564584124654e-324), 0.0);
  EXPECT_EQ(rtl::HoldAsDouble(1e-400L), 0.0);
  EXPECT_EQ(rtl::HoldAsDouble(3e-320L), 3e-320);
}

TEST(FpuChecked, FlagsRaisedEarlierDoNotLeak) {
  volatile Extended zero = 0;
  const Extended nan = zero / zero;  // leaves the invalid flag set
  (void)nan;
  EXPECT_EQ(rtl::HoldAsDouble(2.5L), 2.5);
  EXPECT_EQ(rtl::FpuStatus() & (rtl::kFpuInvalid | rtl::kFpuZeroDivide | rtl::kFpuOverflow), 0);
}

TEST(HoldAsDouble, OverflowsOnlyBeyondTheDoubleRange) {
  EXPECT_EQ(rtl::HoldAsDouble(static_cast<Extended>(DBL_MAX)), DBL_MAX);
  // Halfway between DBL_MAX and the next step rounds to even, which is beyond the range.
  const Extended halfway = static_cast<Extended>(DBL_MAX) + std::ldexp(1.0L, 970);
  EXPECT_EQ(rtl::HoldAsDouble(std::nextafter(halfway, 0.0L)), DBL_MAX);
  EXPECT_THROW(rtl::HoldAsDouble(halfway), rtl::EOverflow);
  EXPECT_THROW(rtl::HoldAsDouble(-1e400L), rtl::EOverflow);
  try {
    rtl::HoldAsDouble(1e500L);
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), "Floating point overflow");
  }
}

TEST(ErrorMessages, EachFaultCarriesItsText) {
  EXPECT_EQ(rtl::EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(rtl::EZeroDivide().Message(), "Floating point division by zero");
  EXPECT_EQ(rtl::EOverflow().Message(), "Floating point overflow");
  EXPECT_STREQ(rtl::EOverflow().what(), "Floating point overflow");
}

// The rating's first run takes the power without the zero test and relies on the NaN.
TEST(Power, ZeroBaseOfEitherSignGivesZeroAndNoPowerOfNonzero) {
  EXPECT_EQ(rtl::Power(0.0L, 0.75L), 0.0L);
  EXPECT_EQ(rtl::Power(-0.0L, 0.75L), 0.0L);
  EXPECT_TRUE(std::isnan(rtl::PowerOfNonzero(0.0L, 0.75L)));
  EXPECT_TRUE(std::isnan(rtl::PowerOfNonzero(-0.0L, 0.75L)));
}

// The x87 sequence against glibc's powl, which is accurate to within an ulp. Rounding
// ln h, z = 0.75·ln h and z·log2 e to extended costs a few times |z| ulps, by design; a wrong
// operand order in the asm is off by far more.
TEST(Power, AgreesWithLibraryPowerWithinTheMethodsError) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> exponent(-300, 300);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    const Extended h = std::pow(10.0L, static_cast<Extended>(exponent(random)));
    const Extended ours = rtl::Power(h, 0.75L);
    const Extended library = std::pow(h, 0.75L);
    const Extended ulp = std::nextafter(library, HUGE_VALL) - library;
    const Extended allowed = 4 + 6 * std::fabs(0.75L * std::log(h));
    const bool close = std::fabs(ours - library) <= allowed * ulp;
    EXPECT_TRUE(close) << "h=" << static_cast<double>(h);
    failures += !close;
  }
}

TEST(Power, ExactOnPerfectPowers) {
  EXPECT_EQ(rtl::Power(1.0L, 0.75L), 1.0L);
  EXPECT_EQ(rtl::Power(16.0L, 0.75L), 8.0L);
  EXPECT_EQ(rtl::Power(65536.0L, 0.75L), 4096.0L);
}

TEST(Ln, IsLn2TimesLog2) {
  EXPECT_EQ(rtl::Ln(1.0L), 0.0L);
  EXPECT_EQ(rtl::Ln(2.0L), 0.693147180559945309417232121458176568L);
  EXPECT_TRUE(std::isnan(rtl::Ln(-1.0L)));
  EXPECT_EQ(rtl::Exp(0.0L), 1.0L);
  EXPECT_EQ(rtl::Exp(rtl::Ln(8.0L)), 8.0L);
}

}  // namespace
