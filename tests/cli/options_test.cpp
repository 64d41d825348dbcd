// SPDX-License-Identifier: MIT
// The command line's forms: values after the option or after "=", -oFILE, "--", the refusals, and
// the one table of options against the parser, --help and the man pages.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/fatal_error.h"

namespace {

using cli::ParseOptions;
using cli::TLanguage;

// Checks ParseOptions on accepted and refused command lines, then holds the option table against
// everything that should agree with it. SpellingsOf turns each table row into argument lists for
// the parser, while Lines, Columns and LongNamesIn take the help and manual texts apart. The
// comparison runs both ways: each row must appear in the texts, and each long name in the texts
// must come from a row. An option that takes a value also needs an entry in kSampleValues before
// its spellings can be tried.
TEST(Options, TakeValuesInEveryForm) {
  const cli::TOptions o = ParseOptions({"--delimiter=tab", "-oout.csv", "--decimal", ",", "--encoding=GB18030",
                                        "--columns", "2,流量,4,5", "--no-header", "--format=jsonl", "in.csv"});
  // The word "tab" stands for the tab character; other delimiters are given as the character
  // itself.
  EXPECT_EQ(o.Delimiter, '\t');
  EXPECT_EQ(o.Output, "out.csv");
  ASSERT_TRUE(o.Decimal);
  EXPECT_EQ(o.Decimal->Char(), U',');
  EXPECT_EQ(o.Encoding, "GB18030");
  EXPECT_EQ(o.Columns.Columns, (std::vector<std::string>{"2", "流量", "4", "5"}));
  EXPECT_EQ(o.Columns.Header, false);
  EXPECT_EQ(o.Format, cli::TOutputFormat::Jsonl);
  EXPECT_EQ(o.Operands, std::vector<std::string>{"in.csv"});
}

TEST(Options, TheCatalogueChoicesAndSwitches) {
  const cli::TOptions o =
      ParseOptions({"--header-row", "3", "--units=flow=L/s,head=ft,speed=rpm,efficiency=%", "--measured-scale",
                    "fraction", "--no-bom", "--explain", "--strict", "--lang=zh", "--ask", "--force", "in.csv"});
  EXPECT_EQ(o.HeaderRow, 3u);
  // The pairs keep the order in which they were written, and a unit may hold characters such as
  // "/" and "%".
  EXPECT_EQ(o.Units, (std::vector<std::pair<std::string, std::string>>{
                         {"flow", "L/s"}, {"head", "ft"}, {"speed", "rpm"}, {"efficiency", "%"}}));
  EXPECT_EQ(o.MeasuredScale, cli::TMeasuredScale::Fraction);
  EXPECT_EQ(o.Bom, false);
  EXPECT_TRUE(o.Explain && o.Strict && o.Ask && o.Force);
  EXPECT_EQ(o.Language, TLanguage::Zh);

  // The baseline: with nothing but a file name, these settings read as not given and the switches
  // as off.
  const cli::TOptions plain = ParseOptions({"in.csv"});
  EXPECT_FALSE(plain.HeaderRow || plain.MeasuredScale || plain.Bom || plain.Language);
  EXPECT_TRUE(plain.Units.empty());
  EXPECT_FALSE(plain.Explain || plain.Strict || plain.Ask || plain.Force);

  // Repeating an option is no error, nor is giving it after its negation; the last one on the line
  // decides. The final "-" is only the operand.
  const cli::TOptions later_wins = ParseOptions({"--no-bom", "--bom", "--measured-scale=fraction",
                                                 "--measured-scale=percent", "--lang", "zh", "--lang", "en", "-"});
  EXPECT_EQ(later_wins.Bom, true);
  EXPECT_EQ(later_wins.MeasuredScale, cli::TMeasuredScale::Percent);
  EXPECT_EQ(later_wins.Language, TLanguage::En);
}

TEST(Options, DoubleDashEndsThemAndADashIsAnOperand) {
  // After "--" even a real option name such as --header is taken as an operand, which is how a
  // negative number can be given.
  EXPECT_EQ(ParseOptions({"--", "-50", "--header", "2900"}).Operands,
            (std::vector<std::string>{"-50", "--header", "2900"}));
  const cli::TOptions to_standard_output = ParseOptions({"-o", "-", "-"});
  EXPECT_EQ(to_standard_output.Operands, std::vector<std::string>{"-"});
  // "-o -" names standard output and is stored as an empty Output. An empty name typed by the user
  // is refused instead, as the cases below show, so the two cannot be confused.
  EXPECT_EQ(to_standard_output.Output, "");
}

// One refused command line. Message is the whole text of the error, not a part of it.
struct TRefusal {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Message;
};

class OptionRefused : public testing::TestWithParam<TRefusal> {};

TEST_P(OptionRefused, AsAUsageErrorSayingWhy) {
  try {
    ParseOptions(GetParam().Arguments);
    // Reached only when the parser lets the arguments through; any exception of another type
    // leaves the test body and fails it too.
    FAIL() << "accepted";
  } catch (const cli::TFatalError& error) {
    // Message is a std::string, so this compares the characters of what() and not two pointers.
    EXPECT_EQ(error.what(), GetParam().Message);
  }
}

// Most cases are wrong in one value, but some are wrong only as a combination: --header-row=2 is
// fine until --no-header joins it, and --no-table until --chart is absent. The header row must be
// plain digits from 1 up, so "0", "+2", "2a" and a number as large as 99999999999 get the same
// refusal. Messages quote the whole value the user typed, as in 'flow=,head=ft', not just the
// faulty pair.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionRefused,
    testing::Values(
        TRefusal{"quote_delimiter", {"--delimiter", "\""}, "--delimiter takes one ASCII character other than a quote, or tab: '\"'"},
        TRefusal{"long_delimiter", {"--delimiter", "ab"}, "--delimiter takes one ASCII character other than a quote, or tab: 'ab'"},
        TRefusal{"empty_output", {"-o", ""}, "-o needs a file name"},
        TRefusal{"empty_long_output", {"--output="}, "--output needs a file name"},
        TRefusal{"chart_to_standard_output", {"--chart", "-"}, "--chart needs a file name"},
        TRefusal{"empty_label", {"--label="}, "--label needs a column"},
        TRefusal{"empty_encoding", {"--encoding", ""}, "--encoding needs a name"},
        TRefusal{"bad_decimal", {"--decimal", ";"}, "--decimal takes , or .: ';'"},
        TRefusal{"bad_format", {"--format=xml"}, "--format takes csv or jsonl: 'xml'"},
        TRefusal{"value_on_a_flag", {"--header=yes"}, "--header takes no value"},
        TRefusal{"value_on_a_negation", {"--no-bom=1"}, "--no-bom takes no value"},
        TRefusal{"missing_value", {"--columns"}, "--columns needs a value"},
        TRefusal{"unknown", {"-x"}, "unknown option '-x' (numbers that start with - go after --)"},
        TRefusal{"negative_number", {"-50", "20", "2900"}, "unknown option '-50' (numbers that start with - go after --)"},
        TRefusal{"glued_value_on_a_flag", {"-hx"}, "unknown option '-hx' (numbers that start with - go after --)"},
        TRefusal{"header_row_zero", {"--header-row", "0"}, "--header-row takes a record number from 1: '0'"},
        TRefusal{"header_row_text", {"--header-row=2a"}, "--header-row takes a record number from 1: '2a'"},
        TRefusal{"header_row_sign", {"--header-row=+2"}, "--header-row takes a record number from 1: '+2'"},
        TRefusal{"header_row_too_large", {"--header-row=99999999999"},
                 "--header-row takes a record number from 1: '99999999999'"},
        TRefusal{"header_row_without_header", {"--header-row=2", "--no-header"}, "--header-row and --no-header: choose one"},
        TRefusal{"unit_key_unknown", {"--units", "pressure=bar"},
                 "--units takes KEY=UNIT pairs, KEY one of flow, head, speed, efficiency: 'pressure=bar'"},
        TRefusal{"unit_missing", {"--units", "flow=,head=ft"},
                 "--units takes KEY=UNIT pairs, KEY one of flow, head, speed, efficiency: 'flow=,head=ft'"},
        TRefusal{"unit_without_key", {"--units", "L/s"},
                 "--units takes KEY=UNIT pairs, KEY one of flow, head, speed, efficiency: 'L/s'"},
        TRefusal{"unit_key_twice", {"--units", "flow=L/s,flow=gpm"}, "--units names flow twice: 'flow=L/s,flow=gpm'"},
        TRefusal{"bad_scale", {"--measured-scale", "per-mille"}, "--measured-scale takes percent or fraction: 'per-mille'"},
        TRefusal{"bad_language", {"--lang", "de"}, "--lang takes zh or en: 'de'"},
        TRefusal{"ask_on_standard_input", {"--ask", "-"},
                 "--ask reads its answers from standard input, so the catalogue cannot come from there"},
        TRefusal{"no_table_without_chart", {"--no-table", "x.csv"}, "--no-table needs --chart: there is nothing else to write"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A valid value for each option that takes one: a new option in the table fails the test below
// until it has one here.
const std::map<std::string, std::string, std::less<>> kSampleValues = {
    {"--output", "out.csv"},  {"--format", "jsonl"},       {"--chart", "c.svg"},          {"--label", "1"},
    {"--encoding", "utf-8"},  {"--delimiter", ";"},        {"--decimal", ","},            {"--header-row", "2"},
    {"--columns", "1,2,3"},   {"--units", "flow=L/s"},     {"--measured-scale", "percent"}, {"--lang", "en"},
};

// Each option of the table, with its value, in every spelling the table gives it. --no-table
// needs --chart beside it.
std::vector<std::vector<std::string>> SpellingsOf(const cli::TOptionRow& row) {
  std::vector<std::string> names{std::string(row.Long)};
  if (!row.Short.empty()) names.emplace_back(row.Short);
  if (!row.Negation.empty()) names.emplace_back(row.Negation);
  std::vector<std::vector<std::string>> spellings;
  for (const std::string& name : names) {
    std::vector<std::string> arguments{name};
    // Sample values are filed under the long name, so the short spelling uses the same one: "-o"
    // is followed by the value of --output.
    if (!row.Value.empty()) arguments.push_back(kSampleValues.at(std::string(row.Long)));
    // Without a chart this option is refused by the parser, and the test would fail for a reason
    // that has nothing to do with its spelling.
    if (row.Long == "--no-table") arguments.insert(arguments.end(), {"--chart", "c.svg"});
    // The file name comes last, so an option that wrongly takes a value swallows it, and one that
    // fails to take its value leaves an extra operand.
    arguments.push_back("in.csv");
    spellings.push_back(arguments);
  }
  return spellings;
}

// Display columns: CJK and full-width characters take two.
std::size_t Columns(std::string_view line) {
  std::size_t columns = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of the form 10xxxxxx continue a UTF-8 character whose first byte has already been
    // counted.
    if ((byte & 0xC0) == 0x80) continue;
    // "流" is E6 B5 81: the lead byte E6 adds 2 and the other two bytes nothing. A letter such as
    // "a" (61) adds 1, and so does a character that starts with E2 or with F0 and above.
    columns += byte >= 0xE3 && byte < 0xF0 ? 2 : 1;  // U+3000 and above in three bytes
  }
  return columns;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line break ends the last line and does not start an empty one, so the number of lines
  // is what a screen would show.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every --name a text mentions, after unescaping roff's "\-".
std::set<std::string> LongNamesIn(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> names;
  // The iterator refers to the pattern and the text without copying them, so both must be named
  // objects that last through the loop. A letter has to follow the dashes: a bare "--" is no name,
  // and "--lang=zh" gives "--lang".
  const std::regex long_name("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), long_name); it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

std::set<std::string> TableLongNames() {
  std::set<std::string> names;
  for (const cli::TOptionRow& row : cli::OptionTable()) {
    names.emplace(row.Long);
    // A negation has no row of its own, so it has to be added here or each mention of it would
    // look like an unknown option.
    if (!row.Negation.empty()) names.emplace(row.Negation);
  }
  return names;
}

TEST(OptionTable, EveryOptionIsParsedInEverySpelling) {
  for (const cli::TOptionRow& row : cli::OptionTable()) {
    // Stops the test with a clear message before SpellingsOf asks the map for a missing key, which
    // would throw. The map's std::less<> lets contains take row.Long as it is.
    ASSERT_TRUE(row.Value.empty() || kSampleValues.contains(row.Long)) << row.Long << " has no sample value here";
    for (const auto& arguments : SpellingsOf(row)) {
      EXPECT_NO_THROW(ParseOptions(arguments)) << arguments[0];
      // Checks more than acceptance: exactly one operand left means the option took its own value
      // and nothing else.
      EXPECT_EQ(ParseOptions(arguments).Operands, std::vector<std::string>{"in.csv"}) << arguments[0];
    }
    EXPECT_FALSE(row.En.empty() || row.Zh.empty()) << row.Long;
  }
}

TEST(OptionTable, HelpListsEveryOptionAndFitsAScreen) {
  for (const TLanguage language : {TLanguage::En, TLanguage::Zh}) {
    const std::string help = cli::HelpText(language);
    const std::vector<std::string> lines = Lines(help);
    // 24 lines of 80 columns is the classic terminal size; a new option may therefore need room
    // made for it elsewhere in the help.
    EXPECT_LE(lines.size(), 24u);
    for (const std::string& line : lines) EXPECT_LE(Columns(line), 80u) << line;
    for (const cli::TOptionRow& row : cli::OptionTable()) {
      // Rebuilds the left part of a help line in its fixed order: short name, long name, negation,
      // then the value's name, with commas between the names and a space before the value.
      std::string names = (row.Short.empty() ? "" : std::string(row.Short) + ", ") + std::string(row.Long);
      if (!row.Negation.empty()) names += ", " + std::string(row.Negation);
      if (!row.Value.empty()) names += " " + std::string(row.Value);
      // The two spaces in front tie the match to the start of an option's line, and the space
      // behind keeps a name from matching a longer one that begins with it.
      const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with("  " + names + " "); });
      // Must be an ASSERT: the next check reads through the iterator, which is not allowed at the
      // end of the list.
      ASSERT_NE(line, lines.end()) << names;
      EXPECT_NE(line->find(language == TLanguage::Zh ? row.Zh : row.En), std::string::npos) << *line;
    }
    // The other direction: the help, its usage lines and notes included, may not name a long
    // option the table lacks.
    for (const std::string& name : LongNamesIn(help)) EXPECT_TRUE(TableLongNames().contains(name)) << name;
  }
}

// The OPTIONS section as the man pages get it, and, where the build made them, the man pages
// themselves: every option of the table there, and every option they mention in the table.
void ExpectManPageAgrees(const std::string& page, TLanguage language) {
  const std::string section = cli::ManPageOptions(language);
  // The section has to stand in the page byte for byte, so a page built from an older table fails
  // here.
  EXPECT_NE(page.find(section), std::string::npos);
  for (const cli::TOptionRow& row : cli::OptionTable()) {
    // roff needs each hyphen escaped to print it as a plain minus: "--lang" becomes "\-\-lang".
    std::string escaped = std::regex_replace(std::string(row.Long), std::regex("-"), R"(\-)");
    // The short name has a single hyphen, so one backslash put before it is enough: "-o" becomes
    // "\fB\-o\fR, ". The ".TP" in front makes sure the name opens an entry and is not just
    // mentioned in some text.
    EXPECT_NE(section.find(".TP\n" + (row.Short.empty() ? "" : "\\fB\\" + std::string(row.Short) + "\\fR, ") + "\\fB" +
                           escaped + "\\fR"),
              std::string::npos)
        << row.Long;
  }
  for (const std::string& name : LongNamesIn(page)) EXPECT_TRUE(TableLongNames().contains(name)) << name;
}

TEST(OptionTable, ManPageSectionListsEveryOption) {
  // The section serves as its own page here, so the generated text can be checked even in a build
  // without man pages.
  ExpectManPageAgrees(cli::ManPageOptions(TLanguage::En), TLanguage::En);
  ExpectManPageAgrees(cli::ManPageOptions(TLanguage::Zh), TLanguage::Zh);
  EXPECT_TRUE(cli::ManPageOptions(TLanguage::En).starts_with(".SH OPTIONS\n"));
}

TEST(OptionTable, BuiltManPagesHoldTheSectionAndMentionNoOtherOption) {
#ifdef PUMPRATE_CLI_MAN_PAGES
  for (const auto& [file, language] : {std::pair{"pumprate-cli.en.1", TLanguage::En}, {"pumprate-cli.zh.1", TLanguage::Zh}}) {
    // PUMPRATE_CLI_MAN_PAGES is the folder that holds the built pages. Binary mode keeps line
    // breaks as they are, since the section is compared exactly.
    std::ifstream in(std::string(PUMPRATE_CLI_MAN_PAGES) + "/" + file, std::ios::binary);
    // When the build says it has man pages, a page that cannot be opened is a failure, not a
    // reason to skip.
    ASSERT_TRUE(in) << file;
    std::ostringstream page;
    page << in.rdbuf();
    // The Chinese page may break after any Chinese character: roff's "\:" stands after each.
    ExpectManPageAgrees(std::regex_replace(page.str(), std::regex(R"(\\:)"), ""), language);
  }
#else
  GTEST_SKIP() << "no man pages in this build";
#endif
}

}  // namespace
