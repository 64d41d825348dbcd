// SPDX-License-Identifier: MIT
// Floating-point faults of the x87 unit as errors.
//
// The arithmetic runs with every x87 exception masked, so a fault only sets a sticky flag and the
// operation goes on with its default result (NaN, infinity). A checked computation clears the
// flags, runs, and then turns a raised invalid-operation, division-by-zero or overflow flag into
// EInvalidOp, EZeroDivide or EOverflow. Underflow, denormal operands and inexact results pass.
//
// GCC does not model the floating-point status as state, so it could move arithmetic past the
// flag reads. FpuChecked() prevents that with data dependencies: the arguments pass through an
// empty asm after the flags are cleared, and the result passes through one before they are read.
#pragma once

#include <cstdint>

#include "platform/runtime/errors.h"
#include "platform/runtime/extended.h"

namespace rtl {

// x87 status-word exception bits.
inline constexpr std::uint16_t kFpuInvalid = 0x01;
inline constexpr std::uint16_t kFpuZeroDivide = 0x04;
inline constexpr std::uint16_t kFpuOverflow = 0x08;

inline void ClearFpuFaults() noexcept { asm volatile("fnclex" ::: "memory"); }

inline std::uint16_t FpuStatus() noexcept {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=am"(status)::"memory");
  return status;
}

// Raises the error for the faults flagged since the last ClearFpuFaults(). When more than one is
// flagged, invalid operation wins, then division by zero: a NaN or infinity born of the first
// fault can only raise the later ones.
void RaiseFpuFaults(std::uint16_t status);

inline void CheckFpuFaults() {
  const std::uint16_t status = FpuStatus();
  if (status & (kFpuInvalid | kFpuZeroDivide | kFpuOverflow)) RaiseFpuFaults(status);
}

// Makes a value opaque to the optimiser at this point of the program.
template <typename T>
inline void FpuBarrier(T& value) noexcept {
  asm volatile("" : "+m"(value)::"memory");
}

// Runs fn(args...) with fault checking and returns its result.
template <typename Fn, typename... Args>
inline auto FpuChecked(Fn fn, Args... args) {
  ClearFpuFaults();
  (FpuBarrier(args), ...);
  auto result = fn(args...);
  FpuBarrier(result);
  CheckFpuFaults();
  return result;
}

// Rounds an extended value to the double it is held as; a value beyond the double range raises
// EOverflow, one below it quietly becomes a subnormal or zero.
double HoldAsDouble(Extended value);

}  // namespace rtl
