// SPDX-License-Identifier: MIT
#include "ui/calculate_command.h"

#include "calc/pump_rating.h"
#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"

namespace {

double ReadDutyNumber(std::string_view text, rtl::TDecimalSeparator separator) {
  return rtl::HoldAsDouble(rtl::StrToFloat(text, separator));
}

}  // namespace

TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText,
                       rtl::TDecimalSeparator separator) {
  TPumpDuty duty;
  duty.Flow = ReadDutyNumber(FlowText, separator);
  duty.Head = ReadDutyNumber(HeadText, separator);
  duty.Speed = ReadDutyNumber(SpeedText, separator);
  const TPumpRating rating = RatePump(duty);
  // Each text is written into a buffer and its string built from it once, in the returned
  // object itself: no string is assigned to or moved from.
  char specific_speed[rtl::kFloatTextCapacity];
  const std::size_t specific_speed_length = rtl::FloatToText(specific_speed, rating.SpecificSpeed, separator);
  if (!rating.Efficiency) return {std::string(specific_speed, specific_speed_length), std::string(kOutOfRangeText)};
  char efficiency[rtl::kFloatTextCapacity];
  const std::size_t efficiency_length = rtl::FloatToText(efficiency, *rating.Efficiency, separator);
  return {std::string(specific_speed, specific_speed_length), std::string(efficiency, efficiency_length)};
}

TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText) {
  return Calculate(FlowText, HeadText, SpeedText, rtl::DecimalSeparator());
}
