// SPDX-License-Identifier: MIT
// The x87 unit's mode and its floating-point faults as errors.
//
// Mode. Every extended step of the program assumes the x87 control word it starts with on Linux:
// 64-bit precision control, round to nearest, every exception masked. A library or a C run-time
// on Windows may leave another one behind (53-bit precision, another rounding), which would change
// the digits. So each entry point of the arithmetic (reading, holding as a double, writing, the
// rating) runs inside TExtendedMode: one FNSTCW and a compare, and an FLDCW to switch and another
// to put the caller's control word back only when it differs.
//
// Faults. The arithmetic runs with every x87 exception masked, so a fault only sets a sticky flag
// and the operation goes on with its default result (NaN, infinity). A checked computation clears
// the flags, runs, and then turns a raised invalid-operation, division-by-zero or overflow flag
// into EInvalidOp, EZeroDivide or EOverflow. Underflow, denormal operands and inexact results
// pass.
//
// GCC does not model the x87 control and status words as state, so it could move arithmetic past
// the instructions that set or read them. InExtendedMode() and FpuChecked() prevent that with data
// dependencies: the arguments pass through an empty asm after the mode is set and the flags are
// cleared, and the result passes through one before the flags are read and the mode is restored.
#pragma once

#include <cstdint>

#include "platform/runtime/errors.h"
#include "platform/runtime/extended.h"

namespace rtl {

// x87 status-word exception bits.
inline constexpr std::uint16_t kFpuInvalid = 0x01;
inline constexpr std::uint16_t kFpuZeroDivide = 0x04;
inline constexpr std::uint16_t kFpuOverflow = 0x08;
inline constexpr std::uint16_t kFpuFaults = kFpuInvalid | kFpuZeroDivide | kFpuOverflow;

// x87 control-word fields: the six exception masks, precision control (bits 8–9: 00 = 24-bit,
// 10 = 53-bit, 11 = 64-bit significand) and rounding control (bits 10–11: 00 = to nearest,
// 01 = down, 10 = up, 11 = toward zero). The other bits have no effect.
inline constexpr std::uint16_t kFpuExceptionMasks = 0x003F;
inline constexpr std::uint16_t kFpuPrecisionControl = 0x0300;
inline constexpr std::uint16_t kFpuRoundingControl = 0x0C00;
inline constexpr std::uint16_t kFpuModeFields = kFpuExceptionMasks | kFpuPrecisionControl | kFpuRoundingControl;
// The program's mode within those fields: all masked, 64-bit significand, round to nearest.
inline constexpr std::uint16_t kFpuExtendedMode = kFpuExceptionMasks | kFpuPrecisionControl;

inline std::uint16_t FpuControlWord() noexcept {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control)::"memory");
  return control;
}

inline void SetFpuControlWord(std::uint16_t control) noexcept {
  asm volatile("fldcw %0" ::"m"(control) : "memory");
}

inline void ClearFpuFaults() noexcept { asm volatile("fnclex" ::: "memory"); }

inline std::uint16_t FpuStatus() noexcept {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=am"(status)::"memory");
  return status;
}

// Switches the x87 to the program's mode when the caller's control word differs from it, and puts
// the caller's control word back at the end of its scope, on an error too.
class TExtendedMode {
 public:
  TExtendedMode() noexcept : caller_(FpuControlWord()) {
    if (Differs()) [[unlikely]] Enter(caller_);
  }
  ~TExtendedMode() {
    if (Differs()) [[unlikely]] Leave(caller_);
  }
  TExtendedMode(const TExtendedMode&) = delete;
  TExtendedMode& operator=(const TExtendedMode&) = delete;

 private:
  bool Differs() const noexcept { return (caller_ & kFpuModeFields) != kFpuExtendedMode; }
  static void Enter(std::uint16_t caller) noexcept;
  static void Leave(std::uint16_t caller) noexcept;

  std::uint16_t caller_;
};

// Raises the error for the faults flagged since the last ClearFpuFaults(). When more than one is
// flagged, invalid operation wins, then division by zero: a NaN or infinity born of the first
// fault can only raise the later ones.
void RaiseFpuFaults(std::uint16_t status);

inline void CheckFpuFaults() {
  const std::uint16_t status = FpuStatus();
  if (status & kFpuFaults) RaiseFpuFaults(status);
}

// Makes a value opaque to the optimiser at this point of the program.
template <typename T>
inline void FpuBarrier(T& value) noexcept {
  asm volatile("" : "+m"(value)::"memory");
}
// The same for an extended value, which stays in the x87 register it is in.
inline void FpuBarrier(Extended& value) noexcept { asm volatile("" : "+t"(value)); }

// Runs fn(args...) in the program's x87 mode and returns its result; faults only set flags.
template <typename Fn, typename... Args>
inline auto InExtendedMode(Fn fn, Args... args) {
  const TExtendedMode mode;
  (FpuBarrier(args), ...);
  auto result = fn(args...);
  FpuBarrier(result);
  return result;
}

// Runs fn(args...) in the program's x87 mode with fault checking and returns its result.
template <typename Fn, typename... Args>
inline auto FpuChecked(Fn fn, Args... args) {
  const TExtendedMode mode;
  ClearFpuFaults();
  (FpuBarrier(args), ...);
  auto result = fn(args...);
  FpuBarrier(result);
  CheckFpuFaults();
  return result;
}

// HoldAsDouble for a value whose rounding gave no finite double: raises EOverflow when the
// rounding overflowed; an infinite or NaN value is returned as it is.
double HoldNonFiniteAsDouble(Extended value);

// Rounds an extended value to the double it is held as; a value beyond the double range raises
// EOverflow, one below it quietly becomes a subnormal or zero. Rounding cannot fault when its
// result is finite, so the fault flags are looked at only when it is not.
inline double HoldAsDouble(Extended value) {
  const double held = InExtendedMode([](Extended v) { return static_cast<double>(v); }, value);
  if (!__builtin_isfinite(held)) [[unlikely]] return HoldNonFiniteAsDouble(value);
  return held;
}

}  // namespace rtl
