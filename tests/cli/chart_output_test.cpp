// SPDX-License-Identifier: MIT
// The chart written by the whole program: one titled mark per rated pump, the table still where
// it goes unless --no-table, the model column --label names, and the chart's file written with
// the same care as the table's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_encoding.h"
#include "tests/cli/cli_run.h"
#include "tests/support/reference_duties.h"

namespace {

using test_support::ExampleDuty;
using test_support::ExampleTexts;

using cli_test::Folder;
using cli_test::RunCli;
using cli_test::TRun;

// Three rated pumps (one below the standard), one out of range, one error and one blank row.
const std::string kCatalogue =
    "型号,系列,流量(m3/h),扬程(m),转速(r/min),效率(%)\n"
    "P-1,S-a,50,20,2900,80\n"
    "P-2,S-b,12.5,32,2900,40\n"
    "P-3,S-c,100,32,1450,\n"
    "P-4,S-d,20000,20,1450,70\n"
    "P-5,S-e,abc,20,2900,70\n"
    ",,,,,\n";
// The catalogue's own header with the four appended captions. Tests compare it with the start of
// the output, so they check that a table is there and not its rows.
const std::string kTable =
    "型号,系列,流量(m3/h),扬程(m),转速(r/min),效率(%),比转速,国家标准效率(%),错误信息,效率裕量(百分点)\n";

// Counts without overlap, as the search goes on behind each find. The part must not be empty: the
// position would then never advance and the loop would not end.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The marks of rated pumps: a group of class "pump" (with "below" or "meets"), its title first.
std::size_t Marks(const std::string& svg) {
  // The closing quote belongs to each pattern, so a mark matches just one of the three and is not
  // counted twice. Groups of class "listed" are left out.
  return Count(svg, "<g class=\"pump\"><title>") + Count(svg, "<g class=\"pump below\"><title>") +
         Count(svg, "<g class=\"pump meets\"><title>");
}

struct TChartCase {
  const char* Name;
  std::vector<std::string> Options;  // before --chart FILE and the input
  std::string Table;  // how standard output starts; empty: nothing there
  std::vector<std::string> Labels;  // each in a mark's title or in the unrated box
};

class ChartFile : public testing::TestWithParam<TChartCase> {};

TEST_P(ChartFile, HasATitledMarkPerRatedPumpAndListsTheOthers) {
  Folder folder;
  const std::string input = folder.Write("型录.csv", kCatalogue);
  std::vector<std::string> arguments = GetParam().Options;
  arguments.insert(arguments.end(), {"--chart", folder.Path("chart.svg"), input});
  const TRun run = RunCli(arguments);
  EXPECT_EQ(run.Status, 1) << run.Error;  // the row with "abc"
  // Every text starts with an empty one, so for the cases without a table the real check is the
  // next line, which requires empty output exactly when no table is expected.
  EXPECT_TRUE(run.Output.starts_with(GetParam().Table)) << run.Output;
  EXPECT_EQ(run.Output.empty(), GetParam().Table.empty()) << run.Output;
  const std::string svg = folder.Read("chart.svg");
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.substr(0, 100);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The title opens with the input's file name, which is not ASCII here, so the name has to pass
  // from the arguments into the UTF-8 chart undamaged.
  EXPECT_NE(svg.find("<title>型录.csv："), std::string::npos);
  // P-1, P-2 and P-3. P-3 has no measured efficiency and still gets its mark, since its duty can
  // be rated. With the two listed rows that makes five of six: the blank row appears nowhere.
  EXPECT_EQ(Marks(svg), 3u);
  EXPECT_EQ(Count(svg, "<g class=\"listed\"><title>"), 2u);  // out of range, and the error
  for (const std::string& label : GetParam().Labels) EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_EQ(folder.Files(), 2u);  // no temporary file left beside it
}

INSTANTIATE_TEST_SUITE_P(
    Options, ChartFile,
    testing::Values(TChartCase{"table_too", {}, kTable, {"P-1", "P-2", "P-3", "P-4", "P-5"}},
                    TChartCase{"no_table", {"--no-table"}, "", {"P-1", "P-5"}},
                    TChartCase{"label_by_number", {"--label", "2"}, kTable, {"S-a", "S-b", "S-c", "S-d", "S-e"}},
                    TChartCase{"label_by_header", {"--label", "系列", "--no-table"}, "", {"S-a", "S-e"}},
                    TChartCase{"jsonl_table", {"--format", "jsonl"}, "{\"line\":2,", {"P-3"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChartFile, LabelNotAColumnIsAUsageError) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  const TRun run = RunCli({"--label", "型号2", "--chart", folder.Path("chart.svg"), input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("--label names '型号2'"), std::string::npos) << run.Error;
  // Just the input is in the folder: the bad label is reported without leaving a chart behind.
  EXPECT_EQ(folder.Files(), 1u);
}

TEST(ChartFile, WithOutputFileWritesBoth) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  const TRun run = RunCli({"-o", folder.Path("out.csv"), "--chart", folder.Path("chart.svg"), input});
  EXPECT_EQ(run.Status, 1) << run.Error;
  // With -o the table goes to its file, so standard output must stay empty.
  EXPECT_EQ(run.Output, "");
  EXPECT_TRUE(folder.Read("out.csv").starts_with(kTable));
  EXPECT_EQ(Marks(folder.Read("chart.svg")), 3u);
  EXPECT_EQ(folder.Files(), 3u);
}

TEST(ChartFile, OfOneDutyNamesItByItsTexts) {
  Folder folder;
  const TRun run = RunCli({"--chart", folder.Path("duty.svg"), "50", "20", "2900"});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Output, ExampleTexts("\t") + "\n");
  const std::string svg = folder.Read("duty.svg");
  EXPECT_EQ(Marks(svg), 1u);
  EXPECT_NE(svg.find(ExampleDuty().Efficiency), std::string::npos);
  const TRun chart_only = RunCli({"--no-table", "--chart", folder.Path("duty.svg"), "50", "20", "2900"});
  EXPECT_EQ(chart_only.Status, 0);
  EXPECT_EQ(chart_only.Output, "");
  // The second run writes to the same path and must give the same bytes. So --no-table affects
  // nothing but the table, and the chart holds nothing that changes from run to run, such as a
  // time.
  EXPECT_EQ(folder.Read("duty.svg"), svg);
}

TEST(ChartFile, OfOneDutyInErrorListsIt) {
  Folder folder;
  const TRun run = RunCli({"--chart", folder.Path("duty.svg"), "abc", "20", "2900"});
  // A duty in error gives exit status 1, but the chart is still written and lists the duty instead
  // of marking it.
  EXPECT_EQ(run.Status, 1);
  const std::string svg = folder.Read("duty.svg");
  EXPECT_EQ(Marks(svg), 0u);
  EXPECT_EQ(Count(svg, "<g class=\"listed\"><title>"), 1u);
}

TEST(ChartFile, IsNeverTheInput) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  const TRun run = RunCli({"--chart", input, input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_NE(run.Error.find("is the input file; write the chart to another file"), std::string::npos) << run.Error;
  // The input must keep its bytes, so the clash has to be found before the chart's file is opened
  // for writing.
  EXPECT_EQ(folder.Read("in.csv"), kCatalogue);
  EXPECT_EQ(folder.Files(), 1u);
}

TEST(ChartFile, IsNeverTheTablesFile) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  // The second path spells the same file as "./out.csv", so comparing the texts of the paths would
  // not find the clash. It must be found both before the file exists and when it does.
  for (const bool exists : {false, true}) {
    if (exists) folder.Write("out.csv", "old");
    const TRun run = RunCli({"-o", folder.Path("out.csv"), "--chart", folder.Path("./out.csv"), input});
    EXPECT_EQ(run.Status, 2) << exists;
    EXPECT_NE(run.Error.find("is the rated table's file"), std::string::npos) << run.Error;
    // In the first pass the count stays at 1: neither the table nor the chart was created.
    EXPECT_EQ(folder.Files(), exists ? 2u : 1u);
  }
  EXPECT_EQ(folder.Read("out.csv"), "old");
}

TEST(ChartFile, IsUntouchedWhenTheInputTurnsOutBad) {
  // A byte no legacy Chinese encoding holds: elsewhere the system's code page reads it.
  if (!cli::LegacyDefaultIsChinese()) GTEST_SKIP() << "the system's code page is not Chinese";
  Folder folder;
  // The 100000 line ends put the bad byte far behind the row that can be rated, so a look at the
  // start of the file does not find it.
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n" + std::string(100000, '\n') + "\xFF\n");
  // Both outputs exist beforehand with known contents, so a file that was emptied or replaced too
  // early would show.
  folder.Write("chart.svg", "old chart");
  folder.Write("out.csv", "old table");
  const TRun run = RunCli({"-o", folder.Path("out.csv"), "--chart", folder.Path("chart.svg"), input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(folder.Read("chart.svg"), "old chart");
  EXPECT_EQ(folder.Read("out.csv"), "old table");
  EXPECT_EQ(folder.Files(), 3u);  // no temporary file left beside either
}

TEST(ChartFile, InAFolderThatIsNotThereIsExit2AndNoTable) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  const TRun run = RunCli({"--chart", folder.Path("no-such-folder/chart.svg"), input});
  EXPECT_EQ(run.Status, 2);
  // The chart's file fails before any of the table reaches standard output, so a reader of that
  // output never gets a table from a failed run.
  EXPECT_EQ(run.Output, "");
  EXPECT_NE(run.Error.find("cannot write"), std::string::npos) << run.Error;
  EXPECT_EQ(folder.Files(), 1u);
}

#ifndef _WIN32
TEST(ChartFile, DeviceIsWrittenStraight) {
  Folder folder;
  const std::string input = folder.Write("in.csv", kCatalogue);
  // A device cannot be written by way of a temporary file that is renamed over it, since that
  // would put a plain file in its place. Status 1 again comes from the "abc" row, not from the
  // chart.
  const TRun run = RunCli({"--no-table", "--chart", "/dev/null", input});
  EXPECT_EQ(run.Status, 1) << run.Error;
  EXPECT_EQ(folder.Files(), 1u);
}
#endif

}  // namespace
