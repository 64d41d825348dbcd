// SPDX-License-Identifier: MIT
#include "cli/chart/svg_text.h"

#include <cmath>

#include "platform/runtime/float_text.h"
#include "platform/runtime/utf8.h"

namespace chart_svg {
namespace {

constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character starting at text[i], and i moved past it; bytes that are no well-formed UTF-8
// (overlong, a surrogate, beyond U+10FFFF, cut short) are kNotUtf8, one for each run that begins
// a character and cannot be continued.
char32_t NextChar(std::string_view text, std::size_t& i) {
  const rtl::TUtf8Char c = rtl::DecodeUtf8(text.substr(i));
  i += c.Length;
  return c.Status == rtl::TUtf8Status::Valid ? c.Char : kNotUtf8;
}

bool AllowedInXml(char32_t c) {
  if (c == '\t' || c == '\n') return true;
  if (c < 0x20) return false;
  return c != 0xFFFE && c != 0xFFFF && c != kNotUtf8;
}

bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

void AppendEscaped(std::string& Out, std::string_view Text, std::size_t MaxChars) {
  // Where the text would be cut, if it has more than MaxChars characters: after MaxChars − 1 of
  // them, leaving room for the "…".
  if (MaxChars == 0) return;
  std::size_t kept = 0;
  std::size_t cutAt = std::string::npos;
  for (std::size_t i = 0; i < Text.size();) {
    const std::size_t from = i;
    const char32_t c = NextChar(Text, i);
    if (!AllowedInXml(c)) continue;
    if (kept + 1 == MaxChars) cutAt = Out.size();
    if (kept == MaxChars) {
      Out.resize(cutAt);
      Out += "…";
      return;
    }
    ++kept;
    switch (c) {
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '"': Out += "&quot;"; break;
      case '\'': Out += "&apos;"; break;
      default: Out.append(Text.substr(from, i - from));
    }
  }
}

std::string Escaped(std::string_view Text, std::size_t MaxChars) {
  std::string out;
  AppendEscaped(out, Text, MaxChars);
  return out;
}

void AppendCoord(std::string& Out, double Value) {
  // A value no drawing has (a caller's infinite or NaN number) is drawn at 0 rather than left to
  // a conversion that has no result for it.
  if (!std::isfinite(Value)) Value = 0;
  long long hundredths = std::llround(Value * 100);
  if (hundredths < 0) {
    Out += '-';
    hundredths = -hundredths;
  }
  Out += std::to_string(hundredths / 100);
  const int fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    Out += '.';
    Out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) Out += static_cast<char>('0' + fraction % 10);
  }
}

std::string Coord(double Value) {
  std::string out;
  AppendCoord(out, Value);
  return out;
}

std::string NumberText(double Value) {
  std::string text = rtl::FloatToStr(Value, rtl::TDecimalSeparator(U'.'));
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "−");
  return text;
}

std::size_t CharsWithin(std::string_view Text, double FontSize, double Width) {
  double ems = 0;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < Text.size(); ++chars) {
    ems += Wide(NextChar(Text, i)) ? 1.0 : 0.6;
    if (ems * FontSize > Width) return chars;
  }
  return kWhole;
}

double TextWidth(std::string_view Text, double FontSize) {
  double ems = 0;
  for (std::size_t i = 0; i < Text.size();) {
    const char32_t c = NextChar(Text, i);
    ems += Wide(c) ? 1.0 : 0.6;
  }
  return ems * FontSize;
}

}  // namespace chart_svg
