// SPDX-License-Identifier: MIT
#include "ui/calculate_command.h"

#include "calc/pump_rating.h"
#include "platform/runtime/float_text.h"
#include "platform/runtime/fpu.h"

namespace {

double ReadNumber(std::string_view text) { return rtl::HoldAsDouble(rtl::StrToFloat(text)); }

}  // namespace

TRatingTexts Calculate(std::string_view FlowText, std::string_view HeadText, std::string_view SpeedText) {
  TPumpDuty duty;
  duty.Flow = ReadNumber(FlowText);
  duty.Head = ReadNumber(HeadText);
  duty.Speed = ReadNumber(SpeedText);
  const TPumpRating rating = RatePump(duty);
  const rtl::TDecimalSeparator separator = rtl::DecimalSeparator();
  // Each text is written into a buffer of its own and copied once into its string, without a
  // string to move from.
  TRatingTexts texts;
  char specific_speed[rtl::kFloatTextCapacity];
  texts.SpecificSpeed.assign(specific_speed, rtl::FloatToText(specific_speed, rating.SpecificSpeed, separator));
  if (rating.Efficiency) {
    char efficiency[rtl::kFloatTextCapacity];
    texts.Efficiency.assign(efficiency, rtl::FloatToText(efficiency, *rating.Efficiency, separator));
  } else {
    texts.Efficiency = kOutOfRangeText;
  }
  return texts;
}
