// SPDX-License-Identifier: MIT
// The forms model on the fake backend: what each control and window is told, when labels are
// fitted, the tab order, the layout's scale on the window's screen, and the close query.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/toolkit/forms.h"
#include "tests/toolkit/fake_face.h"
#include "tests/toolkit/keyboard_rules.h"

namespace {

using face_test::FakeOf;
using face_test::TTestForm;
using toolkit::TBounds;
using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TFont;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;

// Form() reaches the window through the toolkit's own interface and Fake() reaches the backend
// object behind the same window, so a test can act on one side and check the other.
class Forms : public face_test::FakeApplicationTest {
 protected:
  // The base fixture goes first because it clears the fake system and makes the application; the
  // form is then built with both in place.
  void SetUp() override {
    FakeApplicationTest::SetUp();
    form_ = std::make_unique<TTestForm>();
  }
  // The reverse of SetUp: the form is destroyed while its application still exists, and only then
  // does the base fixture drop the application and clear the fake system.
  void TearDown() override {
    form_.reset();
    FakeApplicationTest::TearDown();
  }
  TTestForm& Form() { return *form_; }
  fake::TFakeForm& Fake() { return FakeOf(*form_); }
  // The whole request is compared, so a test using this also checks the icon, the single OK
  // button, the default answer and the box style. Text must be given as displayed, closing full
  // stop included.
  TDialogRequest ErrorBox(const std::string& Text) {
    return {App().Title(), TDialogIcon::Stop, Text, {TMsgDlgBtn::mbOK}, TModalResult::mrOk,
            toolkit::TDialogStyle::SystemBox};
  }

 private:
  std::unique_ptr<TTestForm> form_;
};

TEST_F(Forms, ControlsAreNamedAndNumberedFrom100InTheOrderTheyAreMade) {
  std::vector<std::pair<std::string, int>> made;
  for (const fake::TFakeControl* control : Fake().Controls()) made.emplace_back(control->Name(), control->Id());
  EXPECT_EQ(made, (std::vector<std::pair<std::string, int>>{{"Label", 100}, {"Edit", 101}, {"Button", 102}}));
  EXPECT_EQ(Fake().Caption(), "Test");
  EXPECT_EQ(Fake().Outer(), (TBounds{421, 248, 370, 469}));
}

TEST_F(Forms, ControlsTakeTheWindowsFontUntilTheyHaveTheirOwn) {
  const TFont window{"MS Sans Serif", 13, false};
  EXPECT_EQ(Fake().Font(), window);
  EXPECT_EQ(FakeOf(Form().Edit).Font(), window);
  const TFont own{"MS Sans Serif", 19, true};
  // The button gets its own font before the window's font changes, so the change to height 14 has
  // to pass it by while still reaching the label and the box.
  Form().Button->SetFont(own);
  const TFont larger{"MS Sans Serif", 14, false};
  Form().SetFont(larger);
  EXPECT_EQ(FakeOf(Form().Label).Font(), larger);
  EXPECT_EQ(FakeOf(Form().Edit).Font(), larger);
  EXPECT_EQ(FakeOf(Form().Button).Font(), own);
}

TEST_F(Forms, ALabelIsFittedToItsCaptionOnceTheWindowShowsAndAfterEveryChange) {
  // Drawn 20 wide; " 流量：" measures 4 characters of 7 pixels, the trailing spaces left out.
  EXPECT_EQ(Form().Label->Bounds(), (TBounds{16, 72, 20, 20}));
  Form().Show();
  EXPECT_EQ(Form().Label->Bounds(), (TBounds{16, 72, 28, 20}));
  Form().Label->SetCaption(" 请输入泵的流量：");
  // Nine characters, the leading space and the wide colon included, at 7 pixels each make 63.
  EXPECT_EQ(Form().Label->Bounds(), (TBounds{16, 72, 63, 20}));
  // Never narrower than drawn.
  Form().Label->SetCaption("m");
  EXPECT_EQ(Form().Label->Bounds(), (TBounds{16, 72, 20, 20}));
  // Fitting changes only the effective bounds; the requested ones keep the drawn width of 20,
  // which is the minimum the label falls back to when "m" needs just 7.
  EXPECT_EQ(Form().Label->RequestedBounds(), (TBounds{16, 72, 20, 20}));
}

TEST_F(Forms, ADecorativeLabelKeepsItsBoundsAndIsTold) {
  Form().Show();
  // Show() has already had the chance to fit the label to 28, so the width of 20 expected below
  // means that becoming decorative also undoes an earlier fit.
  Form().Label->SetDecorative();
  EXPECT_TRUE(FakeOf(Form().Label).Decorative());
  EXPECT_EQ(Form().Label->Bounds(), (TBounds{16, 72, 20, 20}));
}

TEST_F(Forms, TheClientExtentReachesTheFarthestControlOnceShown) {
  Form().Show();
  // The box's right edge (192 + 65) and the button's bottom (248 + 33).
  EXPECT_EQ(Fake().Extent(), (TBounds{0, 0, 257, 281}));
  Form().Edit->SetBounds({192, 72, 165, 24});
  // The extent follows a control's change without another Show(): 192 + 165 gives 357 across,
  // while the button's bottom still decides the 281 down.
  EXPECT_EQ(Fake().Extent(), (TBounds{0, 0, 357, 281}));
}

TEST_F(Forms, TheTabOrderIsHandedOnAsGiven) {
  // The button comes before the box, the opposite of the order they were created in, so a backend
  // list that merely followed creation order would fail.
  toolkit::TControl* const order[] = {Form().Button, Form().Edit};
  Form().SetTabOrder(order);
  EXPECT_EQ(Fake().TabOrder(),
            (std::vector<toolkit::native::TNativeControl*>{&Form().Button->Native(), &Form().Edit->Native()}));
}

TEST_F(Forms, TheActiveControlHasTheFocusWheneverTheWindowShows) {
  Form().SetActiveControl(*Form().Edit);
  // Taking the focus away before each Show() makes the check depend on that call; the second round
  // covers a window that is already visible.
  FakeOf(Form().Edit).LoseFocus();
  Form().Show();
  EXPECT_TRUE(Form().Edit->Focused());
  FakeOf(Form().Edit).LoseFocus();
  Form().Show();
  EXPECT_TRUE(Form().Edit->Focused());
  EXPECT_EQ(Fake().Shows(), 2);
}

TEST_F(Forms, WhatScreenReadersAreToldGoesToTheControls) {
  Form().Label->SetFocusControl(*Form().Edit);
  Form().Edit->SetAccessibleName("流量 m3/h");
  Form().Edit->SetAccessibleDescription("请输入泵的流量");
  Form().Edit->SetWholeTextHint(true);
  Form().Announce("比转速 1");
  EXPECT_EQ(FakeOf(Form().Label).LabelFor(), &Form().Edit->Native());
  EXPECT_EQ(FakeOf(Form().Edit).AccessibleName(), "流量 m3/h");
  EXPECT_EQ(FakeOf(Form().Edit).AccessibleDescription(), "请输入泵的流量");
  EXPECT_TRUE(FakeOf(Form().Edit).WholeTextHint());
  EXPECT_EQ(Fake().Announced(), std::vector<std::string>{"比转速 1"});
}

// ---- The layout on the window's screen --------------------------------------------------------

struct ScreenCase {
  const char* Name;
  int Dpi;
  // Compared with the design line of 16 that FitToScreen passes: 18 enlarges the controls and
  // fonts by a further 18/16, on top of the density.
  int LineAt96;      // the standing-in font's line
  TBounds Work;      // the monitor's work area
  TBounds Edit;      // drawn at 192, 72, 65 x 24
  TBounds Outer;     // drawn at 421, 248, 370 x 469 with a 4, 23, 4, 4 frame
  int FontHeight;    // drawn 13
};

class FormsOnScreen : public Forms, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FormsOnScreen, LayTheWindowAndItsControlsOutByTheScreensScale) {
  const ScreenCase& c = GetParam();
  // The screen is described before the layout runs, because the expected bounds and font heights
  // follow from these three values.
  Fake().Dpi = c.Dpi;
  Fake().LineAt96 = c.LineAt96;
  Fake().Work = c.Work;
  Form().FitToScreen();
  EXPECT_EQ(Form().Edit->Bounds(), c.Edit);
  EXPECT_EQ(Fake().Outer(), c.Outer);
  EXPECT_EQ(Fake().Font().Height, c.FontHeight);
  EXPECT_EQ(FakeOf(Form().Edit).Font().Height, c.FontHeight);
  // The requested bounds stay as drawn.
  EXPECT_EQ(Form().Edit->RequestedBounds(), (TBounds{192, 72, 65, 24}));
}

// In dpi144_line18 the box's left is 192 x 1.5 x 18/16 = 324 and its width 65 x 1.5 x 18/16 =
// 109.7, rounded to 110. In dpi192_small_screen the client width 362 doubles to 724, and 16 of
// frame makes 740; the left edge is pulled in to 1024 - 740 = 284, and the height of 919 exceeds
// 768, so the top goes to 0. Each row's name becomes part of its test's name, so it must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormsOnScreen,
    ::testing::Values(
        ScreenCase{"dpi96", 96, 16, {0, 0, 1920, 1080}, {192, 72, 65, 24}, {421, 248, 370, 469}, 13},
        // The frame at 144 dpi is 6, 25, 6, 6 around a client area of 543 x 663.
        ScreenCase{"dpi144", 144, 16, {0, 0, 1920, 1080}, {288, 108, 98, 36}, {632, 372, 555, 694}, 20},
        // A taller line scales the controls, not the window.
        ScreenCase{"dpi144_line18", 144, 18, {0, 0, 1920, 1080}, {324, 122, 110, 41}, {632, 372, 555, 694}, 22},
        // Larger than the work area: kept inside it, its title bar on the screen.
        ScreenCase{"dpi192_small_screen", 192, 16, {0, 0, 1024, 768}, {384, 144, 130, 48}, {284, 0, 740, 919}, 26}),
    [](const auto& info) { return std::string(info.param.Name); });

// A form made from its layout: its title and place handed to the window as it is made.
class TDesignedForm : public toolkit::TForm {
 public:
  // Title and bounds go through the base constructor instead of SetCaption and SetBounds, so this
  // covers the other way for a window to get its design values.
  TDesignedForm() : TForm("设计", {421, 248, 370, 469}) {}
  void FitToScreen() { ScaleForScreen(16); }
};

TEST_F(Forms, AFormMadeFromItsLayoutIsMadeWithItsTitleAndPlaceAndScaledFromThem) {
  TDesignedForm form;
  fake::TFakeForm& fake = FakeOf(form);
  EXPECT_EQ(fake.Caption(), "设计");
  EXPECT_EQ(fake.Outer(), (TBounds{421, 248, 370, 469}));
  // As the window set to those bounds after it is made (the dpi144 row above).
  fake.Dpi = 144;
  form.FitToScreen();
  EXPECT_EQ(fake.Outer(), (TBounds{632, 372, 555, 694}));
}

TEST_F(Forms, AMoveToAScreenOfAnotherDensityLaysTheWindowOutAgainWhereTheSystemSuggests) {
  Form().FitToScreen();
  Form().Show();
  const TBounds suggested{600, 300, 555, 694};
  // The suggested place differs from the 632, 372 that scaling the design position would give, so
  // the check on the outer bounds tells the two apart.
  Fake().MoveToScreen(144, suggested);
  EXPECT_EQ(Form().Scale().Dpi, 144);
  EXPECT_EQ(Fake().Outer(), suggested);
  EXPECT_EQ(Form().Edit->Bounds(), (TBounds{288, 108, 98, 36}));
  // The button (136, 248, 81 x 33 drawn) now ends at 204 + 122 across and 372 + 50 down.
  EXPECT_EQ(Fake().Extent(), (TBounds{0, 0, 386, 422}));

  // A move between screens of the same density only moves the window.
  const TBounds moved{100, 50, 555, 694};
  Fake().MoveToScreen(144, moved);
  EXPECT_EQ(Fake().Outer(), moved);
  // Scaling the current bounds a second time would have moved the box's left from 288 to 432; the
  // unchanged values show that nothing accumulates.
  EXPECT_EQ(Form().Edit->Bounds(), (TBounds{288, 108, 98, 36}));
}

// ---- Closing ---------------------------------------------------------------------------------

TEST_F(Forms, CloseRequestsAskTheCloseQueryEveryTimeUntilItAgrees) {
  int asked = 0;
  int closed = 0;
  bool agree = false;
  // The handler reads agree by reference, so flipping the variable later changes the answer
  // without installing a new handler.
  Form().OnCloseQuery = [&](toolkit::TObject&, bool& CanClose) {
    ++asked;
    CanClose = agree;
  };
  Form().OnClose = [&](toolkit::TObject&) { ++closed; };
  Form().Show();
  EXPECT_FALSE(Form().Close());
  EXPECT_FALSE(Fake().CloseBox());
  // One question for each of the two refused requests: a refusal is not remembered.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(closed, 0);

  agree = true;
  EXPECT_TRUE(Form().Close());
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(Form().Visible());
  EXPECT_EQ(closed, 1);
}

// The window's close request and the face's own reach one decision: each asks once, and on
// agreement the window is hidden before the close event runs.
TEST_F(Forms, EveryCloseRequestAsksOnceAndAnAgreedOneHidesTheWindowBeforeItsCloseEvent) {
  const struct {
    const char* What;
    std::function<bool()> Request;
  } requests[] = {
      {"Close()", [&] { return Form().Close(); }},
      {"the close box", [&] { return Fake().CloseBox(); }},
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request.What);
    int asked = 0;
    std::vector<bool> visible_at_close;
    // CanClose is left untouched here, yet the requests below succeed, so a query handler that
    // says nothing counts as agreement.
    Form().OnCloseQuery = [&](toolkit::TObject&, bool&) { ++asked; };
    Form().OnClose = [&](toolkit::TObject&) { visible_at_close.push_back(Form().Visible()); };
    Form().Show();
    EXPECT_TRUE(request.Request());
    EXPECT_EQ(asked, 1);
    // A single false checks two things at once: the close event ran exactly once, and the window
    // was already hidden when it did.
    EXPECT_EQ(visible_at_close, std::vector<bool>{false});
    // A close agreed ahead (the session ending) is not asked again, once.
    Form().Show();
    EXPECT_TRUE(Form().ConfirmClose());
    EXPECT_TRUE(request.Request());
    // The count went from 1 to 2 in ConfirmClose(), and the request after it used that agreement
    // without asking. The next request finds it spent and brings the count to 3.
    EXPECT_EQ(asked, 2);
    Form().Show();
    EXPECT_TRUE(request.Request());
    EXPECT_EQ(asked, 3);
  }
}

TEST_F(Forms, AFailingCloseQueryKeepsTheWindowOpenAndShowsTheError) {
  Form().Show();
  Form().OnCloseQuery = [](toolkit::TObject&, bool&) { throw rtl::EInvalidOp(); };
  // The exception does not escape Close(); it comes back as a refusal, and its message is
  // displayed in exactly one error box.
  EXPECT_FALSE(Form().Close());
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(Dialogs(), std::vector<TDialogRequest>{ErrorBox("Invalid floating point operation.")});
}

TEST_F(Forms, AnAgreedConfirmCloseIsNotAskedAgainAndANestedOneIsRefused) {
  int asked = 0;
  // Starts as true so that the false expected below can only have come from the nested call.
  bool nested_answer = true;
  Form().OnCloseQuery = [&](toolkit::TObject&, bool&) {
    ++asked;
    // The session asking to end while the confirmation is still up.
    nested_answer = Form().ConfirmClose();
  };
  Form().Show();
  EXPECT_TRUE(Form().ConfirmClose());
  EXPECT_FALSE(nested_answer);
  // The nested call is refused without running the handler again; otherwise the handler would call
  // itself without end.
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Form().Close());
  EXPECT_EQ(asked, 1);
}

TEST_F(Forms, AnAgreementForgottenOrUsedUpIsAskedForAgain) {
  int asked = 0;
  Form().OnCloseQuery = [&](toolkit::TObject&, bool&) { ++asked; };
  Form().Show();
  EXPECT_TRUE(Form().ConfirmClose());
  // Drops the agreement just obtained, so the Close() below has to ask a second time. That close
  // uses up its own agreement, and after the next Show() the third question is due.
  Form().ForgetCloseAgreement();
  EXPECT_TRUE(Form().Close());
  EXPECT_EQ(asked, 2);
  Form().Show();
  EXPECT_TRUE(Form().Close());
  EXPECT_EQ(asked, 3);
}

// ---- Keys ------------------------------------------------------------------------------------

class FakeKeyboard final : public keyboard_rules::TKeyboard {
 public:
  // Keeps a reference and does not own the form, so the form must outlive the keyboard.
  explicit FakeKeyboard(keyboard_rules::TKeyForm& Form) : form_(Form) {}
  void Press(keyboard_rules::TKey Key) override { FakeOf(form_).Press(Key); }
  keyboard_rules::TSelection Selection(const toolkit::TEdit& Edit) override { return FakeOf(&Edit).Selection(); }
  bool ShowsBeginning(const toolkit::TEdit& Edit) override { return FakeOf(&Edit).ShowsBeginning(); }

 private:
  keyboard_rules::TKeyForm& form_;
};

TEST_F(Forms, TheKeysKeepTheFormsKeyboardRules) {
  keyboard_rules::TKeyForm form;
  // ExpectKeyboardRules requires the first box to have the focus on entry, and showing the form
  // gives it to the active control, which TKeyForm sets to that box.
  form.Show();
  FakeKeyboard keys(form);
  keyboard_rules::ExpectKeyboardRules(form, keys);
}

TEST_F(Forms, ABoxEnteredByTabIsSelectedWholeFromItsEndAndAWrittenTextUndoesIt) {
  Form().Edit->SetText("131.902223743555");
  toolkit::TControl* const order[] = {Form().Button, Form().Edit};
  Form().SetTabOrder(order);
  // Puts the focus just before the box in the tab order, so that a single Tab enters it.
  Form().Button->SetFocus();
  Fake().Press(keyboard_rules::TKey::Tab);
  // The text has 16 characters: the anchor sits at the end, 16, and the caret at the start, 0,
  // which keeps the beginning in view.
  EXPECT_EQ(FakeOf(Form().Edit).Selection(), (keyboard_rules::TSelection{16, 0}));
  // The focus coming otherwise (a click, the window's first show) selects nothing.
  Form().Edit->SetText("74.8959607052133");
  Form().Button->SetFocus();
  Form().Edit->SetFocus();
  // Two effects are checked together: writing the text cleared the earlier selection of 16, and
  // SetFocus(), unlike Tab, did not make a new one.
  EXPECT_EQ(FakeOf(Form().Edit).Selection(), (keyboard_rules::TSelection{0, 0}));
}

// ---- Clicks ----------------------------------------------------------------------------------

struct EscapingError {
  const char* What;
  std::function<void()> Raise;
  const char* BoxText;
};

// The cases run from the runtime's own errors through a standard exception to a thrown int, which
// carries no message and so gets a fixed text. Messages without a closing full stop gain one in
// the box.
TEST_F(Forms, AnErrorEscapingAClickHandlerIsShownAndTheNextClickRunsAgain) {
  const EscapingError cases[] = {
      {"conversion error", [] { throw rtl::EConvertError("'x' is not a valid floating point value"); },
       "'x' is not a valid floating point value."},
      {"arithmetic error", [] { throw rtl::EZeroDivide(); }, "Floating point division by zero."},
      {"standard exception", [] { throw std::runtime_error("out of order"); }, "out of order."},
      {"anything else", [] { throw 42; }, "Unknown error."},
  };
  Form().Show();
  for (const EscapingError& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts with an empty list, so comparing with a one-element vector proves that its
    // click raised one box.
    fake::System().Dialogs.clear();
    Form().Button->OnClick = [&](toolkit::TObject&) { c.Raise(); };
    FakeOf(Form().Button).Click();
    EXPECT_EQ(Dialogs(), std::vector<TDialogRequest>{ErrorBox(c.BoxText)});

    // The window is still there and its handlers still run.
    int clicks = 0;
    Form().Button->OnClick = [&](toolkit::TObject&) { ++clicks; };
    FakeOf(Form().Button).Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Form().Visible());
    // Still the one box from the failing click: the successful click added none.
    EXPECT_EQ(Dialogs().size(), 1u);
  }
}

TEST_F(Forms, AClickHandlerMayReplaceItselfWhileItRuns) {
  int first = 0;
  int second = 0;
  Form().Button->OnClick = [&](toolkit::TObject& Sender) {
    ++first;
    EXPECT_EQ(&Sender, Form().Button);
    // This assignment replaces the function that is still running, so the caller has to keep the
    // running one alive until it returns. The new handler takes effect from the next click, which
    // leaves both counts at 1.
    Form().Button->OnClick = [&](toolkit::TObject&) { ++second; };
  };
  Form().Button->Click();
  Form().Button->Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, result;
  };
  // The halves are 24 x 15 / 16 = 22.5, giving 23, its negative giving -23, 8 x 15 / 16 = 7.5
  // giving 8, and 5 / 2 = 2.5 giving 3. Other fractions go to the nearest integer: 343 x 15 / 16 =
  // 321.56 gives 322, and 13 x 120 / 96 = 16.25 gives 16. A zero divisor yields -1 instead of a
  // division fault.
  const Case cases[] = {
      {24, 15, 16, 23},   {-24, 15, 16, -23}, {8, 15, 16, 8},   {343, 15, 16, 322}, {13, 15, 16, 12},
      {19, 15, 16, 18},   {16, 15, 16, 15},   {13, 120, 96, 16}, {5, 1, 2, 3},      {5, 0, 2, 0},
      {1, 1, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(toolkit::MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
