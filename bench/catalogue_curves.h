// SPDX-License-Identifier: MIT
// The two efficiency curves as plain tables of points joined by straight lines, in doubles: the
// rating of the minimal catalogue program and the measured efficiencies of the generated
// catalogue. Close to the real curves (within about a point), not their digits.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace bench_catalogue {

struct TCurvePoint {
  double X, Y;
};

// The efficiency by flow (m³/h → %), 1.5 to 11000.
inline constexpr std::array<TCurvePoint, 20> kFlowCurve = {{
    {1.5, 45.9},  {5, 58.0},     {10, 63.8},   {15, 67.2},   {25, 70.9},   {50, 74.9},   {80, 77.0},
    {100, 78.0},  {150, 79.7},   {200, 80.8},  {300, 82.0},  {400, 83.0},  {500, 83.7},  {700, 84.7},
    {1000, 85.6}, {2000, 87.2},  {3000, 88.0}, {4000, 88.6}, {5000, 89.0}, {11000, 90.2},
}};

// The correction by specific speed (ns → percentage points), 0 to 320.
inline constexpr std::array<TCurvePoint, 12> kCorrectionCurve = {{
    {0, 70.22}, {18, 35.3}, {30, 20.58}, {45, 12.45}, {60, 7.3}, {75, 4.01},
    {90, 1.96}, {110, 0.504}, {120, 0}, {210, 0}, {265, 1.83}, {320, 3.667},
}};

// The curve's value at x, or none outside its first and last points.
inline std::optional<double> Lookup(std::span<const TCurvePoint> curve, double x) {
  if (!(x >= curve.front().X && x <= curve.back().X)) return std::nullopt;
  const auto above = std::lower_bound(curve.begin() + 1, curve.end() - 1, x,
                                      [](const TCurvePoint& p, double v) { return p.X < v; });
  const TCurvePoint& a = *(above - 1);
  const TCurvePoint& b = *above;
  return a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
}

}  // namespace bench_catalogue
