// SPDX-License-Identifier: MIT
// The program's messages: every one in both languages with the same arguments, the language
// chosen from --lang or the user's settings, and the Chinese summary's explanation of an error.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "cli/catalogue.h"
#include "tests/cli/cli_run.h"

namespace {

using cli::TLanguage;
using cli::TMessage;

// Checks the program's English and Chinese texts, first as table entries and then through whole
// runs of the command line. Placeholders collects the argument marks of a text so that the two
// languages can be compared entry by entry. The tests that depend on the user's settings change
// LC_ALL, LC_MESSAGES and LANG through TEnvironment guards, which put them back at the end of the
// scope; those tests are not built on Windows. Texts are compared word for word, so a reworded
// message has to be changed here too.
std::multiset<std::string> Placeholders(std::string_view text) {
  std::multiset<std::string> found;
  // Adding 2 to i, not taking it from the unsigned size, keeps a text shorter than three
  // characters from wrapping round; such a text gives an empty set.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    // Only marks with one character between the braces count, such as {0}. The multiset keeps
    // repeats but not order, so a translation may move its arguments, while {0} twice in one
    // language and once in the other is a mismatch.
    if (text[i] == '{' && text[i + 2] == '}') found.insert(std::string(text.substr(i, 3)));
  }
  return found;
}

TEST(Messages, EveryOneIsInBothLanguagesWithTheSameArguments) {
  for (const cli::TMessageText& entry : cli::MessageTable()) {
    SCOPED_TRACE(entry.En);
    EXPECT_FALSE(entry.En.empty());
    EXPECT_FALSE(entry.Zh.empty());
    EXPECT_EQ(Placeholders(entry.En), Placeholders(entry.Zh));
  }
}

TEST(Messages, TakeTheirArgumentsAndOtherMessages) {
  // An argument can itself be a message; it is said in the language of the outer one, as the next
  // check shows in Chinese.
  EXPECT_EQ(cli::Say(TLanguage::En, TMessage::OptionNeeds, {"-o", TMessage::NeedsFileName}), "-o needs a file name");
  EXPECT_EQ(cli::Say(TLanguage::Zh, TMessage::OptionNeeds, {"-o", TMessage::NeedsFileName}), "-o 需要文件名");
  EXPECT_EQ(cli::Say(TLanguage::Zh, cli::TArgument(TMessage::Column, {"3"})), "第 3 列");
}

#ifndef _WIN32
// An environment variable set for one test, and put back.
class TEnvironment {
 public:
  TEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the text getenv points to may change or go away once setenv
    // or unsetenv runs.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~TEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the string literals passed here
  // do.
  const char* name_;
  // Empty when the variable was not set at all, which the destructor must tell from a variable set
  // to an empty text.
  std::optional<std::string> old_;
};

// A null setting means the variable is unset for the test; "" means it is set but empty, which
// must be passed over in the same way.
struct TLocaleRow {
  const char* Name;
  const char* All;
  const char* Messages;
  const char* Lang;
  TLanguage Language;
};

class UserLanguage : public testing::TestWithParam<TLocaleRow> {};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty tells.
TEST_P(UserLanguage, IsTheFirstSettingThatIsSet) {
  const TLocaleRow& row = GetParam();
  const TEnvironment all("LC_ALL", row.All), messages("LC_MESSAGES", row.Messages), lang("LANG", row.Lang);
  EXPECT_EQ(cli::UserLanguage(std::nullopt), row.Language);
  EXPECT_EQ(cli::UserLanguage(TLanguage::En), TLanguage::En);
  EXPECT_EQ(cli::UserLanguage(TLanguage::Zh), TLanguage::Zh);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UserLanguage,
    testing::Values(TLocaleRow{"lang_chinese", nullptr, nullptr, "zh_CN.UTF-8", TLanguage::Zh},
                    TLocaleRow{"lang_english", nullptr, nullptr, "en_US.UTF-8", TLanguage::En},
                    TLocaleRow{"messages_over_lang", nullptr, "zh_TW.UTF-8", "en_US.UTF-8", TLanguage::Zh},
                    TLocaleRow{"all_over_messages", "C", "zh_CN.UTF-8", "zh_CN.UTF-8", TLanguage::En},
                    TLocaleRow{"empty_all_passed_over", "", "zh_CN.GB18030", nullptr, TLanguage::Zh},
                    TLocaleRow{"none_set", nullptr, nullptr, nullptr, TLanguage::En}),
    [](const auto& info) { return std::string(info.param.Name); });

// The program speaks the language: its summary, its refusals and its help; the table it writes is
// the same in both.
TEST(UserLanguage, ChangesWhatTheProgramSaysNotWhatItWrites) {
  const TEnvironment all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_CN.UTF-8");
  cli_test::Folder folder;
  const std::string input = folder.Write("in.csv", "型号,流量,扬程,转速\nA,50,20,2900\nB,abc,20,2900\n");
  const cli_test::TRun zh = cli_test::RunCli({input});
  const cli_test::TRun en = cli_test::RunCli({"--lang", "en", input});
  EXPECT_EQ(zh.Output, en.Output);
  EXPECT_NE(zh.Error.find("共 2 行，1 行已评定，1 个错误（第一个在第 3 行：'abc' is not a valid floating point value（不是有效的数字））"),
            std::string::npos)
      << zh.Error;
  EXPECT_NE(en.Error.find("2 rows, 1 rated, 1 error (first at line 3: 'abc' is not a valid floating point value)"),
            std::string::npos)
      << en.Error;
  const cli_test::TRun refused = cli_test::RunCli({"--frobnicate", input});
  EXPECT_EQ(refused.Error, "pumprate-cli: 未知选项 '--frobnicate'（以 - 开头的数放在 -- 之后）\n");
  const cli_test::TRun refused_en = cli_test::RunCli({"--lang=en", "--frobnicate", input});
  EXPECT_EQ(refused_en.Error, "pumprate-cli: unknown option '--frobnicate' (numbers that start with - go after --)\n");
}
#endif

// --lang chooses the language whatever the user's settings, on every system.
TEST(LangOption, ChoosesTheLanguage) {
  cli_test::Folder folder;
  const std::string input = folder.Write("in.csv", "Q,H,n\n50,0,2900\n");
  const cli_test::TRun zh = cli_test::RunCli({"--lang", "zh", input});
  // The quoted error stays in English even in the Chinese summary; the explanation follows it in
  // brackets.
  EXPECT_NE(zh.Error.find("共 1 行，0 行已评定，1 个错误（第一个在第 2 行：Floating point division by zero（除以零：扬程为 0））"),
            std::string::npos)
      << zh.Error;
  EXPECT_EQ(cli_test::RunCli({"--lang=zh", "--no-table", input}).Error, "pumprate-cli: --no-table 需要 --chart：否则没有可写的内容\n");
}

TEST(ChineseSummary, ExplainsTheWindowsMessagesAndTheProgramsOwn) {
  EXPECT_EQ(cli::ExplainedInChinese("'x' is not a valid floating point value"), "不是有效的数字");
  EXPECT_EQ(cli::ExplainedInChinese("Floating point division by zero"), "除以零：扬程为 0");
  EXPECT_EQ(cli::ExplainedInChinese("the row ends inside a quoted cell"), "引号没有闭合");
  // A message with no known explanation gives an empty text, not a guess.
  EXPECT_EQ(cli::ExplainedInChinese("something else"), "");
}

}  // namespace
