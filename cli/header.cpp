// SPDX-License-Identifier: MIT
#include "cli/header.h"

#include <algorithm>
#include <array>

#include "cli/fatal_error.h"
#include "cli/message_text.h"
#include "cli/question.h"
#include "platform/runtime/float_text.h"

namespace cli {

namespace {

// Works out which columns of a table hold flow, head, speed and measured efficiency, in what
// units, and which column labels the rows. Cells are folded to one form and ParseHeaderCell splits
// them into a quantity, a unit and a rated mark; NamesTheDuty and IsUnitsRow use this to recognise
// the header and units rows. ChooseColumns then picks the columns from names or from the user's
// options, and ColumnsWithoutHeader does so for a table that starts with data. A choice that
// cannot be settled is thrown as a TQuestion with its possible answers, other failures as a
// TFatalError.
constexpr std::array<std::string_view, 4> kAppendedCaptions = {kSpecificSpeedCaption, kEfficiencyCaption,
                                                                kErrorCaption, kMarginCaption};

// The words that mark the rated duty point among several.
constexpr std::array<std::string_view, 2> kRatedMarks = {"规定点", "额定"};

// Names are compared with the compact, folded cell, so an entry with a space or an ASCII capital
// could not match. The symbol is written in the same form.
struct TNames {
  TQuantity Quantity;
  std::array<std::string_view, 8> Names;  // compact (no spaces) and lower case; empty entries unused
  std::string_view Symbol;                // may follow a name: "流量Q"
};

constexpr std::array<TNames, 4> kNames = {{
    {TQuantity::Flow, {"流量", "额定流量", "设计流量", "q", "flow", "flowrate", "capacity", ""}, "q"},
    {TQuantity::Head, {"扬程", "总扬程", "h", "head", "totalhead", "", "", ""}, "h"},
    {TQuantity::Speed, {"转速", "n", "speed", "rotationalspeed", "rpm", "", "", ""}, "n"},
    {TQuantity::Measured, {"效率", "泵效率", "实测效率", "η", "eff.", "eff", "efficiency", "measuredefficiency"}, "η"},
}};

struct TReplacement {
  std::string_view From, To;
};
// Full-width brackets, slash and spaces as their ASCII forms; a capital eta as the small one.
constexpr std::array<TReplacement, 10> kReplacements = {{{"（", "("},
                                                         {"）", ")"},
                                                         {"［", "["},
                                                         {"］", "]"},
                                                         {"【", "["},
                                                         {"】", "]"},
                                                         {"／", "/"},
                                                         {"\u3000", " "},
                                                         {"Η", "η"},
                                                         {"\u00A0", " "}}};

// The cell in one case and one form: ASCII lower case, the replacements above, line breaks and
// tabs as spaces.
std::string Folded(std::string_view cell) {
  // Characters beyond ASCII are copied byte by byte unless a replacement matches. In UTF-8 a match
  // cannot begin inside another character, so comparing at each byte is enough. "流量（M3/H）" becomes
  // "流量(m3/h)".
  std::string folded;
  folded.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size();) {
    bool replaced = false;
    for (const TReplacement& r : kReplacements) {
      if (cell.substr(i).starts_with(r.From)) {
        folded += r.To;
        i += r.From.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = cell[i++];
    if (c == '\r' || c == '\n' || c == '\t') {
      folded += ' ';
    } else {
      folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return folded;
}

// Drops the plain space only; tabs, line breaks and wide spaces must have been turned into spaces
// by Folded first.
std::string WithoutSpaces(std::string_view text) {
  std::string compact;
  for (const char c : text) {
    if (c != ' ') compact += c;
  }
  return compact;
}

// Takes out each occurrence of each mark and tells whether there was one. The text is changed, so
// callers that only want the answer pass a copy.
bool RemoveMark(std::string& text) {
  bool marked = false;
  for (const std::string_view mark : kRatedMarks) {
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
      text.erase(at, mark.size());
      marked = true;
    }
  }
  return marked;
}

// An index is one to three digits, as in "Q1"; a longer number is not taken as part of a name.
bool IsIndex(std::string_view text) {
  return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// What follows a name: nothing, the symbol, an index, or both, then nothing, "/" and a unit, or a
// known unit. Sets unit to the unit text when there is one.
bool NameEnds(const TNames& names, std::string_view rest, std::string& unit) {
  // In "流量q1/m3/h" the name leaves "q1/m3/h": the symbol q goes, then the index 1, and the slash
  // leaves "m3/h" as the unit. When nothing follows, unit is left as it was, and the caller turns
  // to the unit in brackets.
  if (rest.starts_with(names.Symbol)) rest.remove_prefix(names.Symbol.size());
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits > 0 && !IsIndex(rest.substr(0, digits))) return false;
  rest.remove_prefix(digits);
  if (rest.empty()) return true;
  if (rest.starts_with('/')) {
    unit = std::string(rest.substr(1));
    return true;
  }
  if (UnitNamed(names.Quantity, rest) != nullptr) {
    unit = std::string(rest);
    return true;
  }
  return false;
}

bool IsNumber(std::string_view text) {
  // Tried with a decimal point and then with a decimal comma, so both "0.75" and "0,75" count as
  // numbers.
  rtl::Extended value;
  return rtl::TryTextToFloat(text, value, rtl::TDecimalSeparator(U'.')) ||
         rtl::TryTextToFloat(text, value, rtl::TDecimalSeparator(U','));
}

TMessage QuantityMessage(TQuantity quantity) {
  switch (quantity) {
    case TQuantity::Flow:
      return TMessage::QuantityFlow;
    case TQuantity::Head:
      return TMessage::QuantityHead;
    case TQuantity::Speed:
      return TMessage::QuantitySpeed;
    case TQuantity::Measured:
      break;
  }
  return TMessage::QuantityMeasured;
}

TArgument ColumnPhrase(std::size_t index, std::string_view header) {
  // Columns are counted from 0 in the code and from 1 in messages, so index 2 is shown as column
  // 3.
  if (header.empty()) return TArgument(TMessage::Column, {std::to_string(index + 1)});
  return TArgument(TMessage::ColumnWithHeader, {std::to_string(index + 1), ShownText(header, 40)});
}

// The phrase shown counts from 1, but the answer's value is the index from 0, which is the form
// options.Chosen takes. Each index must lie within header.Names.
std::vector<TAnswer> ColumnAnswers(const std::vector<std::size_t>& columns, const THeaderRows& header) {
  std::vector<TAnswer> answers;
  for (const std::size_t i : columns) answers.push_back({ColumnPhrase(i, header.Names[i]), std::to_string(i)});
  return answers;
}

// Adds the header's cells and the hint on naming columns to the reason, so the user can see what
// there was to choose from.
[[noreturn]] void Refuse(TMessage why, std::vector<TArgument> arguments, const std::vector<std::string>& header) {
  throw TFatalError(why, std::move(arguments))
      .Then(TMessage::HeaderCells, {ListedCells(header)})
      .Then(TMessage::NameColumnsHint);
}

std::size_t ColumnNamed(const std::string& entry, const std::vector<std::string>& row, bool& by_text,
                        std::string_view option = "--columns") {
  // At most six digits, which keeps std::stoul within range. A "0" or a longer run of digits is
  // looked up as header text instead. The number is not checked against the width of the row here.
  if (!entry.empty() && entry.find_first_not_of("0123456789") == std::string::npos && entry.size() < 7) {
    const std::size_t number = std::stoul(entry);
    if (number >= 1) return number - 1;
  }
  // Only ever set to true, so one flag can be passed for several entries and tells whether any of
  // them was text.
  by_text = true;
  const std::string wanted = WithoutSpaces(Folded(entry));
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Both sides are folded, so case, spaces and bracket style do not matter. If two cells are
    // alike, the first is taken.
    if (WithoutSpaces(Folded(row[i])) == wanted) return i;
  }
  Refuse(TMessage::ColumnNotInHeader, {option, ShownText(entry, 40)}, row);
}

// The quantity of a --units key.
std::optional<TQuantity> UnitsKey(std::string_view key) {
  if (key == "flow") return TQuantity::Flow;
  if (key == "head") return TQuantity::Head;
  if (key == "speed") return TQuantity::Speed;
  if (key == "efficiency" || key == "measured") return TQuantity::Measured;
  return std::nullopt;
}

// The unit of a chosen column: --units, else its header cell's, else the units row's, else the
// product's own.
const TUnit* UnitOf(TQuantity quantity, std::size_t index, const THeaderRows& header, const TColumnOptions& options) {
  // The first entry for the quantity decides, and a spelling that is not known stops the program
  // instead of falling back to the table's unit.
  for (const auto& [key, spelling] : options.Units) {
    if (UnitsKey(key) != quantity) continue;
    if (const TUnit* unit = UnitNamed(quantity, spelling)) return unit;
    throw TFatalError(TMessage::UnitNotRead, {key, ShownText(spelling, 40), QuantityMessage(quantity)});
  }
  // A header cell that names no quantity yields no unit here, even if it has brackets.
  std::string unit = index < header.Names.size() ? ParseHeaderCell(header.Names[index]).Unit : std::string();
  if (unit.empty() && index < header.Units.size()) {
    unit = header.Units[index];
    // A units row's cell may be bracketed: "(m3/h)".
    const std::string folded = WithoutSpaces(Folded(unit));
    if (folded.size() >= 2 && (folded.front() == '(' || folded.front() == '[')) {
      // Drops the first and last characters: "[r/min]" becomes "r/min".
      unit = folded.substr(1, folded.size() - 2);
    }
  }
  // The result is never null: no unit given means the product's own, and an unknown one is raised
  // as a question.
  if (WithoutSpaces(unit).empty()) return &OwnUnit(quantity);
  if (const TUnit* known = UnitNamed(quantity, unit)) return known;
  const std::string header_text = index < header.Names.size() ? header.Names[index] : std::string();
  std::vector<TAnswer> answers;
  // The answers offered are the names of the units known for this quantity, so an answer is a
  // spelling taken from that same list.
  for (const TUnit* known : UnitsOf(quantity)) answers.push_back({std::string(known->Name), std::string(known->Name)});
  throw TQuestion(TFatalError(TMessage::UnknownUnit,
                              {ColumnPhrase(index, header_text), QuantityMessage(quantity), ShownText(unit, 40)}),
                  TQuestionKind::Unit, TArgument(TMessage::AskUnit, {ColumnPhrase(index, header_text)}),
                  std::move(answers), quantity);
}

// Whether the column at index is marked as the rated point, in its cell or in a group name over it
// (a merged cell keeps its text in its first column only, so a group name reaches to the right).
bool MarkedRated(std::size_t index, const THeaderRows& header) {
  if (index < header.Names.size() && ParseHeaderCell(header.Names[index]).RatedPoint) return true;
  // Goes left from the column to the nearest group name that is not empty, and that one decides.
  // With the cells "", "规定点", "", "其他", column index 2 finds the mark at index 1, while index 3
  // stops at its own text and is not marked.
  for (std::size_t i = std::min(index + 1, header.Above.size()); i-- > 0;) {
    if (header.Above[i].empty()) continue;
    std::string above = WithoutSpaces(Folded(header.Above[i]));
    return RemoveMark(above);
  }
  return false;
}

// Chooses one column of a quantity from those naming it. Several in different units: the one in
// the product's unit. Several in the same unit: the one marked as the rated point.
std::optional<std::size_t> OneOf(TQuantity quantity, const std::vector<std::size_t>& named,
                                 const THeaderRows& header, const TColumnOptions& options, TColumns& columns) {
  if (named.empty()) return std::nullopt;
  if (named.size() == 1) return named[0];
  std::vector<std::size_t> own;
  for (const std::size_t i : named) {
    // UnitOf can itself raise a question here if a candidate has an unknown unit. When --units
    // gives this quantity a unit, the candidates all get the same one, so own holds all of them or
    // none.
    if (UnitOf(quantity, i, header, options)->Own()) own.push_back(i);
  }
  // Columns in the product's own unit go first; without any, all the named ones stay in the
  // running.
  const std::vector<std::size_t>& among = own.empty() ? named : own;
  std::vector<std::size_t> rated;
  for (const std::size_t i : among) {
    if (MarkedRated(i, header)) rated.push_back(i);
  }
  std::optional<std::size_t> chosen;
  // A single candidate wins without a mark. Among several, exactly one must be marked as rated:
  // none or two leaves the choice open and the user is asked.
  if (among.size() == 1) {
    chosen = among[0];
  } else if (rated.size() == 1) {
    chosen = rated[0];
  }
  if (!chosen) {
    std::vector<TArgument> listed;
    for (const std::size_t i : among) {
      listed.emplace_back(std::string("\n  "));
      listed.push_back(ColumnPhrase(i, header.Names[i]));
    }
    throw TQuestion(TFatalError(TMessage::SeveralColumns, {QuantityMessage(quantity), TArgument(TMessage::Joined, listed)})
                        .Then(TMessage::ChooseColumnsHint),
                    TQuestionKind::Column, TArgument(TMessage::AskColumn, {QuantityMessage(quantity)}),
                    ColumnAnswers(among, header), quantity);
  }
  // The named columns passed over are noted, so the user learns of them: either the unit was
  // another one, or the column was not the rated point.
  for (const std::size_t i : named) {
    if (i == *chosen) continue;
    const bool other_unit = !own.empty() && std::find(own.begin(), own.end(), i) == own.end();
    columns.Notes.push_back(other_unit ? TArgument(TMessage::AlsoGivesOtherUnit,
                                                   {ColumnPhrase(i, header.Names[i]), QuantityMessage(quantity),
                                                    std::string(OwnUnit(quantity).Name)})
                                       : TArgument(TMessage::AlsoGivesNotRated,
                                                   {ColumnPhrase(i, header.Names[i]), QuantityMessage(quantity)}));
  }
  return chosen;
}

// Needs the duty columns, Width and Header to be set already, so callers run it last.
void ChooseLabel(const std::vector<std::string>& row, const TColumnOptions& options, TColumns& columns) {
  if (!options.Label.empty()) {
    bool by_text = false;
    columns.Label = ColumnNamed(options.Label, row, by_text, "--label");
    // Without a header the text was found in a row of data, where it cannot name a column.
    if (by_text && !columns.Header) throw TFatalError(TMessage::LabelNamesText);
    return;
  }
  // The first column not used for a quantity becomes the label: with flow, head and speed at 1, 2
  // and 3 it is column 0. If there is no free column, Label keeps the value it had.
  for (std::size_t i = 0; i < columns.Width; ++i) {
    const bool duty = i == columns.Flow.Index || i == columns.Head.Index || i == columns.Speed.Index ||
                      (columns.Measured && columns.Measured->Index == i);
    if (!duty) {
      columns.Label = i;
      return;
    }
  }
}

// Takes flow, head, speed and, as an optional fourth, measured efficiency, in that order. Width,
// label and header texts are left for the caller to fill in.
TColumns FromOptionColumns(const THeaderRows& header, const TColumnOptions& options, bool has_header) {
  if (options.Columns.size() != 3 && options.Columns.size() != 4) {
    throw TFatalError(TMessage::ColumnsTakesThreeOrFour);
  }
  TColumns columns;
  columns.Header = has_header;
  bool by_text = false;
  const std::array<TColumn*, 3> duty = {&columns.Flow, &columns.Head, &columns.Speed};
  constexpr std::array<TQuantity, 3> kDuty = {TQuantity::Flow, TQuantity::Head, TQuantity::Speed};
  for (std::size_t q = 0; q < 3; ++q) duty[q]->Index = ColumnNamed(options.Columns[q], header.Names, by_text);
  if (options.Columns.size() == 4) {
    columns.Measured = TColumn{ColumnNamed(options.Columns[3], header.Names, by_text)};
  }
  // Checked after the lookups, so a text that is not in the row at all has already been refused
  // with the row's cells listed.
  if (by_text && !has_header) throw TFatalError(TMessage::ColumnsNamesText);
  // Without a header, header.Names holds a row of data, which must not be searched for units. The
  // empty rows leave --units or the product's own unit.
  const THeaderRows none{{}};
  for (std::size_t q = 0; q < 3; ++q) duty[q]->Unit = UnitOf(kDuty[q], duty[q]->Index, has_header ? header : none, options);
  if (columns.Measured) columns.Measured->Unit = UnitOf(TQuantity::Measured, columns.Measured->Index, has_header ? header : none, options);
  return columns;
}

void FillHeaders(const THeaderRows& header, TColumns& columns) {
  if (!columns.Header) return;
  // A column given by number may lie beyond the header row; its header text is then empty.
  const auto text = [&](std::size_t i) { return i < header.Names.size() ? header.Names[i] : std::string(); };
  columns.Flow.Header = text(columns.Flow.Index);
  columns.Head.Header = text(columns.Head.Index);
  columns.Speed.Header = text(columns.Speed.Index);
  if (columns.Measured) columns.Measured->Header = text(columns.Measured->Index);
}

}  // namespace

THeaderName ParseHeaderCell(std::string_view cell) {
  THeaderName parsed;
  std::string folded = Folded(cell);
  for (const std::string_view caption : kAppendedCaptions) {
    // The captions are compared with the folded, compact cell and must be written that way. Giving
    // no quantity keeps these columns from being chosen as input when a rated table is read again.
    if (WithoutSpaces(folded) == caption) return parsed;  // a column this program appended
  }
  // Bracketed parts: a mark, or the unit.
  std::string text, bracket_unit;
  for (std::size_t i = 0; i < folded.size();) {
    const char open = folded[i];
    if (open == '(' || open == '[') {
      const char close = open == '(' ? ')' : ']';
      const std::size_t end = folded.find(close, i + 1);
      // A bracket that is not closed takes the rest of the cell.
      std::string inner = folded.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? folded.size() : end + 1;
      if (RemoveMark(inner)) {
        parsed.RatedPoint = true;
      } else if (bracket_unit.empty()) {
        // The first bracket without a mark is kept as the unit and later ones are ignored.
        // "流量(规定点)(m3/h)" gives the text "流量", the mark, and the unit "m3/h".
        bracket_unit = inner;
      }
      continue;
    }
    text += folded[i++];
  }
  std::string compact = WithoutSpaces(text);
  if (RemoveMark(compact)) parsed.RatedPoint = true;
  // "额定流量" is a mark and a name: without the mark it still names the flow.
  if (compact.empty()) {
    // A cell with no name left, such as a mark alone, is not a rated column. RatedPoint is thus
    // true only together with a quantity; marks in group names are found by MarkedRated.
    parsed.RatedPoint = false;
    return parsed;
  }
  for (const TNames& names : kNames) {
    for (const std::string_view name : names.Names) {
      if (name.empty() || !std::string_view(compact).starts_with(name)) continue;
      std::string unit;
      // A name that fits only the beginning of a word is passed over: "head" starts with "h", but
      // "ead" is no valid ending, so the search goes on to "head" itself.
      if (!NameEnds(names, std::string_view(compact).substr(name.size()), unit)) continue;
      parsed.Quantity = names.Quantity;
      // A unit written after the name, as in "扬程/m", comes before one in brackets.
      parsed.Unit = unit.empty() ? bracket_unit : unit;
      // Trimmed of the spaces the compact form dropped inside brackets: "(US gpm)" keeps its own.
      while (!parsed.Unit.empty() && parsed.Unit.front() == ' ') parsed.Unit.erase(0, 1);
      while (!parsed.Unit.empty() && parsed.Unit.back() == ' ') parsed.Unit.pop_back();
      return parsed;
    }
  }
  parsed.RatedPoint = false;
  return parsed;
}

std::optional<TQuantity> QuantityNamed(std::string_view cell) { return ParseHeaderCell(cell).Quantity; }

// All three must be named, in any order and however often; measured efficiency is optional and not
// looked at. A cell that names nothing gives an empty optional, which equals none of the three.
bool NamesTheDuty(const std::vector<std::string>& cells) {
  bool flow = false, head = false, speed = false;
  for (const std::string& cell : cells) {
    const std::optional<TQuantity> q = QuantityNamed(cell);
    flow |= q == TQuantity::Flow;
    head |= q == TQuantity::Head;
    speed |= q == TQuantity::Speed;
  }
  return flow && head && speed;
}

// Only cells under a recognised name count, so a text in the label column does no harm. Under "Q",
// "H", "n" a row "m3/h", "m", "r/min" passes, while "50", "32", "2900" is turned down at the first
// number. At least one cell must be a known unit.
bool IsUnitsRow(const std::vector<std::string>& header, const std::vector<std::string>& cells) {
  bool unit = false;
  for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
    const std::optional<TQuantity> q = QuantityNamed(header[i]);
    if (!q) continue;
    if (IsNumber(cells[i])) return false;
    std::string folded = WithoutSpaces(Folded(cells[i]));
    if (folded.size() >= 2 && (folded.front() == '(' || folded.front() == '[')) folded = folded.substr(1, folded.size() - 2);
    unit |= UnitNamed(*q, folded) != nullptr;
  }
  return unit;
}

TColumns ChooseColumns(const THeaderRows& header, const TColumnOptions& options) {
  TColumns columns;
  if (!options.Columns.empty()) {
    columns = FromOptionColumns(header, options, true);
  } else {
    std::array<std::vector<std::size_t>, 4> named;
    for (std::size_t i = 0; i < header.Names.size(); ++i) {
      // The quantity's value is used as an index here and the reverse cast is used below, so
      // TQuantity must keep flow, head, speed and measured as 0 to 3, the order in which
      // options.Chosen is read too.
      if (const std::optional<TQuantity> q = QuantityNamed(header.Names[i])) named[static_cast<int>(*q)].push_back(i);
    }
    columns.Header = true;
    const std::array<TColumn*, 3> duty = {&columns.Flow, &columns.Head, &columns.Speed};
    for (int q = 0; q < 3; ++q) {
      const TQuantity quantity = static_cast<TQuantity>(q);
      const std::optional<std::size_t> chosen =
          options.Chosen[q] ? options.Chosen[q] : OneOf(quantity, named[q], header, options, columns);
      if (!chosen) {
        // No cell names the quantity, so each column of the table is offered as an answer.
        std::vector<std::size_t> every(header.Names.size());
        for (std::size_t i = 0; i < every.size(); ++i) every[i] = i;
        throw TQuestion(TFatalError(TMessage::NoHeaderCellNames, {QuantityMessage(quantity)})
                            .Then(TMessage::HeaderCells, {ListedCells(header.Names)})
                            .Then(TMessage::NameColumnsHint),
                        TQuestionKind::Column, TArgument(TMessage::AskColumn, {QuantityMessage(quantity)}),
                        ColumnAnswers(every, header), quantity);
      }
      duty[q]->Index = *chosen;
      duty[q]->Unit = UnitOf(quantity, *chosen, header, options);
    }
    // Measured efficiency may be missing without a question, but several columns for it that
    // cannot be told apart still raise one.
    if (const std::optional<std::size_t> measured =
            options.Chosen[3] ? options.Chosen[3] : OneOf(TQuantity::Measured, named[3], header, options, columns)) {
      columns.Measured = TColumn{*measured, UnitOf(TQuantity::Measured, *measured, header, options)};
    }
  }
  // Set before ChooseLabel, which looks for a free column only up to Width.
  columns.Width = header.Names.size();
  FillHeaders(header, columns);
  ChooseLabel(header.Names, options, columns);
  return columns;
}

bool HeaderByColumnsOption(const std::vector<std::string>& first_row, const TColumnOptions& options) {
  if (options.Columns.empty() || options.Header == false) return options.Header == true;
  for (const std::string& entry : options.Columns) {
    // Accepts what ColumnNamed reads as a number. Leaving out zeros also keeps the subtraction
    // below from wrapping round.
    const bool number = !entry.empty() && entry.size() < 7 && entry.find_first_not_of("0123456789") == std::string::npos &&
                        entry != std::string(entry.size(), '0');
    if (!number) return true;
    const std::size_t i = std::stoul(entry) - 1;
    // A numbered column whose first cell is missing or not a number points to a header. With
    // columns 2, 3 and 4, a first row "P1", "50", "32", "2900" is data, while "No", "Q", "H", "n"
    // is a header.
    if (i >= first_row.size() || !IsNumber(first_row[i])) return true;
  }
  return false;
}

TColumns ColumnsWithoutHeader(const std::vector<std::string>& first_row, const TColumnOptions& options) {
  TColumns columns;
  if (!options.Columns.empty()) {
    columns = FromOptionColumns({first_row}, options, false);
  } else {
    const bool numbers = first_row.size() >= 3 && IsNumber(first_row[0]) && IsNumber(first_row[1]) &&
                         IsNumber(first_row[2]);
    // Without named columns the first three cells must be numbers to pass as data. If the options
    // say outright that there is no header, the row is accepted unchecked.
    if (!numbers && options.Header != false) {
      throw TFatalError(TMessage::NoHeaderAmongFirst)
          .Then(TMessage::FirstRowCells, {ListedCells(first_row)})
          .Then(TMessage::NameColumnsHint);
    }
    // The empty header rows mean that each unit comes from --units or is the product's own.
    columns.Flow.Unit = UnitOf(TQuantity::Flow, 0, {{}}, options);
    columns.Head.Unit = UnitOf(TQuantity::Head, 1, {{}}, options);
    columns.Speed.Unit = UnitOf(TQuantity::Speed, 2, {{}}, options);
  }
  columns.Header = false;
  columns.Width = first_row.size();
  ChooseLabel(first_row, options, columns);
  return columns;
}

TArgument ListedCells(const std::vector<std::string>& cells) {
  constexpr std::size_t kListed = 20;
  std::string list;
  for (std::size_t i = 0; i < cells.size() && i < kListed; ++i) {
    list += "\n  " + std::to_string(i + 1) + ": " + ShownText(cells[i], 40);
  }
  if (cells.size() <= kListed) return list;
  // Long rows are cut: of 23 cells the first 20 are listed and the message says 3 more.
  return TArgument(TMessage::CellsListed, {list, TArgument(TMessage::MoreCells, {std::to_string(cells.size() - kListed)})});
}

}  // namespace cli
