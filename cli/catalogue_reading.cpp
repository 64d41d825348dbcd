// SPDX-License-Identifier: MIT
// The choices a catalogue's reader made, as the summary and --explain name them.
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue_reader.h"
#include "cli/message_text.h"
#include "cli/units.h"

namespace cli {

namespace {

// Turns the finished choices into message arguments, not finished text: each line is a message key
// with its values, and a value may itself be such an argument. The fixed order is header, flow,
// head, speed, measured column, encoding, delimiter, decimal and grouping, then the notes. Nothing
// is decided or changed here, so the reading must be complete before its lines are asked for.
std::string DelimiterName(char delimiter) {
  if (delimiter == '\t') return "tab";
  return std::string("'") + delimiter + "'";
}

// The index counts from 0 and is shown from 1, so index 2 reads as column 3. The column's unit
// must be set, as it is dereferenced unchecked. The option key appears only when the unit is
// converted.
TArgument ColumnLine(TMessage role, const TColumn& column, std::string_view option_key) {
  const TArgument place =
      column.Header.empty()
          ? TArgument(TMessage::Column, {std::to_string(column.Index + 1)})
          : TArgument(TMessage::ColumnWithHeader, {std::to_string(column.Index + 1), ShownText(column.Header, 40)});
  const std::string unit(column.Unit->Name);
  if (column.Unit->Own()) return TArgument(TMessage::LineColumn, {role, place, unit});
  return TArgument(TMessage::LineColumnConverted, {role, place, unit, std::string(OwnUnit(column.Unit->Quantity).Name),
                                                   std::string(column.Unit->FactorText), option_key});
}

}  // namespace

std::vector<TArgument> TReading::Lines() const {
  std::vector<TArgument> lines;
  // Record 0 means no header, and then neither the header's line nor the units row flag is
  // mentioned.
  if (HeaderRecord > 0) {
    lines.emplace_back(UnitsRow ? TMessage::LineHeaderUnitsRow : TMessage::LineHeader,
                       std::vector<TArgument>{std::to_string(HeaderRecord), std::to_string(HeaderLine)});
  } else {
    lines.emplace_back(TMessage::LineNoHeader);
  }
  lines.push_back(ColumnLine(TMessage::QuantityFlow, Columns.Flow, "flow"));
  lines.push_back(ColumnLine(TMessage::QuantityHead, Columns.Head, "head"));
  lines.push_back(ColumnLine(TMessage::QuantitySpeed, Columns.Speed, "speed"));
  if (Columns.Measured) {
    const TArgument line = ColumnLine(TMessage::QuantityMeasured, *Columns.Measured, "efficiency");
    // With fractions the whole column line is nested inside another message, so its place and unit
    // are kept.
    lines.push_back(MeasuredFractions ? TArgument(TMessage::LineFractions, {line}) : line);
  } else {
    lines.emplace_back(TMessage::LineMeasuredNone);
  }
  lines.emplace_back(EncodingFromFile ? TMessage::LineEncoding : TMessage::LineEncodingNamed,
                     std::vector<TArgument>{EncodingName, EncodingOptionName(Encoding)});
  // The delimiter goes in twice, quoted and bare: a semicolon gives ';' and then ; alone, while a
  // tab gives the word tab both times.
  lines.emplace_back(DelimiterFromSepLine ? TMessage::LineDelimiterSep : TMessage::LineDelimiter,
                     std::vector<TArgument>{DelimiterName(Delimiter),
                                            Delimiter == '\t' ? std::string("tab") : std::string(1, Delimiter)});
  // Without a group mark this holds a single NUL character, so only the branches that have tested
  // the mark may use it.
  const std::string mark(1, Dialect.GroupMark);
  // The case with both mark and spaces must be tested first, or the spaces would go unreported.
  const TArgument grouping = Dialect.GroupMark != 0 && Dialect.GroupSpaces ? TArgument(TMessage::GroupedByAndSpaces, {mark})
                             : Dialect.GroupMark != 0                      ? TArgument(TMessage::GroupedBy, {mark})
                             : Dialect.GroupSpaces                         ? TArgument(TMessage::GroupedBySpaces)
                                                                           : TArgument(TMessage::NotGrouped);
  lines.emplace_back(TMessage::LineDecimal, std::vector<TArgument>{std::string(1, Dialect.Decimal), grouping});
  for (const TArgument& note : Columns.Notes) lines.push_back(note);
  return lines;
}

}  // namespace cli
