// SPDX-License-Identifier: MIT
// Labels, edit boxes and buttons on plain Win32: the system's STATIC, EDIT and BUTTON controls,
// one class for each, over what they do alike. For the backend's sources and for tests that drive
// the windows; ui/ and app/ never include it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit/native.h"
#include "platform/toolkit/win32/win32_tooltip.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

class TWin32Control;

// What a control asks of the window it sits in.
class TControlHost {
 public:
  virtual HWND ClientWindow() const noexcept = 0;
  // The scroll position: the unscrolled client point shown at the client area's top left.
  virtual POINT ScrollPosition() const noexcept = 0;
  // The control to give the focus back to when the window is next activated.
  virtual void RememberFocus(HWND Control) noexcept = 0;
  // Makes the windows of Control and of every control made before it that has none yet, in the
  // order the controls were made.
  virtual void MakeWindows(const TWin32Control& Control) = 0;
  // Control is going.
  virtual void Forget(const TWin32Control& Control) noexcept = 0;

 protected:
  ~TControlHost() = default;
};

// What a label, edit box and button do alike. Its bounds are kept in the host's unscrolled client
// coordinates; the window itself stands where the host's scrolling puts it.
//
// The control's window is made when first needed (to be focused, told to a screen reader, shown),
// at the latest as its host first shows: until then its bounds, font and text are only noted, and
// the window is made with them, as the form designed it, rather than made and then moved,
// resized, given a font and a text one by one. The host makes the windows in the order the
// controls were made, which is their tab and reading order. Handle() is null until then.
class TWin32Control : public TWindow, public virtual native::TNativeControl {
 public:
  ~TWin32Control() override;

  TBounds Bounds() const override { return bounds_; }
  void SetBounds(const TBounds& Bounds) override;
  void SetFont(const TFont& Font) override;
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  bool Focused() const override;
  void SetFocus() override;
  void SetAccessibleName(std::string_view Name) override;
  void SetAccessibleDescription(std::string_view Description) override;

  // Moves the window to its bounds less the host's scroll position.
  void Place();
  // Makes the control's window, unless it has one; for the host.
  void Make();
  // The control's window, made now (with those made before it) if it has none yet.
  HWND HandleNeeded();
  // Gives the control the focus as Tab does.
  virtual void FocusByTab();
  // Enter while the control has the focus, which the window handles before the control sees it:
  // nothing, but on a button.
  virtual void EnterPressed() {}

 protected:
  // Id: the control's number in its window (GetDlgCtrlID), which UI Automation gives as its
  // AutomationId.
  TWin32Control(TControlHost& Host, const wchar_t* ClassName, DWORD ExStyle, DWORD Style, int Id);
  HFONT Font() const noexcept { return font_.Handle(); }
  // The window has just been made, with the bounds, font and text noted so far.
  virtual void Made() {}

 private:
  TControlHost& host_;
  const wchar_t* class_name_;
  DWORD ex_style_;
  DWORD style_;
  int id_;
  TBounds bounds_;
  bool placed_ = false;
  TGdiFont font_;
  TFont font_description_;  // what font_ was made from
  std::wstring text_;       // the text, while there is no window to hold it
};

// One line, the caption as it is: no word wrap, no "&" mnemonic; window text on button face. A
// decorative label (a rule of underscores) keeps its caption but is drawn as one line: the font's
// underline, from the label's left edge to where its characters end or the label does, whole at
// every density, where the characters' own strokes need not join.
class TWin32Label final : public TWin32Control, public native::TNativeLabel {
 public:
  TWin32Label(TControlHost& Host, int Id);
  int TextWidth(std::string_view Text) const override;
  void SetLabelFor(native::TNativeControl& Control) override;
  void SetDecorative() override;
  // The rectangle a decorative label draws its line in, in its client area; empty for another.
  RECT RuleLine() const;

 protected:
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;
  std::optional<LRESULT> OnReflected(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  void PaintRule();
  bool decorative_ = false;
};

// A single-line edit box without a length limit. Entering it by Tab runs EnteredByTab once the
// box has the focus.
class TWin32Edit final : public TWin32Control, public native::TNativeEdit {
 public:
  TWin32Edit(TControlHost& Host, int Id, std::function<void()> EnteredByTab);
  // EM_SETSEL from the end back to the start: the caret, and with it the box's view, at the start.
  void SelectWholeText() override;
  void SetWholeTextHint(bool Show) override;
  void FocusByTab() override;
  // The tooltip showing the whole text, while SetWholeTextHint has it on (made now if the pointer
  // has not yet been on the box); else null.
  HWND WholeTextTip();

 protected:
  void Made() override;
  std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  TWholeTextTip& MadeWholeTextTip();

  std::function<void()> entered_by_tab_;
  bool whole_text_hint_ = false;
  // Made when first needed: until the pointer comes onto the box, nothing needs the tip, and
  // making it would hold back the window's start.
  std::unique_ptr<TWholeTextTip> whole_text_tip_;
};

// A plain push button, never the window's default one: a click, Space, or Enter while it has the
// focus presses it.
class TWin32Button final : public TWin32Control, public native::TNativeButton {
 public:
  TWin32Button(TControlHost& Host, int Id, std::function<void()> Pressed);
  void Click() override;
  void EnterPressed() override { Click(); }

 protected:
  std::optional<LRESULT> OnReflected(UINT Message, WPARAM WParam, LPARAM LParam) override;

 private:
  std::function<void()> pressed_;
};

}  // namespace toolkit::win32
