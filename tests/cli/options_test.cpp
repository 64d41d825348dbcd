// SPDX-License-Identifier: MIT
// The command line's forms: values after the option or after "=", -oFILE, "--", and the refusals.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/fatal_error.h"

namespace {

TEST(Options, TakeValuesInEveryForm) {
  const cli::TOptions o = cli::ParseOptions({"--delimiter=tab", "-oout.csv", "--decimal", ",", "--encoding=GB18030",
                                             "--columns", "2,流量,4,5", "--no-header", "--format=jsonl", "--force",
                                             "in.csv"});
  EXPECT_EQ(o.Delimiter, '\t');
  EXPECT_EQ(o.Output, "out.csv");
  ASSERT_TRUE(o.Decimal);
  EXPECT_EQ(o.Decimal->Char(), U',');
  EXPECT_EQ(o.Encoding, "GB18030");
  EXPECT_EQ(o.Columns.Columns, (std::vector<std::string>{"2", "流量", "4", "5"}));
  EXPECT_EQ(o.Columns.Header, false);
  EXPECT_EQ(o.Format, cli::TOutputFormat::Jsonl);
  EXPECT_TRUE(o.Force);
  EXPECT_FALSE(cli::ParseOptions({"in.csv"}).Force);
  EXPECT_EQ(o.Operands, std::vector<std::string>{"in.csv"});
}

TEST(Options, DoubleDashEndsThemAndADashIsAnOperand) {
  EXPECT_EQ(cli::ParseOptions({"--", "-50", "--header", "2900"}).Operands,
            (std::vector<std::string>{"-50", "--header", "2900"}));
  const cli::TOptions to_standard_output = cli::ParseOptions({"-o", "-", "-"});
  EXPECT_EQ(to_standard_output.Operands, std::vector<std::string>{"-"});
  EXPECT_EQ(to_standard_output.Output, "");
}

struct TRefusal {
  const char* Name;
  std::vector<std::string> Arguments;
};

class OptionRefused : public testing::TestWithParam<TRefusal> {};

TEST_P(OptionRefused, AsAUsageError) { EXPECT_THROW(cli::ParseOptions(GetParam().Arguments), cli::TFatalError); }

INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionRefused,
    testing::Values(TRefusal{"quote_delimiter", {"--delimiter", "\""}}, TRefusal{"long_delimiter", {"--delimiter", "ab"}},
                    TRefusal{"empty_output", {"-o", ""}}, TRefusal{"value_on_a_flag", {"--header=yes"}},
                    TRefusal{"missing_value", {"--columns"}}, TRefusal{"unknown", {"-x"}},
                    TRefusal{"value_on_force", {"--force=yes"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
