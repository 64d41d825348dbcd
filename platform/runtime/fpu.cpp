// SPDX-License-Identifier: MIT
#include "platform/runtime/fpu.h"

namespace rtl {

void RaiseFpuFaults(std::uint16_t status) {
  ClearFpuFaults();
  if (status & kFpuInvalid) throw EInvalidOp();
  if (status & kFpuZeroDivide) throw EZeroDivide();
  if (status & kFpuOverflow) throw EOverflow();
}

double HoldAsDouble(Extended value) {
  return FpuChecked([](Extended v) { return static_cast<double>(v); }, value);
}

}  // namespace rtl
