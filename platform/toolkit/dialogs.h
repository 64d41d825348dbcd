// SPDX-License-Identifier: MIT
// Modal message dialogs: the confirmation dialog a program asks with MessageDlg, and the error box
// the application shows for an error that escapes an event handler. While a dialog is up, the
// program's windows take no input. Names no Qt type.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The dialog's type brings its title and icon.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum class TMsgDlgBtn { mbOK, mbCancel };
enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum class TDialogIcon { Warning, Stop, Information, Question };

// A dialog as it is shown: title, icon, text, and buttons from left to right. The first button is
// the default and has the focus; Esc and the close box answer EscapeResult.
struct TDialogRequest {
  std::string Title;
  TDialogIcon Icon = TDialogIcon::Information;
  std::string Text;
  std::vector<TMsgDlgBtn> Buttons;
  TModalResult EscapeResult = TModalResult::mrCancel;

  friend bool operator==(const TDialogRequest&, const TDialogRequest&) = default;
};

// The caption a button shows, and the result it gives.
std::string_view ButtonCaption(TMsgDlgBtn Button) noexcept;
TModalResult ButtonResult(TMsgDlgBtn Button) noexcept;

// The request MessageDlg shows: the type's title and icon, Msg as the text, the buttons in the
// order OK, Cancel; Esc answers Cancel when there is a Cancel button and OK otherwise.
TDialogRequest MessageDlgRequest(std::string_view Msg, TMsgDlgType DlgType,
                                 std::initializer_list<TMsgDlgBtn> Buttons);

// Shows the message dialog, centred on the screen, and returns the button chosen.
TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType,
                        std::initializer_list<TMsgDlgBtn> Buttons);

// Shows a request modally, centred on the screen, and returns the answer; afterwards the focus is
// back on the control that had it. Used by MessageDlg and the error box.
TModalResult ShowDialog(const TDialogRequest& Request);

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
