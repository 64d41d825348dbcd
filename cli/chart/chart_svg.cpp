// SPDX-License-Identifier: MIT
// Drawing the chart: the SVG document of the collected rows.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "calc/efficiency_curves.h"
#include "cli/chart/chart.h"
#include "cli/chart/svg_text.h"

namespace {

using chart_svg::AppendCoord;
using chart_svg::AppendEscaped;
using chart_svg::NumberText;

// The column right of the plot: the legend, then the box of the rows not rated.
constexpr TChartBox kColumn{752, 58, 236, 470};
constexpr double kLegendHeight = 118;
constexpr double kListLineHeight = 17;

// Generic families last; a CJK face before them for the Chinese texts on systems whose default
// sans-serif has none.
constexpr std::string_view kFonts =
    "DejaVu Sans, Arial, Microsoft YaHei, PingFang SC, Noto Sans CJK SC, Source Han Sans SC, "
    "WenQuanYi Micro Hei, SimHei, sans-serif";

constexpr std::string_view kMeetsColour = "#0072B2";  // blue: measured at or above the standard
constexpr std::string_view kBelowColour = "#D55E00";  // vermilion: below it
constexpr std::string_view kStandardFill = "fill=\"#444444\"";  // dark grey: the standard
// The longest a user text may run: in a title, on the plot, in the box.
constexpr std::size_t kTitleChars = 200;
constexpr double kLabelFont = 11;
constexpr double kLabelWidth = 150;

// A pump's name: its label; without one, its line; a duty not from a file (line 0), its texts.
std::string_view LabelOf(const TChartRow& row, std::string& byLine) {
  if (!row.Label.empty()) return row.Label;
  if (row.Line == 0) {
    byLine = row.FlowText + " / " + row.HeadText + " / " + row.SpeedText;
  } else {
    byLine = "第 " + std::to_string(row.Line) + " 行";
  }
  return byLine;
}

// The head of a title: the pump's name, then its line in the file.
std::string TitleHead(const TChartRow& row) {
  std::string byLine;
  std::string t;
  AppendEscaped(t, LabelOf(row, byLine), kTitleChars);
  if (row.Line != 0) t += "（第 " + std::to_string(row.Line) + " 行）";
  return t;
}

// Appends a text element; Body is appended as it is (already escaped).
void Text(std::string& svg, double x, double y, std::string_view body, std::string_view attributes = {}) {
  svg += "<text x=\"";
  AppendCoord(svg, x);
  svg += "\" y=\"";
  AppendCoord(svg, y);
  svg += '"';
  if (!attributes.empty()) {
    svg += ' ';
    svg += attributes;
  }
  svg += '>';
  svg += body;
  svg += "</text>\n";
}

void Line(std::string& svg, double x1, double y1, double x2, double y2, std::string_view attributes = {}) {
  svg += "<line x1=\"";
  AppendCoord(svg, x1);
  svg += "\" y1=\"";
  AppendCoord(svg, y1);
  svg += "\" x2=\"";
  AppendCoord(svg, x2);
  svg += "\" y2=\"";
  AppendCoord(svg, y2);
  svg += '"';
  if (!attributes.empty()) {
    svg += ' ';
    svg += attributes;
  }
  svg += "/>\n";
}

// The shapes of the marks, centred on (x, y): a circle for the standard efficiency, a triangle
// pointing up for a measured one at or above it and down for one below, so that the sign shows
// without the colour.
void Circle(std::string& svg, double x, double y, std::string_view attributes) {
  svg += "<circle cx=\"";
  AppendCoord(svg, x);
  svg += "\" cy=\"";
  AppendCoord(svg, y);
  svg += "\" r=\"2.6\" ";
  svg += attributes;
  svg += "/>";
}

void Triangle(std::string& svg, double x, double y, bool up, std::string_view colour) {
  svg += "<path d=\"M";
  AppendCoord(svg, x);
  svg += ',';
  AppendCoord(svg, up ? y - 5.2 : y + 5.2);
  svg += up ? "l4.5,7.8h-9z\" fill=\"" : "l4.5,-7.8h-9z\" fill=\"";
  svg += colour;
  svg += "\"/>";
}

void Grid(std::string& svg, const TChartAxes& axes) {
  const TChartBox& plot = TChartAxes::kPlot;
  svg += "<g class=\"grid\" stroke=\"#d9d9d9\" stroke-width=\"1\">\n";
  for (const double flow : TChartAxes::FlowGrid()) {
    const double x = axes.X(flow);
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
  std::string rotate = "text-anchor=\"middle\" transform=\"rotate(-90 ";
  AppendCoord(rotate, x);
  rotate += ' ';
  AppendCoord(rotate, y);
  rotate += ")\"";
  Text(svg, x, y, "效率 η (%)", rotate);
  svg += "</g>\n";
}

struct TRect {
  double Left, Top, Right, Bottom;
  bool Meets(const TRect& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

// The curve's label, at the top right of the plot, above the curve's flat end.
constexpr std::string_view kCurveLabelText = "标准效率（120 &lt; ns ≤ 210，无比转速修正）";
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
    const double first = segment.ClosedBelow ? segment.Lo : std::nextafter(segment.Lo, segment.Hi);
    const auto point = [&](double x, double flow, char command) {
      svg += command;
      AppendCoord(svg, x);
      svg += ',';
      AppendCoord(svg, axes.Y(*FlowEfficiency(flow)));
    };
    svg += "<path d=\"";
    point(axes.X(first), first, 'M');
    char command = 'L';
    const double end = axes.X(segment.Hi);
    for (double x = std::floor(axes.X(first)) + 1; x < end; ++x) {
      const double flow = axes.FlowAt(x);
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

// The hover text of a pump: everything the row says about it.
std::string PumpTitle(const TChartRow& row) {
  std::string t = TitleHead(row);
  t += "\n流量 ";
  AppendEscaped(t, row.FlowText, kTitleChars);
  t += " m³/h，扬程 ";
  AppendEscaped(t, row.HeadText, kTitleChars);
  t += " m，转速 ";
  AppendEscaped(t, row.SpeedText, kTitleChars);
  t += " r/min\n比转速 ns ";
  AppendEscaped(t, row.SpecificSpeedText, kTitleChars);
  if (row.State == TChartRow::TState::Rated) {
    t += "\n标准效率 ";
    AppendEscaped(t, row.StandardEfficiencyText, kTitleChars);
    t += " %";
  } else if (row.State == TChartRow::TState::OutOfRange) {
    t += "\n标准效率 超出范围";
  }
  if (row.Measured || !row.MeasuredText.empty()) {
    t += "\n实测效率 ";
    AppendEscaped(t, row.MeasuredText, kTitleChars);
    t += " %";
  }
  if (row.Margin) {
    t += *row.Margin < 0 ? "\n低于标准效率 " : "\n高于标准效率 ";
    AppendEscaped(t, row.MarginText, kTitleChars);
    t += " 个百分点";
  }
  if (!row.Error.empty()) {
    t += "\n";
    AppendEscaped(t, row.Error, kTitleChars);
  }
  return t;
}

// A pump: its standard efficiency's mark, and the measured one joined to it.
void Pump(std::string& svg, const TChartAxes& axes, const TChartRow& row) {
  const double x = axes.X(row.Flow);
  const double y = axes.Y(row.StandardEfficiency);
  const bool below = row.Margin && *row.Margin < 0;
  svg += below ? "<g class=\"pump below\"><title>" : row.Measured ? "<g class=\"pump meets\"><title>"
                                                                  : "<g class=\"pump\"><title>";
  svg += PumpTitle(row);
  svg += "</title>";
  if (row.Measured) {
    const std::string_view colour = below ? kBelowColour : kMeetsColour;
    const double measured = axes.YInside(*row.Measured);
    svg += "<line x1=\"";
    AppendCoord(svg, x);
    svg += "\" y1=\"";
    AppendCoord(svg, y);
    svg += "\" x2=\"";
    AppendCoord(svg, x);
    svg += "\" y2=\"";
    AppendCoord(svg, measured);
    svg += "\" stroke=\"";
    svg += colour;
    svg += "\"/>";
    Circle(svg, x, y, kStandardFill);
    Triangle(svg, x, measured, !below, colour);
  } else {
    Circle(svg, x, y, kStandardFill);
  }
  svg += "</g>\n";
}

// The places of the marks drawn.
std::vector<TRect> MarkPlaces(const TChartAxes& axes, const std::vector<const TChartRow*>& drawn) {
  std::vector<TRect> marks;
  for (const TChartRow* row : drawn) {
    const double x = axes.X(row->Flow);
    const double y = axes.Y(row->StandardEfficiency);
    marks.push_back({x - 3, y - 3, x + 3, y + 3});
    if (row->Measured) {
      const double measured = axes.YInside(*row->Measured);
      marks.push_back({x - 5, measured - 5.5, x + 5, measured + 5.5});
    }
  }
  return marks;
}

// The labels of the worst pumps, each beside its mark where it meets no other label and stays
// inside the plot; a label that finds no such place is left out. A place clear of the marks too is
// taken first; where the marks leave none (a crowded plot), the label goes over them on a pale
// ground.
void Labels(std::string& svg, const TChartAxes& axes, const std::vector<TChartRow>& rows,
            const std::vector<TRect>& marks) {
  const TChartBox& plot = TChartAxes::kPlot;
  const TRect inside{plot.Left, plot.Top, plot.Right(), plot.Bottom()};
  std::vector<TRect> labels = {kCurveLabel};
  const auto meets = [](const std::vector<TRect>& rects, const TRect& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Meets(box); });
  };
  svg += "<g class=\"labels\" font-size=\"11\" fill=\"#000000\">\n";
  for (const TChartRow& row : rows) {
    std::string byLine;
    const std::string_view label = LabelOf(row, byLine);
    const std::string text = chart_svg::Escaped(label, chart_svg::CharsWithin(label, kLabelFont, kLabelWidth));
    const double width = std::min(kLabelWidth + kLabelFont, chart_svg::TextWidth(label, kLabelFont));
    const double x = axes.X(row.Flow);
    const double y = row.Measured ? axes.YInside(*row.Measured) : axes.Y(row.StandardEfficiency);
    // Right of the mark, left of it, then above and below it on either side, a line and two
    // lines away.
    const double places[][2] = {{x + 7, y + 4},          {x - 7 - width, y + 4},  {x + 4, y - 8},
                                {x + 4, y + 16},         {x - 4 - width, y - 8},  {x - 4 - width, y + 16},
                                {x + 4, y - 20},         {x + 4, y + 28},         {x - 4 - width, y - 20},
                                {x - 4 - width, y + 28}};
    const auto boxAt = [&](const double* place) {
      return TRect{place[0], place[1] - kLabelFont, place[0] + width, place[1] + 3};
    };
    const auto free = [&](const double* place, bool ofMarks) {
      const TRect box = boxAt(place);
      return box.Left >= inside.Left && box.Right <= inside.Right && box.Top >= inside.Top &&
             box.Bottom <= inside.Bottom && !meets(labels, box) && !(ofMarks && meets(marks, box));
    };
    const double* chosen = nullptr;
    bool overMarks = false;
    for (const auto& place : places) {
      if (free(place, true)) {
        chosen = place;
        break;
      }
    }
    if (!chosen) {
      overMarks = true;
      for (const auto& place : places) {
        if (free(place, false)) {
          chosen = place;
          break;
        }
      }
    }
    if (!chosen) continue;
    const TRect box = boxAt(chosen);
    labels.push_back(box);
    if (overMarks) {
      svg += "<rect x=\"";
      AppendCoord(svg, box.Left - 1);
      svg += "\" y=\"";
      AppendCoord(svg, box.Top);
      svg += "\" width=\"";
      AppendCoord(svg, box.Right - box.Left + 2);
      svg += "\" height=\"";
      AppendCoord(svg, box.Bottom - box.Top);
      svg += "\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>";
    }
    Text(svg, chosen[0], chosen[1], text);
    // A label above or below its mark points to it.
    if (chosen - places[0] >= 4) {
      const double toX = chosen[0] > x ? box.Left : box.Right;
      const double toY = chosen[1] < y ? box.Bottom : box.Top;
      Line(svg, x, y, toX, toY, "stroke=\"#808080\" stroke-width=\"0.6\"");
    }
  }
  svg += "</g>\n";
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
  Line(svg, x + 7, y - 4, x + 7, y + 6, "stroke=\"#0072B2\"");
  Triangle(svg, x + 7, y - 4, true, kMeetsColour);
  Text(svg, x + 24, y, "实测效率 ≥ 标准效率");
  y += 24;
  Line(svg, x + 7, y - 14, x + 7, y - 4, "stroke=\"#D55E00\"");
  Triangle(svg, x + 7, y - 4, false, kBelowColour);
  Text(svg, x + 24, y, "实测效率 &lt; 标准效率");
  svg += "</g>\n";
}

std::string ListedTitle(const TChartRow& row) {
  std::string t = TitleHead(row);
  t += "\n流量 ";
  AppendEscaped(t, row.FlowText, kTitleChars);
  t += "，扬程 ";
  AppendEscaped(t, row.HeadText, kTitleChars);
  t += "，转速 ";
  AppendEscaped(t, row.SpeedText, kTitleChars);
  t += '\n';
  if (row.State == TChartRow::TState::OutOfRange) {
    t += "比转速 ns ";
    AppendEscaped(t, row.SpecificSpeedText, kTitleChars);
    t += "，效率超出范围";
  } else {
    AppendEscaped(t, row.Error, kTitleChars);
  }
  return t;
}

}  // namespace

std::string TChart::Svg() const {
  const TChartAxes axes = Axes();
  const std::vector<const TChartRow*> drawn = DrawnRows();
  std::string svg;
  svg.reserve(4096 + drawn.size() * 420);

  // The title line.
  std::string title;
  const std::string_view source = SourceName_ == "-" ? std::string_view("标准输入") : std::string_view(SourceName_);
  if (!source.empty()) {
    AppendEscaped(title, source, chart_svg::CharsWithin(source, 16, 320));
    title += "：";
  }
  title += std::to_string(Rows_) + " 台泵，" + std::to_string(Below_) + " 台低于标准效率";
  if (Listed_ != 0) title += "，" + std::to_string(Listed_) + " 台未评定或超出范围";
  if (drawn.size() < Rated_) {
    title += "（图中绘出 " + std::to_string(drawn.size()) + " 台，共 " + std::to_string(Rated_) + " 台）";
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
  AxisMarks(svg, axes);
  FlowCurve(svg, axes);

  svg += "<g class=\"pumps\" stroke-width=\"1\">\n";
  for (const TChartRow* row : drawn) Pump(svg, axes, *row);
  svg += "</g>\n";
  Labels(svg, axes, LabelledRows(), MarkPlaces(axes, drawn));
  Legend(svg);

  // The box of the rows not rated.
  const double top = kColumn.Top + kLegendHeight;
  svg += "<g class=\"unrated\" font-size=\"11\" fill=\"#000000\">\n<rect x=\"";
  AppendCoord(svg, kColumn.Left);
  svg += "\" y=\"";
  AppendCoord(svg, top);
  svg += "\" width=\"";
  AppendCoord(svg, kColumn.Width);
  svg += "\" height=\"";
  AppendCoord(svg, kColumn.Bottom() - top);
  svg += "\" fill=\"#f7f7f7\" stroke=\"#999999\"/>\n";
  double y = top + 20;
  Text(svg, kColumn.Left + 10, y,
       "未评定或超出范围：" + std::to_string(Listed_) + (Listed_ == 0 ? " 行（无）" : " 行"),
       "font-size=\"12\" font-weight=\"bold\"");
  for (const TChartRow& row : ListedRows_) {
    y += kListLineHeight;
    std::string byLine;
    const std::string_view label = LabelOf(row, byLine);
    svg += "<g class=\"listed\"><title>";
    svg += ListedTitle(row);
    svg += "</title>\n";
    Text(svg, kColumn.Left + 52, y, std::to_string(row.Line), "text-anchor=\"end\"");
    Text(svg, kColumn.Left + 60, y, chart_svg::Escaped(label, chart_svg::CharsWithin(label, kLabelFont, 112)));
    Text(svg, kColumn.Right() - 10, y, row.State == TChartRow::TState::OutOfRange ? "超出范围" : "未评定",
         "text-anchor=\"end\"");
    svg += "</g>\n";
  }
  if (Listed_ > ListedRows_.size()) {
    y += kListLineHeight;
    Text(svg, kColumn.Left + 10, y, "…… 另有 " + std::to_string(Listed_ - ListedRows_.size()) + " 行（见评定表）",
         "class=\"more\"");
  }
  svg += "</g>\n</svg>\n";
  return svg;
}
