// SPDX-License-Identifier: MIT
// The toolkit's rules that need no window: how a 96-dpi layout is scaled to a screen's density and
// where the window stands there, and the program's one answer to a session end however many of
// its windows the system asks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/forms.h"

namespace {

using toolkit::TBounds;
using toolkit::TFont;
using toolkit::TFrame;
using toolkit::TLayoutScale;

// ---- The layout's scale ----------------------------------------------------------------------

struct ScaleCase {
  const char* Name;
  int Dpi;
  int MeasuredLine;  // the standing-in font's line at 96 dpi
  TBounds Edit1;     // drawn at 192, 72, 65 x 24
  int WindowFont;    // drawn 13 px
  int LabelFont;     // drawn 16 px
  int ClientWidth;   // 362 at 96 dpi
};

class LayoutScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(LayoutScale, ScalesEveryControlValueOnceFromItsDesign) {
  const ScaleCase& c = GetParam();
  const TLayoutScale scale = toolkit::LayoutScale(c.Dpi, c.MeasuredLine, 16);
  EXPECT_EQ(scale.Control(TBounds{192, 72, 65, 24}), c.Edit1);
  EXPECT_EQ(scale.Font(TFont{"MS Sans Serif", 13, false}), (TFont{"MS Sans Serif", c.WindowFont, false}));
  EXPECT_EQ(scale.Font(TFont{"MS Sans Serif", 16, true}), (TFont{"MS Sans Serif", c.LabelFont, true}));
  // The window's client area follows the density alone.
  EXPECT_EQ(scale.Window(362), c.ClientWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutScale,
    ::testing::Values(
        ScaleCase{"dpi96", 96, 16, {192, 72, 65, 24}, 13, 16, 362},
        ScaleCase{"dpi120", 120, 16, {240, 90, 81, 30}, 16, 20, 453},
        ScaleCase{"dpi144", 144, 16, {288, 108, 98, 36}, 20, 24, 543},
        ScaleCase{"dpi168", 168, 16, {336, 126, 114, 42}, 23, 28, 634},
        ScaleCase{"dpi192", 192, 16, {384, 144, 130, 48}, 26, 32, 724},
        // A standing-in font with a taller line scales the controls by that line as well, once.
        ScaleCase{"dpi96_line17", 96, 17, {204, 77, 69, 26}, 14, 17, 362},
        ScaleCase{"dpi144_line18", 144, 18, {324, 122, 110, 41}, 22, 27, 543},
        // A line that could not be measured corrects nothing.
        ScaleCase{"dpi144_unmeasured", 144, 0, {288, 108, 98, 36}, 20, 24, 543}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The window's place ----------------------------------------------------------------------

struct PlaceCase {
  const char* Name;
  int Dpi;
  TFrame Frame;     // at Dpi
  TBounds WorkArea;
  TBounds Expected;
};

class ScaledWindowBounds : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ScaledWindowBounds, ScalesTheClientAreaAndKeepsTheWindowInsideTheWorkArea) {
  const PlaceCase& c = GetParam();
  const TBounds designed{421, 248, 370, 469};
  const TFrame at96{4, 23, 4, 4};  // a client area of 362 x 442
  EXPECT_EQ(toolkit::ScaledWindowBounds(designed, at96, c.Frame, c.Dpi, c.WorkArea), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScaledWindowBounds,
    ::testing::Values(
        // At 96 dpi the window stands as designed, even where that runs off a small screen.
        PlaceCase{"dpi96", 96, {4, 23, 4, 4}, {0, 0, 1024, 768}, {421, 248, 370, 469}},
        PlaceCase{"dpi96_small_screen", 96, {4, 23, 4, 4}, {0, 0, 800, 600}, {421, 248, 370, 469}},
        // 543 x 663 inside the frame at 144 dpi, at 421, 248 scaled.
        PlaceCase{"dpi144", 144, {6, 34, 6, 6}, {0, 0, 1920, 1080}, {632, 372, 555, 703}},
        // 125 % on a 1366 x 768 screen above a 40-pixel task bar: pulled up to end at the bar.
        PlaceCase{"dpi120_laptop", 120, {5, 29, 5, 5}, {0, 0, 1366, 728}, {526, 141, 463, 587}},
        // Taller than the work area: pulled in from the right, its top on the work area's, the
        // title bar reachable.
        PlaceCase{"dpi192_taller_than_the_screen", 192, {8, 46, 8, 8}, {0, 0, 1024, 768}, {284, 0, 740, 938}},
        // A work area that does not start at the screen's corner (a bar on the left).
        PlaceCase{"dpi168_bar_on_left", 168, {7, 40, 7, 7}, {48, 0, 1232, 1024}, {632, 203, 648, 821}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The session end -------------------------------------------------------------------------

// Counts the questions and answers each with the next of Answers.
struct TQuestion {
  std::vector<bool> Answers;
  int Asked = 0;
  int AskedMayNotAsk = 0;
  bool operator()(bool MayAsk) {
    if (!MayAsk) {
      ++AskedMayNotAsk;
      return true;
    }
    return Answers.at(static_cast<std::size_t>(Asked++));
  }
};

TEST(SessionEndAgreement, TheFirstWindowAskedAsksAndTheAnswerStandsForTheOther) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "OK" : "Cancel");
    toolkit::TSessionEndAgreement agreement;
    TQuestion question{{answer}};
    auto ask = [&](bool may_ask) { return question(may_ask); };
    EXPECT_EQ(agreement.Query(true, ask), answer);  // the first window asked
    EXPECT_EQ(agreement.Query(true, ask), answer);  // the other, in the same session end
    EXPECT_EQ(question.Asked, 1);
    EXPECT_EQ(agreement.Agreed(), answer);
  }
}

TEST(SessionEndAgreement, ASessionEndThatDidNotHappenMakesTheNextOneAskAgain) {
  toolkit::TSessionEndAgreement agreement;
  TQuestion question{{false, true}};
  auto ask = [&](bool may_ask) { return question(may_ask); };
  EXPECT_FALSE(agreement.Query(true, ask));
  agreement.Cancelled();
  EXPECT_TRUE(agreement.Query(true, ask));
  agreement.Cancelled();
  EXPECT_FALSE(agreement.Agreed());
  EXPECT_EQ(question.Asked, 2);
}

TEST(SessionEndAgreement, AWindowAskedWhileTheQuestionIsUpLeavesTheAnswerToIt) {
  for (const bool answer : {false, true}) {
    SCOPED_TRACE(answer ? "OK" : "Cancel");
    toolkit::TSessionEndAgreement agreement;
    int asked = 0;
    bool nested = false;
    const bool outer = agreement.Query(true, [&](bool) {
      ++asked;
      // The system asks the other window while the question is still up (Wine asks them all at
      // once): it agrees, as the session ends only when every window agrees.
      nested = agreement.Query(true, [&](bool) { return ++asked, false; });
      return answer;
    });
    EXPECT_TRUE(nested);
    EXPECT_EQ(outer, answer);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(agreement.Agreed(), answer);
  }
}

TEST(SessionEndAgreement, ASessionEndThatAllowsNoQuestionIsAgreedUnasked) {
  toolkit::TSessionEndAgreement agreement;
  TQuestion question;
  auto ask = [&](bool may_ask) { return question(may_ask); };
  EXPECT_TRUE(agreement.Query(false, ask));
  EXPECT_TRUE(agreement.Query(true, ask));
  EXPECT_EQ(question.Asked, 0);
  EXPECT_EQ(question.AskedMayNotAsk, 1);
}

TEST(SessionEndAgreement, AQuestionThatFailedLeavesTheNextSessionEndToAsk) {
  toolkit::TSessionEndAgreement agreement;
  EXPECT_THROW(agreement.Query(true, [](bool) -> bool { throw std::runtime_error("no dialog"); }), std::runtime_error);
  int asked = 0;
  EXPECT_TRUE(agreement.Query(true, [&](bool) { return ++asked, true; }));
  EXPECT_EQ(asked, 1);
}

}  // namespace
