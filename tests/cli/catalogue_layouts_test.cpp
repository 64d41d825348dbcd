// SPDX-License-Identifier: MIT
// Catalogues laid out as pump makers keep them, each rated without options: rows in = rows out,
// every input record's text at the start of its output record, every pump rated with the window's
// texts for the number the file means, and the rows that are no pump (titles, units) neither rated
// nor errors. Then the files that cannot settle a choice, refused with the option that does.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "cli/text_encoding.h"
#include "tests/cli/cli_run.h"
#include "ui/calculate_command.h"

namespace {

using cli_test::Folder;
using cli_test::RunCli;
using cli_test::TRun;

const std::string kBom = "\xEF\xBB\xBF";

// A value given in another unit, as the file means it: one extended multiplication by the factor,
// rounded to a double.
double In(long double value, long double factor) { return static_cast<double>(value * factor); }

struct TPump {
  double Flow, Head, Speed;
  std::optional<double> Measured = std::nullopt;  // the margin's measured efficiency in %, when any
};

struct TLayout {
  const char* Name;
  std::string Bytes;                 // the file as saved
  std::string Utf8 = {};             // its text in UTF-8, when the file is in another encoding
  char Delimiter = ',';
  char Decimal = '.';
  // Each output record after the header's: a pump, or none for a record that is no pump.
  std::vector<std::optional<TPump>> Rows = {};
  std::vector<std::string> Options = {};
  bool Bom = false;                  // the output starts with a byte-order mark
  std::string Summary = {};          // a line standard error must hold
};

class CatalogueLayout : public testing::TestWithParam<TLayout> {};

TEST_P(CatalogueLayout, IsRatedAsACarefulReaderReadsIt) {
  const TLayout& c = GetParam();
  Folder folder;
  std::vector<std::string> arguments = c.Options;
  arguments.push_back(folder.Write("in.csv", c.Bytes));
  const TRun run = RunCli(arguments);
  ASSERT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Output.starts_with(kBom), c.Bom);
  if (!c.Summary.empty()) {
    EXPECT_NE(run.Error.find(c.Summary), std::string::npos) << run.Error;
  }
  std::string input = c.Utf8.empty() ? c.Bytes : c.Utf8;
  if (input.starts_with(kBom)) input.erase(0, kBom.size());
  const std::vector<cli::TCsvRecord> in = cli_test::ReadRecords(input, c.Delimiter);
  const std::vector<cli::TCsvRecord> out = cli_test::ReadRecords(run.Output.substr(c.Bom ? kBom.size() : 0), c.Delimiter);
  ASSERT_EQ(out.size(), in.size()) << run.Output;
  // The pumps are the records after the last that is no pump before the first pump.
  const std::size_t first = in.size() - c.Rows.size();
  for (std::size_t i = 0; i < in.size(); ++i) {
    EXPECT_TRUE(out[i].Text.starts_with(in[i].Text)) << "record " << i + 1 << ": " << out[i].Text;
    if (i < first) continue;
    const std::optional<TPump>& pump = c.Rows[i - first];
    const std::vector<std::string> cells = out[i].CellTexts();
    const bool measured = std::any_of(out.begin(), out.begin() + first, [](const cli::TCsvRecord& r) {
      return !r.Cells.empty() && r.Cells.back() == "效率裕量(百分点)";
    });
    const std::size_t appended = measured ? 4 : 3;
    ASSERT_GE(cells.size(), appended) << out[i].Text;
    const std::size_t at = cells.size() - appended;
    if (!pump) {
      for (std::size_t k = at; k < cells.size(); ++k) EXPECT_EQ(cells[k], "") << "record " << i + 1 << ": " << out[i].Text;
      continue;
    }
    TCalculation expected;
    const rtl::TDecimalSeparator separator(static_cast<char32_t>(c.Decimal));
    RateInto(expected, TPumpDuty{pump->Flow, pump->Head, pump->Speed}, separator);
    EXPECT_EQ(cells[at], expected.SpecificSpeed.View()) << "record " << i + 1 << ": " << out[i].Text;
    EXPECT_EQ(cells[at + 1], expected.Efficiency.View()) << "record " << i + 1 << ": " << out[i].Text;
    EXPECT_EQ(cells[at + 2], "") << "record " << i + 1 << ": " << out[i].Text;
    if (measured && pump->Measured && expected.Rating.Efficiency) {
      char margin[rtl::kFloatTextCapacity];
      const double m = static_cast<double>(static_cast<long double>(*pump->Measured) -
                                           static_cast<long double>(*expected.Rating.Efficiency));
      EXPECT_EQ(cells[at + 3], std::string(margin, rtl::FloatToText(margin, m, separator))) << out[i].Text;
    } else if (measured) {
      EXPECT_EQ(cells[at + 3], "") << "record " << i + 1 << ": " << out[i].Text;
    }
  }
}

// "流量" and so on in GB18030: 型号,流量,扬程,转速.
const std::string kGbHeader = "\xD0\xCD\xBA\xC5,\xC1\xF7\xC1\xBF,\xD1\xEF\xB3\xCC,\xD7\xAA\xCB\xD9\r\n";

// A code page 936 file whose first 64 KiB are ASCII: 4,000 models in Latin letters, then one in
// Chinese.
TLayout GbAsciiForItsFirst64KiB() {
  TLayout c{"gb18030_ascii_for_its_first_64_kib", kGbHeader, "型号,流量,扬程,转速\r\n"};
  for (int i = 0; i < 4000; ++i) {
    c.Bytes += "IS50-32-125,50,20,2900\r\n";
    c.Utf8 += "IS50-32-125,50,20,2900\r\n";
    c.Rows.push_back(TPump{50, 20, 2900});
  }
  c.Bytes += "\xD6\xD0,50,20,2900\r\n";
  c.Utf8 += "中,50,20,2900\r\n";
  c.Rows.push_back(TPump{50, 20, 2900});
#ifdef _WIN32
  c.Options = {"--encoding", "gb18030"};
#endif
  c.Bom = true;
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, CatalogueLayout,
    testing::Values(
        TLayout{"title_rows_and_a_blank_row_above_the_header",
                "上海某某泵业有限公司\n2026年产品目录\n\n型号,流量(m3/h),扬程(m),转速(r/min)\nA,50,20,2900\nB,100,32,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}, TPump{100, 32, 2900}}, {}, false, "header: row 4 (line 4)"},
        TLayout{"title_row_with_commas_in_a_semicolon_file",
                "Pumpen GmbH, Katalog 2026\n型号;流量;扬程;转速\nA;12,5;20;2900\n",
                {}, ';', ',', {TPump{12.5, 20, 2900}}},
        TLayout{"units_row_under_the_header",
                "型号\t流量\t扬程\t转速\t效率\n\tm3/h\tm\tr/min\t%\nA\t50\t20\t2900\t76\n",
                {}, '\t', '.', {TPump{50, 20, 2900, 76}}, {}, false, "units in the row under it"},
        TLayout{"units_row_in_another_unit",
                "型号,流量,扬程,转速\n,L/s,m,rpm\nA,10,20,2900\n",
                {}, ',', '.', {TPump{In(10, 3.6L), 20, 2900}}, {}, false, "converted to m³/h (x 3.6"},
        TLayout{"merged_group_header_above_the_names",
                "型号,最小流量点,,规定点,,转速\n,Q,H,Q,H,n\nA,30,25,50,20,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}}, {}, false, "column 2 'Q' also gives the flow; not used"},
        TLayout{"header_cells_typed_with_alt_enter",
                "\"型号\",\"流量\n(m3/h)\",\"扬程\n(m)\",\"转速\n(r/min)\"\nA,50,20,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}}},
        TLayout{"units_without_brackets_and_after_a_slash",
                "型号,流量 Q/(m³/h),扬程m,转速r/min,效率%\nA,50,20,2900,75\n",
                {}, ',', '.', {TPump{50, 20, 2900, 75}}},
        TLayout{"english_names", "Model,Capacity,Total head,RPM,Eff.\nA,50,20,2900,75\n",
                {}, ',', '.', {TPump{50, 20, 2900, 75}}, {}, true},
        TLayout{"rated_flow_name", "型号,额定流量,总扬程,转速,泵效率\nA,50,20,2900,75\n",
                {}, ',', '.', {TPump{50, 20, 2900, 75}}},
        TLayout{"flow_in_litres_per_second", "型号,流量(L/s),扬程(m),转速\nXBD,10,40,2900\nXBD2,25,60,2900\n",
                {}, ',', '.', {TPump{In(10, 3.6L), 40, 2900}, TPump{In(25, 3.6L), 60, 2900}}, {}, false,
                "flow: column 2 '流量(L/s)', in L/s, converted to m³/h (x 3.6"},
        TLayout{"gallons_and_feet", "Model,Flow (gpm),Head (ft),Speed (rpm)\nA,220,65,3500\n",
                {}, ',', '.', {TPump{In(220, 0.22712470704L), In(65, 0.3048L), 3500}}, {}, true},
        TLayout{"flow_in_both_units", "型号,流量(L/s),流量(m3/h),扬程,转速\nA,13.9,50,20,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}}, {}, false, "(the column in m³/h is)"},
        TLayout{"three_duty_points_the_rated_one_marked",
                "型号,Q1,H1,Q2(规定点),H2(规定点),Q3,H3,n\nA,30,25,50,20,60,15,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}}},
        TLayout{"cells_with_their_column_units", "型号,流量(m3/h),扬程(m),转速(r/min),效率(%)\nA,12.5 m3/h,20m,2900r/min,78 %\n",
                {}, ',', '.', {TPump{12.5, 20, 2900, 78}}},
        TLayout{"full_width_digits", "型号,流量,扬程,转速\nA,５０,２０,２９００\nB,１２．５,20,2900\n",
                {}, ',', '.', {TPump{50, 20, 2900}, TPump{12.5, 20, 2900}}},
        TLayout{"grouped_thousands_in_a_comma_csv", "型号,流量,扬程,转速\nA,\"1,100\",80,980\nB,50,20,\"2,900\"\n",
                {}, ',', '.', {TPump{1100, 80, 980}, TPump{50, 20, 2900}}, {}, false, "digits grouped by ','"},
        TLayout{"grouped_thousands_in_a_tab_file_with_point_decimals",
                "型号\t流量\t扬程\t转速\nA\t1,100\t80.5\t980\nB\t12.5\t20\t2,900\n",
                {}, '\t', '.', {TPump{1100, 80.5, 980}, TPump{12.5, 20, 2900}}},
        TLayout{"german_grouping_and_decimal_comma", "Typ;Q;H;n\nA;1.100,5;80;980\nB;12,5;20;2.900\n",
                {}, ';', ',', {TPump{1100.5, 80, 980}, TPump{12.5, 20, 2900}}, {}, true},
        TLayout{"space_grouping", "Typ;Q;H;n\nA;1 100,5;80;980\nB;12,5;20;2\u00A0900\n",
                {}, ';', ',', {TPump{1100.5, 80, 980}, TPump{12.5, 20, 2900}}},
        TLayout{"missing_measured_marks", "型号,流量,扬程,转速,效率\nA,50,20,2900,—\nB,50,20,2900,/\nC,50,20,2900,-\nD,50,20,2900,76\nE,50,20,2900,#N/A\n",
                {}, ',', '.', {TPump{50, 20, 2900}, TPump{50, 20, 2900}, TPump{50, 20, 2900}, TPump{50, 20, 2900, 76},
                               TPump{50, 20, 2900}}, {}, false, "5 rows, 5 rated, 0 errors"},
        TLayout{"measured_as_fractions", "型号,流量,扬程,转速,效率\nA,50,20,2900,0.81\nB,50,20,2900,0.7\n",
                {}, ',', '.', {TPump{50, 20, 2900, In(0.81, 100)}, TPump{50, 20, 2900, In(0.7, 100)}}, {}, false,
                "as fractions, read x 100"},
        TLayout{"excel_sep_line", "sep=;\n型号;流量;扬程;转速\nA;12,5;20;2900\n", {}, ';', ',', {TPump{12.5, 20, 2900}},
                {}, false, "from the file's sep= line"},
        GbAsciiForItsFirst64KiB(),
        TLayout{"all_ascii_gets_a_mark", "Q,H,n\n50,20,2900\n", {}, ',', '.', {TPump{50, 20, 2900}}, {}, true},
        TLayout{"no_mark_when_asked", "Q,H,n\n50,20,2900\n", {}, ',', '.', {TPump{50, 20, 2900}}, {"--no-bom"}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TRefusal {
  const char* Name;
  std::string Bytes;
  const char* Says;
  const char* Option;
  bool ChineseLegacyOnly = false;  // where the system's legacy encoding is GB18030 or code page 936
};

class CatalogueRefused : public testing::TestWithParam<TRefusal> {};

// Nothing is written, and the message names the option that settles the question.
TEST_P(CatalogueRefused, NamingTheOptionThatSettlesIt) {
  if (GetParam().ChineseLegacyOnly && !cli::LegacyDefaultIsChinese()) GTEST_SKIP() << "the code page is not Chinese";
  Folder folder;
  const TRun run = RunCli({folder.Write("in.csv", GetParam().Bytes)});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_NE(run.Error.find(GetParam().Says), std::string::npos) << run.Error;
  EXPECT_NE(run.Error.find(GetParam().Option), std::string::npos) << run.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, CatalogueRefused,
    testing::Values(
        TRefusal{"every_mark_before_three_digits", "Typ;Q;H;n\nA;1.100;80;2.900\n", "exactly three digits", "--decimal"},
        TRefusal{"several_duty_points_unmarked", "型号,Q1,Q2,Q3,H,n\nA,30,50,60,20,2900\n", "More than one column gives the flow",
                 "--columns"},
        TRefusal{"unknown_unit", "型号,流量(Imp gpm),扬程,转速\nA,30,20,2900\n", "'imp gpm'", "--units"},
        TRefusal{"western_european_text_read_as_gb18030",
                 "Typ,Q,H,n,Bemerkung\nA,50,20,2900,M\xFCller K\xFChlung\nB,50,20,2900,Gr\xFC\xDF" "e\n",
                 "Chinese text", "--encoding cp1252", true},
        TRefusal{"no_header_among_the_first_rows", "Typ,Förderstrom,Förderhöhe,Drehzahl\n1,2,3,4\n", "first 20",
                 "--header-row"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Written to a file that shows nothing until complete, a file taken for UTF-8 from its first bytes
// is not read through first: found not to be UTF-8, it is read again from its start, and the file
// written is the table standard output gets.
TEST(Encoding, AFileFoundLateNotToBeUtf8IsReadAgain) {
  const TLayout c = GbAsciiForItsFirst64KiB();
  Folder folder;
  const std::string input = folder.Write("in.csv", c.Bytes);
  std::vector<std::string> to_file = c.Options;
  to_file.insert(to_file.end(), {"-o", folder.Path("out.csv"), input});
  const TRun written = RunCli(to_file);
  ASSERT_EQ(written.Status, 0) << written.Error;
  std::vector<std::string> to_output = c.Options;
  to_output.push_back(input);
  const TRun shown = RunCli(to_output);
  EXPECT_EQ(folder.Read("out.csv"), shown.Output);
  EXPECT_EQ(folder.Files(), 2u);
}

// --explain prints the choices and stops: nothing rated, nothing written under -o.
TEST(Explain, PrintsTheChoicesAndStops) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "公司\n型号;流量(L/s);扬程;转速\nA;12,5;20;2900\n");
  const TRun run = RunCli({"--explain", "-o", folder.Path("out.csv"), input});
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  for (const char* line : {"pumprate-cli: header: row 2 (line 2) (--header-row 2)\n",
                           "pumprate-cli: flow: column 2 '流量(L/s)', in L/s, converted to m³/h (x 3.6; --units flow=L/s)\n",
                           "pumprate-cli: delimiter: ';' (--delimiter ;)\n",
                           "pumprate-cli: decimal separator: ',', no digit grouping (--decimal ,)\n"}) {
    EXPECT_NE(run.Output.find(line), std::string::npos) << run.Output;
  }
  EXPECT_EQ(folder.Files(), 1u);
  const TRun refused = RunCli({"--explain", folder.Write("bad.csv", "Typ;Q;H;n\nA;1.100;80;2.900\n")});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Error.find("--decimal"), std::string::npos) << refused.Error;
}

// A later cell that breaks the file's grouping is that row's error; nothing is read again.
TEST(Grouping, ALaterCellThatBreaksItIsItsRowsError) {
  Folder folder;
  std::string csv = "型号\t流量\t扬程\t转速\n";
  for (int i = 0; i < 120; ++i) csv += "A\t1,100\t80.5\t980\n";
  csv += "B\t12,5\t20\t2900\n";
  const TRun run = RunCli({folder.Write("in.txt", csv)});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Error.find("1 error (first at line 122: '12,5' is not a valid floating point value)"), std::string::npos)
      << run.Error;
}

// The run stops at a record beyond the bounds a catalogue never reaches, writing nothing.
TEST(Bounds, ARecordOfTooManyCellsStopsTheRunBeforeAnythingIsWritten) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,20,2900\n" + std::string(20000, ',') + "\n");
  const TRun run = RunCli({"-o", folder.Path("out.csv"), input});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("line 3: a record of more than 16384 cells"), std::string::npos) << run.Error;
  EXPECT_EQ(folder.Files(), 1u);
}

// A failure after the table has begun on standard output says, last, that the table there is
// incomplete.
TEST(Bounds, ACellTooLongAfterTheTableHasBegunLeavesItIncomplete) {
  Folder folder;
  std::string csv = "Q,H,n\n";
  // More rows than the output holds back before its first write.
  for (int i = 0; i < 8000; ++i) csv += "50,20,2900\n";
  csv += "50,20,2900," + std::string(40000, 'x') + "\n";
  const TRun run = RunCli({folder.Write("cell.csv", csv)});
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Error.find("line 8002: a cell of more than 32767 characters"), std::string::npos) << run.Error;
  EXPECT_TRUE(run.Error.ends_with("pumprate-cli: the rated table on standard output is incomplete\n")) << run.Error;
  EXPECT_LE(std::count(run.Output.begin(), run.Output.end(), '\n'), 8001);
  EXPECT_FALSE(run.Output.empty());
}

}  // namespace

namespace {

// --strict reads a measured cell as it stands: 0.81 is 0.81 %, unless --measured-scale fraction.
TEST(Strict, ReadsMeasuredCellsAsTheyStandUnlessTheScaleIsGiven) {
  Folder folder;
  const std::string input = folder.Write("in.csv", "型号,流量,扬程,转速,效率\nA,50,20,2900,0.81\n");
  const TRun plain = RunCli({"--strict", input});
  EXPECT_NE(plain.Error.find("1 below the standard efficiency"), std::string::npos) << plain.Error;
  EXPECT_EQ(plain.Error.find("fractions"), std::string::npos) << plain.Error;
  const TRun scaled = RunCli({"--strict", "--measured-scale", "fraction", input});
  EXPECT_NE(scaled.Error.find("as fractions, read x 100"), std::string::npos) << scaled.Error;
  EXPECT_NE(scaled.Error.find("0 below the standard efficiency"), std::string::npos) << scaled.Error;
}

}  // namespace
