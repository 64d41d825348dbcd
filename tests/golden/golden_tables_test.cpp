// SPDX-License-Identifier: MIT
// The golden tables hold every reference duty: dot.tsv as typed, comma.tsv with "," in place of
// "." in the typed texts and in both results. The tables themselves are checked against the
// command by run-golden.sh; this keeps their reference rows equal to the shared reference duties.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/reference_duties.h"
#include "ui/calculate_command.h"

namespace {

using test_support::TReferenceDuty;
using test_support::WithSeparator;

// A table's rows, the three typed texts (joined by TAB, as in the file) to the expected output.
// When a duty is listed twice the first row counts, as the reader of the table sees it first.
std::map<std::string, std::string> ReadTable(const std::string& path) {
  std::map<std::string, std::string> rows;
  std::ifstream file(path);
  EXPECT_TRUE(file.is_open()) << path;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');  // the third TAB ends the typed texts
    for (int i = 1; i < 3 && tab != std::string::npos; ++i) tab = line.find('\t', tab + 1);
    if (tab == std::string::npos) {
      ADD_FAILURE() << path << ": a row without its expected output: " << line;
      continue;
    }
    rows.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  return rows;
}

struct TGoldenTable {
  const char* Path;
  const char* Separator;
  std::map<std::string, std::string> Rows;
};

class ReferenceDutyInGoldenTables : public testing::TestWithParam<TReferenceDuty> {
 protected:
  static void SetUpTestSuite() {
    tables_ = {{GOLDEN_DIR "/dot.tsv", ".", {}}, {GOLDEN_DIR "/comma.tsv", ",", {}}};
    for (TGoldenTable& table : tables_) table.Rows = ReadTable(table.Path);
  }
  static std::vector<TGoldenTable> tables_;
};

std::vector<TGoldenTable> ReferenceDutyInGoldenTables::tables_;

TEST_P(ReferenceDutyInGoldenTables, ListedWithTheReferenceTexts) {
  const TReferenceDuty& row = GetParam();
  for (const TGoldenTable& table : tables_) {
    SCOPED_TRACE(table.Path);
    const std::string sep = table.Separator;
    const std::string typed =
        WithSeparator(row.Flow, sep) + '\t' + WithSeparator(row.Head, sep) + '\t' + WithSeparator(row.Speed, sep);
    const std::string expected =
        "OK\t" + WithSeparator(row.SpecificSpeed, sep) + '\t' +
        (row.HasEfficiency() ? WithSeparator(row.Efficiency, sep) : std::string(kOutOfRangeText));
    const auto found = table.Rows.find(typed);
    EXPECT_NE(found, table.Rows.end()) << "no row for the typed texts";
    if (found != table.Rows.end()) {
      EXPECT_EQ(found->second, expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reference, ReferenceDutyInGoldenTables,
                         testing::ValuesIn(test_support::ReferenceDuties()),
                         [](const auto& info) { return test_support::RowName(info.param); });

}  // namespace
