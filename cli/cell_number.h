// SPDX-License-Identifier: MIT
// STUB: replaced by the cell reader of the runtime branch at merge.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/extended.h"

namespace cli {

struct TNumberDialect {
  char Decimal = '.';
  char GroupMark = 0;
  bool GroupSpaces = false;
};

struct TCellNumber {
  enum class TKind { Number, Missing, NotANumber } Kind = TKind::NotANumber;
  rtl::Extended Value = 0;
};

TCellNumber ReadCellNumber(std::string_view cell, const TNumberDialect& dialect,
                           std::span<const std::string_view> units, bool missing_allowed, std::string& scratch);

struct TMarkEvidence {
  bool Comma = false, Point = false, CommaDecimal = false, PointDecimal = false, SpaceGroups = false;
};
TMarkEvidence MarksOf(std::string_view cell, std::span<const std::string_view> units);

struct TDialectEvidence {
  TMarkEvidence All;
  void Add(const TMarkEvidence& e) {
    All.Comma |= e.Comma;
    All.Point |= e.Point;
    All.CommaDecimal |= e.CommaDecimal;
    All.PointDecimal |= e.PointDecimal;
    All.SpaceGroups |= e.SpaceGroups;
  }
};

struct TDialectDecision {
  std::optional<TNumberDialect> Dialect;
  std::string Refusal;
};
TDialectDecision DecideDialect(const TDialectEvidence& evidence, char delimiter, std::optional<char> decimal_option);

}  // namespace cli
