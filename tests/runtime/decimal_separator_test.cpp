// SPDX-License-Identifier: MIT
// The decimal separator: its UTF-8 form, and the separator a text names.
#include "platform/runtime/decimal_separator.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using rtl::TDecimalSeparator;

const TDecimalSeparator kComma(U',');

// Conversions match and write the separator by its UTF-8 bytes, of one to four.
TEST(DecimalSeparator, HoldsItsUtf8Form) {
  EXPECT_EQ(TDecimalSeparator().Text(), ".");
  EXPECT_EQ(kComma.Text(), ",");
  EXPECT_EQ(TDecimalSeparator(U'\u00B7').Text(), "\xC2\xB7");             // middle dot
  EXPECT_EQ(TDecimalSeparator(U'\u066B').Text(), "\xD9\xAB");             // Arabic decimal separator
  EXPECT_EQ(TDecimalSeparator(U'\u2396').Text(), "\xE2\x8E\x96");         // decimal separator key symbol
  EXPECT_EQ(TDecimalSeparator(U'\U0001D7CE').Text(), "\xF0\x9D\x9F\x8E");  // mathematical bold zero
}

TEST(SeparatorFromText, OneCharacterOnly) {
  EXPECT_EQ(rtl::SeparatorFromText(","), kComma);
  EXPECT_EQ(rtl::SeparatorFromText("\u066B"), TDecimalSeparator(U'\u066B'));
  EXPECT_EQ(rtl::SeparatorFromText(""), std::nullopt);
  EXPECT_EQ(rtl::SeparatorFromText(",,"), std::nullopt);
  EXPECT_EQ(rtl::SeparatorFromText("\xD9"), std::nullopt) << "a cut-off UTF-8 sequence";
  EXPECT_EQ(rtl::SeparatorFromText("\xC0\xAE"), std::nullopt) << "an overlong \".\"";
}

}  // namespace
