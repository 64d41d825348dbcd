// SPDX-License-Identifier: MIT
// The application on plain Win32: a hidden window that owns the forms and carries the task-bar
// button (the application's title and icon), the message loop, and what the system tells the
// application as a whole (the session ending, a change of settings).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/toolkit/native.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

class TWin32Form;

class TWin32Application final : public TWindow, public native::TNativeApplication {
 public:
  explicit TWin32Application(native::TApplicationEvents Events);
  ~TWin32Application() override;

  void SetTitle(std::string_view Title) override;
  void SetDesktopFileName(std::string_view Name) override;
  // ShutdownBlockReasonCreate on the application's window and every form, as Windows asks each of
  // them.
  void SetSessionEndReason(std::string_view Reason) override;
  // The reason given last, while it stands.
  const std::wstring& SessionEndReason() const noexcept { return session_end_reason_; }
  int Run() override;
  void Terminate(int ExitCode) override;

  // Hides the forms and minimises the application to its task-bar button; restoring the button
  // shows them again.
  void Minimize();
  bool HidesForMinimize(HWND Form) const;
  // The icon of the executable's first icon resource at the system's large or small size; null
  // where the executable has none.
  HICON Icon(bool Large) const noexcept { return Large ? large_icon_ : small_icon_; }

  static TWin32Application* Instance() noexcept;

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  void HideForms();
  void RestoreForms();
  TWin32Form* MainForm() const;

  native::TApplicationEvents events_;
  HICON large_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  std::vector<HWND> hidden_for_minimize_;
  std::wstring session_end_reason_;
  bool minimizing_ = false;
};

// The application's window while an application exists, else null.
HWND ApplicationWindow() noexcept;
HICON ApplicationIcon(bool Large) noexcept;
// Shows the application's window (its task-bar button) once a form shows.
void ShowApplicationWindow();
// Minimises the application; false when there is none to minimise.
bool MinimizeApplication();
bool HiddenByMinimize(const TWin32Form& Form) noexcept;
// The keys a form handles before its controls (Tab, Enter, Esc): true when Message was handled
// and must not be dispatched. Every message loop of the program calls it.
bool PreTranslateFormKeys(const MSG& Message);

}  // namespace toolkit::win32
