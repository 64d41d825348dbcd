// SPDX-License-Identifier: MIT
// libFuzzer target for number reading: the fast reader and the digit-by-digit rule agree on every
// text, to the last bit; any text either converts or raises the conversion or the overflow error;
// a converted double writes a text that reads back to itself; and a scan that allows group marks
// reads every plain number as the plain syntax does, and a grouped one as its digits without the
// marks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/number_syntax.h"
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

bool SameValue(const rtl::TNumberText& a, const rtl::TNumberText& b) {
  rtl::Extended x = 0;
  rtl::Extended y = 0;
  const bool read_a = rtl::TryNumberValue(a, x);
  const bool read_b = rtl::TryNumberValue(b, y);
  return read_a == read_b && (!read_a || std::memcmp(&x, &y, 10) == 0);
}

void CheckGrouping(std::string_view text, rtl::TDecimalSeparator separator, std::string_view marks) {
  rtl::TNumberText plain;
  rtl::TNumberText grouped;
  const rtl::TScan plain_scan = rtl::ScanNumber(text, rtl::TNumberSyntax{separator, {}}, plain);
  const rtl::TScan grouped_scan = rtl::ScanNumber(text, rtl::TNumberSyntax{separator, marks}, grouped);
  if (plain_scan == rtl::TScan::BadGrouping) std::abort();
  if (plain_scan == rtl::TScan::Number && (grouped_scan != rtl::TScan::Number || !SameValue(plain, grouped))) {
    std::abort();
  }
  if (grouped_scan != rtl::TScan::Number || grouped.GroupMark == 0) return;
  std::string unmarked;
  for (const char& c : text) {
    if (c != grouped.GroupMark || &c < grouped.Integer.data() || &c >= grouped.Integer.data() + grouped.Integer.size()) {
      unmarked += c;
    }
  }
  rtl::TNumberText again;
  if (rtl::ScanNumber(unmarked, rtl::TNumberSyntax{separator, {}}, again) != rtl::TScan::Number) std::abort();
  if (!SameValue(grouped, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, rtl::TDecimalSeparator(U'.'));
  Check(text, rtl::TDecimalSeparator(U','));
  Check(text, rtl::TDecimalSeparator(U'\u066B'));
  CheckGrouping(text, rtl::TDecimalSeparator(U'.'), ", ");
  CheckGrouping(text, rtl::TDecimalSeparator(U','), ".");
  return 0;
}
