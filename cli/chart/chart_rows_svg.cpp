// SPDX-License-Identifier: MIT
#include "cli/chart/chart_rows_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

#include "calc/efficiency_curves.h"
#include "cli/chart/svg_text.h"

namespace chart_rows {
namespace {

using chart_svg::AppendCoord;
using chart_svg::AppendEscaped;
using chart_svg::Circle;
using chart_svg::Line;
using chart_svg::Rect;
using chart_svg::Text;
using chart_svg::TRect;
using chart_svg::Triangle;
using chart_svg::kBelowColour;
using chart_svg::kMeetsColour;
using chart_svg::kStandardFill;

// The longest a user text may run in a title.
constexpr std::size_t kTitleChars = 200;
constexpr double kLabelFont = 11;
constexpr double kLabelWidth = 150;
constexpr double kListLineHeight = 17;
constexpr double kListedRowHeight = 29;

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
void Pump(std::string& svg, const TMark& mark) {
  const TChartRow& row = *mark.Row;
  const bool below = row.Margin && *row.Margin < 0;
  svg += below ? "<g class=\"pump below\"><title>" : row.Measured ? "<g class=\"pump meets\"><title>"
                                                                  : "<g class=\"pump\"><title>";
  svg += PumpTitle(row);
  if (mark.Same > 1) svg += "\n同一位置共 " + std::to_string(mark.Same) + " 台";
  svg += "</title>";
  if (mark.MeasuredY) {
    const std::string_view colour = below ? kBelowColour : kMeetsColour;
    Line(svg, mark.X, mark.Y, mark.X, *mark.MeasuredY, "stroke=\"" + std::string(colour) + '"');
    Circle(svg, mark.X, mark.Y, kStandardFill);
    Triangle(svg, mark.X, *mark.MeasuredY, !below, colour);
  } else {
    Circle(svg, mark.X, mark.Y, kStandardFill);
  }
  svg += "</g>\n";
}

// A group's count: above the highest of its marks, centred on them.
constexpr double kCountFont = 9;
double CountX(const TMark& mark) { return mark.GroupX; }
double CountY(const TMark& mark) { return std::min(mark.Y, mark.MeasuredY.value_or(mark.Y)) - 7; }
std::string CountText(const TMark& mark) { return "×" + std::to_string(mark.Same); }

// The places of the marks drawn, and of the groups' counts.
std::vector<TRect> MarkPlaces(const std::vector<TMark>& marks) {
  std::vector<TRect> places;
  for (const TMark& mark : marks) {
    places.push_back({mark.X - 3, mark.Y - 3, mark.X + 3, mark.Y + 3});
    if (mark.MeasuredY) places.push_back({mark.X - 5, *mark.MeasuredY - 5.5, mark.X + 5, *mark.MeasuredY + 5.5});
    if (mark.CountsGroup) {
      const double half = chart_svg::TextWidth(CountText(mark), kCountFont) / 2;
      places.push_back({CountX(mark) - half, CountY(mark) - kCountFont, CountX(mark) + half, CountY(mark) + 2});
    }
  }
  return places;
}

// The hover text of a row not rated: its duty texts and why.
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

std::vector<TMark> MarksOf(const TChartAxes& axes, const std::vector<const TChartRow*>& drawn) {
  std::vector<TMark> marks;
  marks.reserve(drawn.size());
  for (const TChartRow* row : drawn) {
    TMark mark{row, axes.X(row->Flow), axes.Y(row->StandardEfficiency), std::nullopt};
    if (row->Measured) mark.MeasuredY = axes.YInside(*row->Measured);
    marks.push_back(mark);
  }
  // Marks on the same place (to the hundredth of a unit, as they are written) form a group: in
  // the order drawn, up to kAbreast of them side by side kApart units apart, centred on the
  // place; a larger group repeats those places, and its count tells how many there are.
  constexpr std::size_t kAbreast = 4;
  constexpr double kApart = 4;
  const auto place = [](const TMark& m) {
    return std::array<long long, 3>{std::llround(m.X * 100), std::llround(m.Y * 100),
                                    m.MeasuredY ? std::llround(*m.MeasuredY * 100) : -1};
  };
  std::vector<std::size_t> order(marks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return place(marks[a]) < place(marks[b]); });
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && place(marks[order[end]]) == place(marks[order[begin]])) ++end;
    const std::size_t same = end - begin;
    if (same > 1) {
      const double abreast = static_cast<double>(std::min(same, kAbreast));
      for (std::size_t i = begin; i < end; ++i) {
        TMark& mark = marks[order[i]];
        mark.Same = same;
        mark.GroupX = mark.X;
        mark.X += (static_cast<double>((i - begin) % kAbreast) - (abreast - 1) / 2) * kApart;
      }
      marks[order[begin]].CountsGroup = true;
    }
    begin = end;
  }
  return marks;
}

void Pumps(std::string& svg, const std::vector<TMark>& marks) {
  svg += "<g class=\"pumps\" stroke-width=\"1\">\n";
  for (const TMark& mark : marks) Pump(svg, mark);
  svg += "</g>\n";
  bool any = false;
  for (const TMark& mark : marks) {
    if (!mark.CountsGroup) continue;
    if (!any) svg += "<g class=\"same-place\" font-size=\"9\" fill=\"#000000\" text-anchor=\"middle\">\n";
    any = true;
    Text(svg, CountX(mark), CountY(mark), CountText(mark));
  }
  if (any) svg += "</g>\n";
}

// Each label goes beside its mark where it meets no other label and stays inside the plot; a
// label that finds no such place is left out. A place clear of the marks too is taken first;
// where the marks leave none (a crowded plot), the label goes over them on a pale ground.
void Labels(std::string& svg, const std::vector<TChartRow>& labelled, const std::vector<TMark>& drawn,
            const TRect& keepClear) {
  const std::vector<TRect> marks = MarkPlaces(drawn);
  const TChartBox& plot = TChartAxes::kPlot;
  const TRect inside{plot.Left, plot.Top, plot.Right(), plot.Bottom()};
  std::vector<TRect> labels = {keepClear};
  const auto meets = [](const std::vector<TRect>& rects, const TRect& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return r.Meets(box); });
  };
  svg += "<g class=\"labels\" font-size=\"11\" fill=\"#000000\">\n";
  for (const TChartRow& row : labelled) {
    std::string byLine;
    const std::string_view label = LabelOf(row, byLine);
    const std::string text = chart_svg::Escaped(label, chart_svg::CharsWithin(label, kLabelFont, kLabelWidth));
    const double width = std::min(kLabelWidth + kLabelFont, chart_svg::TextWidth(label, kLabelFont));
    const auto mark = std::find_if(drawn.begin(), drawn.end(), [&](const TMark& m) { return m.Row->Line == row.Line; });
    if (mark == drawn.end()) continue;
    const double x = mark->X;
    const double y = mark->MeasuredY.value_or(mark->Y);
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
    if (overMarks) Rect(svg, {box.Left - 1, box.Top, box.Right + 1, box.Bottom}, "fill=\"#ffffff\" fill-opacity=\"0.8\"");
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

std::string ReasonOf(const TChartRow& row, std::size_t maxChars) {
  std::string reason;
  if (row.State == TChartRow::TState::OutOfRange) {
    // The curves' ends: the flow curve's, else the speed correction's.
    const auto range = [](const auto& curve) {
      return chart_svg::NumberText(curve[0].Lo) + "~" + chart_svg::NumberText(curve[std::size(curve) - 1].Hi);
    };
    if (!FlowEfficiency(row.Flow)) {
      reason = "流量超出 " + range(kFlowEfficiencyCurve) + " m³/h";
    } else {
      reason = "比转速 ns " + row.SpecificSpeedText + " 超出 " + range(kSpeedCorrectionCurve);
    }
  } else {
    reason = row.Error;
  }
  return chart_svg::Escaped(reason, maxChars);
}

void ListedBox(std::string& svg, const TChartBox& box, const std::vector<TChartRow>& shown, std::uint64_t listed) {
  svg += "<g class=\"unrated\" font-size=\"11\" fill=\"#000000\">\n";
  Rect(svg, {box.Left, box.Top, box.Right(), box.Bottom()}, "fill=\"#f7f7f7\" stroke=\"#999999\"");
  svg += '\n';
  double y = box.Top + 20;
  Text(svg, box.Left + 10, y,
       "未评定或超出范围：" + std::to_string(listed) + (listed == 0 ? " 行（无）" : " 行"),
       "font-size=\"12\" font-weight=\"bold\"");
  // Each row two lines: its line number, name and state, then why it was not rated.
  const double room = box.Bottom() - 8 - kListLineHeight - y;
  const std::size_t fit = static_cast<std::size_t>(std::max(0.0, room / kListedRowHeight));
  const std::size_t count = std::min(shown.size(), fit);
  for (std::size_t i = 0; i < count; ++i) {
    const TChartRow& row = shown[i];
    y += kListLineHeight;
    std::string byLine;
    const std::string_view label = LabelOf(row, byLine);
    svg += "<g class=\"listed\"><title>";
    svg += ListedTitle(row);
    svg += "</title>\n";
    Text(svg, box.Left + 44, y, std::to_string(row.Line), "text-anchor=\"end\"");
    Text(svg, box.Left + 52, y, chart_svg::Escaped(label, chart_svg::CharsWithin(label, kLabelFont, 124)));
    Text(svg, box.Right() - 10, y, row.State == TChartRow::TState::OutOfRange ? "超出范围" : "未评定",
         "text-anchor=\"end\"");
    y += kListedRowHeight - kListLineHeight;
    Text(svg, box.Left + 14, y, ReasonOf(row, TChart::kReasonChars),
         "class=\"reason\" font-size=\"9.5\" fill=\"#444444\"");
    svg += "</g>\n";
  }
  if (listed > count) {
    y += kListLineHeight;
    Text(svg, box.Left + 10, y, "…… 另有 " + std::to_string(listed - count) + " 行（见评定表）",
         "class=\"more\"");
  }
  svg += "</g>\n";
}

}  // namespace chart_rows
