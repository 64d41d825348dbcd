// SPDX-License-Identifier: MIT
// Drawing the rows of a chart: the pumps' marks, the labels of the worst, the box of the rows not
// rated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/chart/chart.h"
#include "cli/chart/svg_elements.h"

namespace chart_rows {

// The marks of the pumps drawn, each a group with its title.
void Pumps(std::string& svg, const TChartAxes& axes, const std::vector<const TChartRow*>& drawn);
// The labels of Labelled, clear of each other and of KeepClear, and of the drawn marks where
// there is room.
void Labels(std::string& svg, const TChartAxes& axes, const std::vector<TChartRow>& labelled,
            const std::vector<const TChartRow*>& drawn, const chart_svg::TRect& keepClear);
// The box of the rows not rated: Shown by line and name, then how many more of Listed there are.
void ListedBox(std::string& svg, const TChartBox& box, const std::vector<TChartRow>& shown, std::uint64_t listed);

}  // namespace chart_rows
