// SPDX-License-Identifier: MIT
// Collecting the rows: the counts of the title line, the rows to draw and list, within bounds.
#include "cli/chart/chart.h"

#include <algorithm>
#include <utility>

namespace {

// A well-mixed 64-bit value of a line number (SplitMix64's finaliser): the sample of the pumps that
// may be thinned is the rows of lowest value, spread evenly over the file.
std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
  return x ^ (x >> 31);
}

// Keeps in Rows, ordered by Key, the Count rows of lowest key (the earlier line first on a tie).
template <typename TKey>
void KeepLowest(std::vector<TChartRow>& Rows, const TChartRow& Row, std::size_t Count, TKey Key) {
  if (Rows.size() == Count && !(Key(Row) < Key(Rows.back()))) return;
  const auto at = std::upper_bound(Rows.begin(), Rows.end(), Row,
                                   [&](const TChartRow& a, const TChartRow& b) { return Key(a) < Key(b); });
  Rows.insert(at, Row);
  if (Rows.size() > Count) Rows.pop_back();
}

}  // namespace

TChart::TChart(std::string SourceName) : SourceName_(std::move(SourceName)) {}

void TChart::Add(TChartRow Row) {
  ++Rows_;
  if (Row.State != TChartRow::TState::Rated) {
    ++Listed_;
    if (ListedRows_.size() < kListedShown) ListedRows_.push_back(std::move(Row));
    return;
  }
  ++Rated_;
  Lowest_ = std::min(Lowest_, Row.StandardEfficiency);
  if (Row.Measured) {
    AnyMeasured_ = true;
    if (*Row.Measured >= TChartAxes::kDeepestBottom) Lowest_ = std::min(Lowest_, *Row.Measured);
  }
  if (Row.Margin) KeepLowest(WorstMargins_, Row, kLabelled, [](const TChartRow& r) { return *r.Margin; });
  KeepLowest(LowestStandard_, Row, kLabelled, [](const TChartRow& r) { return r.StandardEfficiency; });

  if (Row.Margin && *Row.Margin < 0) {
    ++Below_;
    BelowRows_.push_back(std::move(Row));
    return;
  }
  const auto higher = [](const TSampled& a, const TSampled& b) { return a.Priority < b.Priority; };
  const std::uint64_t priority = Mixed(Row.Line);
  if (Sample_.size() == kMarkBudget) {
    if (priority >= Sample_.front().Priority) return;
    std::pop_heap(Sample_.begin(), Sample_.end(), higher);
    Sample_.pop_back();
  }
  Sample_.push_back({priority, std::move(Row)});
  std::push_heap(Sample_.begin(), Sample_.end(), higher);
}

TChartAxes TChart::Axes() const { return TChartAxes(Lowest_); }

const std::vector<TChartRow>& TChart::LabelledRows() const {
  return AnyMeasured_ ? WorstMargins_ : LowestStandard_;
}

std::vector<const TChartRow*> TChart::DrawnRows() const {
  std::vector<const TChartRow*> rows;
  rows.reserve(BelowRows_.size() + Sample_.size() + kLabelled);
  for (const TChartRow& row : BelowRows_) rows.push_back(&row);

  // The pumps that may be thinned fill what the budget leaves, but never fewer than kThinnedLeast.
  const std::size_t room = std::max<std::size_t>(kThinnedLeast, BelowRows_.size() < kMarkBudget
                                                                    ? kMarkBudget - BelowRows_.size()
                                                                    : 0);
  std::vector<const TSampled*> sample;
  sample.reserve(Sample_.size());
  for (const TSampled& s : Sample_) sample.push_back(&s);
  const std::size_t taken = std::min(room, sample.size());
  std::partial_sort(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(taken), sample.end(),
                    [](const TSampled* a, const TSampled* b) { return a->Priority < b->Priority; });
  for (std::size_t i = 0; i < taken; ++i) rows.push_back(&sample[i]->Row);

  // A labelled pump is drawn even when thinning left it out.
  for (const TChartRow& row : LabelledRows()) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](const TChartRow* a, const TChartRow* b) { return a->Line < b->Line; });
  rows.erase(std::unique(rows.begin(), rows.end(),
                         [](const TChartRow* a, const TChartRow* b) { return a->Line == b->Line; }),
             rows.end());
  return rows;
}
