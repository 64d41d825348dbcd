// SPDX-License-Identifier: MIT
// Forms and controls on plain Win32: a top-level window of our own class that scrolls its client
// area, and the system's STATIC, EDIT and BUTTON controls inside it. For the backend's sources and
// for tests that drive the windows; ui/ and app/ never include it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/toolkit/native.h"
#include "platform/toolkit/win32/win32_tooltip.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

class TWin32Form;

// A label, edit box or button. Its bounds are kept in the form's unscrolled client coordinates;
// the window itself stands where the form's scrolling puts it.
class TWin32Control : public TWindow, public native::TNativeControl {
 public:
  enum class TKind { Label, Edit, Button };

  // Id: the control's number in its window (GetDlgCtrlID), which UI Automation gives as its
  // AutomationId.
  TWin32Control(TWin32Form& Form, TKind Kind, int Id, std::function<void()> Pressed = {});
  ~TWin32Control() override;
  TKind Kind() const noexcept { return kind_; }

  TBounds Bounds() const override { return bounds_; }
  void SetBounds(const TBounds& Bounds) override;
  void SetFont(const TFont& Font) override;
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  int TextWidth(std::string_view Text) const override;
  bool Focused() const override;
  void SetFocus() override;
  void SetAccessibleName(std::string_view Name) override;
  void SetAccessibleDescription(std::string_view Description) override;
  void SetLabelFor(TNativeControl& Control) override;
  void SetDecorative() override;
  void SetWholeTextHint(bool Show) override;
  void Click() override;

  // Moves the window to its bounds less the form's scroll position.
  void Place();
  // Gives the control the focus as Tab does: an edit box's whole text is selected.
  void FocusByTab();
  // The tooltip showing an edit box's whole text, while SetWholeTextHint has it on; else null.
  HWND WholeTextTip() const noexcept { return whole_text_tip_ ? whole_text_tip_->Handle() : nullptr; }

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;
  std::optional<LRESULT> OnReflected(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  TWin32Form& form_;
  TKind kind_;
  std::function<void()> pressed_;
  TBounds bounds_;
  bool placed_ = false;
  TGdiFont font_;
  std::unique_ptr<TWholeTextTip> whole_text_tip_;
};

class TWin32Form final : public TWindow, public native::TNativeForm {
 public:
  explicit TWin32Form(native::TFormEvents Events);
  ~TWin32Form() override;

  std::unique_ptr<native::TNativeControl> CreateLabel(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeControl> CreateEdit(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeControl> CreateButton(std::string_view Name, int Id,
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
  bool Visible() const override;
  bool RequestClose() override;

  // The keys the form handles itself before a control sees them (Tab, Enter, Esc); true when the
  // message was handled and must not be dispatched.
  bool PreTranslate(const MSG& Message);
  // The scroll position: the unscrolled client point shown at the client area's top left.
  POINT ScrollPosition() const noexcept { return scroll_; }
  // The control to give the focus back to when the window is next activated.
  void RememberFocus(HWND Control) noexcept { focus_ = Control; }
  // The live region that carries announcements where UI Automation's notification is missing:
  // made by the first such announcement, so nothing is told when the window shows. Else null.
  HWND Notice() const noexcept { return notice_; }

  // Every form that exists, oldest first; the first is the main form.
  static const std::vector<TWin32Form*>& All() noexcept;

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  std::unique_ptr<native::TNativeControl> Adopt(std::unique_ptr<TWin32Control> Control);
  void UpdateScrollBars();
  void ScrollTo(int X, int Y);
  void ScrollBy(int Bar, WPARAM Request);
  TWin32Control* FocusedControl() const;
  void MoveFocus(bool Backward);

  native::TFormEvents events_;
  std::vector<TWin32Control*> tab_order_;
  HWND focus_ = nullptr;
  HWND notice_ = nullptr;
  SIZE extent_{};
  POINT scroll_{};
  int updating_scroll_bars_ = 0;
  bool shown_ = false;
};

}  // namespace toolkit::win32
