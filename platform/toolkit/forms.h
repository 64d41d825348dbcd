// SPDX-License-Identifier: MIT
// Forms and their controls: a window holding labels, single-line edit boxes and push buttons at
// fixed pixel positions, with click, close-query and close events. Names no platform type: the
// native window and controls behind these objects belong to the backend (native.h).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/types.h"

namespace toolkit {

namespace native {
class TNativeControl;
class TNativeForm;
}  // namespace native

class TForm;

class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  ~TControl() override;

  const std::string& Name() const noexcept { return name_; }
  // Where the control is; a label may be wider than asked (see TLabel).
  TBounds Bounds() const;
  // The bounds last asked for.
  const TBounds& RequestedBounds() const noexcept { return requested_; }
  void SetBounds(const TBounds& Bounds);
  // A font of the control's own; without one it uses its window's font.
  const std::optional<TFont>& Font() const noexcept { return font_; }
  void SetFont(const TFont& Font);
  bool Focused() const;
  void SetFocus();
  // What a screen reader announces for the control.
  void SetAccessibleName(std::string_view Name);
  void SetAccessibleDescription(std::string_view Description);

  native::TNativeControl& Native() const noexcept { return *native_; }

 protected:
  TControl(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeControl> Native);
  // Fits the control to its caption once its window is placed; nothing by default.
  virtual void AdjustSize() {}
  // Asks the window to fit the control again after a change, once the window is placed.
  void Refit();

 private:
  friend class TForm;
  TForm& owner_;
  std::string name_;
  std::unique_ptr<native::TNativeControl> native_;
  TBounds requested_;
  std::optional<TFont> font_;
};

// A caption. It is at least as large as its bounds and wide enough to show its whole caption up to
// the last visible character (trailing spaces may be cut).
class TLabel final : public TControl {
 public:
  TLabel(TForm& Owner, std::string Name);
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // The control the label names: a screen reader reads the label as that control's label.
  void SetFocusControl(TControl& Control);
  // Marks the label as drawn decoration, such as a rule of underscores: a screen reader passes
  // over it as a separator instead of reading its characters. The label looks the same.
  void SetDecorative();

 private:
  void AdjustSize() override;
};

// A single-line edit box with no length limit.
class TEdit final : public TControl {
 public:
  TEdit(TForm& Owner, std::string Name);
  std::string Text() const;
  void SetText(std::string_view Text);
  // While the text is wider than the box, resting the pointer on the box shows the whole text in
  // a tooltip; the box keeps its size and shows the text's beginning.
  void SetWholeTextHint(bool Show);
};

// A push button. A click, Enter or Space while it has the focus presses it. It is never the
// window's default or cancel button.
class TButton final : public TControl {
 public:
  TButton(TForm& Owner, std::string Name);
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // Presses the button as a click does.
  void Click();

  TNotifyEvent OnClick;

 private:
  void Pressed();
};

// A top-level window. Its controls sit in a client area that scrolls when the window is smaller
// than the controls' extent. Every close request (Close(), the close box, Alt+F4, the system
// menu, the session ending) asks OnCloseQuery first and closes only when CanClose stays true;
// OnClose follows once the window has closed.
class TForm : public TObject {
 public:
  TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  ~TForm() override;

  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // Screen position and outer size, frame and title bar included.
  void SetBounds(const TBounds& Outer);
  // The window's font, used by every control without a font of its own.
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& Font);

  // Creates a control of the form, which owns it.
  template <class TControlClass>
  TControlClass* CreateControl(std::string Name) {
    auto control = std::make_unique<TControlClass>(*this, std::move(Name));
    TControlClass* result = control.get();
    Adopt(std::move(control));
    return result;
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const noexcept { return controls_; }

  // Tab and Shift+Tab move through exactly these controls, in this order.
  void SetTabOrder(std::span<TControl* const> Order);
  // The control that has the focus when the window is first shown.
  void SetActiveControl(TControl& Control);
  // Tells a screen reader Message once, politely, as news about the window (the results of a
  // command, say); the focus stays where it is and nothing on the screen changes.
  void Announce(std::string_view Message);

  void Show();
  bool Visible() const;
  // The close request, as the close box makes it. Returns whether the window closed.
  bool Close();
  // Asks OnCloseQuery ahead of a close that is coming (the session ending), or with MayAsk false
  // takes the close as agreed unasked. Once agreed, the close that follows does not ask again,
  // until ForgetCloseAgreement.
  bool ConfirmClose(bool MayAsk = true);
  // The close agreed by ConfirmClose did not come (the session end was cancelled): the next
  // close request asks again.
  void ForgetCloseAgreement() noexcept { close_confirmed_ = false; }

  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnClose;

  native::TNativeForm& Native() const noexcept { return *native_; }

 protected:
  // Fits the window to this screen once its controls are in place: the window's font is scaled by
  // the screen's dots per inch over 96; when a line of text in that font is then not
  // DesignTextHeight pixels high, every control's position, size and font and the window's font
  // are scaled by the measured height over DesignTextHeight. The outer size stays as designed.
  void ScaleForScreen(int DesignTextHeight);

 private:
  friend class TControl;
  void Adopt(std::unique_ptr<TControl> Control);
  bool QueryClose();
  void Closed();
  // Labels are fitted to their captions once, when the window is first shown (so each is measured
  // once, at the size it will have), and again on every change after that.
  void Refit(TControl& Control);
  void UpdateClientExtent();

  TFont font_;
  bool placed_ = false;
  bool close_confirmed_ = false;
  bool querying_ = false;
  TControl* active_control_ = nullptr;
  std::unique_ptr<native::TNativeForm> native_;
  std::vector<std::unique_ptr<TControl>> controls_;  // declared last: the controls go first
};

// Win32's MulDiv: a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) noexcept;

}  // namespace toolkit
