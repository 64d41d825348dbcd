// SPDX-License-Identifier: MIT
// A catalogue row rated as pumprate-cli rates it, for the chart's tests, its example and its
// benchmark: the texts through the Calculate command, the numbers as the command holds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart/chart.h"

// Rates the duty texts of one row; Measured is the measured efficiency's text, empty when the row
// has none. A text that is not a number, or arithmetic that fails, makes the row an error with
// the command's message; an unreadable measured value leaves the rating and adds its message.
TChartRow RatedRow(std::uint64_t Line, std::string_view Label, std::string_view Flow, std::string_view Head,
                   std::string_view Speed, std::string_view Measured = {});

// The rows of a simple CSV text: a header line, then model, flow, head, speed and optionally the
// measured efficiency, separated by commas, without quotes. Blank lines are no rows.
std::vector<TChartRow> RatedCatalogue(std::string_view Csv);
