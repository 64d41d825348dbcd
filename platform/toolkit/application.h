// SPDX-License-Identifier: MIT
// The application object: initialises the toolkit, owns the forms, runs the message loop, shows
// every error that escapes an event handler in the error box and goes on, and ends the loop with
// exit code 0 once the main form has closed. Names no Qt type.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/toolkit/forms.h"

namespace toolkit {

class TApplication {
 public:
  // One at a time; argc and argv must outlive it.
  TApplication(int& argc, char** argv);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Reads the user's decimal separator. It is read again whenever the platform announces a change
  // of the locale settings.
  void Initialize();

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

  // The title of the error box and of the application, derived from the executable's name.
  const std::string& Title() const noexcept { return title_; }
  // The icon of the application's windows, from a resource path such as ":/icons/app.png".
  void SetIcon(std::string_view ResourcePath);
  // The desktop entry that describes the program, such as "org.example.App".
  void SetDesktopFileName(std::string_view Name);

  // The error box: the message by the full-stop rule, the stop icon, one OK button, the
  // application's title; modal, and the focus goes back where it was.
  void ShowException(std::string_view Message);
  // Shows the error held by Error in the error box; never throws.
  void HandleException(std::exception_ptr Error) noexcept;

  // The session is about to end (log-off or shutdown). Asks the main form's close query when the
  // session allows interaction. Returns false when the answer refuses, and the session end must be
  // cancelled; on true the main form's close that follows does not ask again.
  bool QueryEndSession(bool InteractionAllowed);

 private:
  void AddForm(std::unique_ptr<TForm> Form);
  friend class TFormWindow;
  void FormClosed(TForm& Form);

  struct TImpl;
  std::unique_ptr<TImpl> impl_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
};

// The application object while one exists, else null.
TApplication* Application() noexcept;

// Runs an event handler; an error that escapes it is shown in the error box and goes no further,
// so no error ever unwinds through the toolkit's own frames.
template <class THandler>
void RunGuarded(THandler&& Handler) noexcept {
  try {
    std::forward<THandler>(Handler)();
  } catch (...) {
    if (TApplication* application = Application()) application->HandleException(std::current_exception());
  }
}

}  // namespace toolkit
