// SPDX-License-Identifier: MIT
// The decimal separator read from the user's POSIX locale (LC_ALL, LC_NUMERIC, LANG).
#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <optional>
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
    // An empty saved_ means LC_ALL was unset before the test, so it is unset again.
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    // The separator outlives a single test, so a comma set in a test body must not carry over into
    // the next one.
    rtl::SetDecimalSeparator(kDot);
  }
  std::optional<std::string> saved_;
};

TEST_F(LocaleSeparator, CommaLocaleGivesComma) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // The empty name makes newlocale use the environment just set. A null result means the locale is
  // unavailable, so the test skips; otherwise the handle was only a probe and is freed.
  const locale_t installed = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (installed == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  freelocale(installed);
  rtl::ReadLocaleDecimalSeparator();
  EXPECT_EQ(rtl::DecimalSeparator(), kComma);
  EXPECT_EQ(rtl::StrToFloat("1,5", rtl::DecimalSeparator()), 1.5L);
  EXPECT_EQ(rtl::FloatToStr(1.5L, rtl::DecimalSeparator()), "1,5");
}

TEST_F(LocaleSeparator, CLocaleAndUnknownLocaleGiveDot) {
  // Starting from the comma shows that the dot comes from the locale, not from the separator
  // already in force.
  rtl::SetDecimalSeparator(kComma);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(rtl::LocaleDecimalSeparator(), kDot);
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_EQ(rtl::LocaleDecimalSeparator(), kDot);
}

}  // namespace
