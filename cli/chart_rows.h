// SPDX-License-Identifier: MIT
// What pumprate-cli gives the catalogue chart: each rated row as a chart row, made from the row
// loop's own results, and the chart's title name.
#pragma once

#include <optional>
#include <string>

#include "cli/catalogue.h"
#include "cli/chart/chart.h"

namespace cli {

// The chart's row for a rated (or failed) catalogue row; none for a blank row.
std::optional<TChartRow> ChartRowOf(const TRowResult& result);
// The chart's row for the one-duty form: line 0, no label, so the chart names it by its texts.
TChartRow ChartRowOfDuty(const TCalculation& calculation, std::string_view flow, std::string_view head,
                         std::string_view speed);
TChartRow ChartRowOfDutyError(std::string_view flow, std::string_view head, std::string_view speed,
                              std::string error);

// The name on the chart's title line: the input file's base name, "-" for standard input.
std::string ChartSourceName(const std::string& input);

}  // namespace cli
