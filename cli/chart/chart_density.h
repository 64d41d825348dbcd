// SPDX-License-Identifier: MIT
// The density layer of the chart: the rated pumps that are not drawn as marks, counted on a grid
// over the plot, one grid for each kind of pump, and drawn as cells shaded by their count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/chart/chart_axes.h"

class TChartDensity {
 public:
  // What a pump's place on the grid tells: its measured efficiency below the standard, at or above
  // it, or no measured efficiency (the pump is placed at its standard efficiency).
  enum class TKind { Below, Meets, Unmeasured };
  static constexpr std::size_t kKinds = 3;

  // The grid: columns of equal width across the flow axis, rows of kRowStep % from
  // kDeepestBottom to kTop. An efficiency beyond them is counted at their end, as a mark is drawn.
  static constexpr std::size_t kColumns = 130;
  static constexpr double kRowStep = 0.5;
  static constexpr std::size_t kRows =
      static_cast<std::size_t>((TChartAxes::kTop - TChartAxes::kDeepestBottom) / kRowStep);

  // Counts of one cell at or above the lower bound of each shading level: a cell of count c is
  // drawn at the last level whose bound is at most c.
  static constexpr std::array<std::uint64_t, 7> kLevelFrom = {1, 2, 5, 17, 65, 257, 1025};

  // Counts one pump at Flow (m³/h, inside the flow axis) and Efficiency (%); Remove takes one
  // back.
  void Add(TKind Kind, double Flow, double Efficiency);
  void Remove(TKind Kind, double Flow, double Efficiency);

  std::uint64_t Count(TKind Kind) const { return Totals_[Index(Kind)]; }
  std::uint64_t Total() const;
  bool Empty() const { return Total() == 0; }
  // The count of one cell (see Cell).
  std::uint64_t CellCount(TKind Kind, std::size_t Cell) const;

  // The cells drawn on the plot, under the marks: each kind's cells of one level as one path, a
  // fill for the pumps that meet the standard or have no measured value, hatching for those
  // below it, so that the sign reads without the colours.
  void Write(std::string& Svg, const TChartAxes& Axes) const;
  // The legend of the layer, its first line's baseline at (X, Y); where it ends below (Y when
  // there is no layer).
  double WriteLegend(std::string& Svg, double X, double Y) const;

  // The shading level of a cell's count: the index in kLevelFrom.
  static std::size_t Level(std::uint64_t CellCount);
  // The cell a pump at Flow and Efficiency is counted in: its row times kColumns plus its column.
  static std::size_t Cell(double Flow, double Efficiency);

 private:
  static std::size_t Index(TKind Kind) { return static_cast<std::size_t>(Kind); }

  // kColumns × kRows counts for each kind, made on the first pump counted.
  std::array<std::vector<std::uint64_t>, kKinds> Cells_;
  std::array<std::uint64_t, kKinds> Totals_{};
};
