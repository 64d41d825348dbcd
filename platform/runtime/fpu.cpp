// SPDX-License-Identifier: MIT
#include "platform/runtime/fpu.h"

namespace rtl {

void TExtendedMode::Enter(std::uint16_t caller) noexcept {
  SetFpuControlWord(static_cast<std::uint16_t>((caller & ~kFpuModeFields) | kFpuExtendedMode));
}

void TExtendedMode::Leave(std::uint16_t caller) noexcept {
  // A flag raised here whose exception the caller leaves unmasked would trap at the caller's next
  // x87 instruction once its control word is back; the flags are ours, so they are cleared first.
  const std::uint16_t unmasked = ~caller & kFpuExceptionMasks;
  if (FpuStatus() & unmasked) ClearFpuFaults();
  SetFpuControlWord(caller);
}

void RaiseFpuFaults(std::uint16_t status) {
  ClearFpuFaults();
  if (status & kFpuInvalid) throw EInvalidOp();
  if (status & kFpuZeroDivide) throw EZeroDivide();
  if (status & kFpuOverflow) throw EOverflow();
}

double HoldNonFiniteAsDouble(Extended value) {
  return FpuChecked([](Extended v) { return static_cast<double>(v); }, value);
}

}  // namespace rtl
