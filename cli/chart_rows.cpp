// SPDX-License-Identifier: MIT
#include "cli/chart_rows.h"

#include <filesystem>

namespace cli {

namespace {

namespace fs = std::filesystem;

// Going through u8string makes path read the bytes as UTF-8 on every platform; a plain string
// would be taken in the native narrow encoding, on Windows a code page.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// A calculation without an efficiency still gives the flow and specific speed; the standard
// efficiency fields then keep the row's defaults, so State must be checked before they are read.
void FillRated(TChartRow& row, const TCalculation& calculation) {
  row.Flow = calculation.Duty.Flow;
  row.SpecificSpeedText = calculation.SpecificSpeed.View();
  if (calculation.Rating.Efficiency) {
    row.State = TChartRow::TState::Rated;
    row.StandardEfficiency = *calculation.Rating.Efficiency;
    row.StandardEfficiencyText = calculation.Efficiency.View();
  } else {
    row.State = TChartRow::TState::OutOfRange;
  }
}

}  // namespace

std::optional<TChartRow> ChartRowOf(const TRowResult& result) {
  if (result.Kind == TRowResult::TKind::Blank) return std::nullopt;
  TChartRow row;
  row.Line = result.Line;
  row.Label = result.LabelText;
  row.FlowText = result.FlowText;
  row.HeadText = result.HeadText;
  row.SpeedText = result.SpeedText;
  row.MeasuredText = result.MeasuredText;
  row.Error = result.Error;
  // A failed row keeps its texts and error but returns before Calculation, Measured and Margin are
  // read.
  if (result.Kind == TRowResult::TKind::Error) {
    row.State = TChartRow::TState::Error;
    return row;
  }
  FillRated(row, result.Calculation);
  row.Measured = result.Measured;
  row.Margin = result.Margin;
  if (result.Margin) row.MarginText = result.MarginText.View();
  return row;
}

TChartRow ChartRowOfDuty(const TCalculation& calculation, std::string_view flow, std::string_view head,
                         std::string_view speed) {
  TChartRow row;
  row.FlowText = flow;
  row.HeadText = head;
  row.SpeedText = speed;
  FillRated(row, calculation);
  return row;
}

TChartRow ChartRowOfDutyError(std::string_view flow, std::string_view head, std::string_view speed,
                              std::string error) {
  TChartRow row;
  row.FlowText = flow;
  row.HeadText = head;
  row.SpeedText = speed;
  row.State = TChartRow::TState::Error;
  row.Error = std::move(error);
  return row;
}

// The path data/pumps.csv gives pumps.csv; one ending in a separator has an empty filename, and
// the chart's title then leaves out the name and its colon.
std::string ChartSourceName(const std::string& input) {
  if (input == "-") return input;
  const std::u8string name = PathOf(input).filename().u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace cli
