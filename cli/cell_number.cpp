// SPDX-License-Identifier: MIT
// STUB: replaced by the cell reader of the runtime branch at merge.
#include "cli/cell_number.h"

#include "platform/runtime/text_to_float.h"

namespace cli {

TCellNumber ReadCellNumber(std::string_view cell, const TNumberDialect& dialect,
                           std::span<const std::string_view> units, bool missing_allowed, std::string& scratch) {
  std::string_view text = cell;
  while (text.ends_with(' ')) text.remove_suffix(1);
  for (const std::string_view unit : units) {
    if (text.ends_with(unit)) {
      text.remove_suffix(unit.size());
      break;
    }
  }
  if (missing_allowed && (text.empty() || text == "-" || text == "/" || text == "N/A" || text == "#N/A")) {
    return {TCellNumber::TKind::Missing, 0};
  }
  scratch.clear();
  for (const char c : text) {
    if (dialect.GroupMark != 0 && c == dialect.GroupMark) continue;
    scratch += c;
  }
  rtl::Extended value;
  if (!rtl::TryTextToFloat(scratch, value, rtl::TDecimalSeparator(static_cast<char32_t>(dialect.Decimal)))) {
    return {TCellNumber::TKind::NotANumber, 0};
  }
  return {TCellNumber::TKind::Number, value};
}

TMarkEvidence MarksOf(std::string_view cell, std::span<const std::string_view>) {
  TMarkEvidence e;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (c != ',' && c != '.') continue;
    std::size_t digits = 0;
    while (i + 1 + digits < cell.size() && cell[i + 1 + digits] >= '0' && cell[i + 1 + digits] <= '9') ++digits;
    const bool decimal = digits != 3;
    if (c == ',') {
      e.Comma = true;
      e.CommaDecimal |= decimal;
    } else {
      e.Point = true;
      e.PointDecimal |= decimal;
    }
  }
  return e;
}

TDialectDecision DecideDialect(const TDialectEvidence& evidence, char delimiter, std::optional<char> decimal_option) {
  const TMarkEvidence& e = evidence.All;
  if (decimal_option) return {TNumberDialect{*decimal_option, *decimal_option == '.' ? ',' : '.', e.SpaceGroups}, {}};
  if (delimiter == ',') return {TNumberDialect{'.', e.Comma ? ',' : '\0', e.SpaceGroups}, {}};
  if (e.CommaDecimal && e.PointDecimal) return {std::nullopt, "both ',' and '.' stand as decimal separators"};
  if (e.CommaDecimal) return {TNumberDialect{',', e.Point ? '.' : '\0', e.SpaceGroups}, {}};
  if (e.PointDecimal) return {TNumberDialect{'.', e.Comma ? ',' : '\0', e.SpaceGroups}, {}};
  if (e.Comma || e.Point) return {std::nullopt, "every ',' and '.' stands before exactly three digits"};
  return {TNumberDialect{'.', 0, e.SpaceGroups}, {}};
}

}  // namespace cli
