// SPDX-License-Identifier: MIT
#include "cli/output_place.h"

#include "cli/fatal_error.h"

namespace cli {

bool SamePlace(const TOutputPlace& a, const TOutputPlace& b) {
  if (a.Null || b.Null) return false;
  if (a.File || b.File) return a.File == b.File;
  return a.Folder && a.Folder == b.Folder && a.Name == b.Name;
}

std::string ReadOnlyMessage(const std::string& path) {
  return "cannot write " + path + ": it is read-only for this user; give --force to replace it";
}

void RefuseChartOverTable(const std::string& chart, const std::string& table,
                          const std::optional<TOutputPlace>& standard_output) {
  const std::optional<TOutputPlace> chart_place = PlaceOf(chart);
  if (!chart_place) return;
  if (!table.empty()) {
    const std::optional<TOutputPlace> table_place = PlaceOf(table);
    if (table_place && SamePlace(*chart_place, *table_place)) {
      throw TFatalError("the chart " + chart + " is the rated table's file; write the chart to another file");
    }
  } else if (standard_output && SamePlace(*chart_place, *standard_output)) {
    throw TFatalError("the chart " + chart +
                      " is standard output, where the rated table goes; write the chart to another file or give "
                      "--no-table");
  }
}

}  // namespace cli
