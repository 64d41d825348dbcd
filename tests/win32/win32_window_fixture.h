// SPDX-License-Identifier: MIT
// What the Win32 window tests share: the rating window as the program makes it, shown and active,
// the thread's messages run as the program's loop runs them, and key presses through the system's
// input queue.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/float_text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/win32/win32_application.h"
#include "platform/toolkit/win32/win32_controls.h"
#include "platform/toolkit/win32/win32_form.h"
#include "ui/rating_window.h"

namespace win32_test {

inline toolkit::win32::TWin32Control& NativeOf(const toolkit::TControl* Control) {
  return dynamic_cast<toolkit::win32::TWin32Control&>(Control->Native());
}
inline toolkit::win32::TWin32Edit& NativeOf(const toolkit::TEdit* Edit) {
  return dynamic_cast<toolkit::win32::TWin32Edit&>(Edit->Native());
}
inline HWND Handle(const toolkit::TControl* Control) { return NativeOf(Control).Handle(); }
inline HWND Handle(const toolkit::TForm& Form) {
  return static_cast<toolkit::win32::TWin32Form&>(Form.Native()).Handle();
}

// Runs the thread's messages as the program's loop does, for a while or until Done holds.
inline void Pump(std::chrono::milliseconds For, const std::function<bool()>& Done = {}) {
  const auto end = std::chrono::steady_clock::now() + For;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // left for the test to see
        return;
      }
      if (toolkit::win32::PreTranslateFormKeys(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if ((Done && Done()) || std::chrono::steady_clock::now() >= end) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Presses keys as the keyboard does, through the system's input queue, each with Modifier held.
inline void Keys(std::initializer_list<WORD> Keys, WORD Modifier = 0) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (Modifier != 0) add(Modifier, false);
  for (WORD key : Keys) {
    add(key, false);
    add(key, true);
  }
  if (Modifier != 0) add(Modifier, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Pump(std::chrono::milliseconds(150));
}

inline std::pair<DWORD, DWORD> Selection(HWND Edit) {
  DWORD start = 0, end = 0;
  SendMessageW(Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// Runs Act inside the Confirm dialog's modal loop once it shows; returns the dialog's answer.
inline toolkit::TModalResult WithConfirm(const std::function<void(HWND)>& Act) {
  static std::function<void(HWND)> act;
  act = Act;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = FindWindowW(L"#32770", L"Confirm");
    if (dialog == nullptr || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, id);
    act(dialog);
  });
  return toolkit::MessageDlg("确实要退出程序吗？", toolkit::TMsgDlgType::mtConfirmation,
                             {toolkit::TMsgDlgBtn::mbOK, toolkit::TMsgDlgBtn::mbCancel});
}

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    application_ = std::make_unique<toolkit::TApplication>(argc_, argv_);
    rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.'));
    // The application's main form, as the program makes it.
    App().CreateForm(form_);
    form_->Show();
    SetForegroundWindow(Handle(*form_));
    Pump(std::chrono::seconds(5), [&] { return GetForegroundWindow() == Handle(*form_) && Form().Edit1->Focused(); });
    ASSERT_EQ(GetForegroundWindow(), Handle(*form_));
  }
  void TearDown() override { application_.reset(); }

  TForm1& Form() { return *form_; }
  toolkit::TApplication& App() { return *application_; }
  HWND Window() { return Handle(*form_); }
  static HWND Focus() { return GetFocus(); }

 private:
  int argc_ = 1;
  char arg0_[24] = "win32_window_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<toolkit::TApplication> application_;
  TForm1* form_ = nullptr;
};

}  // namespace win32_test
