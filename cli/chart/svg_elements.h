// SPDX-License-Identifier: MIT
// The SVG elements the chart is drawn with, appended to the document as text.
#pragma once

#include <string>
#include <string_view>

namespace chart_svg {

// A rectangle by its edges, to keep labels apart.
struct TRect {
  double Left, Top, Right, Bottom;
  bool Meets(const TRect& o) const { return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom; }
};

inline constexpr std::string_view kMeetsColour = "#0072B2";  // blue: measured at or above the standard
inline constexpr std::string_view kBelowColour = "#D55E00";  // vermilion: below it
inline constexpr std::string_view kStandardFill = "fill=\"#444444\"";  // dark grey: the standard

// A text element; Body is appended as it is (already escaped), Attributes too.
void Text(std::string& svg, double x, double y, std::string_view body, std::string_view attributes = {});
void Line(std::string& svg, double x1, double y1, double x2, double y2, std::string_view attributes = {});
// The shapes of the marks, centred on (x, y): a circle for the standard efficiency, a triangle
// pointing up for a measured one at or above it and down for one below, so that the sign shows
// without the colour.
void Circle(std::string& svg, double x, double y, std::string_view attributes);
void Triangle(std::string& svg, double x, double y, bool up, std::string_view colour);
void Rect(std::string& svg, const TRect& rect, std::string_view attributes);

}  // namespace chart_svg
