// SPDX-License-Identifier: MIT
#include "cli/chart/chart_density.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

#include "cli/chart/svg_elements.h"
#include "cli/chart/svg_text.h"

namespace {

using chart_svg::AppendCoord;

// 650 / 130 = 5 picture units, the same as the cell size used in the legend's swatches.
constexpr double kColumnWidth = TChartAxes::kPlot.Width / TChartDensity::kColumns;
// The two shading tables below are sized by this. A bound added to kLevelFrom without a value in
// each of them leaves 0 there, and that level is drawn invisible.
constexpr std::size_t kLevels = TChartDensity::kLevelFrom.size();

// The shading of each level: the fill's opacity for the pumps that meet the standard or have no
// measured value, the hatching's line width for those below it.
constexpr std::array<double, kLevels> kFillOpacity = {0.12, 0.22, 0.34, 0.47, 0.6, 0.74, 0.88};
constexpr std::array<double, kLevels> kHatchWidth = {0.4, 0.6, 0.8, 1.05, 1.3, 1.6, 1.95};

constexpr std::string_view kUnmeasuredColour = "#444444";

std::string_view KindName(TChartDensity::TKind kind) {
  switch (kind) {
    case TChartDensity::TKind::Below: return "below";
    case TChartDensity::TKind::Meets: return "meets";
    case TChartDensity::TKind::Unmeasured: break;
  }
  return "unmeasured";
}

// What a kind's cells hold, for their titles and the legend.
std::string_view KindCaption(TChartDensity::TKind kind) {
  switch (kind) {
    // The captions go into the markup as they stand, so the less-than sign is already written as
    // an entity.
    case TChartDensity::TKind::Below: return "实测效率 &lt; 标准效率";
    case TChartDensity::TKind::Meets: return "实测效率 ≥ 标准效率";
    case TChartDensity::TKind::Unmeasured: break;
  }
  return "无实测效率（按标准效率）";
}

// The counts a level covers, up to one less than the next level's bound: level 0 gives "1 台",
// level 2 gives "5~16 台", and the last, having no next bound, is open-ended.
std::string LevelRange(std::size_t level) {
  const std::uint64_t from = TChartDensity::kLevelFrom[level];
  if (level + 1 == kLevels) return std::to_string(from) + " 台及以上";
  const std::uint64_t to = TChartDensity::kLevelFrom[level + 1] - 1;
  return from == to ? std::to_string(from) + " 台" : std::to_string(from) + "~" + std::to_string(to) + " 台";
}

// One cell of a level, as path data: a rectangle, or its rising diagonal for the hatching.
// Neighbouring cells' diagonals meet at their corners, so a patch of cells reads as one hatched
// area.
void AppendCell(std::string& d, bool hatched, double left, double top, double width, double height) {
  d += 'M';
  AppendCoord(d, left);
  d += ',';
  // After the absolute start point the commands are relative. The minus signs are literals put
  // before the number, so width and height must be positive.
  if (hatched) {
    AppendCoord(d, top + height);
    d += 'l';
    AppendCoord(d, width);
    d += ",-";
    AppendCoord(d, height);
  } else {
    AppendCoord(d, top);
    d += 'h';
    AppendCoord(d, width);
    d += 'v';
    AppendCoord(d, height);
    d += "h-";
    AppendCoord(d, width);
    d += 'z';
  }
}

void AppendLevelStyle(std::string& svg, TChartDensity::TKind kind, std::size_t level) {
  if (kind == TChartDensity::TKind::Below) {
    svg += "fill=\"none\" stroke=\"";
    svg += chart_svg::kBelowColour;
    svg += "\" stroke-width=\"";
    AppendCoord(svg, kHatchWidth[level]);
    svg += '"';
  } else {
    svg += "fill=\"";
    svg += kind == TChartDensity::TKind::Meets ? chart_svg::kMeetsColour : kUnmeasuredColour;
    svg += "\" fill-opacity=\"";
    AppendCoord(svg, kFillOpacity[level]);
    svg += '"';
  }
}

// The flows at the columns' left edges but the first, found once: a pump's column is then found
// by comparisons, without a logarithm for every pump.
const std::array<double, TChartDensity::kColumns - 1>& ColumnEdges() {
  // Built on the first call and shared by all later ones. Entry i is the left edge of column i +
  // 1, so entry 0 lies at abscissa 78 + 5 = 83. The bottom passed to the axes plays no part, as
  // only flows are asked for.
  static const std::array<double, TChartDensity::kColumns - 1> edges = [] {
    const TChartAxes axes(TChartAxes::kLeastBottom);
    std::array<double, TChartDensity::kColumns - 1> flows{};
    for (std::size_t i = 0; i < flows.size(); ++i) {
      flows[i] = axes.FlowAt(TChartAxes::kPlot.Left + static_cast<double>(i + 1) * kColumnWidth);
    }
    return flows;
  }();
  return edges;
}

}  // namespace

std::size_t TChartDensity::Cell(double Flow, double Efficiency) {
  const auto& edges = ColumnEdges();
  // Counts the edges at or below Flow: a flow exactly on an edge falls in the column to its right,
  // and the result stays within 0 to kColumns - 1 without clamping.
  const auto column = static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), Flow) - edges.begin());
  const double up = std::floor((Efficiency - TChartAxes::kDeepestBottom) / kRowStep);
  // Clamped while still a double, because converting a negative value to an unsigned type is
  // undefined. 72.3 % gives (72.3 + 30) / 0.5 = 204.6, row 204; 100 % gives 260 and is held to the
  // last row, 259.
  const auto row = static_cast<std::size_t>(std::clamp(up, 0.0, double{kRows - 1}));
  return row * kColumns + column;
}

void TChartDensity::Add(TKind Kind, double Flow, double Efficiency) {
  std::vector<std::uint64_t>& cells = Cells_[Index(Kind)];
  // A kind that never occurs keeps an empty vector, so every reader of Cells_ has to allow for
  // one.
  if (cells.empty()) cells.assign(kColumns * kRows, 0);
  ++cells[Cell(Flow, Efficiency)];
  ++Totals_[Index(Kind)];
}

// The cell is worked out afresh, so the arguments must be those the pump was added with. When
// nothing is counted there, neither number changes: the unsigned counts can't wrap, and the total
// stays the sum of the cells.
void TChartDensity::Remove(TKind Kind, double Flow, double Efficiency) {
  std::vector<std::uint64_t>& cells = Cells_[Index(Kind)];
  if (cells.empty()) return;
  std::uint64_t& cell = cells[Cell(Flow, Efficiency)];
  if (cell == 0) return;
  --cell;
  --Totals_[Index(Kind)];
}

// The typed zero makes the sum run in 64 bits; a plain 0 would make it an int.
std::uint64_t TChartDensity::Total() const { return std::accumulate(Totals_.begin(), Totals_.end(), std::uint64_t{0}); }

std::uint64_t TChartDensity::CellCount(TKind Kind, std::size_t Cell) const {
  const std::vector<std::uint64_t>& cells = Cells_[Index(Kind)];
  // The bound check also covers a kind whose grid has not been made yet.
  return Cell < cells.size() ? cells[Cell] : 0;
}

std::size_t TChartDensity::Level(std::uint64_t CellCount) {
  // Finds the first bound above the count and steps back one: 16 stops at 17 (index 3) and gives
  // level 2. The count must be at least 1, since 0 would step back past the first level and wrap.
  const auto above = std::upper_bound(kLevelFrom.begin(), kLevelFrom.end(), CellCount);
  return static_cast<std::size_t>(above - kLevelFrom.begin()) - 1;
}

void TChartDensity::Write(std::string& Svg, const TChartAxes& Axes) const {
  if (Empty()) return;
  // Rows of the grid drawn together so that a cell stays at least about three units high on a
  // tall efficiency axis; the rows below the axis's bottom are counted in its lowest cells.
  const double span = TChartAxes::kTop - Axes.BottomEfficiency();
  // With the bottom at 40 % there are 120 rows of about 3.9 units; at 10 %, 180 rows pair up into
  // 90 of about 5.2.
  const std::size_t merged = span > 80 ? 2 : 1;
  const auto first =
      static_cast<std::size_t>((Axes.BottomEfficiency() - TChartAxes::kDeepestBottom) / kRowStep);
  // The bottom is a whole ten, so kRows - first is a multiple of 20 and divides evenly by merged.
  // A remainder would send the top rows past the end of shown.
  const std::size_t rows = (kRows - first) / merged;
  std::vector<std::uint64_t> shown(kColumns * rows);

  Svg += "<g class=\"density\">\n";
  // Later groups paint over earlier ones, so the pumps below the standard come last and stay
  // visible.
  for (const TKind kind : {TKind::Unmeasured, TKind::Meets, TKind::Below}) {
    const std::vector<std::uint64_t>& cells = Cells_[Index(kind)];
    // A total above zero also guarantees that the grid was allocated, which the indexing below
    // relies on.
    if (Totals_[Index(kind)] == 0) continue;
    // The buffer is reused for each kind and must not carry counts over.
    std::fill(shown.begin(), shown.end(), 0);
    for (std::size_t row = 0; row < kRows; ++row) {
      const std::size_t at = row < first ? 0 : (row - first) / merged;
      for (std::size_t column = 0; column < kColumns; ++column) {
        shown[at * kColumns + column] += cells[row * kColumns + column];
      }
    }
    std::array<std::string, kLevels> paths;
    const bool hatched = kind == TKind::Below;
    for (std::size_t row = 0; row < rows; ++row) {
      const double low = Axes.BottomEfficiency() + static_cast<double>(row * merged) * kRowStep;
      // Ordinates grow downwards, so the row's upper efficiency gives the smaller one and height
      // comes out positive.
      const double top = Axes.Y(low + static_cast<double>(merged) * kRowStep);
      const double height = Axes.Y(low) - top;
      for (std::size_t column = 0; column < kColumns;) {
        const std::uint64_t count = shown[row * kColumns + column];
        if (count == 0) {
          ++column;
          continue;
        }
        const std::size_t level = Level(count);
        // A run of filled cells of one level is one rectangle.
        std::size_t end = column + 1;
        // Hatched cells are never joined: a run would get a single flat diagonal instead of one
        // for each cell. Empty cells are tested first because Level does not accept 0.
        while (!hatched && end < kColumns && shown[row * kColumns + end] != 0 &&
               Level(shown[row * kColumns + end]) == level) {
          ++end;
        }
        const double left = TChartAxes::kPlot.Left + static_cast<double>(column) * kColumnWidth;
        AppendCell(paths[level], hatched, left, top, static_cast<double>(end - column) * kColumnWidth, height);
        column = end;
      }
    }
    Svg += "<g class=\"density ";
    Svg += KindName(kind);
    Svg += "\"><title>未绘标记的泵，";
    Svg += KindCaption(kind);
    Svg += "：" + std::to_string(Totals_[Index(kind)]) + " 台</title>\n";
    for (std::size_t level = 0; level < kLevels; ++level) {
      if (paths[level].empty()) continue;
      Svg += "<path ";
      AppendLevelStyle(Svg, kind, level);
      Svg += " d=\"";
      Svg += paths[level];
      Svg += "\"><title>每格 " + LevelRange(level) + "</title></path>\n";
    }
    Svg += "</g>\n";
  }
  Svg += "</g>\n";
}

double TChartDensity::WriteLegend(std::string& Svg, double X, double Y) const {
  if (Empty()) return Y;
  constexpr double kSwatchWidth = 20;
  constexpr double kSwatchGap = 4;
  constexpr double kCell = 5;
  double y = Y;
  Svg += "<g class=\"density-legend\" font-size=\"12\" fill=\"#000000\">\n";
  chart_svg::Text(Svg, X, y, "未绘标记的泵，每格台数：");
  for (const TKind kind : {TKind::Meets, TKind::Below, TKind::Unmeasured}) {
    if (Totals_[Index(kind)] == 0) continue;
    y += 17;
    const bool hatched = kind == TKind::Below;
    for (std::size_t level = 0; level < kLevels; ++level) {
      const double left = X + static_cast<double>(level) * (kSwatchWidth + kSwatchGap);
      std::string d;
      if (hatched) {
        // Four by two small diagonals fill the 20 by 10 swatch, as wide as the plot's own cells,
        // so the hatching looks alike in both.
        for (double across = 0; across < kSwatchWidth; across += kCell) {
          for (double up = 0; up < 10; up += kCell) AppendCell(d, true, left + across, y - 10 + up, kCell, kCell);
        }
      } else {
        AppendCell(d, false, left, y - 10, kSwatchWidth, 10);
      }
      // The white ground is written before the shading so that it lies beneath it.
      chart_svg::Rect(Svg, {left, y - 10, left + kSwatchWidth, y},
                      "fill=\"#ffffff\" stroke=\"#bbbbbb\" stroke-width=\"0.5\"");
      Svg += "<path ";
      AppendLevelStyle(Svg, kind, level);
      Svg += " d=\"" + d + "\"/>\n";
    }
    chart_svg::Text(Svg, X + kLevels * (kSwatchWidth + kSwatchGap) + 2, y,
                    kind == TKind::Below ? "低于" : kind == TKind::Meets ? "达到" : "无实测");
  }
  y += 12;
  Svg += "<g font-size=\"9\" fill=\"#333333\">\n";
  // Only each level's lower bound is written under its swatch, the last with a plus: 1, 2, 5 up to
  // 1025+.
  for (std::size_t level = 0; level < kLevels; ++level) {
    chart_svg::Text(Svg, X + static_cast<double>(level) * (kSwatchWidth + kSwatchGap), y,
                    std::to_string(kLevelFrom[level]) + (level + 1 == kLevels ? "+" : ""));
  }
  Svg += "</g>\n</g>\n";
  return y + 6;
}
