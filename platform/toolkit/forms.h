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
class TNativeButton;
class TNativeControl;
class TNativeEdit;
class TNativeForm;
class TNativeLabel;
}  // namespace native

// Win32's MulDiv: a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) noexcept;

// How a layout drawn in pixels of a 96-dpi screen stands on a screen of Dpi dots per inch. The
// window's client area is scaled by Dpi / 96. The controls' positions, sizes and fonts are scaled
// by Dpi / 96 as well and, when the font standing in for the design's gives a line of another
// height than the design's, also by that line over the design's. Both lines are taken at 96 dpi,
// where the design's line is a whole number of pixels: at other densities the font's height is
// rounded to a whole pixel first, which moves its line by a pixel now and then without the font
// being any taller. Every value is scaled once, from its 96-dpi figure.
struct TLayoutScale {
  int Dpi = 96;
  int Line = 1;        // the line of the standing-in font at 96 dpi
  int DesignLine = 1;  // the line the layout was drawn for

  int Window(int Value) const noexcept { return MulDiv(Value, Dpi, 96); }
  int Control(int Value) const noexcept { return MulDiv(Value, Dpi * Line, 96 * DesignLine); }
  TBounds Control(const TBounds& Bounds) const noexcept;
  TFont Font(const TFont& Font) const;

  friend bool operator==(const TLayoutScale&, const TLayoutScale&) = default;
};

// The scale for Dpi, where the standing-in font's line measures MeasuredLine pixels at 96 dpi and
// the layout was drawn for DesignLine; a line that could not be measured (0) corrects nothing.
TLayoutScale LayoutScale(int Dpi, int MeasuredLine, int DesignLine) noexcept;

// The window's outer bounds at Dpi for its outer bounds Outer at 96 dpi: the client area (Outer
// less FrameAt96) scaled by Dpi / 96 inside the frame the system gives it at Dpi (Frame), at the
// designed position scaled by Dpi / 96 and moved the least that keeps the window inside the
// monitor's WorkArea. At 96 dpi the window stands as designed.
TBounds ScaledWindowBounds(const TBounds& Outer, const TFrame& FrameAt96, const TFrame& Frame, int Dpi,
                           const TBounds& WorkArea) noexcept;

class TForm;

class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  ~TControl() override;

  const std::string& Name() const noexcept { return name_; }
  // Where the control is, in pixels of the screen; a label may be wider than asked (see TLabel).
  TBounds Bounds() const;
  // The bounds last asked for, in pixels of a 96-dpi screen; the control stands at them scaled by
  // its window's layout scale.
  const TBounds& RequestedBounds() const noexcept { return requested_; }
  void SetBounds(const TBounds& Bounds);
  // A font of the control's own, its height at 96 dpi; without one it uses its window's font.
  const std::optional<TFont>& Font() const noexcept { return font_; }
  void SetFont(const TFont& Font);
  bool Focused() const;
  void SetFocus();
  // What a screen reader announces for the control.
  void SetAccessibleName(std::string_view Name);
  void SetAccessibleDescription(std::string_view Description);

  native::TNativeControl& Native() const noexcept { return native_; }

 protected:
  // Native is owned by the kind's class, which outlives this part of it.
  TControl(TForm& Owner, std::string Name, native::TNativeControl& Native);
  // The identifier the next control made in Owner gets: controls are numbered in the order they
  // are made, from 100, so automation tools find each by a number that stays (1 and 2 are the
  // system's OK and Cancel).
  static int NextId(const TForm& Owner) noexcept;
  // Fits the control to its caption once its window is placed; nothing by default.
  virtual void AdjustSize() {}
  // Asks the window to fit the control again after a change, once the window is placed.
  void Refit();
  // The requested bounds at the window's layout scale.
  TBounds ScaledBounds() const noexcept;

 private:
  friend class TForm;
  void ApplyScale();
  TForm& owner_;
  std::string name_;
  native::TNativeControl& native_;
  TBounds requested_;
  std::optional<TFont> font_;
};

// A caption. It is at least as large as its bounds and wide enough to show its whole caption up to
// the last visible character (trailing spaces may be cut), unless it is decoration.
class TLabel final : public TControl {
 public:
  TLabel(TForm& Owner, std::string Name);
  ~TLabel() override;
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // The control the label names: a screen reader reads the label as that control's label.
  void SetFocusControl(TControl& Control);
  // Marks the label as drawn decoration, such as a rule of underscores: a screen reader passes
  // over it as a separator instead of reading its characters, and the label keeps its bounds, its
  // caption cut where they end (a rule's characters may run wider than drawn where the font's
  // glyphs are rounded to whole pixels, and the rule ends where the design ends).
  void SetDecorative();

 private:
  TLabel(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeLabel> Native);
  void AdjustSize() override;
  std::unique_ptr<native::TNativeLabel> label_;
  bool decorative_ = false;
};

// A single-line edit box with no length limit. Entering it by Tab or Shift+Tab selects its whole
// text with the caret at its start, so that a text longer than the box shows its beginning; a
// click into it selects nothing.
class TEdit final : public TControl {
 public:
  TEdit(TForm& Owner, std::string Name);
  ~TEdit() override;
  std::string Text() const;
  void SetText(std::string_view Text);
  // While the text is wider than the box, resting the pointer on the box shows the whole text in
  // a tooltip; the box keeps its size and shows the text's beginning.
  void SetWholeTextHint(bool Show);

 private:
  TEdit(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeEdit> Native);
  void EnteredByTab();
  std::unique_ptr<native::TNativeEdit> edit_;
};

// A push button. A click, Enter or Space while it has the focus presses it. It is never the
// window's default or cancel button.
class TButton final : public TControl {
 public:
  TButton(TForm& Owner, std::string Name);
  ~TButton() override;
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // Presses the button as a click does.
  void Click();

  TNotifyEvent OnClick;

 private:
  TButton(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeButton> Native);
  void Pressed();
  std::unique_ptr<native::TNativeButton> button_;
};

// A top-level window. Its controls sit in a client area that scrolls when the window is smaller
// than the controls' extent. Every close request (Close(), the close box, Alt+F4, the system
// menu, the session ending) asks OnCloseQuery first and closes only when CanClose stays true;
// OnClose follows once the window has closed.
class TForm : public TObject {
 public:
  TForm();
  // A form whose window is made with Caption and at Outer (as SetBounds takes it), as its layout
  // gives them, rather than made elsewhere and then moved there.
  TForm(std::string_view Caption, const TBounds& Outer);
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  ~TForm() override;

  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // Screen position and outer size, frame and title bar included, at 96 dpi; the window stands
  // at them scaled by ScaledWindowBounds.
  void SetBounds(const TBounds& Outer);
  // The window's font, its height at 96 dpi, used by every control without a font of its own.
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& Font);
  // How the 96-dpi layout stands on the window's screen now.
  const TLayoutScale& Scale() const noexcept { return scale_; }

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
  // Every close request, whether from Close() or from the window (the close box, Alt+F4, the
  // system menu, the task bar): asks OnCloseQuery once, unless a close is agreed already, and on
  // agreement hides the window and runs OnClose. Returns whether the window closed.
  bool CloseRequested();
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
  // Fits the window to its screen once its controls are in place: measures the line of the
  // window's font at 96 dpi against DesignTextHeight, reads the screen's dots per inch and lays
  // the window and its controls out by that scale (TLayoutScale). A window moved to a screen of
  // another density is laid out again at that screen's.
  void ScaleForScreen(int DesignTextHeight);

 private:
  friend class TControl;
  void Adopt(std::unique_ptr<TControl> Control);
  bool QueryClose();
  void DpiChanged(int Dpi, const TBounds& Suggested);
  // Gives the native side every size at the current scale: the window's bounds unless Outer is
  // given, its font and every control's bounds and font.
  void ApplyScale(const std::optional<TBounds>& Outer = std::nullopt);
  TBounds WindowBounds() const;
  // Labels are fitted to their captions once, when the window is first shown (so each is measured
  // once, at the size it will have), and again on every change after that.
  void Refit(TControl& Control);
  void UpdateClientExtent();

  TFont font_;
  TBounds bounds_;
  TLayoutScale scale_;
  bool placed_ = false;
  bool close_confirmed_ = false;
  bool querying_ = false;
  TControl* active_control_ = nullptr;
  std::unique_ptr<native::TNativeForm> native_;
  std::vector<std::unique_ptr<TControl>> controls_;  // declared last: the controls go first
};


}  // namespace toolkit
