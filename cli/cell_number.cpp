// SPDX-License-Identifier: MIT
// A cell is first made plain (full-width forms and the other spaces as their ASCII forms), then
// its unit is taken off, then the run-time's number syntax scans it with the dialect's marks and
// its conversion gives the value.
#include "cli/cell_number.h"

#include <cstddef>

#include "platform/runtime/number_syntax.h"
#include "platform/runtime/text_to_float.h"
#include "platform/runtime/utf8.h"

namespace cli {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The ASCII character a character of a typed number stands for, or 0 when it stands for itself:
// full-width digits, signs and point, and every space a number may hold or be surrounded by.
char PlainForm(char32_t c) noexcept {
  if (c >= 0xFF10 && c <= 0xFF19) return static_cast<char>('0' + (c - 0xFF10));
  switch (c) {
    case 0xFF0B: return '+';
    case 0xFF0D: return '-';
    case 0xFF0E: return '.';
    case 0x3000:  // ideographic space
    case 0x00A0:  // no-break space
    case 0x2009:  // thin space
    case 0x202F:  // narrow no-break space
      return ' ';
    default: return 0;
  }
}

// The cell with those characters in their plain forms: the cell itself when it is all ASCII,
// else scratch holding the plain form. Bytes that are no UTF-8 are kept as they are.
std::string_view Plain(std::string_view cell, std::string& scratch) {
  const std::size_t ascii = rtl::AsciiPrefix(cell);
  if (ascii == cell.size()) return cell;
  scratch.assign(cell, 0, ascii);
  for (std::size_t i = ascii; i < cell.size();) {
    const rtl::TUtf8Char c = rtl::DecodeUtf8(cell.substr(i));
    const char plain = c.Status == rtl::TUtf8Status::Valid ? PlainForm(c.Char) : 0;
    if (plain != 0) {
      scratch += plain;
    } else {
      scratch.append(cell, i, c.Length);
    }
    i += c.Length;
  }
  return scratch;
}

std::string_view TrimSpaces(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without a trailing unit of the column (the longest that matches), spaces before the
// unit left to the number syntax; the text itself when it ends in none.
std::string_view WithoutUnit(std::string_view text, std::span<const std::string_view> units) noexcept {
  std::size_t longest = 0;
  for (const std::string_view unit : units) {
    if (unit.size() > longest && text.size() > unit.size() &&
        EqualIgnoringAsciiCase(text.substr(text.size() - unit.size()), unit)) {
      longest = unit.size();
    }
  }
  return text.substr(0, text.size() - longest);
}

// The marks that mean "no value" in a measured column.
constexpr std::string_view kMissingMarks[] = {"\u2014", "\u2013", "-", "/", "\u65E0", "N/A", "#N/A", "#VALUE!",
                                              "#DIV/0!"};

bool IsMissingMark(std::string_view trimmed) noexcept {
  if (trimmed.empty()) return true;
  for (const std::string_view mark : kMissingMarks) {
    if (EqualIgnoringAsciiCase(trimmed, mark)) return true;
  }
  return false;
}

// A plain, trimmed text made only of what a number in some dialect holds.
bool NumberShaped(std::string_view text) noexcept {
  bool digit = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c != ',' && c != '.' && c != ' ' && c != '+' && c != '-' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return digit;
}

std::size_t DigitsFrom(std::string_view text, std::size_t i) noexcept {
  std::size_t n = 0;
  while (i + n < text.size() && IsDigit(text[i + n])) ++n;
  return n;
}

// The marks of the file's dialect written out for a message: "','", "'.'" or "',' / '.'".
std::string MarksNamed(const TMarkEvidence& evidence) {
  if (evidence.Comma && evidence.Point) return "',' / '.'";
  return evidence.Comma ? "','" : "'.'";
}

}  // namespace

TCellNumber ReadCellNumber(std::string_view cell, const TNumberDialect& dialect, std::span<const std::string_view> units,
                           bool missing_allowed, std::string& scratch) {
  // Most cells are digits with at most a decimal separator, which the window's syntax reads as it
  // stands: the value is the same, without the steps below.
  bool digit = false;
  std::size_t i = 0;
  for (; i < cell.size(); ++i) {
    const char c = cell[i];
    if (IsDigit(c)) {
      digit = true;
    } else if (c != dialect.Decimal) {
      break;
    }
  }
  if (i == cell.size() && digit) {
    TCellNumber read{TCellKind::Number, 0};
    if (rtl::TryTextToFloat(cell, read.Value, rtl::TDecimalSeparator(static_cast<unsigned char>(dialect.Decimal)))) {
      return read;
    }
  }
  const std::string_view plain = Plain(cell, scratch);
  const std::string_view trimmed = TrimSpaces(plain);
  if (IsMissingMark(trimmed)) return {missing_allowed ? TCellKind::Missing : TCellKind::NotANumber, 0};

  char marks[2];
  std::size_t mark_count = 0;
  if (dialect.GroupMark != 0) marks[mark_count++] = dialect.GroupMark;
  if (dialect.GroupSpaces) marks[mark_count++] = ' ';
  const rtl::TNumberSyntax syntax{rtl::TDecimalSeparator(static_cast<unsigned char>(dialect.Decimal)),
                                  std::string_view(marks, mark_count)};
  rtl::TNumberText number;
  if (rtl::ScanNumber(WithoutUnit(trimmed, units), syntax, number) != rtl::TScan::Number) return {};
  TCellNumber read{TCellKind::Number, 0};
  if (!rtl::TryNumberValue(number, read.Value)) return {};
  return read;
}

TMarkEvidence& TMarkEvidence::operator|=(const TMarkEvidence& other) noexcept {
  Comma |= other.Comma;
  Point |= other.Point;
  CommaShowsDecimal |= other.CommaShowsDecimal;
  PointShowsDecimal |= other.PointShowsDecimal;
  SpaceGroups |= other.SpaceGroups;
  return *this;
}

TMarkEvidence MarksOf(std::string_view cell, std::span<const std::string_view> units) {
  std::string scratch;
  const std::string_view text = TrimSpaces(WithoutUnit(TrimSpaces(Plain(cell, scratch)), units));
  TMarkEvidence evidence;
  if (!NumberShaped(text)) return evidence;
  const std::size_t last_comma = text.rfind(',');
  const std::size_t last_point = text.rfind('.');
  evidence.Comma = last_comma != std::string_view::npos;
  evidence.Point = last_point != std::string_view::npos;
  if (evidence.Comma && evidence.Point) {
    // Of the two kinds in one number, the last is the decimal.
    (last_comma > last_point ? evidence.CommaShowsDecimal : evidence.PointShowsDecimal) = true;
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((text[i] == ',' || text[i] == '.') && DigitsFrom(text, i + 1) != 3) {
        (text[i] == ',' ? evidence.CommaShowsDecimal : evidence.PointShowsDecimal) = true;
      }
    }
  }
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ' ' && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) evidence.SpaceGroups = true;
  }
  return evidence;
}

TDialectDecision DecideDialect(const TMarkEvidence& evidence, char delimiter, std::optional<char> decimal_option) {
  TNumberDialect dialect;
  dialect.GroupSpaces = evidence.SpaceGroups;
  if (decimal_option) {
    dialect.Decimal = *decimal_option;
    dialect.GroupMark = *decimal_option == ',' ? '.' : *decimal_option == '.' ? ',' : 0;
    return {dialect, {}};
  }
  if (delimiter == ',') {
    dialect.GroupMark = ',';
    return {dialect, {}};
  }
  if (evidence.CommaShowsDecimal && evidence.PointShowsDecimal) return {std::nullopt, TMessage::MarksConflict};
  if (evidence.PointShowsDecimal || evidence.CommaShowsDecimal) {
    const bool comma = evidence.CommaShowsDecimal;
    dialect.Decimal = comma ? ',' : '.';
    if (comma ? evidence.Point : evidence.Comma) dialect.GroupMark = comma ? '.' : ',';
    return {dialect, {}};
  }
  if (evidence.Comma || evidence.Point) return {std::nullopt, TMessage::MarksBeforeThreeDigits, MarksNamed(evidence)};
  return {dialect, {}};
}

}  // namespace cli
