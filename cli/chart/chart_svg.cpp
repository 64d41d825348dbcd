// SPDX-License-Identifier: MIT
// Drawing the chart: the SVG document of the collected rows.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/efficiency_curves.h"
#include "cli/chart/chart.h"
#include "cli/chart/chart_density.h"
#include "cli/chart/chart_rows_svg.h"
#include "cli/chart/svg_elements.h"
#include "cli/chart/svg_text.h"

namespace {

using chart_svg::AppendCoord;
using chart_svg::AppendEscaped;
using chart_svg::Circle;
using chart_svg::Line;
using chart_svg::NumberText;
using chart_svg::Text;
using chart_svg::TRect;
using chart_svg::Triangle;
using chart_svg::kBelowColour;
using chart_svg::kMeetsColour;
using chart_svg::kStandardFill;

// The column right of the plot: the legend, then the box of the rows not rated, reaching down
// beside the flow axis's marks.
constexpr TChartBox kColumn{752, 58, 236, 522};
// Legend's four rows have baselines 18, 42, 66 and 90 below the column's top, so 118 less the 4
// that Svg takes off puts the density legend at 114, one 24-unit step on. Change it together with
// Legend's steps.
constexpr double kLegendHeight = 118;

// Generic families last; a CJK face before them for the Chinese texts on systems whose default
// sans-serif has none.
constexpr std::string_view kFonts =
    "DejaVu Sans, Arial, Microsoft YaHei, PingFang SC, Noto Sans CJK SC, Source Han Sans SC, "
    "WenQuanYi Micro Hei, SimHei, sans-serif";


void Grid(std::string& svg, const TChartAxes& axes) {
  const TChartBox& plot = TChartAxes::kPlot;
  svg += "<g class=\"grid\" stroke=\"#d9d9d9\" stroke-width=\"1\">\n";
  for (const double flow : TChartAxes::FlowGrid()) {
    const double x = axes.X(flow);
    // A power of ten has a whole logarithm, so 100 (log10 is 2) gets the darker line and 20 (about
    // 1.3) keeps the group's stroke, which an attribute on the line itself overrides.
    const bool decade = std::log10(flow) == std::floor(std::log10(flow));
    Line(svg, x, plot.Top, x, plot.Bottom(), decade ? "stroke=\"#b3b3b3\"" : "");
  }
  for (const double e : axes.EfficiencyGrid()) {
    const double y = axes.Y(e);
    Line(svg, plot.Left, y, plot.Right(), y, e == 0 ? "stroke=\"#808080\"" : "");
  }
  svg += "</g>\n";
}

void AxisMarks(std::string& svg, const TChartAxes& axes) {
  const TChartBox& plot = TChartAxes::kPlot;
  svg += "<rect class=\"frame\" x=\"";
  AppendCoord(svg, plot.Left);
  svg += "\" y=\"";
  AppendCoord(svg, plot.Top);
  svg += "\" width=\"";
  AppendCoord(svg, plot.Width);
  svg += "\" height=\"";
  AppendCoord(svg, plot.Height);
  svg += "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n";
  svg += "<g class=\"ticks\" font-size=\"12\" fill=\"#222222\">\n";
  for (const double flow : TChartAxes::FlowGrid()) {
    Text(svg, axes.X(flow), plot.Bottom() + 17, NumberText(flow), "text-anchor=\"middle\"");
  }
  for (const double e : axes.EfficiencyGrid()) {
    Text(svg, plot.Left - 7, axes.Y(e) + 4, NumberText(e), "text-anchor=\"end\"");
  }
  svg += "</g>\n<g class=\"axis-titles\" font-size=\"14\" fill=\"#000000\">\n";
  Text(svg, plot.Left + plot.Width / 2, plot.Bottom() + 42, "流量 Q (m³/h)", "text-anchor=\"middle\"");
  const double x = plot.Left - 44;
  const double y = plot.Top + plot.Height / 2;
  // The rotation turns about the text's own anchor; without that centre, SVG would turn it about
  // the origin and carry the title away from the axis.
  std::string rotate = "text-anchor=\"middle\" transform=\"rotate(-90 ";
  AppendCoord(rotate, x);
  rotate += ' ';
  AppendCoord(rotate, y);
  rotate += ")\"";
  Text(svg, x, y, "效率 η (%)", rotate);
  svg += "</g>\n";
}

// The curve's label, at the top right of the plot, above the curve's flat end.
constexpr std::string_view kCurveLabelText = "标准效率（120 &lt; ns ≤ 210，无比转速修正）";
// Has to hold the text at font size 12: by TextWidth's estimate its 13 wide characters and 14
// others, the escaped sign counting as one, make 21.4 ems or about 257 units. The text is anchored
// at the right edge, so a longer one would run out of the rectangle on the left.
constexpr double kCurveLabelWidth = 270;
constexpr TRect kCurveLabel{TChartAxes::kPlot.Left + TChartAxes::kPlot.Width - 4 - kCurveLabelWidth,
                            TChartAxes::kPlot.Top + 4, TChartAxes::kPlot.Left + TChartAxes::kPlot.Width - 4,
                            TChartAxes::kPlot.Top + 22};

// The flow curve, each segment a path of its own (the curve steps between some segments):
// sampled at every unit of the abscissa inside the segment, and at its two ends (above the lower
// bound of an open one).
void FlowCurve(std::string& svg, const TChartAxes& axes) {
  svg += "<g class=\"flow-curve\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.6\" "
         "stroke-linejoin=\"round\">\n";
  for (const TCurveSegment& segment : kFlowEfficiencyCurve) {
    // An open segment does not own its lower bound, so sampling starts at the next double above
    // it, where the lookup answers for this segment. The shift vanishes in the two decimals of the
    // coordinate.
    const double first = segment.ClosedBelow ? segment.Lo : std::nextafter(segment.Lo, segment.Hi);
    const auto point = [&](double x, double flow, char command) {
      svg += command;
      AppendCoord(svg, x);
      svg += ',';
      AppendCoord(svg, axes.Y(*FlowEfficiency(flow)));
    };
    svg += "<path d=\"";
    point(axes.X(first), first, 'M');
    // The first point after the move carries L; later ones need only a space, as path data repeats
    // the last command: M1,2L3,4 5,6. If no sample falls inside the segment, the closing point
    // still finds L here.
    char command = 'L';
    const double end = axes.X(segment.Hi);
    for (double x = std::floor(axes.X(first)) + 1; x < end; ++x) {
      const double flow = axes.FlowAt(x);
      // Rounding in FlowAt can put a sample at or past an end of the segment; it is skipped, since
      // the lookup could answer for a neighbour or hold no value for point to dereference.
      if (flow > first && flow < segment.Hi) {
        point(x, flow, command);
        command = ' ';
      }
    }
    point(end, segment.Hi, command);
    svg += "\"/>\n";
  }
  svg += "</g>\n";
  // Where the speed correction is zero, the flow curve is the standard efficiency itself.
  Text(svg, kCurveLabel.Right, kCurveLabel.Bottom - 4, kCurveLabelText,
       "class=\"curve-label\" text-anchor=\"end\" font-size=\"12\"");
}

void Legend(std::string& svg) {
  const double x = kColumn.Left + 10;
  double y = kColumn.Top + 18;
  svg += "<g class=\"legend\" font-size=\"12\" fill=\"#000000\">\n";
  Line(svg, x - 2, y - 4, x + 16, y - 4, "stroke=\"#000000\" stroke-width=\"1.6\"");
  Text(svg, x + 24, y, "流量效率曲线");
  y += 24;
  Circle(svg, x + 7, y - 4, kStandardFill);
  Text(svg, x + 24, y, "标准效率（扣除比转速修正）");
  y += 24;
  Line(svg, x + 7, y - 4, x + 7, y + 6, "stroke=\"" + std::string(kMeetsColour) + '"');
  Triangle(svg, x + 7, y - 4, true, kMeetsColour);
  Text(svg, x + 24, y, "实测效率 ≥ 标准效率");
  y += 24;
  Line(svg, x + 7, y - 14, x + 7, y - 4, "stroke=\"" + std::string(kBelowColour) + '"');
  Triangle(svg, x + 7, y - 4, false, kBelowColour);
  Text(svg, x + 24, y, "实测效率 &lt; 标准效率");
  svg += "</g>\n";
}

}  // namespace

// Builds the document in paint order: what is appended later covers what came earlier, so the
// density lies over the grid but under the frame, the curve and the marks.
std::string TChart::Svg() const {
  const TChartAxes axes = Axes();
  const TChartDrawn drawn = Drawn();
  const std::vector<chart_rows::TMark> marks = chart_rows::MarksOf(axes, drawn.Marks);
  std::string svg;
  // Only an estimate to spare reallocations: 100 marks without density reserve 8192 + 42000 =
  // 50192 bytes.
  svg.reserve(8192 + marks.size() * 420 + (drawn.Density.Empty() ? 0 : 256 << 10));

  // The title line.
  std::string title;
  // Both arms are string_view so that no temporary string is made that source would outlive.
  const std::string_view source = SourceName_ == "-" ? std::string_view("标准输入") : std::string_view(SourceName_);
  if (!source.empty()) {
    // At font size 16 the name gets 320 units: 20 wide characters or 33 others. A longer one is
    // cut, with the ellipsis inside that count. The name is escaped here because title goes as it
    // is into both the title element and Text.
    AppendEscaped(title, source, chart_svg::CharsWithin(source, 16, 320));
    title += "：";
  }
  title += std::to_string(Rows_) + " 台泵，" + std::to_string(Below_) + " 台低于标准效率";
  if (Listed_ != 0) title += "，" + std::to_string(Listed_) + " 台未评定或超出范围";
  if (!drawn.Density.Empty()) {
    title += "（标记 " + std::to_string(marks.size()) + " 台，密度 " + std::to_string(drawn.Density.Total()) + " 台）";
  }

  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"1000\" height=\"590\" "
         "viewBox=\"0 0 1000 590\" font-family=\"";
  svg += kFonts;
  svg += "\">\n<title>";
  svg += title;
  svg += "</title>\n<rect width=\"1000\" height=\"590\" fill=\"#ffffff\"/>\n";
  Text(svg, TChartAxes::kPlot.Left, 34, title, "class=\"title\" font-size=\"16\" fill=\"#000000\"");

  Grid(svg, axes);
  drawn.Density.Write(svg, axes);
  AxisMarks(svg, axes);
  FlowCurve(svg, axes);

  chart_rows::Pumps(svg, marks);
  chart_rows::Labels(svg, LabelledRows(), marks, kCurveLabel);
  Legend(svg);
  // The density layer's legend follows the marks' at the same pitch.
  const double densityLegend = drawn.Density.WriteLegend(svg, kColumn.Left + 10, kColumn.Top + kLegendHeight - 4);
  // The box starts at 58 + 118 = 176 unless the density legend ends lower; its height shrinks to
  // match, so the bottom stays at 58 + 522 = 580, within the page's 590.
  const double legend = std::max(kColumn.Top + kLegendHeight, densityLegend + 8);
  chart_rows::ListedBox(svg, {kColumn.Left, legend, kColumn.Width, kColumn.Bottom() - legend}, ListedRows_, Listed_);

  svg += "</svg>\n";
  return svg;
}

void TChart::Write(std::ostream& Out) const {
  const std::string svg = Svg();
  Out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
}
