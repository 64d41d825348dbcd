// SPDX-License-Identifier: MIT
// Drawing the rows of a chart: the pumps' marks, the labels of the worst, the box of the rows not
// rated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/chart/chart.h"
#include "cli/chart/svg_elements.h"

namespace chart_rows {

// Where a pump's mark is drawn. Pumps whose marks would fall on the same place are set side by
// side, a few units apart, and the group's count is written above it.
struct TMark {
  const TChartRow* Row;
  double X;                 // the mark's abscissa, its offset in a group included
  double Y;                 // the standard efficiency's ordinate
  std::optional<double> MeasuredY;
  std::size_t Same = 1;      // the pumps in its group
  bool CountsGroup = false;  // the one mark of a group that carries the count
  double GroupX = 0;         // the place of the group, before the offsets
};
std::vector<TMark> MarksOf(const TChartAxes& axes, const std::vector<const TChartRow*>& drawn);

// The marks of the pumps drawn, each a group with its title.
void Pumps(std::string& svg, const std::vector<TMark>& marks);
// The labels of Labelled, clear of each other and of KeepClear, and of the drawn marks where
// there is room.
void Labels(std::string& svg, const std::vector<TChartRow>& labelled, const std::vector<TMark>& marks,
            const chart_svg::TRect& keepClear);
// Why a row was not rated, as the box of unrated rows gives it: its error, or which of the flow
// and the specific speed is out of the curves' range; at most MaxChars characters, escaped.
std::string ReasonOf(const TChartRow& row, std::size_t maxChars);
// The box of the rows not rated: of Shown as many as fit, each by line and name with its reason
// under it, then how many more of Listed there are.
void ListedBox(std::string& svg, const TChartBox& box, const std::vector<TChartRow>& shown, std::uint64_t listed);

}  // namespace chart_rows
