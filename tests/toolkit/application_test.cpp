// SPDX-License-Identifier: MIT
// The application object on the fake backend: the main form, one application at a time, its
// title, the message loop's end, the session's end and the errors that reach it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "tests/toolkit/fake_face.h"

namespace {

using face_test::FakeOf;
using face_test::TTestForm;
using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::TMsgDlgType;

// Tests the application object by playing both the user and the system: steps go in through
// FakeApp() or a form, and the checks read what the fake backend recorded, which dialogs came up
// and how often a handler ran. Steps that need a running message loop go into WhileRunning before
// Run is called, since the fake's Run calls it once and then returns the exit code. The session
// tests add one main form whose close query puts up a message box, with the answers scripted
// beforehand.
class Application : public face_test::FakeApplicationTest {};

TEST_F(Application, TheFirstFormMadeIsTheMainFormAndTheBackendIsTold) {
  TTestForm* first = nullptr;
  TTestForm* second = nullptr;
  App().CreateForm(first);
  App().CreateForm(second);
  EXPECT_EQ(App().MainForm(), first);
  EXPECT_EQ(FakeApp().MainForm(), &first->Native());
}

TEST_F(Application, OnlyOneExistsAtATime) {
  int argc = 1;
  char arg0[] = "second";
  char* argv[] = {arg0, nullptr};
  // A second fake application would have repointed System().Application in its constructor and
  // cleared it in its destructor, so the check below also fails if one was built and then thrown
  // away.
  EXPECT_THROW(toolkit::TApplication(argc, argv), std::logic_error);
  // The first one is untouched.
  EXPECT_EQ(fake::System().Application, &FakeApp());
  EXPECT_EQ(App().Title(), "Pumprate");
}

// From /opt/pump/PumpRATE.v2.bin the folders go, everything from the first dot goes, and PumpRATE
// keeps one capital: "Pumprate".
TEST_F(Application, TheTitleIsTheExecutablesNameAndTheBackendShowsIt) {
  // /opt/pump/PumpRATE.v2.bin
  EXPECT_EQ(App().Title(), "Pumprate");
  EXPECT_EQ(FakeApp().Title(), "Pumprate");
  App().SetDesktopFileName("org.pumprate.Pumprate");
  EXPECT_EQ(FakeApp().DesktopFileName(), "org.pumprate.Pumprate");
}

TEST_F(Application, RunShowsTheMainFormAndItsCloseEndsTheLoopWithZeroAfterItsOwnHandler) {
  TTestForm* main = nullptr;
  TTestForm* other = nullptr;
  App().CreateForm(main);
  App().CreateForm(other);
  int own_handler = 0;
  main->OnClose = [&](toolkit::TObject&) {
    ++own_handler;
    // The exit code is still empty here, so the form's own handler runs before the application
    // ends the loop.
    EXPECT_FALSE(FakeApp().ExitCode().has_value());
  };
  FakeApp().WhileRunning = [&] {
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(other->Visible());
    // Another form's close ends nothing.
    other->Show();
    EXPECT_TRUE(other->Close());
    EXPECT_FALSE(FakeApp().ExitCode().has_value());
    EXPECT_TRUE(FakeOf(*main).CloseBox());
  };
  // The fake's Run returns -1 when Terminate was not called, so 0 shows that the main form's close
  // ended the loop.
  EXPECT_EQ(App().Run(), 0);
  EXPECT_EQ(own_handler, 1);
}

TEST_F(Application, WithoutAFormRunEndsAtOnce) {
  bool ran = false;
  // The flag would be set if the backend's loop were entered; Run has to return 0 without it.
  FakeApp().WhileRunning = [&] { ran = true; };
  EXPECT_EQ(App().Run(), 0);
  EXPECT_FALSE(ran);
}

TEST_F(Application, AnErrorTheBackendReportsIsShownInTheErrorBox) {
  toolkit::ReportError(std::make_exception_ptr(std::runtime_error("escaped from an event")));
  // The exception's text gains a full stop, and the box carries the application's title.
  EXPECT_EQ(Dialogs(), (std::vector<TDialogRequest>{{"Pumprate", TDialogIcon::Stop, "escaped from an event.",
                                                     {TMsgDlgBtn::mbOK}, TModalResult::mrOk,
                                                     toolkit::TDialogStyle::SystemBox}}));
}

TEST_F(Application, ASettingChangeRunsTheHandlerGuarded) {
  int changes = 0;
  App().OnSettingChange = [&](toolkit::TObject& Sender) {
    EXPECT_EQ(&Sender, &App());
    // Only the second change throws, so the single dialog below belongs to it and the exception
    // must not leave SettingChange.
    if (++changes == 2) throw std::runtime_error("no locale");
  };
  FakeApp().SettingChange();
  FakeApp().SettingChange();
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Dialogs()[0].Text, "no locale.");
}

// ---- The session's end -----------------------------------------------------------------------

class SessionEnd : public face_test::FakeApplicationTest {
 protected:
  void SetUp() override {
    FakeApplicationTest::SetUp();
    // The application's first form is its main form, the one the session's end closes.
    App().CreateForm(form_);
    // The rating window's question.
    form_->OnCloseQuery = [this](toolkit::TObject&, bool& CanClose) {
      // Counted before the box comes up, so a refused close counts as asked too.
      ++asked_;
      CanClose = toolkit::MessageDlg("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                     {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == TModalResult::mrOk;
    };
  }
  // Runs Act in the message loop and returns the program's exit code (-1 while it runs on).
  int Running(const std::function<void()>& Act) {
    FakeApp().WhileRunning = Act;
    return App().Run();
  }
  // The fake pairs answers with dialogs by position in System().Dialogs, so a script set after
  // dialogs have been recorded needs that list cleared first.
  static void Answer(std::vector<TModalResult> Answers) { fake::System().Answers = std::move(Answers); }

  TTestForm& Form() { return *form_; }
  int Asked() const { return asked_; }

 private:
  TTestForm* form_ = nullptr;
  int asked_ = 0;
};

TEST_F(SessionEnd, TheQuestionIsAskedOnceAndItsAnswerStandsForEveryWindowAsked) {
  for (const TModalResult answer : {TModalResult::mrCancel, TModalResult::mrOk}) {
    SCOPED_TRACE(answer == TModalResult::mrOk ? "OK" : "Cancel");
    // Puts this round's question back at position 0, where its single answer stands.
    fake::System().Dialogs.clear();
    Answer({answer});
    // The fixture's count runs on through both rounds, so each round compares with its own start.
    const int before = Asked();
    const bool agreed = answer == TModalResult::mrOk;
    EXPECT_EQ(FakeApp().QueryEndSession(true), agreed);
    EXPECT_EQ(FakeApp().QueryEndSession(true), agreed);  // another of the program's windows
    EXPECT_EQ(Asked(), before + 1);
    // Ends the round: the remembered answer is dropped, otherwise the first round's Cancel would
    // stand for the second.
    FakeApp().EndSessionCancelled();
  }
}

TEST_F(SessionEnd, WhileTheQuestionIsUpTheSystemIsToldWhatTheEndWaitsOn) {
  Answer({TModalResult::mrCancel});
  EXPECT_FALSE(FakeApp().QueryEndSession(true));
  // The empty second entry takes the reason back once the box is answered.
  EXPECT_EQ(FakeApp().SessionEndReasons(), (std::vector<std::string>{"确实要退出程序吗？", ""}));
}

TEST_F(SessionEnd, ARefusedEndKeepsTheProgramRunningAndTheNextEndAsksAgain) {
  // The first end takes Cancel and the second takes OK; the cancellation between them is what
  // makes the program ask again.
  Answer({TModalResult::mrCancel, TModalResult::mrOk});
  EXPECT_EQ(Running([&] {
              EXPECT_FALSE(FakeApp().QueryEndSession(true));
              FakeApp().EndSessionCancelled();
              EXPECT_TRUE(Form().Visible());
              EXPECT_TRUE(FakeApp().QueryEndSession(true));
              FakeApp().SessionEnding();
            }),
            0);
  EXPECT_EQ(Asked(), 2);
}

TEST_F(SessionEnd, AnAgreedEndClosesTheMainFormWithoutAskingAgain) {
  Answer({TModalResult::mrOk});
  EXPECT_EQ(Running([&] {
              EXPECT_TRUE(FakeApp().QueryEndSession(true));
              // This close would normally run the close query; the OK given just before stands for
              // it, so the count stays at 1.
              FakeApp().SessionEnding();
              EXPECT_FALSE(Form().Visible());
            }),
            0);
  EXPECT_EQ(Asked(), 1);
}

TEST_F(SessionEnd, AnEndThatAllowsNoQuestionClosesUnasked) {
  EXPECT_EQ(Running([&] {
              // False means that no interaction is allowed: the end is agreed to without running
              // the close query, so no dialog is recorded.
              EXPECT_TRUE(FakeApp().QueryEndSession(false));
              FakeApp().SessionEnding();
            }),
            0);
  EXPECT_EQ(Asked(), 0);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(SessionEnd, AnAgreedEndThatWasCancelledLeavesTheNextCloseToAsk) {
  Answer({TModalResult::mrOk, TModalResult::mrCancel});
  EXPECT_TRUE(FakeApp().QueryEndSession(true));
  FakeApp().EndSessionCancelled();
  Form().Show();
  // The earlier OK went with the cancelled end, so this close asks anew, takes the scripted Cancel
  // and leaves the form visible.
  EXPECT_FALSE(Form().Close());
  EXPECT_EQ(Asked(), 2);
  EXPECT_TRUE(Form().Visible());
}

TEST_F(SessionEnd, TheSessionEndingWithoutAQuestionBeforeClosesUnasked) {
  // The system may end the session without asking first (a forced log-off).
  EXPECT_EQ(Running([&] { FakeApp().SessionEnding(); }), 0);
  EXPECT_EQ(Asked(), 0);
}

}  // namespace
