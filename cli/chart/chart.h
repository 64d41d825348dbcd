// SPDX-License-Identifier: MIT
// The catalogue chart: one self-contained SVG picture of the flow efficiency curve with every
// rated pump of a catalogue on it, the rows that could not be rated listed beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/chart/chart_axes.h"

// One catalogue row as the chart sees it.
struct TChartRow {
  std::uint64_t Line = 0;  // line number in the file where the row starts; 0: a duty not from a file
  std::string Label;       // the model cell (UTF-8, as read); empty: the chart names it by its line
                           // (a duty not from a file by its three texts)
  std::string FlowText, HeadText, SpeedText;  // the duty texts as in the file
  enum class TState { Rated, OutOfRange, Error } State = TState::Error;
  double Flow = 0;                 // the held flow (Rated, OutOfRange)
  std::string SpecificSpeedText;   // as the window writes it (Rated, OutOfRange)
  double StandardEfficiency = 0;   // % (Rated only)
  std::string StandardEfficiencyText;
  std::optional<double> Measured;  // % when the file has a measured efficiency
  std::string MeasuredText;
  std::optional<double> Margin;    // measured − standard, percentage points
  std::string MarginText;
  std::string Error;               // the row's error message (Error; a rated row may carry one too)
};

// Collects the rows of a catalogue, then writes the chart.
//
// Memory stays bounded however long the catalogue, except for what must be drawn or listed: every
// pump below the standard efficiency is kept; of the other rated pumps (meeting the standard, or
// without a measured efficiency) a fixed number is kept, a sample chosen by a hash of the line
// number, so the same file gives the same chart; of the rows not rated the first kListedShown are
// kept and the others counted.
class TChart {
 public:
  // At most this many marks in all when pumps must be thinned, and at least kThinnedLeast of the
  // pumps that may be thinned, however many are below the standard.
  static constexpr std::size_t kMarkBudget = 4000;
  static constexpr std::size_t kThinnedLeast = 1000;
  // Rows shown in the box of unrated rows; the others are counted there.
  static constexpr std::size_t kListedShown = 18;
  // Marks whose label is drawn (when it does not collide).
  static constexpr std::size_t kLabelled = 10;

  // SourceName: the input file's name for the title line ("-": standard input; empty: none, for a
  // duty from the command line).
  explicit TChart(std::string SourceName);

  void Add(TChartRow Row);
  // The whole SVG document.
  void Write(std::ostream& Out) const;
  std::string Svg() const;

  // The axes the chart is drawn on, from the rows added so far.
  TChartAxes Axes() const;

 private:
  struct TSampled {
    std::uint64_t Priority;
    TChartRow Row;
  };
  std::vector<const TChartRow*> DrawnRows() const;
  const std::vector<TChartRow>& LabelledRows() const;

  std::string SourceName_;
  std::uint64_t Rows_ = 0;
  std::uint64_t Rated_ = 0;
  std::uint64_t Below_ = 0;
  std::uint64_t Listed_ = 0;
  bool AnyMeasured_ = false;
  double Lowest_ = TChartAxes::kLeastBottom;  // the lowest efficiency to show

  std::vector<TChartRow> BelowRows_;     // every rated pump below the standard
  std::vector<TSampled> Sample_;         // a max-heap by priority: the lowest priorities kept
  std::vector<TChartRow> ListedRows_;    // the first kListedShown rows not rated
  std::vector<TChartRow> WorstMargins_;  // the kLabelled lowest margins, lowest first
  std::vector<TChartRow> LowestStandard_;  // the kLabelled lowest standard efficiencies
};
