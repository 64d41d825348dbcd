// SPDX-License-Identifier: MIT
// The marks a long catalogue keeps and the density grid that counts the rest; pumps on the same
// place.
#include "cli/chart/chart_density.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart/chart.h"
#include "cli/chart/svg_text.h"
#include "tests/chart/rated_row.h"

namespace {

using TKind = TChartDensity::TKind;

std::vector<std::string_view> Between(std::string_view svg, std::string_view open, std::string_view close) {
  std::vector<std::string_view> found;
  for (std::size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at)) {
    at += open.size();
    const std::size_t end = svg.find(close, at);
    found.push_back(svg.substr(at, end - at));
    at = end;
  }
  return found;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

TKind KindOf(const TChartRow& row) {
  return !row.Margin ? TKind::Unmeasured : *row.Margin < 0 ? TKind::Below : TKind::Meets;
}

// A catalogue of Rows rated rows over four flows and three heads for each, shuffled by a fixed
// step through the lines: every other row below the standard, by margins all different; of the
// others, one in three without a measured efficiency. Some rows have a measured value far beyond
// the axis.
std::vector<TChartRow> LongCatalogue(int rows) {
  const char* flows[] = {"5", "50", "500", "5000"};
  const char* heads[][3] = {{"12", "16", "20"}, {"30", "40", "50"}, {"70", "90", "110"}, {"120", "150", "180"}};
  std::vector<TChartRow> catalogue;
  catalogue.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    // 7919 is prime to every row count used: each i gives another j.
    const int j = static_cast<int>((static_cast<long long>(i) * 7919) % rows);
    const char* flow = flows[j % 4];
    const char* head = heads[j % 4][j % 3];
    const TChartRow plain = RatedRow(0, "", flow, head, "1450");
    std::string measured;
    if (j % 2 == 0) {
      measured = Fixed(plain.StandardEfficiency - 0.5 - 40.0 * j / rows);
    } else if (j % 3 != 0) {
      measured = j % 5 == 0 ? "180" : Fixed(plain.StandardEfficiency + 0.25 * (j % 20));
    }
    catalogue.push_back(RatedRow(2 + i, "P" + std::to_string(j), flow, head, "1450", measured));
    EXPECT_EQ(catalogue.back().State, TChartRow::TState::Rated);
  }
  return catalogue;
}

// The budget's marks are the pumps below the standard, worst margin first; every other rated pump
// is counted on the grid in the cell of its place and kind, so the counts add up to the pumps not
// drawn as marks, cell by cell.
TEST(ChartDensity, CountsEveryPumpNotDrawnAsAMarkInItsCell) {
  const std::vector<TChartRow> rows = LongCatalogue(12000);
  TChart chart("long.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  const TChartDrawn drawn = chart.Drawn();
  ASSERT_EQ(drawn.Marks.size(), TChart::kMarkBudget);

  std::vector<const TChartRow*> below;
  for (const TChartRow& row : rows) {
    if (row.Margin && *row.Margin < 0) below.push_back(&row);
  }
  ASSERT_GT(below.size(), TChart::kMarkBudget);
  std::sort(below.begin(), below.end(), [](const TChartRow* a, const TChartRow* b) { return *a->Margin < *b->Margin; });
  std::set<std::uint64_t> worst;
  for (std::size_t i = 0; i < TChart::kMarkBudget; ++i) worst.insert(below[i]->Line);
  std::set<std::uint64_t> marked;
  for (const TChartRow* mark : drawn.Marks) marked.insert(mark->Line);
  EXPECT_EQ(marked, worst);
  EXPECT_TRUE(std::is_sorted(drawn.Marks.begin(), drawn.Marks.end(),
                             [](const TChartRow* a, const TChartRow* b) { return a->Line < b->Line; }));

  std::map<std::pair<TKind, std::size_t>, std::uint64_t> expected;
  std::map<TKind, std::uint64_t> totals;
  for (const TChartRow& row : rows) {
    if (marked.count(row.Line)) continue;
    const double efficiency = row.Margin ? *row.Measured : row.StandardEfficiency;
    ++expected[{KindOf(row), TChartDensity::Cell(row.Flow, efficiency)}];
    ++totals[KindOf(row)];
  }
  EXPECT_EQ(drawn.Density.Total(), rows.size() - TChart::kMarkBudget);
  for (const TKind kind : {TKind::Below, TKind::Meets, TKind::Unmeasured}) {
    EXPECT_EQ(drawn.Density.Count(kind), totals[kind]);
    for (std::size_t cell = 0; cell < TChartDensity::kColumns * TChartDensity::kRows; ++cell) {
      const auto it = expected.find({kind, cell});
      ASSERT_EQ(drawn.Density.CellCount(kind, cell), it == expected.end() ? 0 : it->second)
          << "kind " << static_cast<int>(kind) << ", cell " << cell;
    }
  }
  // The chart is the same for the same rows.
  TChart again("long.csv");
  for (const TChartRow& row : rows) again.Add(row);
  EXPECT_EQ(again.Svg(), chart.Svg());
}

// Of pumps with the same margin the earlier lines are the marks, in whatever order they come.
TEST(ChartMarks, EqualMarginsGoToTheEarlierLines) {
  std::vector<TChartRow> rows;
  for (std::size_t i = 0; i < TChart::kMarkBudget + 100; ++i) rows.push_back(RatedRow(2 + i, "", "50", "20", "2900", "60"));
  for (const bool reversed : {false, true}) {
    TChart chart("same.csv");
    if (reversed) {
      for (auto row = rows.rbegin(); row != rows.rend(); ++row) chart.Add(*row);
    } else {
      for (const TChartRow& row : rows) chart.Add(row);
    }
    const TChartDrawn drawn = chart.Drawn();
    ASSERT_EQ(drawn.Marks.size(), TChart::kMarkBudget);
    EXPECT_EQ(drawn.Marks.front()->Line, 2u);
    EXPECT_EQ(drawn.Marks.back()->Line, TChart::kMarkBudget + 1);
    EXPECT_EQ(drawn.Density.Count(TKind::Below), 100u);
  }
}

// Each kind is its own layer, titled with its count: the pumps below the standard hatched in
// vermilion lines, the others filled; the title line gives the marks and the grid's count.
TEST(ChartDensity, DrawsEachKindAsItsOwnLayer) {
  const std::vector<TChartRow> rows = LongCatalogue(12000);
  TChart chart("long.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  const TChartDrawn drawn = chart.Drawn();
  const std::string svg = chart.Svg();
  const std::string title = "（标记 4000 台，密度 " + std::to_string(drawn.Density.Total()) + " 台）";
  EXPECT_NE(svg.find("<title>long.csv：12000 台泵，6000 台低于标准效率" + title + "</title>"), std::string::npos);
  const struct {
    TKind Kind;
    std::string_view Class, Caption, Style;
  } layers[] = {
      {TKind::Below, "below", "实测效率 &lt; 标准效率", "<path fill=\"none\" stroke=\"#D55E00\" stroke-width=\""},
      {TKind::Meets, "meets", "实测效率 ≥ 标准效率", "<path fill=\"#0072B2\" fill-opacity=\""},
      {TKind::Unmeasured, "unmeasured", "无实测效率（按标准效率）", "<path fill=\"#444444\" fill-opacity=\""},
  };
  for (const auto& layer : layers) {
    SCOPED_TRACE(std::string(layer.Class));
    const std::vector<std::string_view> found =
        Between(svg, "<g class=\"density " + std::string(layer.Class) + "\"><title>", "</g>");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].find("未绘标记的泵，" + std::string(layer.Caption) + "：" +
                            std::to_string(drawn.Density.Count(layer.Kind)) + " 台</title>"),
              0u);
    EXPECT_NE(found[0].find(layer.Style), std::string_view::npos);
  }
  // Every cell lies inside the plot, the measured values of 180 % counted at its top.
  const TChartBox& plot = TChartAxes::kPlot;
  const std::string_view layer = Between(svg, "<g class=\"density\">", "\n</g>\n</g>").at(0);
  for (const std::string_view d : Between(layer, " d=\"", "\"")) {
    for (const std::string_view cell : Between(d, "M", "")) {
      char* end = nullptr;
      const double x = std::strtod(cell.data(), &end);
      const double y = std::strtod(end + 1, nullptr);
      EXPECT_GE(x, plot.Left);
      EXPECT_LT(x, plot.Right());
      EXPECT_GE(y, plot.Top);
      EXPECT_LE(y, plot.Bottom());
    }
  }
}

// A catalogue the budget holds has no grid.
TEST(ChartDensity, NoneWhenEveryPumpIsAMark) {
  const std::vector<TChartRow> rows = LongCatalogue(3000);
  TChart chart("short.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  EXPECT_EQ(chart.Drawn().Marks.size(), rows.size());
  EXPECT_TRUE(chart.Drawn().Density.Empty());
  const std::string svg = chart.Svg();
  EXPECT_EQ(svg.find("class=\"density"), std::string::npos);
  EXPECT_EQ(svg.find("密度"), std::string::npos);
}

TEST(ChartDensity, LevelsRiseByFours) {
  const std::pair<std::uint64_t, std::size_t> cases[] = {{1, 0},   {2, 1},    {4, 1},    {5, 2},    {16, 2},
                                                         {17, 3},  {64, 3},   {65, 4},   {256, 4},  {257, 5},
                                                         {1024, 5}, {1025, 6}, {1u << 30, 6}};
  for (const auto& [count, level] : cases) EXPECT_EQ(TChartDensity::Level(count), level) << count;
}

// A place beyond the grid is counted in its edge cell; removing takes one back.
TEST(ChartDensity, CellsAtTheEdges) {
  const std::size_t top = (TChartDensity::kRows - 1) * TChartDensity::kColumns;
  EXPECT_EQ(TChartDensity::Cell(TChartAxes::kLeastFlow, TChartAxes::kDeepestBottom), 0u);
  EXPECT_EQ(TChartDensity::Cell(TChartAxes::kLeastFlow, -500), 0u);
  EXPECT_EQ(TChartDensity::Cell(TChartAxes::kGreatestFlow, 100), top + TChartDensity::kColumns - 1);
  EXPECT_EQ(TChartDensity::Cell(TChartAxes::kLeastFlow, 250), top);
  EXPECT_EQ(TChartDensity::Cell(TChartAxes::kLeastFlow, TChartAxes::kDeepestBottom + TChartDensity::kRowStep),
            TChartDensity::kColumns);
  TChartDensity density;
  density.Add(TKind::Meets, 50, 70);
  density.Add(TKind::Meets, 50, 70.1);
  EXPECT_EQ(density.CellCount(TKind::Meets, TChartDensity::Cell(50, 70)), 2u);
  density.Remove(TKind::Meets, 50, 70);
  EXPECT_EQ(density.CellCount(TKind::Meets, TChartDensity::Cell(50, 70)), 1u);
  EXPECT_EQ(density.Count(TKind::Meets), 1u);
  EXPECT_EQ(density.Count(TKind::Below), 0u);

  // Below the axis's bottom: drawn in its lowest cells, hatched from their lower left corner.
  TChartDensity low;
  low.Add(TKind::Below, 50, -200);
  const TChartAxes axes(TChartAxes::kLeastBottom);
  std::string svg;
  low.Write(svg, axes);
  const std::vector<std::string_view> d = Between(svg, " d=\"M", "\"");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].substr(d[0].find(',') + 1, d[0].find('l') - d[0].find(',') - 1), chart_svg::Coord(axes.Y(40)));
}

// Marks on the same place stand side by side, four abreast at most, each with its own title, and
// the group's count is written once above it; a pump of the same duty measured otherwise is no
// part of the group.
TEST(ChartMarks, PumpsOnTheSamePlaceStandSideBySideAndAreCounted) {
  std::vector<TChartRow> rows;
  for (int i = 0; i < 2; ++i) rows.push_back(RatedRow(2 + i, "A" + std::to_string(i), "50", "20", "2900", "70"));
  rows.push_back(RatedRow(4, "B", "50", "20", "2900", "71"));
  for (int i = 0; i < 6; ++i) rows.push_back(RatedRow(5 + i, "C" + std::to_string(i), "500", "30", "1450"));
  TChart chart("same.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  const TChartAxes axes = chart.Axes();
  const std::string svg = chart.Svg();

  const auto circles = [&](std::string_view label) {
    std::vector<std::string> xs;
    for (const std::string_view group : Between(svg, "<g class=\"pump", "</g>")) {
      if (group.find("<title>" + std::string(label)) == std::string_view::npos) continue;
      const std::vector<std::string_view> cx = Between(group, "<circle cx=\"", "\"");
      xs.insert(xs.end(), cx.begin(), cx.end());
    }
    return xs;
  };
  const std::string a = chart_svg::Coord(axes.X(50));
  EXPECT_EQ(circles("A0"), std::vector<std::string>{chart_svg::Coord(axes.X(50) - 2)});
  EXPECT_EQ(circles("A1"), std::vector<std::string>{chart_svg::Coord(axes.X(50) + 2)});
  EXPECT_EQ(circles("B"), std::vector<std::string>{a});
  std::set<std::string> c;
  for (int i = 0; i < 6; ++i) {
    const std::vector<std::string> xs = circles("C" + std::to_string(i));
    ASSERT_EQ(xs.size(), 1u);
    c.insert(xs[0]);
  }
  EXPECT_EQ(c, (std::set<std::string>{chart_svg::Coord(axes.X(500) - 6), chart_svg::Coord(axes.X(500) - 2),
                                      chart_svg::Coord(axes.X(500) + 2), chart_svg::Coord(axes.X(500) + 6)}));

  const std::vector<std::string_view> counts = Between(svg, "<g class=\"same-place\"", "</g>");
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(Between(counts[0], "<text x=\"" + a + "\"", ">×2</text>").size(), 1u);
  EXPECT_EQ(Between(counts[0], "<text x=\"" + chart_svg::Coord(axes.X(500)) + "\"", ">×6</text>").size(), 1u);
  EXPECT_EQ(Between(counts[0], "<text", "</text>").size(), 2u);
  EXPECT_EQ(Between(svg, "同一位置共 2 台", "").size(), 2u);
  EXPECT_EQ(Between(svg, "同一位置共 6 台", "").size(), 6u);
}

}  // namespace
