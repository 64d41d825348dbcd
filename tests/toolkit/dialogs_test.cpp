// SPDX-License-Identifier: MIT
// What a dialog says and which buttons it has, as the face asks the backend to show it, and the
// ways a dialog is watched or scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/dialogs.h"
#include "tests/toolkit/fake_face.h"

namespace {

using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TDialogStyle;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::TMsgDlgType;

// Checks dialogs at two levels. The request tests build a TDialogRequest and compare its title,
// icon, buttons, escape answer and style without showing anything. The Dialogs tests call
// MessageDlg, which passes through the fake backend unless a TDialogScript answers first, and read
// back what fake::System() recorded. The rows of TypeCase pair each message type with the title
// and icon it must give.
struct TypeCase {
  const char* Name;
  TMsgDlgType Type;
  const char* Title;
  TDialogIcon Icon;
  const char* IconName;  // what a screen reader calls the icon
};

class MessageDlgType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(MessageDlgType, GivesItsTitleAndIcon) {
  const TypeCase& c = GetParam();
  const TDialogRequest request = toolkit::MessageDlgRequest("Text", c.Type, {TMsgDlgBtn::mbOK});
  EXPECT_EQ(request.Title, c.Title);
  EXPECT_EQ(request.Icon, c.Icon);
  EXPECT_EQ(toolkit::DialogIconName(request.Icon), c.IconName);
  EXPECT_EQ(request.Style, TDialogStyle::Toolkit);
}

// The lambda names each test after its row, so Name must be unique and hold only characters
// GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, MessageDlgType,
    ::testing::Values(TypeCase{"warning", TMsgDlgType::mtWarning, "Warning", TDialogIcon::Warning, "警告"},
                      TypeCase{"error", TMsgDlgType::mtError, "Error", TDialogIcon::Stop, "错误"},
                      TypeCase{"information", TMsgDlgType::mtInformation, "Information", TDialogIcon::Information,
                               "信息"},
                      TypeCase{"confirmation", TMsgDlgType::mtConfirmation, "Confirm", TDialogIcon::Question, "询问"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The whole request is compared, so a change to any field shows here. The escape answer is Cancel
// because that button is present, wherever it was listed.
TEST(MessageDlgRequest, ConfirmationHasTheConfirmTitleQuestionIconAndOkThenCancel) {
  // The buttons listed Cancel first: the dialog puts them in its own order all the same.
  EXPECT_EQ(toolkit::MessageDlgRequest("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                       {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbOK}),
            (TDialogRequest{"Confirm", TDialogIcon::Question, "确实要退出程序吗？",
                            {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, TModalResult::mrCancel, TDialogStyle::Toolkit}));
}

// Three button lists are tried: OK alone, Cancel alone and none. An empty list must still give a
// dialog that can be answered, so it gets an OK button.
TEST(MessageDlgRequest, EscapeAnswersCancelWhereThereIsOneAndOkOtherwise) {
  const auto only_ok = toolkit::MessageDlgRequest("a", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
  EXPECT_EQ(only_ok.Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
  EXPECT_EQ(only_ok.EscapeResult, TModalResult::mrOk);
  const auto only_cancel = toolkit::MessageDlgRequest("a", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbCancel});
  EXPECT_EQ(only_cancel.Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbCancel});
  EXPECT_EQ(only_cancel.EscapeResult, TModalResult::mrCancel);
  // No button listed: OK.
  const auto none = toolkit::MessageDlgRequest("a", TMsgDlgType::mtInformation, {});
  EXPECT_EQ(none.Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK});
  EXPECT_EQ(none.EscapeResult, TModalResult::mrOk);
}

// The message goes in without its full stop and comes out with one; unlike MessageDlg's requests,
// the style is SystemBox.
TEST(ErrorBoxRequest, HasTheStopIconOneOkButtonAndTheFullStopAndIsTheSystemsBox) {
  EXPECT_EQ(toolkit::ErrorBoxRequest("pumprate", "'abc' is not a valid floating point value"),
            (TDialogRequest{"pumprate", TDialogIcon::Stop, "'abc' is not a valid floating point value.",
                            {TMsgDlgBtn::mbOK}, TModalResult::mrOk, TDialogStyle::SystemBox}));
}

TEST(DialogText, WrapsAtHalfTheScreensWidth) {
  EXPECT_EQ(toolkit::DialogTextWrapWidth(1920), 960);
  EXPECT_EQ(toolkit::DialogTextWrapWidth(1366), 683);
  // An odd width rounds down: 1025 / 2 gives 512.
  EXPECT_EQ(toolkit::DialogTextWrapWidth(1025), 512);
}

class Dialogs : public face_test::FakeApplicationTest {};

TEST_F(Dialogs, MessageDlgShowsTheRequestThroughTheBackendAndReturnsItsAnswer) {
  // One answer for two dialogs: the first call takes it, and the second finds the list used up, so
  // the fake returns the request's EscapeResult, here Cancel.
  fake::System().Answers = {TModalResult::mrOk};
  EXPECT_EQ(toolkit::MessageDlg("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}),
            TModalResult::mrOk);
  // Closed otherwise than by a button: the escape answer.
  EXPECT_EQ(toolkit::MessageDlg("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}),
            TModalResult::mrCancel);
  ASSERT_EQ(fake::System().Dialogs.size(), 2u);
  // What reached the backend must equal what MessageDlgRequest builds from the same arguments,
  // which ties this path to the request tests above.
  EXPECT_EQ(fake::System().Dialogs[0], toolkit::MessageDlgRequest("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                                                  {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}));
}

TEST_F(Dialogs, AScriptAnswersInPlaceOfTheBackendAndCountsWhatItCouldNotAnswer) {
  // The script is in force while this object lives. It holds one answer for the two dialogs that
  // follow.
  toolkit::testing::TDialogScript script({TModalResult::mrCancel});
  EXPECT_EQ(toolkit::MessageDlg("a", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}),
            TModalResult::mrCancel);
  // The script has run out, so the dialog gets its escape answer, OK as its only button, and
  // counts as unanswered.
  EXPECT_EQ(toolkit::MessageDlg("b", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}), TModalResult::mrOk);
  EXPECT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Unused(), 0u);
  EXPECT_EQ(script.Unanswered(), 1u);
  // Nothing recorded by the fake means the script stood in for the backend both times.
  EXPECT_TRUE(fake::System().Dialogs.empty());
}

TEST_F(Dialogs, AWatchIsToldEveryDialogsTextAsItComesUpAndNothingOnceAnswered) {
  std::vector<std::string> told;
  std::vector<std::string> told_while_up;
  // The fake calls Asked while the dialog counts as up, so this copy holds what the watch had been
  // told before any answer was given.
  fake::System().Asked = [&](const TDialogRequest&) { told_while_up = told; };
  {
    toolkit::TDialogWatch watch([&](std::string_view text) { told.emplace_back(text); });
    toolkit::MessageDlg("确实要退出程序吗？", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK});
  }
  // Without this the unwatched dialog would overwrite told_while_up with the later state of told,
  // which also holds the empty text sent after the answer.
  fake::System().Asked = nullptr;
  toolkit::MessageDlg("unwatched", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK});
  EXPECT_EQ(told_while_up, std::vector<std::string>{"确实要退出程序吗？"});
  // The empty second entry is the notice that the dialog has been answered.
  EXPECT_EQ(told, (std::vector<std::string>{"确实要退出程序吗？", ""}));
}

}  // namespace
