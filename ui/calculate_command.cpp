// SPDX-License-Identifier: MIT
#include "ui/calculate_command.h"

#include <cstring>

#include "calc/pump_rating.h"
#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"

namespace {

double ReadDutyNumber(std::string_view text, rtl::TDecimalSeparator separator) {
  return rtl::HoldAsDouble(rtl::StrToFloat(text, separator));
}

// The command's one path: reads the three texts in order, rates the duty and writes the
// specific speed into its buffer. finish(duty, rating, specific speed text, efficiency text)
// makes the result; the efficiency is written into a buffer of finish's choosing.
template <typename TFinish>
[[gnu::always_inline]] inline auto RunRating(const TPumpDuty& duty, rtl::TDecimalSeparator separator,
                                             char* specific_speed, char* efficiency, TFinish finish) {
  const TPumpRating rating = RatePump(duty);
  const std::size_t specific_speed_length = rtl::FloatToText(specific_speed, rating.SpecificSpeed, separator);
  const std::string_view specific_speed_text(specific_speed, specific_speed_length);
  if (!rating.Efficiency) return finish(duty, rating, specific_speed_text, kOutOfRangeText);
  const std::size_t efficiency_length = rtl::FloatToText(efficiency, *rating.Efficiency, separator);
  return finish(duty, rating, specific_speed_text, std::string_view(efficiency, efficiency_length));
}

template <typename TFinish>
[[gnu::always_inline]] inline auto RunCalculate(std::string_view flow_text, std::string_view head_text,
                                                std::string_view speed_text, rtl::TDecimalSeparator separator,
                                                char* specific_speed, char* efficiency, TFinish finish) {
  TPumpDuty duty;
  duty.Flow = ReadDutyNumber(flow_text, separator);
  duty.Head = ReadDutyNumber(head_text, separator);
  duty.Speed = ReadDutyNumber(speed_text, separator);
  return RunRating(duty, separator, specific_speed, efficiency, finish);
}

// Fills a TCalculation from the rating's results.
auto FillCalculation(TCalculation& result) {
  return [&result](const TPumpDuty& duty, const TPumpRating& rating, std::string_view ns, std::string_view eta) {
    result.Duty = duty;
    result.Rating = rating;
    result.SpecificSpeed.Length = ns.size();
    // The out-of-range text is the one efficiency not already in its buffer.
    if (eta.data() != result.Efficiency.Text) std::memcpy(result.Efficiency.Text, eta.data(), eta.size());
    result.Efficiency.Length = eta.size();
  };
}

}  // namespace

TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText,
                       rtl::TDecimalSeparator separator) {
  // Each text is written into a buffer and its string built from it once, in the returned
  // object itself: no string is assigned to or moved from.
  char specific_speed[rtl::kFloatTextCapacity];
  char efficiency[rtl::kFloatTextCapacity];
  return RunCalculate(FlowText, HeadText, SpeedText, separator, specific_speed, efficiency,
                      [](const TPumpDuty&, const TPumpRating&, std::string_view ns, std::string_view eta) {
                        return TRatingTexts{std::string(ns), std::string(eta)};
                      });
}

TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText) {
  return Calculate(FlowText, HeadText, SpeedText, rtl::DecimalSeparator());
}

void CalculateInto(TCalculation& Result, std::string_view FlowText, std::string_view HeadText,
                   std::string_view SpeedText, rtl::TDecimalSeparator separator) {
  RunCalculate(FlowText, HeadText, SpeedText, separator, Result.SpecificSpeed.Text, Result.Efficiency.Text,
               FillCalculation(Result));
}

void RateInto(TCalculation& Result, const TPumpDuty& Duty, rtl::TDecimalSeparator separator) {
  RunRating(Duty, separator, Result.SpecificSpeed.Text, Result.Efficiency.Text, FillCalculation(Result));
}
