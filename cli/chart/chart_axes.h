// SPDX-License-Identifier: MIT
// The chart's plot and its two axes: flow across on a logarithmic scale over the flow curve's
// whole range, efficiency up on a linear one, from 100 % down to a whole ten at or below the
// lowest efficiency drawn.
#pragma once

#include <vector>

// A rectangle of the picture, in its own units (the viewBox's).
struct TChartBox {
  double Left;
  double Top;
  double Width;
  double Height;
  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
};

class TChartAxes {
 public:
  static constexpr double kLeastFlow = 1.5;       // m³/h at the left edge: the curve's ends
  static constexpr double kGreatestFlow = 11000;  // m³/h at the right edge
  static constexpr double kTop = 100;             // % at the top edge
  static constexpr double kLeastBottom = 40;      // % the plot reaches down to at least
  static constexpr double kDeepestBottom = -30;   // % below any standard efficiency there is
  static constexpr double kEfficiencyStep = 10;   // % between grid lines
  static constexpr TChartBox kPlot{78, 58, 650, 470};

  // Lowest: the lowest efficiency to show; the bottom is the whole ten at or below it (and at or
  // below kLeastBottom), but not below kDeepestBottom.
  explicit TChartAxes(double Lowest);

  // The abscissa of a flow, and the flow at an abscissa (its inverse).
  double X(double Flow) const;
  double FlowAt(double X) const;
  // The ordinate of an efficiency, and the same held inside the plot (a measured value beyond the
  // axis is drawn at its end).
  double Y(double Efficiency) const;
  double YInside(double Efficiency) const;
  double BottomEfficiency() const { return Bottom_; }

  // The flows of the grid lines, at 1-2-5 steps inside the range: 2, 5, 10, 20 … 10000.
  static std::vector<double> FlowGrid();
  // The efficiencies of the grid lines, every kEfficiencyStep from the bottom to the top.
  std::vector<double> EfficiencyGrid() const;

 private:
  double Bottom_;
};
