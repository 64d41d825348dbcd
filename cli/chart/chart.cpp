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

// Keeps in Rows, ordered by Key, the Count rows of lowest key, the earlier line first on a tie
// (so the same rows give the same choice in any order, as the marks' heap makes it).
template <typename TKey>
void KeepLowest(std::vector<TChartRow>& Rows, const TChartRow& Row, std::size_t Count, TKey Key) {
  const auto lower = [&](const TChartRow& a, const TChartRow& b) {
    return std::pair(Key(a), a.Line) < std::pair(Key(b), b.Line);
  };
  if (Rows.size() == Count && !lower(Row, Rows.back())) return;
  const auto at = std::upper_bound(Rows.begin(), Rows.end(), Row, lower);
  Rows.insert(at, Row);
  if (Rows.size() > Count) Rows.pop_back();
}

// Where a pump not drawn as a mark is counted: by its measured efficiency and its sign, or by its
// standard efficiency when it has no measured one.
void Count(TChartDensity& density, const TChartRow& row, bool add) {
  const TChartDensity::TKind kind = !row.Margin    ? TChartDensity::TKind::Unmeasured
                                    : *row.Margin < 0 ? TChartDensity::TKind::Below
                                                      : TChartDensity::TKind::Meets;
  const double efficiency = row.Margin ? *row.Measured : row.StandardEfficiency;
  if (add) {
    density.Add(kind, row.Flow, efficiency);
  } else {
    density.Remove(kind, row.Flow, efficiency);
  }
}

}  // namespace

bool TChart::TMarkKey::operator<(const TMarkKey& o) const {
  if (Thinned != o.Thinned) return !Thinned;
  if (!Thinned && Margin != o.Margin) return Margin < o.Margin;
  if (Thinned && Mixed != o.Mixed) return Mixed < o.Mixed;
  return Line < o.Line;
}

TChart::TMarkKey TChart::KeyOf(const TChartRow& Row) {
  const bool below = Row.Margin && *Row.Margin < 0;
  return {!below, below ? *Row.Margin : 0.0, below ? 0 : Mixed(Row.Line), Row.Line};
}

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
  if (Row.Margin && *Row.Margin < 0) ++Below_;

  // The marks kept are a max-heap: its top is the first to give way.
  const auto before = [](const TKept& a, const TKept& b) { return a.Key < b.Key; };
  const TMarkKey key = KeyOf(Row);
  if (Kept_.size() == kMarkBudget) {
    if (!(key < Kept_.front().Key)) {
      Count(Density_, Row, true);
      return;
    }
    std::pop_heap(Kept_.begin(), Kept_.end(), before);
    Count(Density_, Kept_.back().Row, true);
    Kept_.pop_back();
  }
  Kept_.push_back({key, std::move(Row)});
  std::push_heap(Kept_.begin(), Kept_.end(), before);
}

TChartAxes TChart::Axes() const { return TChartAxes(Lowest_); }

const std::vector<TChartRow>& TChart::LabelledRows() const {
  return AnyMeasured_ ? WorstMargins_ : LowestStandard_;
}

TChartDrawn TChart::Drawn() const {
  TChartDrawn drawn{{}, Density_};
  // A labelled pump is a mark even when it was counted on the grid; it takes the place of the
  // last of the others.
  std::vector<const TChartRow*> counted;
  for (const TChartRow& row : LabelledRows()) {
    if (std::none_of(Kept_.begin(), Kept_.end(), [&](const TKept& k) { return k.Row.Line == row.Line; })) {
      counted.push_back(&row);
    }
  }
  std::vector<const TKept*> kept;
  kept.reserve(Kept_.size());
  for (const TKept& k : Kept_) kept.push_back(&k);
  std::sort(kept.begin(), kept.end(), [](const TKept* a, const TKept* b) { return a->Key < b->Key; });
  const std::size_t room = std::min(kept.size(), kMarkBudget - counted.size());
  drawn.Marks.reserve(room + counted.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i < room) {
      drawn.Marks.push_back(&kept[i]->Row);
    } else {
      Count(drawn.Density, kept[i]->Row, true);
    }
  }
  for (const TChartRow* row : counted) {
    Count(drawn.Density, *row, false);
    drawn.Marks.push_back(row);
  }
  std::sort(drawn.Marks.begin(), drawn.Marks.end(),
            [](const TChartRow* a, const TChartRow* b) { return a->Line < b->Line; });
  return drawn;
}
