// SPDX-License-Identifier: MIT
// The decimal separator read from the user's POSIX locale (LC_ALL, LC_NUMERIC, LANG).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <ostream>
#include <string>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"

namespace {

using rtl::TDecimalSeparator;

const TDecimalSeparator kDot(U'.');
const TDecimalSeparator kComma(U',');

class LocaleSeparator : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
  }
  void TearDown() override {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    rtl::SetDecimalSeparator(kDot);
  }
  std::optional<std::string> saved_;
};

// A locale whose separator is one character: reading it sets the separator that reading and
// writing numbers are handed. The Arabic decimal separator is one character of two UTF-8 bytes.
struct TLocaleRow {
  const char* Locale;
  TDecimalSeparator Separator;
  const char* OneAndAHalf;  // 1.5 written with that separator
};

void PrintTo(const TLocaleRow& row, std::ostream* os) { *os << row.Locale; }

class InstalledLocale : public LocaleSeparator, public testing::WithParamInterface<TLocaleRow> {};

TEST_P(InstalledLocale, GivesItsSeparatorToReadingAndWriting) {
  const TLocaleRow& row = GetParam();
  setenv("LC_ALL", row.Locale, 1);
  const locale_t installed = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (installed == static_cast<locale_t>(nullptr)) {
    GTEST_SKIP() << row.Locale << " is not installed (scripts/deps.sh test makes it)";
  }
  freelocale(installed);
  rtl::ReadLocaleDecimalSeparator();
  EXPECT_EQ(rtl::DecimalSeparator(), row.Separator);
  EXPECT_EQ(rtl::StrToFloat(row.OneAndAHalf, rtl::DecimalSeparator()), 1.5L);
  EXPECT_EQ(rtl::FloatToStr(1.5L, rtl::DecimalSeparator()), row.OneAndAHalf);
}

INSTANTIATE_TEST_SUITE_P(Locale, InstalledLocale,
                         testing::Values(TLocaleRow{"de_DE.UTF-8", kComma, "1,5"},
                                         TLocaleRow{"ps_AF.UTF-8", TDecimalSeparator(U'\u066B'), "1\u066B5"}),
                         [](const auto& info) {
                           std::string name = info.param.Locale;  // "de_DE.UTF-8" as "de_DE_UTF_8"
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST_F(LocaleSeparator, CLocaleAndUnknownLocaleGiveDot) {
  rtl::SetDecimalSeparator(kComma);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(rtl::LocaleDecimalSeparator(), kDot);
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(rtl::LocaleDecimalSeparator(), kDot);
}

}  // namespace
