// SPDX-License-Identifier: MIT
// What a message dialog says and which buttons it has, the same on every platform; the backend
// draws it.
#include "platform/toolkit/dialogs.h"

#include <algorithm>
#include <string>

#include "platform/toolkit/guarded.h"
#include "platform/toolkit/native.h"
#include "platform/toolkit/text_rules.h"

namespace toolkit {

namespace {
// Builds dialog requests and sends them through ShowDialog, the one point where watches and test
// scripts step in. Each of these pointers is the top of a stack: a constructor saves the current
// one and puts itself in its place, and the destructor puts the saved one back. Objects must
// therefore be destroyed in the reverse order of their creation, as locals are.
testing::TDialogScript* active_script = nullptr;
TDialogWatch* active_watch = nullptr;
}  // namespace

TDialogRequest MessageDlgRequest(std::string_view Msg, TMsgDlgType DlgType,
                                 std::initializer_list<TMsgDlgBtn> Buttons) {
  TDialogRequest request;
  switch (DlgType) {
    case TMsgDlgType::mtWarning: request.Title = "Warning"; request.Icon = TDialogIcon::Warning; break;
    case TMsgDlgType::mtError: request.Title = "Error"; request.Icon = TDialogIcon::Stop; break;
    case TMsgDlgType::mtInformation: request.Title = "Information"; request.Icon = TDialogIcon::Information; break;
    case TMsgDlgType::mtConfirmation: request.Title = "Confirm"; request.Icon = TDialogIcon::Question; break;
  }
  request.Text = std::string(Msg);
  // The buttons stand in one fixed order, whatever order the caller lists them in.
  for (TMsgDlgBtn button : {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel})
    if (std::find(Buttons.begin(), Buttons.end(), button) != Buttons.end()) request.Buttons.push_back(button);
  // An empty list still gives a dialog that can be answered.
  if (request.Buttons.empty()) request.Buttons.push_back(TMsgDlgBtn::mbOK);
  const bool has_cancel =
      std::find(request.Buttons.begin(), request.Buttons.end(), TMsgDlgBtn::mbCancel) != request.Buttons.end();
  // For example, a list of mbCancel, mbOK gives the buttons OK, Cancel and mrCancel for Esc; mbOK
  // alone gives the result of OK.
  request.EscapeResult = has_cancel ? TModalResult::mrCancel : ButtonResult(request.Buttons.front());
  return request;
}

TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType, std::initializer_list<TMsgDlgBtn> Buttons) {
  return ShowDialog(MessageDlgRequest(Msg, DlgType, Buttons));
}

TDialogRequest ErrorBoxRequest(std::string_view Title, std::string_view Message) {
  TDialogRequest request;
  request.Title = std::string(Title);
  request.Icon = TDialogIcon::Stop;
  request.Text = ErrorBoxText(Message);
  request.Buttons = {TMsgDlgBtn::mbOK};
  request.EscapeResult = TModalResult::mrOk;
  request.Style = TDialogStyle::SystemBox;
  return request;
}

TModalResult ShowDialog(const TDialogRequest& Request) {
  // Kept in a local so that the watch told of the text is also the one told of the answer.
  TDialogWatch* const watch = active_watch;
  if (watch != nullptr && watch->shown_) watch->shown_(Request.Text);
  // A destructor reports the end, so the watch hears of it on both returns below and also when
  // showing the dialog throws.
  struct TAnswered {
    TDialogWatch* watch;
    ~TAnswered() {
      // Guarded because an exception leaving a destructor would terminate the program.
      if (watch != nullptr && watch->shown_) RunGuarded([&] { watch->shown_({}); });
    }
  } answered{watch};
  // Tested after the watch has been told, so scripted dialogs reach it just as real ones do.
  if (active_script != nullptr) return active_script->Take(Request);
  return native::ShowDialog(Request);
}

TDialogWatch::TDialogWatch(std::function<void(std::string_view Text)> Shown)
    : shown_(std::move(Shown)), previous_(active_watch) {
  active_watch = this;
}

TDialogWatch::~TDialogWatch() { active_watch = previous_; }

namespace testing {

TDialogScript::TDialogScript(std::vector<TModalResult> Answers)
    : answers_(std::move(Answers)), previous_(active_script) {
  active_script = this;
}

TDialogScript::~TDialogScript() { active_script = previous_; }

TModalResult TDialogScript::Take(const TDialogRequest& Request) {
  // Recorded before the answer is chosen, so dialogs beyond the script's end are in the list too.
  // With one answer and two dialogs, the second gets its EscapeResult, Unanswered() is 1 and
  // Unused() is 0.
  shown_.push_back(Request);
  if (next_ < answers_.size()) return answers_[next_++];
  ++unanswered_;
  return Request.EscapeResult;
}

}  // namespace testing

}  // namespace toolkit
