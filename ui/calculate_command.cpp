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
  TRatingTexts texts;
  texts.SpecificSpeed = rtl::FloatToStr(rating.SpecificSpeed, separator);
  texts.Efficiency = rating.Efficiency ? rtl::FloatToStr(*rating.Efficiency, separator)
                                       : std::string(kOutOfRangeText);
  return texts;
}
