// SPDX-License-Identifier: MIT
// Forms and their controls: a window holding labels, single-line edit boxes and push buttons at
// fixed pixel positions, with click and close-query events. Names no Qt type; the native widgets
// behind these objects are reached through qt_widgets.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TForm;
struct TNative;

class TObject {
 public:
  virtual ~TObject() = default;
};

// Event handlers. Every call of one runs guarded: an error that escapes it is shown in the
// application's error box and goes no further.
using TNotifyEvent = std::function<void(TObject& Sender)>;
using TCloseQueryEvent = std::function<void(TObject& Sender, bool& CanClose)>;

// A font requested by family name and character height in pixels at 96 dots per inch. A family
// the system lacks falls back to a similar one.
struct TFont {
  std::string Name;
  int Height = 0;
  bool Bold = false;
};

// A rectangle in pixels: a control's in its window's client area, a window's on the screen.
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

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

  TNative& Native() const noexcept { return *native_; }

 protected:
  TControl(std::string Name, std::unique_ptr<TNative> Native);
  // Fits the control to its caption after a change of bounds or font; nothing by default.
  virtual void AdjustSize() {}

 private:
  friend class TForm;
  std::string name_;
  std::unique_ptr<TNative> native_;
  TBounds requested_;
  std::optional<TFont> font_;
};

// A caption. It is at least as large as its bounds and wide enough to show its whole caption up to
// the last visible character (trailing spaces may be cut).
class TLabel final : public TControl {
 public:
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // The control the label names: a screen reader reads the label as that control's label.
  void SetFocusControl(TControl& Control);

 private:
  friend class TForm;
  TLabel(TForm& Owner, std::string Name);
  void AdjustSize() override;
};

// A single-line edit box with no length limit.
class TEdit final : public TControl {
 public:
  std::string Text() const;
  void SetText(std::string_view Text);

 private:
  friend class TForm;
  TEdit(TForm& Owner, std::string Name);
};

// A push button. A click, Enter or Space while it has the focus presses it. It is never the
// window's default or cancel button.
class TButton final : public TControl {
 public:
  std::string Caption() const;
  void SetCaption(std::string_view Caption);
  // Presses the button as a click does.
  void Click();

  TNotifyEvent OnClick;

 private:
  friend class TForm;
  TButton(TForm& Owner, std::string Name);
};

// A top-level window. Its controls sit in a client area that scrolls when the window is smaller
// than the controls' extent. Every close request (Close(), the close box, Alt+F4, the system
// menu, the session ending) asks OnCloseQuery first and closes only when CanClose stays true.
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
  const TBounds& DesignedBounds() const noexcept { return outer_; }
  // The window's font, used by every control without a font of its own.
  const TFont& Font() const noexcept { return font_; }
  void SetFont(const TFont& Font);

  template <class TControlClass>
  TControlClass* CreateControl(std::string Name) {
    auto* control = new TControlClass(*this, std::move(Name));
    Adopt(std::unique_ptr<TControl>(control));
    return control;
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const noexcept { return controls_; }

  // Tab and Shift+Tab move through exactly these controls, in this order.
  void SetTabOrder(std::span<TControl* const> Order);
  // The control that has the focus when the window is first shown.
  void SetActiveControl(TControl& Control);

  void Show();
  bool Visible() const;
  // The close request, as the close box makes it. Returns whether the window closed.
  bool Close();
  // Asks OnCloseQuery ahead of a close that is coming (the session ending), or with MayAsk false
  // takes the close as agreed unasked. Once agreed, the close that follows does not ask again.
  bool ConfirmClose(bool MayAsk = true);

  TCloseQueryEvent OnCloseQuery;

  TNative& Native() const noexcept { return *native_; }

 protected:
  // Fits the window to this screen once its controls are in place: the window's font is scaled by
  // the screen's dots per inch over 96; when a line of text in that font is then not
  // DesignTextHeight pixels high, every control's position, size and font and the window's font
  // are scaled by the measured height over DesignTextHeight. The outer size stays as designed.
  void ScaleForScreen(int DesignTextHeight);

 private:
  friend class TFormWindow;
  void Adopt(std::unique_ptr<TControl> Control);
  bool QueryClose();
  void UpdateClientExtent();

  TBounds outer_;
  TFont font_;
  bool close_confirmed_ = false;
  bool querying_ = false;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::unique_ptr<TNative> native_;  // declared last: the window goes before its controls' objects
};

// Win32's MulDiv: a * b / c rounded to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) noexcept;

}  // namespace toolkit
