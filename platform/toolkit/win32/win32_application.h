// SPDX-License-Identifier: MIT
// The application on plain Win32: a hidden window that owns the forms and carries the task-bar
// button (the application's title and icon), the list of forms it made, the message loop, and
// what the system tells the application as a whole (the session ending, a change of settings).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/native.h"
#include "platform/toolkit/win32/win32_form.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

class TWin32Application final : public TWindow, public native::TNativeApplication, private TFormHost {
 public:
  explicit TWin32Application(native::TApplicationEvents Events);
  ~TWin32Application() override;

  // A form owned by the application's window, with the application's icons.
  std::unique_ptr<TWin32Form> CreateForm(native::TFormEvents Events, const native::TFormDesign& Design);
  void SetMainForm(native::TNativeForm& Form) override;
  // The main form, while it exists; else null.
  TWin32Form* MainForm() const noexcept { return main_form_; }
  // The forms that exist, oldest first.
  const std::vector<TWin32Form*>& Forms() const noexcept { return forms_; }

  void SetTitle(std::string_view Title) override;
  void SetDesktopFileName(std::string_view Name) override;
  // ShutdownBlockReasonCreate on the application's window and every form, as Windows asks each of
  // them.
  void SetSessionEndReason(std::string_view Reason) override;
  // The reason given last, while it stands.
  const std::wstring& SessionEndReason() const noexcept { return session_end_reason_; }
  int Run() override;
  void Terminate(int ExitCode) override;

  // The keys a form handles before its controls (Tab, Enter, Esc): true when Message was handled
  // and must not be dispatched. Every message loop of the program calls it.
  bool PreTranslate(const MSG& Message) const;

  // The application while one exists, else null.
  static TWin32Application* Instance() noexcept;

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  bool IsMainForm(const TWin32Form& Form) const noexcept override { return &Form == main_form_; }
  void FormShowing() override;
  void Minimize() override;
  bool HiddenByMinimize(const TWin32Form& Form) const noexcept override;
  void Forget(const TWin32Form& Form) noexcept override;
  void HideForms();
  void RestoreForms();

  native::TApplicationEvents events_;
  HICON large_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  std::vector<TWin32Form*> forms_;
  TWin32Form* main_form_ = nullptr;
  std::vector<HWND> hidden_for_minimize_;
  std::wstring session_end_reason_;
  bool minimizing_ = false;
};

// The application's window while an application exists, else null.
HWND ApplicationWindow() noexcept;
// TWin32Application::PreTranslate of the application, for message loops outside it.
bool PreTranslateFormKeys(const MSG& Message);

}  // namespace toolkit::win32
