// SPDX-License-Identifier: MIT
// What a catalogue's header says: which cells name the flow, head, speed and measured efficiency,
// in which unit, and which of several duty points is the rated one. Anything a careful reader
// cannot settle from the header is refused with the option that settles it, never guessed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/messages.h"
#include "cli/units.h"

namespace cli {

// What one header cell says.
struct THeaderName {
  std::optional<TQuantity> Quantity;  // the quantity it names, by a whole-name match
  std::string Unit;                   // the unit it gives, as written; empty when it gives none
  bool RatedPoint = false;            // it marks the rated duty point (规定点, 额定)
};

// A cell names a quantity when, with its unit part (brackets, a slash and what follows, a trailing
// unit), its marks and its spaces and line breaks removed, it equals one of the names in any case,
// alone or followed by the quantity's symbol and an index ("流量Q", "Q2"): "流量(L/s)",
// "流量 Q/(m³/h)", "流量m3/h", "效率%", "额定流量", "Total head", "RPM". "电机效率",
// "国家标准效率(%)" and "NPSH" name nothing.
THeaderName ParseHeaderCell(std::string_view cell);
std::optional<TQuantity> QuantityNamed(std::string_view cell);

// Whether a record names the flow, the head and the speed: a header.
bool NamesTheDuty(const std::vector<std::string>& cells);
// Whether a record under a header gives units only: no number where the header names a quantity,
// and a unit under at least one such name.
bool IsUnitsRow(const std::vector<std::string>& header, const std::vector<std::string>& cells);

struct TColumnOptions {
  std::optional<bool> Header;        // --header / --no-header
  std::vector<std::string> Columns;  // --columns: three or four numbers from 1 or header texts
  std::string Label = {};            // --label: the model's column, a number from 1 or header text
  // --units: quantity word ("flow", "head", "speed", "efficiency") and unit spelling.
  std::vector<std::pair<std::string, std::string>> Units = {};
  // Columns chosen in the console, by index from 0, for the flow, head, speed and measured
  // efficiency, over what the header says.
  std::array<std::optional<std::size_t>, 4> Chosen = {};
};

// One column the duty is read from.
struct TColumn {
  std::size_t Index = 0;
  const TUnit* Unit = nullptr;  // never null once chosen
  std::string Header = {};      // its header text ("" without a header), for the summary
};

struct TColumns {
  bool Header = false;  // the table has a header
  TColumn Flow{0}, Head{1}, Speed{2};
  std::optional<TColumn> Measured;
  // The row's label (the model): the column --label names, else the first column that is none of
  // the above, when there is one.
  std::optional<std::size_t> Label;
  std::size_t Width = 0;  // the header's cells (the first row's when there is no header)
  // What the reader should know of the choice, one line each: a quantity given twice of which one
  // was used, a column that looked like a duty or an efficiency and was not used.
  std::vector<TArgument> Notes;
};

// The header's rows as the reader found them: the names, the units row under them (empty when
// none) and the row above them (empty when none), which may hold a merged group name ("规定点")
// over the columns it spans.
struct THeaderRows {
  std::vector<std::string> Names;
  std::vector<std::string> Units = {};
  std::vector<std::string> Above = {};
};

// Chooses the columns from the header. Raises TFatalError naming the cells and the option to choose
// with when they cannot be told.
TColumns ChooseColumns(const THeaderRows& header, const TColumnOptions& options);
// Whether a first row that names no duty is still a header, by --columns: it is when they name
// header texts, or when the cells they name there are not numbers.
bool HeaderByColumnsOption(const std::vector<std::string>& first_row, const TColumnOptions& options);
// The columns of a table without a header: --columns by number, else the first three.
TColumns ColumnsWithoutHeader(const std::vector<std::string>& first_row, const TColumnOptions& options);

// The header refusal's list of a row's cells: at most 20 cells of at most 40 characters each,
// with how many more there are.
TArgument ListedCells(const std::vector<std::string>& cells);

// The cells a header gets appended, in order: specific speed, efficiency, error, and the margin
// when the measured efficiency is read.
inline constexpr std::string_view kSpecificSpeedCaption = "比转速";
inline constexpr std::string_view kEfficiencyCaption = "国家标准效率(%)";
inline constexpr std::string_view kErrorCaption = "错误信息";
inline constexpr std::string_view kMarginCaption = "效率裕量(百分点)";

}  // namespace cli
