// SPDX-License-Identifier: MIT
#include "cli/chart/chart_axes.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps flow and efficiency to picture coordinates, flow by its base-10 logarithm and efficiency
// linearly; the bottom fixed at construction serves the ordinates and the grid alike, so the two
// agree.
const double kLogLeast = std::log10(TChartAxes::kLeastFlow);
const double kLogSpan = std::log10(TChartAxes::kGreatestFlow) - kLogLeast;

}  // namespace

TChartAxes::TChartAxes(double Lowest) {
  const double wanted = std::min(Lowest, kLeastBottom);
  // Floor rounds negatives down too: 37.2 gives 30, 65 gives 40, -12 gives -20, and -45 stops at
  // -30.
  Bottom_ = std::max(kDeepestBottom, std::floor(wanted / kEfficiencyStep) * kEfficiencyStep);
}

double TChartAxes::X(double Flow) const {
  return kPlot.Left + (std::log10(Flow) - kLogLeast) / kLogSpan * kPlot.Width;
}

double TChartAxes::FlowAt(double X) const {
  return std::pow(10.0, kLogLeast + (X - kPlot.Left) / kPlot.Width * kLogSpan);
}

double TChartAxes::Y(double Efficiency) const {
  // Bottom_ is at most 40, so the divisor is at least 60. Ordinates grow downwards from 58 at 100
  // %.
  return kPlot.Top + (kTop - Efficiency) / (kTop - Bottom_) * kPlot.Height;
}

double TChartAxes::YInside(double Efficiency) const {
  return Y(std::clamp(Efficiency, Bottom_, kTop));
}

std::vector<double> TChartAxes::FlowGrid() {
  std::vector<double> flows;
  for (double decade = 1; decade <= kGreatestFlow; decade *= 10) {
    for (const double step : {1.0, 2.0, 5.0}) {
      const double flow = decade * step;
      // Drops 1 at the low end, 20000 and 50000 at the high end.
      if (flow >= kLeastFlow && flow <= kGreatestFlow) flows.push_back(flow);
    }
  }
  return flows;
}

std::vector<double> TChartAxes::EfficiencyGrid() const {
  std::vector<double> efficiencies;
  // Whole tens are exact in doubles, so the loop reaches kTop itself.
  for (double e = Bottom_; e <= kTop; e += kEfficiencyStep) efficiencies.push_back(e);
  return efficiencies;
}
