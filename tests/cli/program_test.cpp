// SPDX-License-Identifier: MIT
// The whole program on small files: dialects and encodings in, the rated table out, the exit
// statuses, the safe output file and the one-duty form.
#include "cli/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/catalogue.h"
#include "cli/csv_reader.h"
#include "cli/dropped_file.h"
#include "platform/runtime/errors.h"
#include "cli/text_encoding.h"
#include "tests/cli/cli_run.h"
#include "tests/support/reference_duties.h"
#include "ui/calculate_command.h"

namespace {

namespace fs = std::filesystem;
using cli_test::Folder;
using cli_test::RunCli;
using cli_test::TRun;

// Runs the whole program in the test process through RunCli and compares exit status, standard
// output and standard error with exact texts. Folder supplies the files of a test, and its file
// count shows whether anything was left behind. Table-driven suites cover catalogues, single
// duties and usage errors; separate tests cover JSON lines, replacing and protecting files,
// dropped files and workbooks. Across them status 0 means that no row failed, 1 that some row or
// duty could not be rated, and 2 that the run, or one of its files, was refused. The last test
// compares thousands of rows with the Calculate command itself.
std::size_t RecordsIn(const std::string& utf8_text) { return cli_test::ReadRecords(utf8_text).size(); }

// The UTF-8 byte order mark. The expected tables begin with it when the input had one, was in
// another encoding or was plain ASCII; UTF-8 input with Chinese text and no mark gets none.
const std::string kBom = "\xEF\xBB\xBF";
using test_support::ExampleDuty;
using test_support::ExampleTexts;

// One catalogue and what must come of it. Output is compared in full, so it includes the byte
// order mark and the line breaks; it is empty where Status is 2.
struct TFileCase {
  const char* Name;
  std::string Input;           // the file's bytes
  std::vector<std::string> Options;
  int Status;
  std::string Output;          // the rated table, UTF-8
};

class CatalogueFile : public testing::TestWithParam<TFileCase> {};

TEST_P(CatalogueFile, IsRatedRowForRow) {
  const TFileCase& c = GetParam();
  Folder folder;
  std::vector<std::string> arguments = c.Options;
  // The file name is added last, after the case's own options.
  arguments.push_back(folder.Write("in.csv", c.Input));
  const TRun run = RunCli(arguments);
  EXPECT_EQ(run.Status, c.Status) << run.Error;
  EXPECT_EQ(run.Output, c.Output);
  // Rows in = rows out (the output's rows as the program reads them).
  if (c.Status != 2 && run.Output.starts_with(kBom)) {
    // The mark is three bytes long and is cut off before the records are counted. Counting records
    // and not lines matters, because a quoted cell may hold line breaks.
    EXPECT_EQ(RecordsIn(run.Output.substr(3)), RecordsIn(c.Output.substr(3)));
  }
  // The summary or refusal goes to standard error on good runs as well, so standard output holds
  // nothing but the table.
  EXPECT_NE(run.Error.find("pumprate-cli: "), std::string::npos);
}

// "流量" and so on in GB18030 and UTF-16.
const std::string kGbHeader = "\xD0\xCD\xBA\xC5,\xC1\xF7\xC1\xBF,\xD1\xEF\xB3\xCC,\xD7\xAA\xCB\xD9\r\n";  // 型号,流量,扬程,转速
// Writes the mark FF FE and then each unit with its low byte first: "T" (U+0054) becomes 54 00.
// The cast to char keeps only one byte, so the high byte has to be shifted down separately.
std::string Utf16LE(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// Each row gains three cells (specific speed, standard efficiency, error) in the delimiter,
// decimal mark and line break of the input; a missing final break stays missing. Short rows are
// filled up first so that the new cells line up: under a header of four columns a blank row
// becomes seven empty cells, that is six commas. Blank rows are no errors, so a file of them exits
// with 0. In late_invalid_utf8 the bad byte comes after a good row and 70,000 spaces, and still
// nothing may be written.
INSTANTIATE_TEST_SUITE_P(
    Dialects, CatalogueFile,
    testing::Values(
        TFileCase{"utf8_comma_lf_header",
                  "型号,流量(m3/h),扬程(m),转速(r/min)\nP1,50,20,2900\nP2,12.5,20,2900\n",
                  {},
                  0,
                  "型号,流量(m3/h),扬程(m),转速(r/min),比转速,国家标准效率(%),错误信息\n"
                  "P1,50,20,2900," + ExampleTexts(",") + ",\n"
                  "P2,12.5,20,2900,65.9511118717776,59.8796353949022,\n"},
        TFileCase{"utf8_bom_crlf_no_final_break",
                  kBom + "Q,H,n\r\n50,20,2900\r\n2,80,2900",
                  {},
                  0,
                  kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\r\n50,20,2900," + ExampleTexts(",") + ",\r\n"
                         "2,80,2900,9.32689568626531,-3.95512786068574,"},
        TFileCase{"utf16le_tabs_decimal_commas",
                  Utf16LE(u"Typ\tQ\tH\tn\r\nA\t12,5\t20\t2900\r\n"),
                  {},
                  0,
                  kBom + "Typ\tQ\tH\tn\t比转速\t国家标准效率(%)\t错误信息\r\nA\t12,5\t20\t2900\t65,9511118717776\t"
                         "59,8796353949022\t\r\n"},
        // Linux takes an input that is not UTF-8 for GB18030; Windows for its ANSI code page, so
        // there it is named.
        TFileCase{"gb18030_plain_csv",
                  kGbHeader + "IS50,50,20,2900\r\n",
#ifdef _WIN32
                  {"--encoding", "gb18030"},
#else
                  {},
#endif
                  0,
                  kBom + "型号,流量,扬程,转速,比转速,国家标准效率(%),错误信息\r\nIS50,50,20,2900," + ExampleTexts(",") +
                      ",\r\n"},
        TFileCase{"semicolon_numbers_no_header",
                  "12,5;20;2900\n1,5;20;2900\n",
                  {},
                  0,
                  kBom + "12,5;20;2900;65,9511118717776;59,8796353949022;\n1,5;20;2900;22,8461353155155;17,8627360735151;\n"},
        TFileCase{"quoted_cells_kept_as_written",
                  "\"型号\nmodel\",\"流量\",扬程,转速\n\"A, \"\"big\"\"\",\"50\",20,2900\n",
                  {},
                  0,
                  "\"型号\nmodel\",\"流量\",扬程,转速,比转速,国家标准效率(%),错误信息\n\"A, \"\"big\"\"\",\"50\",20,2900," +
                      ExampleTexts(",") + ",\n"},
        TFileCase{"bad_rows_among_good_and_blank_rows",
                  "Q,H,n,note\n50,20,2900,x\n50,,2900\n\n,,,\n-50,20,2900\n1e400,20,2900\n",
                  {},
                  1,
                  kBom + "Q,H,n,note,比转速,国家标准效率(%),错误信息\n50,20,2900,x," + ExampleTexts(",") + ",\n"
                  "50,,2900,,,,'' is not a valid floating point value\n,,,,,,\n,,,,,,\n"
                  "-50,20,2900,,,,Invalid floating point operation\n1e400,20,2900,,,,Floating point overflow\n"},
        TFileCase{"only_blank_rows_exit_0", "Q,H,n\n\n", {}, 0, kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n,,,,,\n"},
        TFileCase{"empty_file", "", {}, 0, ""},
        TFileCase{"columns_and_delimiter_given",
                  "a|50|20|2900\n",
                  {"--delimiter", "|", "--columns", "2,3,4"},
                  0,
                  kBom + "a|50|20|2900|" + ExampleTexts("|") + "|\n"},
        TFileCase{"header_refused", "Typ,Förderstrom,Förderhöhe,Drehzahl\n1,2,3,4\n", {}, 2, ""},
        TFileCase{"late_invalid_utf8", "Q,H,n\n50,20,2900\n" + std::string(70000, ' ') + "\xFF\n", {}, 2, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The shortest text that reads back to a double, as JSON numbers are written.
std::string Shortest(double value) {
  char text[32];
  // to_chars writes no closing zero, so the string is built from the start and the end pointer.
  // The shortest form of a double takes at most 24 characters, so 32 are enough.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(JsonLines, OneObjectPerDataRow) {
  TCalculation example;
  // The expected numbers come from the rating code at full precision, since the texts are rounded
  // and would not give the same digits.
  RateInto(example, TPumpDuty{50, 20, 2900}, rtl::TDecimalSeparator(U'.'));
  Folder folder;
  // The fourth column is the measured efficiency. "76%" has to be read as 76, not 0.76, as the
  // MarginOf call below expects.
  const TRun run = RunCli({"--format", "jsonl", folder.Write("in.csv", "Q,H,n,效率\n50,20,2900,76%\n")});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output,
            "{\"line\":2,\"label\":null,\"flow\":\"50\",\"head\":\"20\",\"speed\":\"2900\",\"specific_speed\":\"" +
                std::string(ExampleDuty().SpecificSpeed) + "\",\"efficiency\":\"" + std::string(ExampleDuty().Efficiency) +
                "\",\"margin\":\"1.10403929478672\",\"error\":null,\"flow_value\":50,\"head_value\":20,"
                "\"speed_value\":2900,\"specific_speed_value\":" + Shortest(example.Rating.SpecificSpeed) +
                ",\"efficiency_value\":" + Shortest(*example.Rating.Efficiency) + ",\"margin_value\":" +
                Shortest(cli::MarginOf(76, *example.Rating.Efficiency)) + "}\n");
}

// A cell's control characters reach standard error escaped; the row's error cell is data and
// keeps the window's text.
TEST(ErrorMessages, EscapeTheCellOnStandardErrorOnly) {
  Folder folder;
  // The quoted cell holds an escape sequence, a bell and a line break, all of which would act on a
  // terminal if they were printed raw.
  const TRun run = RunCli({folder.Write("in.csv", "Q,H,n\n\"\x1B]0;x\x07\r\n\",20,2900\n")});
  EXPECT_EQ(run.Status, 1);
  // The error text repeats the cell with its line break, so the error cell has to be quoted for
  // the row to stay one record.
  EXPECT_EQ(run.Output, kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n\"\x1B]0;x\x07\r\n\",20,2900,,,\"'\x1B]0;x\x07\r\n' is "
                        "not a valid floating point value\"\n");
  EXPECT_NE(run.Error.find("(first at line 2: '\\x1B]0;x\\x07\\r\\n' is not a valid floating point value)"),
            std::string::npos)
      << run.Error;
  // The check above finds the escaped form; this one makes sure the raw character is not printed
  // anywhere else in the message.
  EXPECT_EQ(run.Error.find('\x1B'), std::string::npos);
}

// One run with numbers in place of a file. Output and Error are both compared whole, so a case
// with an empty Error also proves that no summary is printed.
struct TDutyCase {
  const char* Name;
  std::vector<std::string> Arguments;
  int Status;
  std::string Output;
  std::string Error;
};

class OneDuty : public testing::TestWithParam<TDutyCase> {};

TEST_P(OneDuty, PrintsTheWindowsTexts) {
  const TDutyCase& c = GetParam();
  const TRun run = RunCli(c.Arguments);
  EXPECT_EQ(run.Status, c.Status);
  EXPECT_EQ(run.Output, c.Output);
  EXPECT_EQ(run.Error, c.Error);
}

// A result is two texts with a tab between them. Out of range is a result and not an error: 12000,
// 40 and 980 give a specific speed, 超出范围 in place of the efficiency, and status 0. A duty that
// cannot be rated exits with 1 and prints the bare message, while a wrong command line exits with
// 2 and puts the program's name in front. Most cases fix the decimal mark, so that the user's
// settings cannot change the texts.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OneDuty,
    testing::Values(
        TDutyCase{"reference", {"--decimal", ".", "50", "20", "2900"}, 0, ExampleTexts("\t") + "\n", ""},
        TDutyCase{"out_of_range", {"--decimal", ".", "12000", "40", "980"}, 0, "410.594681225397\t超出范围\n", ""},
        TDutyCase{"comma", {"--decimal", ",", "12,5", "20", "2900"}, 0, "65,9511118717776\t59,8796353949022\n", ""},
        TDutyCase{"negative_after_double_dash", {"--decimal", ".", "--", "-50", "20", "2900"}, 1, "",
                  "Invalid floating point operation\n"},
        TDutyCase{"bad_text", {"--decimal", ".", "50", "abc", "2900"}, 1, "", "'abc' is not a valid floating point value\n"},
        TDutyCase{"bad_text_escaped", {"--decimal", ".", "50", "\x1B[2J\n", "2900"}, 1, "",
                  "'\\x1B[2J\\n' is not a valid floating point value\n"},
        TDutyCase{"negative_without_double_dash", {"-50", "20", "2900"}, 2, "",
                  "pumprate-cli: unknown option '-50' (numbers that start with - go after --)\n"},
        TDutyCase{"two_operands", {"50", "20"}, 2, "",
                  "pumprate-cli: give one file (or - for standard input), or three numbers: flow, head and speed; see "
                  "--help\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Options, HelpFitsAScreenAndVersionNamesTheProgram) {
  const TRun help = RunCli({"--help"});
  EXPECT_EQ(help.Status, 0);
  // Counts line breaks, so a help text of 24 full lines just passes.
  EXPECT_LE(std::count(help.Output.begin(), help.Output.end(), '\n'), 24);
  EXPECT_TRUE(help.Output.starts_with("Usage: pumprate-cli ")) << help.Output;
  const TRun version = RunCli({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_TRUE(version.Output.starts_with("pumprate-cli ")) << version.Output;
}

// A command line that must end the run with status 2. Says is only a part of the message, so the
// rest can be reworded freely.
struct TUsageCase {
  const char* Name;
  std::vector<std::string> Arguments;
  const char* Says;
};

class UsageError : public testing::TestWithParam<TUsageCase> {};

TEST_P(UsageError, ExitsWith2AndSaysWhy) {
  const TRun run = RunCli(GetParam().Arguments);
  EXPECT_EQ(run.Status, 2);
  // A refused run must not leave the start of a table on standard output, where a pipe would take
  // it for data.
  EXPECT_EQ(run.Output, "");
  EXPECT_NE(run.Error.find(GetParam().Says), std::string::npos) << run.Error;
}

// Not only bad options belong here: a file that cannot be opened and an encoding nobody knows get
// the same status. With no_table_with_output each option is valid alone, but the two contradict
// each other.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageError,
    testing::Values(TUsageCase{"unknown_option", {"--frobnicate", "x.csv"}, "unknown option '--frobnicate'"},
                    TUsageCase{"missing_file", {"no-such-file.csv"}, "cannot open no-such-file.csv"},
                    TUsageCase{"bad_decimal", {"--decimal", ";", "x.csv"}, "--decimal takes , or ."},
                    TUsageCase{"bad_format", {"--format", "xml", "x.csv"}, "--format takes csv or jsonl"},
                    TUsageCase{"value_missing", {"x.csv", "-o"}, "-o needs a value"},
                    TUsageCase{"no_table_without_chart", {"--no-table", "x.csv"}, "--no-table needs --chart"},
                    TUsageCase{"no_table_with_output", {"--no-table", "--chart", "c.svg", "-o", "t.csv", "x.csv"},
                               "-o and --no-table"},
                    TUsageCase{"chart_to_standard_output", {"--chart", "-", "x.csv"}, "--chart needs a file name"},
                    TUsageCase{"unknown_encoding", {"--encoding", "no-such", "-"}, "unknown encoding 'no-such'"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StandardInput, IsReadForADash) {
  // The second argument is what the program reads as its standard input. All cells of the first
  // row are numbers, so it is taken as data and no header is written.
  const TRun run = RunCli({"-"}, "50;20;2900\n");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Output, kBom + "50;20;2900;" + ExampleTexts(";") + ";\n");
}

// ---- The output file ----

TEST(OutputFile, IsReplacedWhenCompleteAndNothingElseIsLeft) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n");
  folder.Write("out.csv", "old");
  const TRun run = RunCli({"-o", folder.Path("out.csv"), input});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(folder.Read("out.csv"), kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n50,20,2900," + ExampleTexts(",") + ",\n");
  // The input and the table: a temporary file used on the way must be gone by now.
  EXPECT_EQ(folder.Files(), 2u);
}

TEST(OutputFile, IsUntouchedWhenTheInputTurnsOutBad) {
  // A byte no legacy Chinese encoding holds: elsewhere the system's code page reads it.
  if (!cli::LegacyDefaultIsChinese()) GTEST_SKIP() << "the system's code page is not Chinese";
  Folder folder;
  // The bad byte follows a good row and 100,000 line breaks, so a program that wrote straight to
  // the output while reading would already have damaged it.
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n" + std::string(100000, '\n') + "\xFF\n");
  folder.Write("out.csv", "old");
  const TRun run = RunCli({"-o", folder.Path("out.csv"), input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("is not valid "), std::string::npos) << run.Error;
  EXPECT_EQ(folder.Read("out.csv"), "old");
  EXPECT_EQ(folder.Files(), 2u);  // no temporary file left beside it
}

TEST(OutputFile, IsNeverTheInput) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n");
  // Opening the output for writing would empty the catalogue before it was read, so the run has to
  // be refused before that.
  const TRun run = RunCli({"-o", input, input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("is the input file"), std::string::npos) << run.Error;
  EXPECT_EQ(folder.Read("in.csv"), "Q,H,n\n50,20,2900\n");
}

TEST(OutputFile, IsNeverTheInputUnderAnotherName) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n");
  std::error_code error;
  // A hard link is a second name for the same file, so comparing paths, even resolved ones, would
  // not reveal it. The error code form does not throw, which lets file systems without hard links
  // skip the test.
  fs::create_hard_link(input, folder.Path("other.csv"), error);
  if (error) GTEST_SKIP() << "no hard links here: " << error.message();
  const TRun run = RunCli({"-o", folder.Path("other.csv"), input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(folder.Read("in.csv"), "Q,H,n\n50,20,2900\n");
}

TEST(OutputFile, CreatesANewFileWithChineseName) {
  Folder folder;
  // Both names are outside ASCII, so the input's and the output's path each have to survive the
  // way from the arguments to the file system.
  const std::string input = folder.Write("泵型录.csv", "Q,H,n\n50,20,2900\n");
  const TRun run = RunCli({"-o", folder.Path("结果.csv"), input});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(folder.Read("结果.csv"), kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n50,20,2900," + ExampleTexts(",") + ",\n");
}

#ifndef _WIN32
// A symbolic link is followed: the file it names is replaced whole (it is longer than the new
// table, so a file written over rather than replaced would show its old tail), keeping its
// permissions, and the link stays a link.
TEST(OutputFile, ReplacesTheFileALinkNamesKeepingItsPermissions) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n");
  const std::string real = folder.Write("real.csv", std::string(4096, 'x'));
  // Read and write for the owner, read for the group, nothing for others. A replacement file made
  // with default permissions would usually differ, which the check below would catch.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target is a relative name, so it has to be resolved from the link's folder and not from
  // the current one.
  fs::create_symlink("real.csv", folder.Path("link.csv"));
  const TRun run = RunCli({"-o", folder.Path("link.csv"), input});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_TRUE(fs::is_symlink(folder.Path("link.csv")));
  EXPECT_EQ(folder.Read("real.csv"), kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n50,20,2900," + ExampleTexts(",") + ",\n");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The input, the real file and the link; nothing else may remain.
  EXPECT_EQ(folder.Files(), 3u);
}

// A link to the input is the input: refused, the input as it was. The input is longer than one
// read, so writing through the link would show.
TEST(OutputFile, IsNeverTheInputThroughALink) {
  Folder folder;
  std::string catalogue = "Q,H,n\n";
  // 5000 rows of 11 bytes and a header of 6 make 55,006 bytes.
  for (int i = 0; i < 5000; ++i) catalogue += "50,20,2900\n";
  const std::string input = folder.Write("in.csv", catalogue);
  fs::create_symlink("in.csv", folder.Path("link.csv"));
  // One link names its target relative to the folder and the other by its full path; both must
  // lead to the same refusal.
  fs::create_symlink(input, folder.Path("absolute-link.csv"));
  for (const char* link : {"link.csv", "absolute-link.csv"}) {
    SCOPED_TRACE(link);
    const TRun run = RunCli({"-o", folder.Path(link), input});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Error.find("is the input file"), std::string::npos) << run.Error;
    EXPECT_EQ(folder.Read("in.csv"), catalogue);
    EXPECT_TRUE(fs::is_symlink(folder.Path(link)));
    // The chart is an output as well, so a link to the input is refused there too and the
    // catalogue stays whole.
    const TRun chart = RunCli({"--chart", folder.Path(link), input});
    EXPECT_EQ(chart.Status, 2);
    EXPECT_EQ(folder.Read("in.csv"), catalogue);
  }
  EXPECT_EQ(folder.Files(), 3u);
}

// A device is written straight, never replaced.
TEST(OutputFile, DeviceIsWrittenStraight) {
  Folder folder;
  const TRun run = RunCli({"-o", "/dev/null", folder.Write("in.csv", "Q,H,n\n50,20,2900\n")});
  EXPECT_EQ(run.Status, 0) << run.Error;
  // Renaming a finished file over the device would leave an ordinary file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A device that cannot take the table is a file that cannot be written: exit 2.
TEST(OutputFile, FailingDeviceIsExit2) {
  // On Linux each write to /dev/full fails as if the disk were full, which tests the failure
  // without filling one. Systems that lack it skip the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Folder folder;
  const TRun run = RunCli({"-o", "/dev/full", folder.Write("in.csv", "Q,H,n\n50,20,2900\n")});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("cannot write /dev/full"), std::string::npos) << run.Error;
}
#endif

// ---- Files dropped onto the program (Windows) ----

TEST(DroppedFiles, AreRatedBesideThemselvesNeverOverAFile) {
  Folder folder;
  const std::string csv = folder.Write("泵.csv", "Q,H,n\n50,20,2900\n");
  const std::string tsv = folder.Write("pumps.txt", "Q\tH\tn\n50\t20\t2900\n");
  // The first choice of name is already taken, so the table has to go to "泵.rated (2).csv".
  folder.Write("泵.rated.csv", "kept");
  // The PK bytes are how a zip file begins, and an .xlsx workbook is one.
  const std::string workbook = folder.Write("book.xlsx", "PK\x03\x04");
  // The last argument makes RunCli treat the files as dropped. The workbook alone brings the
  // status to 2; the two files before it are still rated, and their tables go to files and not to
  // standard output.
  const TRun run = RunCli({csv, tsv, workbook}, {}, true);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(folder.Read("泵.rated.csv"), "kept");
  EXPECT_EQ(folder.Read("泵.rated (2).csv"),
            kBom + "Q,H,n,比转速,国家标准效率(%),错误信息\n50,20,2900," + ExampleTexts(",") + ",\n");
  EXPECT_EQ(folder.Read("pumps.rated.txt"),
            kBom + "Q\tH\tn\t比转速\t国家标准效率(%)\t错误信息\n50\t20\t2900\t" + ExampleTexts("\t") + "\t\n");
  EXPECT_NE(run.Error.find("book.xlsx is a workbook: save it as CSV UTF-8 first"), std::string::npos)
      << run.Error;
  // Each file gets a summary of its own that begins with its name, so that results of several
  // files can be told apart.
  EXPECT_NE(run.Error.find("泵.csv: 1 row, 1 rated"), std::string::npos) << run.Error;
}

TEST(DroppedFiles, RatedNamesCountUpFromTwo) {
  // Stands in for the folder, so names can be tested without making files.
  const auto taken = [](const std::string& name) { return name == "a.rated.csv" || name == "a.rated (2).csv"; };
  // Both a.rated.csv and a.rated (2).csv are taken, so the count moves on to 3.
  EXPECT_EQ(cli::RatedFileName("a.csv", ',', taken), "a.rated (3).csv");
  // The dot belongs to the folder's name, not to the file's, so "list" has no extension and the
  // semicolon table gets .csv.
  EXPECT_EQ(cli::RatedFileName("dir.v2/list", ';', taken), "dir.v2/list.rated.csv");
  // A backslash ends a folder as "/" does, and the tab-separated table gets .txt in lower case.
  EXPECT_EQ(cli::RatedFileName("C:\\x\\a.TXT", '\t', taken), "C:\\x\\a.rated.txt");
}

TEST(Workbook, IsRefusedInEveryForm) {
  Folder folder;
  // An upper-case extension and an ordinary argument this time: the refusal depends neither on the
  // case of the name nor on the file being dropped.
  const TRun run = RunCli({folder.Write("Book1.XLSX", "PK")});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("save it as CSV UTF-8 first"), std::string::npos) << run.Error;
}

// ---- Every row agrees with the Calculate command ----

TEST(RandomRows, GiveTheCalculateCommandsTexts) {
  // The fixed seed makes a run repeatable, so a failing row can be found again with the same
  // standard library.
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> flow(0.5, 15000), head(0.5, 1200), speed(300, 4000);
  std::vector<std::array<std::string, 3>> duties;
  std::string csv = "Q,H,n\n";
  for (int i = 0; i < 3000; ++i) {
    char texts[3][40];
    // The number of digits cycles through 1 to 9 here, 1 to 7 for the head and 1 to 5 for the
    // speed, so short and long texts meet in many combinations. With few digits %g switches to
    // exponents: 12345.6 at one digit is written 1e+04, so that form is read as well.
    std::snprintf(texts[0], sizeof texts[0], "%.*g", 1 + i % 9, flow(random));
    std::snprintf(texts[1], sizeof texts[1], "%.*g", 1 + i % 7, head(random));
    std::snprintf(texts[2], sizeof texts[2], "%.*g", 1 + i % 5, speed(random));
    // The texts are kept, not the doubles: the Calculate command must receive exactly the
    // characters that stand in the file.
    duties.push_back({texts[0], texts[1], texts[2]});
    csv += std::string(texts[0]) + "," + texts[1] + "," + texts[2] + "\n";
  }
  Folder folder;
  const TRun run = RunCli({folder.Write("random.csv", csv)});
  // Status 0 also says that not one of the 3000 rows had an error, which the empty last cell below
  // relies on.
  ASSERT_EQ(run.Status, 0) << run.Error;
  std::istringstream lines(run.Output);
  std::string line;
  std::getline(lines, line);  // the header
  for (const auto& duty : duties) {
    ASSERT_TRUE(std::getline(lines, line));
    const TRatingTexts texts = Calculate(duty[0], duty[1], duty[2], rtl::TDecimalSeparator(U'.'));
    // The row must begin with its own three texts unchanged; the comma at the end opens the empty
    // error cell.
    EXPECT_EQ(line, duty[0] + "," + duty[1] + "," + duty[2] + "," + texts.SpecificSpeed + "," + texts.Efficiency + ",");
  }
  // Nothing may follow the last duty, so together with the loop this proves one output row for
  // each input row.
  EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace
