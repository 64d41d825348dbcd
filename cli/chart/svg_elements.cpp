// SPDX-License-Identifier: MIT
#include "cli/chart/svg_elements.h"

#include "cli/chart/svg_text.h"

namespace chart_svg {

// The y is the text's baseline, and x its left end unless a text-anchor says otherwise. The
// separating space is added here, so attributes need no leading one.
void Text(std::string& svg, double x, double y, std::string_view body, std::string_view attributes) {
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

void Line(std::string& svg, double x1, double y1, double x2, double y2, std::string_view attributes) {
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

void Circle(std::string& svg, double x, double y, std::string_view attributes) {
  svg += "<circle cx=\"";
  AppendCoord(svg, x);
  svg += "\" cy=\"";
  AppendCoord(svg, y);
  // The radius stays within the half-size of 3 that MarkPlaces reserves for this mark; a larger
  // one needs a change there too.
  svg += "\" r=\"2.6\" ";
  svg += attributes;
  svg += "/>";
}

void Triangle(std::string& svg, double x, double y, bool up, std::string_view colour) {
  svg += "<path d=\"M";
  AppendCoord(svg, x);
  svg += ',';
  // The tip lies 5.2 from y and the base 7.8 back from it, at 2.6 on the other side, which puts
  // the centroid on (x, y).
  AppendCoord(svg, up ? y - 5.2 : y + 5.2);
  svg += up ? "l4.5,7.8h-9z\" fill=\"" : "l4.5,-7.8h-9z\" fill=\"";
  svg += colour;
  svg += "\"/>";
}

// SVG takes a width and height, so they are derived from the edges; Right and Bottom must not be
// less than Left and Top.
void Rect(std::string& svg, const TRect& rect, std::string_view attributes) {
  svg += "<rect x=\"";
  AppendCoord(svg, rect.Left);
  svg += "\" y=\"";
  AppendCoord(svg, rect.Top);
  svg += "\" width=\"";
  AppendCoord(svg, rect.Right - rect.Left);
  svg += "\" height=\"";
  AppendCoord(svg, rect.Bottom - rect.Top);
  svg += "\" ";
  svg += attributes;
  svg += "/>";
}

}  // namespace chart_svg
