// SPDX-License-Identifier: MIT
// The chart's structure: the curve drawn from the curve function, the marks, the listed rows, the
// thinning of a long catalogue. Valid XML and the rendering are checked on whole files by
// check_charts.sh and render_example.sh.
#include "cli/chart/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/efficiency_curves.h"
#include "cli/chart/svg_text.h"
#include "tests/chart/rated_row.h"
#include "tests/support/reference_duties.h"

namespace {

// The example catalogue of docs/, and the pumps of its kind: with a pump whose standard
// efficiency is below zero (2 m³/h at 80 m and 2900 r/min), one off the flow curve and one with
// a text that is not a number.
constexpr std::string_view kCatalogue =
    "型号,流量(m3/h),扬程(m),转速(r/min),效率(%)\n"
    "IS50-32-125,12.5,20,2900,61.2\n"
    "IS65-40-200,25,50,2900,58.9\n"
    "IS80-65-160,50,32,2900,72.1\n"
    ",250,60,2900,82\n"
    "S500-570,1800,40,980,87.3\n"
    "CDL2-100,2,80,2900,25.0\n"
    "XA-12000,12000,40,980,90.1\n"
    "IS80-65-250,50,,2900,\n";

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

std::size_t Count(std::string_view svg, std::string_view what) { return Between(svg, what, "").size(); }

TChart ChartOf(const std::vector<TChartRow>& rows) {
  TChart chart("catalogue.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  return chart;
}

struct TPoint {
  std::string X, Y;
};

// The points of a path's data "Mx,y Lx,y x,y …".
std::vector<TPoint> PointsOf(std::string_view d) {
  std::vector<TPoint> points;
  std::size_t at = 0;
  while (at < d.size()) {
    if (d[at] == 'M' || d[at] == 'L' || d[at] == ' ') ++at;
    const std::size_t comma = d.find(',', at);
    std::size_t end = d.find_first_of(" L", comma);
    if (end == std::string_view::npos) end = d.size();
    points.push_back({std::string(d.substr(at, comma - at)), std::string(d.substr(comma + 1, end - comma - 1))});
    at = end;
  }
  return points;
}

// Every point of the flow curve is the curve function's value at its flow through the axes: the
// ends of each segment at its bounds (above the lower bound of an open one), the points between at
// the flow of their abscissa; no two points are more than one unit apart across, so an arc stays
// an arc, and each segment is a path of its own. Once on the usual axis, once on one reaching
// below zero.
TEST(ChartCurve, PointsAreTheCurveFunctionThroughTheAxes) {
  for (const std::vector<TChartRow>& rows :
       {RatedCatalogue(kCatalogue.substr(0, kCatalogue.find("CDL2"))), RatedCatalogue(kCatalogue)}) {
    const TChart chart = ChartOf(rows);
    const TChartAxes axes = chart.Axes();
    const std::string svg = chart.Svg();
    const std::string_view curve = Between(svg, "<g class=\"flow-curve\"", "</g>").at(0);
    const std::vector<std::string_view> paths = Between(curve, "<path d=\"", "\"");
    ASSERT_EQ(paths.size(), std::size(kFlowEfficiencyCurve));
    for (std::size_t k = 0; k < paths.size(); ++k) {
      SCOPED_TRACE("segment " + std::to_string(k + 1));
      const TCurveSegment& segment = kFlowEfficiencyCurve[k];
      const double first = segment.ClosedBelow ? segment.Lo : std::nextafter(segment.Lo, segment.Hi);
      const auto expected = [&](double x, double flow) {
        return TPoint{chart_svg::Coord(x), chart_svg::Coord(axes.Y(FlowEfficiency(flow).value()))};
      };
      const std::vector<TPoint> points = PointsOf(paths[k]);
      ASSERT_GE(points.size(), 2u);
      EXPECT_EQ(points.front().X, expected(axes.X(first), first).X);
      EXPECT_EQ(points.front().Y, expected(axes.X(first), first).Y);
      EXPECT_EQ(points.back().X, expected(axes.X(segment.Hi), segment.Hi).X);
      EXPECT_EQ(points.back().Y, expected(axes.X(segment.Hi), segment.Hi).Y);
      double previous = std::strtod(points.front().X.c_str(), nullptr);
      for (std::size_t i = 1; i < points.size(); ++i) {
        const double x = std::strtod(points[i].X.c_str(), nullptr);
        EXPECT_LE(x - previous, 1.0) << "at point " << i;
        previous = x;
        if (i + 1 == points.size()) break;
        const double flow = axes.FlowAt(x);
        EXPECT_GT(flow, first);
        EXPECT_LT(flow, segment.Hi);
        EXPECT_EQ(points[i].Y, expected(x, flow).Y) << "at flow " << flow;
      }
    }
  }
}

TEST(ChartAxes, FlowAxisSpansTheCurveAtOneTwoFiveSteps) {
  const TChartAxes axes(50);
  EXPECT_EQ(axes.X(1.5), TChartAxes::kPlot.Left);
  EXPECT_DOUBLE_EQ(axes.X(11000), TChartAxes::kPlot.Right());
  EXPECT_EQ(TChartAxes::FlowGrid(), (std::vector<double>{2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000}));
  EXPECT_LT(axes.X(10), axes.X(20));
}

struct TBottomCase {
  const char* Name;
  double Lowest;
  double Bottom;
};

class EfficiencyAxis : public testing::TestWithParam<TBottomCase> {};

TEST_P(EfficiencyAxis, ReachesTheLowestEfficiencyInTens) {
  const TChartAxes axes(GetParam().Lowest);
  EXPECT_EQ(axes.BottomEfficiency(), GetParam().Bottom);
  EXPECT_EQ(axes.EfficiencyGrid().front(), GetParam().Bottom);
  EXPECT_EQ(axes.EfficiencyGrid().back(), 100);
  EXPECT_EQ(axes.Y(100), TChartAxes::kPlot.Top);
  EXPECT_DOUBLE_EQ(axes.Y(GetParam().Bottom), TChartAxes::kPlot.Bottom());
}

INSTANTIATE_TEST_SUITE_P(Chart, EfficiencyAxis,
                         testing::Values(TBottomCase{"curve_only", 45.9, 40}, TBottomCase{"just_below_forty", 39.99, 30},
                                         TBottomCase{"on_a_ten", 30, 30}, TBottomCase{"below_zero", -3.955, -10},
                                         TBottomCase{"lowest_standard", -24.33, -30},
                                         TBottomCase{"beyond_any_standard", -500, -30}),
                         [](const testing::TestParamInfo<TBottomCase>& info) { return std::string(info.param.Name); });

// 2 m³/h at 80 m and 2900 r/min has a standard efficiency of −3.955…: the axis goes on to −10.
TEST(ChartAxes, ReachBelowZeroForANegativeStandardEfficiency) {
  const std::string svg = ChartOf(RatedCatalogue(kCatalogue)).Svg();
  EXPECT_NE(svg.find(">−10</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">−20</text>"), std::string::npos);
  EXPECT_NE(svg.find(">流量 Q (m³/h)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">效率 η (%)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">10000</text>"), std::string::npos);
  const std::string usual = ChartOf(RatedCatalogue(kCatalogue.substr(0, kCatalogue.find("CDL2")))).Svg();
  EXPECT_NE(usual.find(">40</text>"), std::string::npos);
  EXPECT_EQ(usual.find(">30</text>"), std::string::npos);
}

// Each rated pump is one mark with a title telling everything the row says of it.
TEST(ChartMarks, OneTitledMarkPerRatedPump) {
  const std::vector<TChartRow> rows = RatedCatalogue(kCatalogue);
  const std::string svg = ChartOf(rows).Svg();
  const std::vector<std::string_view> titles = Between(svg, "<g class=\"pump", "</title>");
  std::size_t rated = 0;
  for (const TChartRow& row : rows) {
    if (row.State != TChartRow::TState::Rated) continue;
    ++rated;
    const std::string line = "（第 " + std::to_string(row.Line) + " 行）";
    std::size_t found = 0;
    for (const std::string_view title : titles) {
      if (title.find(line) == std::string_view::npos) continue;
      ++found;
      SCOPED_TRACE(std::string(title));
      EXPECT_NE(title.find(row.Label.empty() ? "第 " + std::to_string(row.Line) + " 行" : row.Label), title.npos);
      for (const std::string& text : {row.FlowText, row.HeadText, row.SpeedText, row.SpecificSpeedText,
                                      row.StandardEfficiencyText, row.MeasuredText, row.MarginText}) {
        EXPECT_NE(title.find(text), title.npos) << text;
      }
    }
    EXPECT_EQ(found, 1u) << "line " << row.Line;
  }
  EXPECT_EQ(rated, 6u);
  EXPECT_EQ(titles.size(), rated);
  EXPECT_EQ(Count(svg, "<g class=\"pump below\">"), 2u);
  EXPECT_EQ(Count(svg, "<g class=\"pump meets\">"), 4u);
  // Below the standard: a triangle pointing down; at or above it: one pointing up.
  EXPECT_EQ(Count(svg, "l4.5,-7.8h-9z\" fill=\"#D55E00\""), 2u + 1);  // the legend's too
  EXPECT_EQ(Count(svg, "l4.5,7.8h-9z\" fill=\"#0072B2\""), 4u + 1);
  EXPECT_NE(svg.find("catalogue.csv：8 台泵，2 台低于标准效率，2 台未评定或超出范围"), std::string::npos);
}

// Without measured efficiencies only the standard marks are drawn, the lowest ten labelled.
TEST(ChartMarks, WithoutMeasuredValuesTheLowestStandardEfficienciesAreLabelled) {
  std::vector<TChartRow> rows;
  for (int i = 0; i < 15; ++i) {
    const std::string head = std::to_string(10 + 10 * i);
    rows.push_back(RatedRow(2 + i, "P" + std::to_string(i), "50", head, "2900"));
  }
  const std::string svg = ChartOf(rows).Svg();
  EXPECT_EQ(Count(svg, "<g class=\"pump\">"), 15u);
  EXPECT_EQ(Count(svg, "<path d=\"M"), std::size(kFlowEfficiencyCurve) + 2);  // the legend's triangles
  const std::string_view labels = Between(svg, "<g class=\"labels\"", "</g>").at(0);
  // The highest heads give the lowest specific speeds, so the largest corrections.
  EXPECT_NE(labels.find(">P14<"), std::string_view::npos);
  EXPECT_EQ(labels.find(">P0<"), std::string_view::npos);
  EXPECT_LE(Count(labels, "<text"), TChart::kLabelled);
}

// Rows not rated are listed by line and label with their reason under them and in the title; of
// many, as many as the box has room for are listed and the others counted.
TEST(ChartListed, EveryUnratedRowIsListed) {
  const std::string svg = ChartOf(RatedCatalogue(kCatalogue)).Svg();
  const std::vector<std::string_view> listed = Between(svg, "<g class=\"listed\"><title>", "</g>");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_NE(listed[0].find("XA-12000（第 8 行）"), std::string_view::npos);
  EXPECT_NE(listed[0].find(">超出范围<"), std::string_view::npos);
  EXPECT_NE(listed[1].find("IS80-65-250（第 9 行）"), std::string_view::npos);
  EXPECT_NE(listed[1].find("&apos;&apos; is not a valid floating point value"), std::string_view::npos);
  EXPECT_NE(listed[1].find(">9</text>"), std::string_view::npos);

  std::vector<TChartRow> rows;
  for (int i = 0; i < 100; ++i) rows.push_back(RatedRow(2 + i, "", "x", "20", "2900"));
  const std::string many = ChartOf(rows).Svg();
  const std::size_t shown = Count(many, "<g class=\"listed\">");
  EXPECT_LE(shown, TChart::kListedShown);
  EXPECT_GE(shown, 10u);
  EXPECT_NE(many.find("未评定或超出范围：100 行"), std::string::npos);
  EXPECT_NE(many.find("另有 " + std::to_string(100 - shown) + " 行"), std::string::npos);
  EXPECT_NE(many.find("第 2 行（第 2 行）"), std::string::npos);
}

struct TReasonCase {
  const char* Name;
  const char* Flow;
  const char* Head;
  const char* Reason;  // as written in the box, escaped
};

class ChartReason : public testing::TestWithParam<TReasonCase> {};

// The box says why each row was not rated: its error or what is out of range, cut at 40
// characters (an escaped character counts as one), the whole reason kept in the row's title.
TEST_P(ChartReason, IsGivenUnderTheRowCutAtFortyCharacters) {
  const TReasonCase& c = GetParam();
  const TChartRow row = RatedRow(7, "M", c.Flow, c.Head, "2900", "70");
  ASSERT_NE(row.State, TChartRow::TState::Rated);
  const std::string svg = ChartOf({row}).Svg();
  const std::vector<std::string_view> listed = Between(svg, "<g class=\"listed\"><title>", "</g>");
  ASSERT_EQ(listed.size(), 1u);
  const std::vector<std::string_view> reason =
      Between(listed[0], "class=\"reason\" font-size=\"9.5\" fill=\"#444444\">", "</text>");
  ASSERT_EQ(reason.size(), 1u);
  std::string expected = c.Reason;
  if (const std::size_t ns = expected.find("{ns}"); ns != std::string::npos) {
    expected.replace(ns, 4, row.SpecificSpeedText);
  }
  EXPECT_EQ(reason[0], expected);
  if (row.State == TChartRow::TState::Error && row.Error.size() > TChart::kReasonChars) {
    EXPECT_NE(listed[0].find(chart_svg::Escaped(row.Error)), std::string_view::npos) << "the title keeps it whole";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartReason,
    testing::Values(
        TReasonCase{"empty_head", "50", "", "&apos;&apos; is not a valid floating point value"},
        TReasonCase{"forty_one_characters", "abc", "20", "&apos;abc&apos; is not a valid floating point val…"},
        TReasonCase{"markup_counts_as_characters", "<&>", "20",
                    "&apos;&lt;&amp;&gt;&apos; is not a valid floating point val…"},
        TReasonCase{"long_text", "abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "20",
                    "&apos;abcdefghijklmnopqrstuvwxyzabcdefghijkl…"},
        TReasonCase{"division_by_zero", "50", "0", "Floating point division by zero"},
        TReasonCase{"flow_beyond_the_curve", "12000", "40", "流量超出 1.5~11000 m³/h"},
        TReasonCase{"specific_speed_beyond_the_correction", "1000", "5", "比转速 ns {ns} 超出 0~320"}),
    [](const testing::TestParamInfo<TReasonCase>& info) { return std::string(info.param.Name); });

// A cell cannot inject markup: "<script>" and "&" come out as text.
TEST(ChartText, UserTextIsEscaped) {
  std::vector<TChartRow> rows = {RatedRow(2, "<script>alert(1)</script> & \"co\"", "50", "20", "2900", "70"),
                                 RatedRow(3, "<b>&amp;</b>", "50", "<i>", "2900")};
  TChart chart("a<b>&c.csv");
  for (const TChartRow& row : rows) chart.Add(row);
  const std::string svg = chart.Svg();
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
  EXPECT_EQ(svg.find("<i>"), std::string::npos);
  EXPECT_NE(svg.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;co&quot;（第 2 行）"), std::string::npos);
  EXPECT_NE(svg.find("&lt;b&gt;&amp;amp;&lt;/b&gt;（第 3 行）"), std::string::npos);
  EXPECT_NE(svg.find("&apos;&lt;i&gt;&apos; is not a valid"), std::string::npos);
  EXPECT_NE(svg.find("a&lt;b&gt;&amp;c.csv："), std::string::npos);
}

TEST(ChartText, StandardInputIsNamedSo) {
  EXPECT_NE(TChart("-").Svg().find(">标准输入：0 台泵"), std::string::npos);
}

// One duty from the command line: no file, no line; the pump is named by its texts.
TEST(ChartText, ADutyNotFromAFileIsNamedByItsTexts) {
  TChart chart("");
  chart.Add(RatedRow(0, "", "50", "20", "2900"));
  const std::string svg = chart.Svg();
  EXPECT_NE(svg.find("<title>1 台泵，0 台低于标准效率</title>"), std::string::npos);
  const test_support::TReferenceDuty& duty = test_support::ExampleDuty();
  EXPECT_NE(svg.find("<title>50 / 20 / 2900\n流量 50 m³/h，扬程 20 m，转速 2900 r/min\n比转速 ns " +
                     std::string(duty.SpecificSpeed) + "\n标准效率 " + std::string(duty.Efficiency) + " %</title>"),
            std::string::npos);
  EXPECT_EQ(svg.find("第 0 行"), std::string::npos);
}

// 10⁵ rows, one in fifty below the standard: every pump below it is a mark, the others fill the
// budget, the rest are counted on the density grid, the title says how many of each, and the file
// stays small.
TEST(ChartThinning, KeepsEveryPumpBelowTheStandardWithinTheBudget) {
  constexpr int kRows = 100000;
  TChart chart("big.csv");
  std::size_t below = 0;
  for (int i = 0; i < kRows; ++i) {
    const bool low = i % 50 == 7;
    below += low;
    const std::string flow = std::to_string(5 + i % 297);
    chart.Add(RatedRow(2 + i, "M" + std::to_string(i), flow, "30", "2900", low ? "20" : "95"));
  }
  chart.Add(RatedRow(kRows + 2, "bad", "1", "", "2900"));
  const std::string svg = chart.Svg();
  EXPECT_EQ(Count(svg, "<g class=\"pump below\">"), below);
  const std::size_t meets = TChart::kMarkBudget - below;
  EXPECT_EQ(Count(svg, "<g class=\"pump meets\">"), meets);
  EXPECT_NE(svg.find("（标记 4000 台，密度 " + std::to_string(kRows - TChart::kMarkBudget) + " 台）"), std::string::npos);
  EXPECT_NE(svg.find("big.csv：100001 台泵，2000 台低于标准效率，1 台未评定或超出范围"), std::string::npos);
  EXPECT_EQ(Count(svg, "<g class=\"listed\">"), 1u);
  EXPECT_LT(svg.size(), 3u << 20);
}

TEST(ChartThinning, DrawsEveryPumpWhenThereIsRoom) {
  TChart chart("small.csv");
  for (int i = 0; i < 500; ++i) chart.Add(RatedRow(2 + i, "", std::to_string(3 + i), "30", "2900", "90"));
  const std::string svg = chart.Svg();
  EXPECT_EQ(Count(svg, "<g class=\"pump meets\">"), 500u);
  EXPECT_EQ(svg.find("密度"), std::string::npos);
  EXPECT_EQ(svg.find("<g class=\"density"), std::string::npos);
}

// The labelled pumps are always marks: the ten worst margins are drawn even when all meet the
// standard and the sample left them out, in the place of the last of the sample.
TEST(ChartThinning, KeepsTheLabelledPumps) {
  TChart chart("meets.csv");
  constexpr int kRows = 20000;
  for (int i = 0; i < kRows; ++i) {
    // Rows 1000 … 1009 have the smallest margins.
    const std::string measured = i >= 1000 && i < 1010 ? "90" : "99";
    chart.Add(RatedRow(2 + i, "", "100", "20", "2900", measured));
  }
  const std::string svg = chart.Svg();
  EXPECT_EQ(Count(svg, "<g class=\"pump meets\">"), TChart::kMarkBudget);
  for (int i = 1000; i < 1010; ++i) {
    EXPECT_NE(svg.find("（第 " + std::to_string(2 + i) + " 行）\n"), std::string::npos) << i;
  }
  EXPECT_EQ(chart.Drawn().Density.Total(), kRows - TChart::kMarkBudget);
}

}  // namespace
