// SPDX-License-Identifier: MIT
// The application object: initialises the platform's side, owns the forms, runs the message loop,
// shows every error that escapes an event handler in the error box and goes on, and ends the loop
// with exit code 0 once the main form has closed. Names no platform type.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/toolkit/forms.h"

namespace toolkit {

namespace native {
class TNativeApplication;
}  // namespace native

// The program's answer to the session ending. The system may ask each of the program's windows,
// in any order, one after another or while the question is still up; the program asks the user
// once per session end, and that answer stands for every window asked until the session end is
// over. A session end that did not happen (Cancelled) makes the next one ask again.
class TSessionEndAgreement {
 public:
  // Whether the session may end. Ask asks the question and returns the answer; with MayAsk false
  // (a session end that allows no question) it must take the end as agreed. A window asked while
  // the question is up agrees: the session ends only if every window agrees, so the question's
  // answer decides for the program.
  bool Query(bool InteractionAllowed, const std::function<bool(bool MayAsk)>& Ask);
  void Cancelled() noexcept { state_ = TState::Open; }
  bool Agreed() const noexcept { return state_ == TState::Agreed; }

 private:
  enum class TState { Open, Asking, Agreed, Refused };
  TState state_ = TState::Open;
};

class TApplication : public TObject {
 public:
  // One at a time (a second one throws std::logic_error); argc and argv must outlive it. The application's icon is the program's own
  // icon resource (see native.h).
  TApplication(int& argc, char** argv);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication() override;

  // Creates a form owned by the application; the first one created is the main form.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference) {
    auto form = std::make_unique<TFormClass>();
    Reference = form.get();
    AddForm(std::move(form));
  }
  TForm* MainForm() const noexcept { return main_form_; }

  // Shows the main form and runs the message loop until the main form has closed. Returns the
  // program's exit code.
  int Run();
  // Ends the message loop with the exit code.
  void Terminate(int ExitCode = 0);

  // The title of the error box and of the application, derived from the executable's name.
  const std::string& Title() const noexcept { return title_; }
  // The desktop entry that describes the program, such as "org.example.App", where the platform
  // has one.
  void SetDesktopFileName(std::string_view Name);

  // The error box: the message by the full-stop rule, the stop icon, one OK button, the
  // application's title; modal, and the focus goes back where it was.
  void ShowException(std::string_view Message);
  // Shows the error held by Error in the error box; never throws.
  void HandleException(std::exception_ptr Error) noexcept;

  // The session is about to end (log-off or shutdown). Asks the main form's close query when the
  // session allows interaction, once for however many of the program's windows the system asks
  // (TSessionEndAgreement); while the question is up the platform shows it as what holds the
  // session's end. Returns false when the answer refuses, and the session end must be cancelled;
  // on true the main form's close that follows does not ask again.
  bool QueryEndSession(bool InteractionAllowed);
  // The session end asked about was cancelled after all: the next close asks again.
  void EndSessionCancelled();
  // The session ends now: the main form closes as agreed, without asking.
  void SessionEnding();

  // The system announced a change of its settings (the user's locale among them).
  TNotifyEvent OnSettingChange;

 private:
  void AddForm(std::unique_ptr<TForm> Form);
  void SettingChanged();

  std::unique_ptr<native::TNativeApplication> native_;
  std::string title_;
  TSessionEndAgreement session_end_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
};

}  // namespace toolkit
