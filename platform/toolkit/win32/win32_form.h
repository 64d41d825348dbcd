// SPDX-License-Identifier: MIT
// The form's window on plain Win32: a top-level window of our own class, owned by the
// application's window, that scrolls its client area and holds the form's controls. For the
// backend's sources and for tests that drive the windows; ui/ and app/ never include it.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/toolkit/native.h"
#include "platform/toolkit/win32/win32_controls.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

class TWin32Form;

// What a form asks of the application that made it.
class TFormHost {
 public:
  // Whether Form stands for the program (the face names it).
  virtual bool IsMainForm(const TWin32Form& Form) const noexcept = 0;
  // A form is about to show: the application's window (its task-bar button) shows with it.
  virtual void FormShowing() = 0;
  // Hides the forms and minimises the application to its task-bar button.
  virtual void Minimize() = 0;
  // Whether Form is hidden only while the application is minimised.
  virtual bool HiddenByMinimize(const TWin32Form& Form) const noexcept = 0;
  // Form is going.
  virtual void Forget(const TWin32Form& Form) noexcept = 0;

 protected:
  ~TFormHost() = default;
};

// The owner and icons a form is made with.
struct TFormOwner {
  TFormHost& Host;
  // The application's window: it owns the form, so the form has no task-bar button of its own.
  HWND Window;
  // The icons of the title bar and the Alt+Tab switcher; null where there are none.
  HICON LargeIcon;
  HICON SmallIcon;
};

class TWin32Form final : public TWindow, public native::TNativeForm, public TControlHost {
 public:
  TWin32Form(native::TFormEvents Events, const native::TFormDesign& Design, const TFormOwner& Owner);
  ~TWin32Form() override;

  std::unique_ptr<native::TNativeLabel> CreateLabel(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeEdit> CreateEdit(std::string_view Name, int Id,
                                                  std::function<void()> EnteredByTab) override;
  std::unique_ptr<native::TNativeButton> CreateButton(std::string_view Name, int Id,
                                                      std::function<void()> Pressed) override;
  std::string Caption() const override;
  void SetCaption(std::string_view Caption) override;
  void SetBounds(const TBounds& Outer) override;
  void SetFont(const TFont& Font) override;
  int ScreenDpi() const override;
  int LineHeight(const TFont& Font) const override;
  // AdjustWindowRectExForDpi where the system has it (Windows 10 version 1607 on), else the frame
  // at the system's own density, whatever Dpi asks.
  TFrame Frame(int Dpi) const override;
  TBounds WorkArea(const TBounds& Outer) const override;
  void SetClientExtent(int Width, int Height) override;
  void SetTabOrder(std::span<native::TNativeControl* const> Order) override;
  // A UI Automation notification where the system has one, else the text of a polite live
  // region; an announcement that cannot be made is dropped, as the screen shows the same.
  void Announce(std::string_view Message) noexcept override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  // A close request on the window (the close box, Alt+F4, the system menu, the task-bar button's
  // Close), which the face decides. Returns whether the window closed.
  bool RequestClose();

  HWND ClientWindow() const noexcept override { return Handle(); }
  POINT ScrollPosition() const noexcept override { return scroll_; }
  void RememberFocus(HWND Control) noexcept override { focus_ = Control; }
  void MakeWindows(const TWin32Control& Control) override;
  void Forget(const TWin32Control& Control) noexcept override;

  // The keys the form handles itself before a control sees them (Tab, Enter, Esc); true when the
  // message was handled and must not be dispatched.
  bool PreTranslate(const MSG& Message);
  // The live region that carries announcements where UI Automation's notification is missing:
  // made by the first such announcement, so nothing is told when the window shows. Else null.
  HWND Notice() const noexcept { return notice_; }

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  void UpdateScrollBars();
  void ScrollTo(int X, int Y);
  void ScrollBy(int Bar, WPARAM Request);
  TWin32Control* FocusedControl() const;
  void MoveFocus(bool Backward);
  // Takes a control just made: its window is made at once if the form has shown, else when needed.
  template <class TControl>
  std::unique_ptr<TControl> Adopt(std::unique_ptr<TControl> Control);

  native::TFormEvents events_;
  TFormHost& host_;
  HWND owner_;
  std::vector<TWin32Control*> tab_order_;
  std::vector<TWin32Control*> unmade_;  // the controls without a window yet, in the order they were made
  HWND focus_ = nullptr;
  HWND notice_ = nullptr;
  SIZE extent_{};
  POINT scroll_{};
  int updating_scroll_bars_ = 0;
  bool shown_ = false;
};

}  // namespace toolkit::win32
