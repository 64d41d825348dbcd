// SPDX-License-Identifier: MIT
// Writing numbers in the program's general display format with 15 significant digits.
#pragma once

#include <cstddef>
#include <string>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/extended.h"

namespace rtl {

// The general format with 15 significant digits and the separator given: fixed-point for decimal
// exponents −3 … 15, scientific ("1.5E20", "1E-5") otherwise; zero of either sign is "0". A
// double is written as the extended value it widens to, exactly; its overload reads the double's
// own fields.
std::string FloatToStr(Extended value, TDecimalSeparator separator);
std::string FloatToStr(double value, TDecimalSeparator separator);

// The buffer FloatToText writes into. The longest text is 26 characters (a sign, one digit, a
// four-byte separator, 14 digits, "E-" and a four-digit exponent); the writer copies digits in
// fixed blocks of 16 characters, which may reach up to 35 characters into the buffer.
inline constexpr std::size_t kFloatTextCapacity = 40;
// FloatToStr into a buffer of kFloatTextCapacity characters; returns the length written.
std::size_t FloatToText(char* buffer, Extended value, TDecimalSeparator separator) noexcept;
std::size_t FloatToText(char* buffer, double value, TDecimalSeparator separator) noexcept;

}  // namespace rtl
