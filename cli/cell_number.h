// SPDX-License-Identifier: MIT
// Numbers in a catalogue's cells, as spreadsheets write them: the window's number syntax widened
// by digit grouping ("1,100", "1.100,5", "1 100"), full-width digits, signs, point and space, a
// trailing unit equal to the column's own ("12.5 m3/h"), and marks that mean "no value" ("—",
// "N/A", an empty cell). A number read so has the extended value the window gives the same number
// typed plainly. The file's grouping is decided once, from evidence gathered over the cells read
// ahead, never cell by cell.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "platform/runtime/extended.h"

namespace cli {

// How a file writes its numbers.
struct TNumberDialect {
  char Decimal = '.';
  char GroupMark = 0;  // ',' or '.', or 0 for none
  // Digits grouped by a space: U+0020, the no-break space U+00A0, the thin space U+2009 or the
  // narrow no-break space U+202F.
  bool GroupSpaces = false;
  friend bool operator==(const TNumberDialect&, const TNumberDialect&) = default;
};

enum class TCellKind { Number, Missing, NotANumber };

struct TCellNumber {
  TCellKind Kind = TCellKind::NotANumber;
  rtl::Extended Value = 0;  // for Number
};

// Reads a cell by the dialect. units are the column's own unit spellings, matched in any ASCII
// case, one of which may follow the number (spaces between optional). When missing_allowed, an
// empty or all-space cell and "—" "–" "-" "/" "无" "N/A" "#N/A" "#VALUE!" "#DIV/0!" are Missing;
// otherwise they are NotANumber, as is a group mark anywhere but between valid groups. scratch
// holds the cell's plain form when it has characters other than ASCII; a plain ASCII cell is read
// where it stands.
TCellNumber ReadCellNumber(std::string_view cell, const TNumberDialect& dialect, std::span<const std::string_view> units,
                           bool missing_allowed, std::string& scratch);

// What the cells read ahead say about the file's marks, without reading their values. Only a cell
// that holds nothing but digits, signs, marks, spaces and an exponent (and a unit of its column)
// is evidence.
struct TMarkEvidence {
  bool Comma = false;  // a ',' stands in a number
  bool Point = false;  // a '.' does
  // A mark that can only be the decimal separator: one followed by other than exactly three
  // digits, or the last of the two kinds in one cell.
  bool CommaShowsDecimal = false;
  bool PointShowsDecimal = false;
  bool SpaceGroups = false;  // digits on both sides of a space
  TMarkEvidence& operator|=(const TMarkEvidence& other) noexcept;
  friend bool operator==(const TMarkEvidence&, const TMarkEvidence&) = default;
};

TMarkEvidence MarksOf(std::string_view cell, std::span<const std::string_view> units);

// A file's dialect, or why the file does not settle it (naming --decimal).
struct TDialectDecision {
  std::optional<TNumberDialect> Dialect;
  // Why the file does not settle it: MarksConflict, or MarksBeforeThreeDigits of the marks seen.
  std::optional<TMessage> Refusal = std::nullopt;
  std::string Marks = {};
};

// The dialect from the evidence of every cell read ahead, the file's delimiter and --decimal:
// - --decimal X: X is the decimal and the other of ',' and '.' groups;
// - a comma-delimited file: the point is the decimal and a comma groups;
// - otherwise the mark that shows the decimal is the decimal and the other, when seen, groups;
//   marks shown as the decimal both ways, or marks that all stand before exactly three digits,
//   are refused; with no marks the point is the decimal and nothing groups.
// Spaces group whenever space-grouped digits were seen.
TDialectDecision DecideDialect(const TMarkEvidence& evidence, char delimiter, std::optional<char> decimal_option);

}  // namespace cli
