// SPDX-License-Identifier: MIT
// The Calculate command behind the "确定" button: three input texts in, two result texts out.
// It needs no window, so it runs the same under the window, the command-line program, the
// golden-test driver and the benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/pump_rating.h"
#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"

// What Edit5 shows when the rating has no efficiency (flow or specific speed off its curve).
inline constexpr std::string_view kOutOfRangeText = "超出范围";

// The texts for Edit4 (specific speed) and Edit5 (efficiency).
struct TRatingTexts {
  std::string SpecificSpeed;
  std::string Efficiency;
};

// Reads the flow, head and speed texts in that order with the given decimal separator, each
// held as a double, rates the duty and writes both results in the 15-digit general format.
// Raises EConvertError for the first text that is not a number, EOverflow for a value beyond the
// double range, and the rating's arithmetic errors; on an error there is no result to write.
TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText,
                       rtl::TDecimalSeparator Separator);
// The same with the current decimal separator, read once for the whole command.
TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText);

// One result text in a buffer of its own (no heap).
struct TResultText {
  char Text[rtl::kFloatTextCapacity];
  std::size_t Length;
  std::string_view View() const noexcept { return {Text, Length}; }
};

// The Calculate command with the numbers behind its texts: the duty read, its rating and the
// two texts the window would show, by the same steps and with the same errors as Calculate.
struct TCalculation {
  TPumpDuty Duty;
  TPumpRating Rating;
  TResultText SpecificSpeed;
  TResultText Efficiency;
};
void CalculateInto(TCalculation& Result, std::string_view FlowText, std::string_view HeadText,
                   std::string_view SpeedText, rtl::TDecimalSeparator Separator);
// The same for a duty already read and held as doubles: the rating and the two texts, by the steps
// CalculateInto takes once its three texts are read.
void RateInto(TCalculation& Result, const TPumpDuty& Duty, rtl::TDecimalSeparator Separator);
