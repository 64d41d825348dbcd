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
#include "cli/chart/chart_density.h"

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

// The pumps a chart draws: at most kMarkBudget as marks, the others counted on the density grid.
struct TChartDrawn {
  std::vector<const TChartRow*> Marks;  // by line
  TChartDensity Density;
};

// Collects the rows of a catalogue, then writes the chart.
//
// Memory stays bounded however long the catalogue. At most kMarkBudget rated pumps are kept as
// marks: those below the standard efficiency first, the lowest margin first, then the others (at
// or above the standard, or without a measured efficiency) in an order set by a hash of their
// line numbers, a sample spread evenly over the file. A pump that is not kept, or that a better
// one pushes out, is counted on the density grid. So the same file gives the same chart. Of the
// rows not rated the first kListedShown are kept and the others counted.
class TChart {
 public:
  // At most this many pumps drawn as marks.
  static constexpr std::size_t kMarkBudget = 4000;
  // Rows kept for the box of unrated rows (as many of them as it has room for are shown); the
  // others are counted there.
  static constexpr std::size_t kListedShown = 14;
  // Marks whose label is drawn (when it does not collide).
  static constexpr std::size_t kLabelled = 10;
  // The longest a reason in the box of unrated rows runs, in characters.
  static constexpr std::size_t kReasonChars = 40;

  // SourceName: the input file's name for the title line ("-": standard input; empty: none, for a
  // duty from the command line).
  explicit TChart(std::string SourceName);

  void Add(TChartRow Row);
  // The whole SVG document.
  void Write(std::ostream& Out) const;
  std::string Svg() const;

  // The axes the chart is drawn on, from the rows added so far.
  TChartAxes Axes() const;
  // The marks and the density grid the chart draws, from the rows added so far. The labelled
  // pumps are always marks.
  TChartDrawn Drawn() const;

 private:
  // The order in which rated pumps are kept as marks: the lowest first.
  struct TMarkKey {
    bool Thinned;         // not below the standard
    double Margin;        // below it: the margin
    std::uint64_t Mixed;  // the others: the hash of the line
    std::uint64_t Line;
    bool operator<(const TMarkKey& o) const;
  };
  struct TKept {
    TMarkKey Key;
    TChartRow Row;
  };
  static TMarkKey KeyOf(const TChartRow& Row);
  const std::vector<TChartRow>& LabelledRows() const;

  std::string SourceName_;
  std::uint64_t Rows_ = 0;
  std::uint64_t Rated_ = 0;
  std::uint64_t Below_ = 0;
  std::uint64_t Listed_ = 0;
  bool AnyMeasured_ = false;
  double Lowest_ = TChartAxes::kLeastBottom;  // the lowest efficiency to show

  std::vector<TKept> Kept_;              // a max-heap by key: the kMarkBudget lowest keys
  TChartDensity Density_;                // every rated pump not in Kept_
  std::vector<TChartRow> ListedRows_;    // the first kListedShown rows not rated
  std::vector<TChartRow> WorstMargins_;  // the kLabelled lowest margins, lowest first
  std::vector<TChartRow> LowestStandard_;  // the kLabelled lowest standard efficiencies
};
