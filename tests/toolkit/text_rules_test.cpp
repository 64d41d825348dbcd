// SPDX-License-Identifier: MIT
// The application's title and the error box's text, derived by rule. The fake backend lower-cases
// ASCII alone; the platforms' lower-casing beyond it is tested with each backend.
#include "platform/toolkit/text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TitleCase {
  const char* Path;
  const char* Title;
};

TEST(ApplicationTitle, FileNameUpToItsFirstDotWithTheRestLowerCased) {
  const TitleCase cases[] = {
      {"/usr/bin/pumprate", "pumprate"},
      {"RATING.V2.EXE", "Rating"},
      {"/opt/Pump.Rate/PUMP.RATE.bin", "Pump"},  // a dot in a folder name does not count
      {"build/run/app/PumpRate", "Pumprate"},
      {"/usr/bin/.hidden", ""},
      {"/usr/bin/pump-RATE_2", "pump-rate_2"},
      {"/usr/bin/泵RATE.exe", "泵rate"},     // a first character of several bytes stays whole
  };
  for (const TitleCase& c : cases) EXPECT_EQ(toolkit::ApplicationTitle(c.Path), c.Title) << c.Path;
}

struct MessageCase {
  const char* Message;
  const char* Text;
};

TEST(ErrorBoxText, FullStopUnlessEmptyOrEndingAtOrBelowFullStop) {
  const MessageCase cases[] = {
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"Floating point division by zero", "Floating point division by zero."},
      {"", ""},
      {"Ends with a stop.", "Ends with a stop."},     // 0x2E itself
      {"Ends with a dash-", "Ends with a dash-"},     // 0x2D
      {"Ends with a comma,", "Ends with a comma,"},   // 0x2C
      {"Ends with a space ", "Ends with a space "},   // 0x20
      {"Ends with a bang!", "Ends with a bang!"},     // 0x21
      {"Ends with a slash/", "Ends with a slash/."},  // 0x2F, the first code above
      {"Ends with a digit 0", "Ends with a digit 0."},
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"流量无效", "流量无效."},                         // a character of several bytes always gains it
      {"确实要退出程序吗？", "确实要退出程序吗？."},
  };
  for (const MessageCase& c : cases) EXPECT_EQ(toolkit::ErrorBoxText(c.Message), c.Text) << c.Message;
}

}  // namespace
