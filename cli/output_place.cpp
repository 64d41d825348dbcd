// SPDX-License-Identifier: MIT
#include "cli/output_place.h"

#include "cli/fatal_error.h"

namespace cli {

// Resolves two outputs to places and throws when the chart would overwrite the table, comparing
// with standard output only when no table file is named.
bool SamePlace(const TOutputPlace& a, const TOutputPlace& b) {
  if (a.Null || b.Null) return false;
  // An engaged optional never equals an empty one, so an existing file never matches one yet to be
  // made.
  if (a.File || b.File) return a.File == b.File;
  // Without the test of a.Folder, two places lacking any folder would match on the name alone.
  return a.Folder && a.Folder == b.Folder && a.Name == b.Name;
}

TFatalError ReadOnlyError(const std::string& path) { return TFatalError(TMessage::ReadOnly, {path}); }

void RefuseChartOverTable(const std::string& chart, const std::string& table,
                          const std::optional<TOutputPlace>& standard_output) {
  const std::optional<TOutputPlace> chart_place = PlaceOf(chart);
  if (!chart_place) return;
  if (!table.empty()) {
    const std::optional<TOutputPlace> table_place = PlaceOf(table);
    if (table_place && SamePlace(*chart_place, *table_place)) {
      throw TFatalError(TMessage::ChartIsTable, {chart});
    }
  } else if (standard_output && SamePlace(*chart_place, *standard_output)) {
    throw TFatalError(TMessage::ChartIsStandardOutput, {chart});
  }
}

}  // namespace cli
