// SPDX-License-Identifier: MIT
// The decimal separator read from the user's Windows locale settings, as the control panel
// changes them while the program runs.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"

namespace {

using rtl::TDecimalSeparator;

// Changes the user's separator the way the control panel does (the user's registry settings and
// the running process's view of them), and puts the user's own setting back afterwards.
class LocaleSeparator : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t buffer[16];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 16);
    ASSERT_GT(length, 0) << "GetLocaleInfoEx failed: " << GetLastError();
    saved_.assign(buffer, static_cast<std::size_t>(length - 1));
  }
  void TearDown() override {
    if (!saved_.empty()) SetUserSeparator(saved_);
    rtl::SetDecimalSeparator(TDecimalSeparator());
  }
  static void SetUserSeparator(const std::wstring& text) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text.c_str()))
        << "SetLocaleInfoW failed: " << GetLastError();
  }
  std::wstring saved_;
};

TEST_F(LocaleSeparator, FollowsTheUsersSetting) {
  struct Case {
    const char* name;
    std::wstring setting;
    TDecimalSeparator expected;
  };
  const Case cases[] = {
      {"comma", L",", TDecimalSeparator(U',')},
      {"dot", L".", TDecimalSeparator(U'.')},
      {"Arabic decimal separator, two UTF-8 bytes", L"\u066B", TDecimalSeparator(U'\u066B')},
      {"a character beyond the BMP, a UTF-16 surrogate pair", L"\U0001D7CE",
       TDecimalSeparator(U'\U0001D7CE')},
      {"two characters give the dot", L",,", TDecimalSeparator(U'.')},
      {"three characters give the dot", L"abc", TDecimalSeparator(U'.')},
      {"a lone surrogate gives the dot", std::wstring(1, wchar_t(0xD835)), TDecimalSeparator(U'.')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUserSeparator(c.setting);
    EXPECT_EQ(rtl::LocaleDecimalSeparator().Text(), c.expected.Text());
  }
}

TEST_F(LocaleSeparator, ReadingSetsTheSeparatorOfEveryConversion) {
  SetUserSeparator(L",");
  rtl::ReadLocaleDecimalSeparator();
  EXPECT_EQ(rtl::DecimalSeparator(), TDecimalSeparator(U','));
  EXPECT_EQ(rtl::StrToFloat("1,5", rtl::DecimalSeparator()), 1.5L);
  EXPECT_EQ(rtl::FloatToStr(1.5L, rtl::DecimalSeparator()), "1,5");

  SetUserSeparator(L".");
  rtl::ReadLocaleDecimalSeparator();
  EXPECT_EQ(rtl::FloatToStr(1.5L, rtl::DecimalSeparator()), "1.5");
}

}  // namespace
