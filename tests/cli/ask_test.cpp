// SPDX-License-Identifier: MIT
// The console's questions (--ask): each kind of choice the file leaves open asked with its answers
// numbered, the answer read from the console, the file then rated with it and the choice named
// as the option that gives it; Enter, the end of the input and three wrong answers skip the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/text_encoding.h"
#include "tests/cli/cli_run.h"

namespace {

using cli_test::Folder;
using cli_test::RunCli;
using cli_test::TRun;

struct TAskCase {
  const char* Name;
  std::string File;
  std::string Answers;    // what is typed in the console
  const char* Asked;      // the question standard error shows
  const char* Listed;     // an answer it lists
  int Status;
  const char* Chosen;     // the options the summary names; empty when the file is skipped
  const char* Row = "";   // a rated row the table holds
  bool ChineseLegacyOnly = false;  // the question comes where the legacy encoding is Chinese
};

class Ask : public testing::TestWithParam<TAskCase> {};

TEST_P(Ask, TheConsoleForWhatTheFileLeavesOpen) {
  const TAskCase& c = GetParam();
  if (c.ChineseLegacyOnly && !cli::LegacyDefaultIsChinese()) GTEST_SKIP() << "the system's code page is not Chinese";
  Folder folder;
  const TRun run = RunCli({"--lang", "en", "--ask", folder.Write("in.csv", c.File)}, c.Answers);
  EXPECT_EQ(run.Status, c.Status) << run.Error;
  EXPECT_NE(run.Error.find(c.Asked), std::string::npos) << run.Error;
  EXPECT_NE(run.Error.find(c.Listed), std::string::npos) << run.Error;
  if (*c.Chosen != '\0') {
    EXPECT_NE(run.Error.find(std::string("the same on a command line: ") + c.Chosen + "\n"), std::string::npos)
        << run.Error;
    EXPECT_NE(run.Output.find(c.Row), std::string::npos) << run.Output;
  } else {
    EXPECT_EQ(run.Output, "");
    EXPECT_NE(run.Error.find("the file is skipped"), std::string::npos) << run.Error;
  }
}

const std::string kGrouped = "Typ;Q;H;n\nA;1.100;80;2.900\n";
const std::string kThreePoints = "型号,Q1,Q2,Q3,H,n\nA,30,50,60,20,2900\n";
const std::string kNoNames = "Firma\n\nTyp,Förderstrom,Förderhöhe,Drehzahl\nA,50,20,2900\n";

INSTANTIATE_TEST_SUITE_P(
    Choices, Ask,
    testing::Values(
        TAskCase{"decimal", kGrouped, "2\n", "Which is the decimal separator?", "2) ',' (1,100 is 1.1", 0, "--decimal ,",
                 "A;1.100;80;2.900;218,73509258544;"},
        TAskCase{"column_of_several_duty_points", kThreePoints, "2\n", "Which column is the flow?",
                 "2) column 3 'Q2': 50", 0, "--columns 3,5,6"},
        TAskCase{"full_width_number", kThreePoints, "\xEF\xBC\x92\r\n", "Which column is the flow?", "3) column 4 'Q3'",
                 0, "--columns 3,5,6"},
        TAskCase{"header_row_then_columns", kNoNames, "2\n2\n3\n4\n", "Which row is the header?",
                 "2) Typ | Förderstrom | Förderhöhe | Drehzahl", 0, "--header-row 3 --columns 2,3,4",
                 "A,50,20,2900,131.902223743555,"},
        TAskCase{"unit", "型号,流量(Imp gpm),扬程,转速\nA,30,20,2900\n", "2\n", "In which unit is column 2",
                 "2) L/s", 0, "--units flow=L/s", "A,30,20,2900,"},
        TAskCase{"encoding", "Typ,Q,H,n,Bemerkung\nA,50,20,2900,M\xFCller K\xFChlung\n", "1\n",
                 "Which is the file's encoding?", "1) Windows-1252", 0, "--encoding cp1252", "A,50,20,2900,", true},
        TAskCase{"enter_skips", kGrouped, "\n", "Which is the decimal separator?", "1) '.'", 2, ""},
        TAskCase{"end_of_input_skips", kGrouped, "", "Which is the decimal separator?", "1) '.'", 2, ""},
        TAskCase{"three_numbers_out_of_range_skip", kGrouped, "3\n0\nx\n", "'x' is not one of the numbers listed.",
                 "'3' is not one of the numbers listed.", 2, ""},
        TAskCase{"a_number_out_of_range_then_one_listed", kGrouped, "9\n1\n", "'9' is not one of the numbers listed.",
                 "1) '.'", 0, "--decimal .", "A;1.100;80;2.900;"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Without --ask nothing is asked: the refusal, and exit status 2.
TEST(Ask, NotWithoutAsking) {
  Folder folder;
  const TRun run = RunCli({"--lang", "en", folder.Write("in.csv", kGrouped)}, "2\n");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Error.find("Which is"), std::string::npos) << run.Error;
  EXPECT_NE(run.Error.find("--decimal"), std::string::npos) << run.Error;
}

}  // namespace
