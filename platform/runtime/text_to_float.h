// SPDX-License-Identifier: MIT
// Reading numbers in the program's one number syntax (number_syntax.h: optional spaces, an
// optional sign, a mantissa with an optional decimal separator, an optional exponent, optional
// spaces), then converting them by the value rule.
#pragma once

#include <string_view>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/extended.h"
#include "platform/runtime/number_syntax.h"

namespace rtl {

// Reads text with the separator given. Returns false when the text is not a number, including a
// value beyond the extended range. Never raises a floating-point fault.
//
// The value: the mantissa's digits accumulated as one number (times ten, then plus the digit,
// each step rounded in extended precision), then scaled by ScaleByPowerOfTen. The digits are
// gathered in a 64-bit integer while that is exact and in extended steps beyond it.
bool TryTextToFloat(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept;
// The same reading with every digit taken by an extended step: the rule itself, slower, kept to
// check TryTextToFloat against.
bool TryTextToFloatDigitByDigit(std::string_view text, Extended& value, TDecimalSeparator separator) noexcept;

// The value of a number scanned by ScanNumber, by the same rule; false when it is beyond the
// extended range. Group marks in its integer part add nothing.
bool TryNumberValue(const TNumberText& number, Extended& value) noexcept;

// As TryTextToFloat; a text that is not a number raises EConvertError
// "'<text>' is not a valid floating point value".
Extended StrToFloat(std::string_view text, TDecimalSeparator separator);

}  // namespace rtl
