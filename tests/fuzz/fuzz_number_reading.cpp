// SPDX-License-Identifier: MIT
// libFuzzer target for number reading: the fast reader and the digit-by-digit rule agree on every
// text, to the last bit; any text either converts or raises the conversion or the overflow error;
// and a converted double writes a text that reads back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"

namespace {

void CheckReadersAgree(std::string_view text, rtl::TDecimalSeparator separator) {
  rtl::Extended fast = 0;
  rtl::Extended by_digits = 0;
  const bool read = rtl::TryTextToFloat(text, fast, separator);
  const bool read_by_digits = rtl::TryTextToFloatDigitByDigit(text, by_digits, separator);
  if (read != read_by_digits) std::abort();
  if (read && std::memcmp(&fast, &by_digits, 10) != 0) std::abort();
}

void Check(std::string_view text, rtl::TDecimalSeparator separator) {
  CheckReadersAgree(text, separator);
  double held;
  try {
    held = rtl::HoldAsDouble(rtl::StrToFloat(text, separator));
  } catch (const rtl::EConvertError& e) {
    if (e.Message() != "'" + std::string(text) + "' is not a valid floating point value") std::abort();
    return;
  } catch (const rtl::EOverflow&) {
    return;
  }
  const std::string written = rtl::FloatToStr(held, separator);
  const std::string again = rtl::FloatToStr(rtl::HoldAsDouble(rtl::StrToFloat(written, separator)), separator);
  if (again != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, rtl::TDecimalSeparator(U'.'));
  Check(text, rtl::TDecimalSeparator(U','));
  Check(text, rtl::TDecimalSeparator(U'\u066B'));
  return 0;
}
