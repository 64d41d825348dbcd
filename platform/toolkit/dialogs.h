// SPDX-License-Identifier: MIT
// Modal message dialogs: the confirmation dialog a program asks with MessageDlg, and the error box
// the application shows for an error that escapes an event handler. While a dialog is up, the
// program's windows take no input. Names no platform type.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/toolkit/types.h"

namespace toolkit {

// The request MessageDlg shows: the type's title and icon, Msg as the text, the buttons in the
// order OK, Cancel; Esc answers Cancel when there is a Cancel button and OK otherwise.
TDialogRequest MessageDlgRequest(std::string_view Msg, TMsgDlgType DlgType,
                                 std::initializer_list<TMsgDlgBtn> Buttons);

// Shows the message dialog, centred on the screen, and returns the button chosen.
TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType,
                        std::initializer_list<TMsgDlgBtn> Buttons);

// The request for the error box: the message by the full-stop rule, the stop icon, one OK button,
// the given title, drawn by the system.
TDialogRequest ErrorBoxRequest(std::string_view Title, std::string_view Message);

// Shows a request modally, centred on the screen, and returns the answer; afterwards the focus is
// back on the control that had it. Used by MessageDlg and the error box.
TModalResult ShowDialog(const TDialogRequest& Request);

// While one lives, Shown is told the text of every dialog as it comes up and an empty text once
// it is answered (scripted dialogs included), so what waits on a dialog can say what it waits on.
class TDialogWatch {
 public:
  explicit TDialogWatch(std::function<void(std::string_view Text)> Shown);
  TDialogWatch(const TDialogWatch&) = delete;
  TDialogWatch& operator=(const TDialogWatch&) = delete;
  ~TDialogWatch();

 private:
  friend TModalResult ShowDialog(const TDialogRequest& Request);
  std::function<void(std::string_view Text)> shown_;
  TDialogWatch* previous_;
};

namespace testing {

// While one of these lives, no dialog is shown: each dialog is recorded and answered with the next
// scripted answer instead. A dialog that finds no answer left gets its escape answer and is
// counted in Unanswered(), so a test learns of it rather than hanging on a real dialog.
class TDialogScript {
 public:
  explicit TDialogScript(std::vector<TModalResult> Answers = {});
  TDialogScript(const TDialogScript&) = delete;
  TDialogScript& operator=(const TDialogScript&) = delete;
  ~TDialogScript();

  void Answer(TModalResult Next) { answers_.push_back(Next); }
  const std::vector<TDialogRequest>& Shown() const noexcept { return shown_; }
  std::size_t Unused() const noexcept { return answers_.size() - next_; }
  std::size_t Unanswered() const noexcept { return unanswered_; }

  TModalResult Take(const TDialogRequest& Request);

 private:
  std::vector<TModalResult> answers_;
  std::size_t next_ = 0;
  std::size_t unanswered_ = 0;
  std::vector<TDialogRequest> shown_;
  TDialogScript* previous_;
};

}  // namespace testing

}  // namespace toolkit
