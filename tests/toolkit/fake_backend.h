// SPDX-License-Identifier: MIT
// A backend of the toolkit for its tests, in place of Qt or Win32: controls, forms and an
// application that remember what the face told them and report a click, a close request, a move
// to another screen or the session's end when the test says so. Dialogs are recorded and answered
// from a script. What a real backend measures (a screen's density, a font's line, a text's width,
// the frame) is set by the test.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/native.h"
#include "tests/toolkit/keyboard_rules.h"

namespace fake {

using toolkit::TBounds;
using toolkit::TFont;
using toolkit::TFrame;

// The focus is one control's at a time, across every fake form.
class TFakeControl : public virtual toolkit::native::TNativeControl {
 public:
  TFakeControl(std::string_view Name, int Id) : name_(Name), id_(Id) {}
  ~TFakeControl() override;
  const std::string& Name() const noexcept { return name_; }
  int Id() const noexcept { return id_; }
  const TFont& Font() const noexcept { return font_; }
  const std::string& AccessibleName() const noexcept { return accessible_name_; }
  const std::string& AccessibleDescription() const noexcept { return accessible_description_; }

  TBounds Bounds() const override { return bounds_; }
  void SetBounds(const TBounds& Bounds) override { bounds_ = Bounds; }
  void SetFont(const TFont& Font) override { font_ = Font; }
  std::string Text() const override { return text_; }
  void SetText(std::string_view Text) override { text_ = Text; }
  bool Focused() const override;
  void SetFocus() override;
  void SetAccessibleName(std::string_view Name) override { accessible_name_ = Name; }
  void SetAccessibleDescription(std::string_view Description) override { accessible_description_ = Description; }
  // The focus moves elsewhere, as a click on another window does.
  void LoseFocus() noexcept;

 private:
  std::string name_;
  int id_;
  TBounds bounds_;
  TFont font_;
  std::string text_;
  std::string accessible_name_;
  std::string accessible_description_;
};

class TFakeLabel final : public TFakeControl, public toolkit::native::TNativeLabel {
 public:
  using TFakeControl::TFakeControl;
  // Every character (UTF-8 sequence) measures CharWidth pixels.
  int TextWidth(std::string_view Text) const override;
  void SetLabelFor(toolkit::native::TNativeControl& Control) override { label_for_ = &Control; }
  void SetDecorative() override { decorative_ = true; }
  const toolkit::native::TNativeControl* LabelFor() const noexcept { return label_for_; }
  bool Decorative() const noexcept { return decorative_; }

  static constexpr int CharWidth = 7;

 private:
  toolkit::native::TNativeControl* label_for_ = nullptr;
  bool decorative_ = false;
};

// The box's view follows its caret, as the platforms' boxes do: it shows the beginning of its
// text while the caret is at the start.
class TFakeEdit final : public TFakeControl, public toolkit::native::TNativeEdit {
 public:
  TFakeEdit(std::string_view Name, int Id, std::function<void()> EnteredByTab)
      : TFakeControl(Name, Id), entered_by_tab_(std::move(EnteredByTab)) {}
  // A text written puts the caret at its start and selects nothing.
  void SetText(std::string_view Text) override;
  void SelectWholeText() override;
  void SetWholeTextHint(bool Show) override { whole_text_hint_ = Show; }
  bool WholeTextHint() const noexcept { return whole_text_hint_; }
  const keyboard_rules::TSelection& Selection() const noexcept { return selection_; }
  bool ShowsBeginning() const noexcept { return selection_.Caret == 0; }
  // The focus came by Tab or Shift+Tab.
  void EnteredByTab() { entered_by_tab_(); }

 private:
  std::function<void()> entered_by_tab_;
  keyboard_rules::TSelection selection_;
  bool whole_text_hint_ = false;
};

class TFakeButton final : public TFakeControl, public toolkit::native::TNativeButton {
 public:
  TFakeButton(std::string_view Name, int Id, std::function<void()> Pressed)
      : TFakeControl(Name, Id), pressed_(std::move(Pressed)) {}
  void Click() override { pressed_(); }

 private:
  std::function<void()> pressed_;
};

class TFakeForm final : public toolkit::native::TNativeForm {
 public:
  TFakeForm(toolkit::native::TFormEvents Events, const toolkit::native::TFormDesign& Design);
  ~TFakeForm() override;

  std::unique_ptr<toolkit::native::TNativeLabel> CreateLabel(std::string_view Name, int Id) override;
  std::unique_ptr<toolkit::native::TNativeEdit> CreateEdit(std::string_view Name, int Id,
                                                           std::function<void()> EnteredByTab) override;
  std::unique_ptr<toolkit::native::TNativeButton> CreateButton(std::string_view Name, int Id,
                                                               std::function<void()> Pressed) override;
  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view Caption) override { caption_ = Caption; }
  void SetBounds(const TBounds& Outer) override { outer_ = Outer; }
  void SetFont(const TFont& Font) override { font_ = Font; }
  int ScreenDpi() const override { return Dpi; }
  // The line of Font: LineAt96 at a 13-pixel font, growing with the font's height.
  int LineHeight(const TFont& Font) const override;
  TFrame Frame(int Dpi) const override;
  TBounds WorkArea(const TBounds&) const override { return Work; }
  void SetClientExtent(int Width, int Height) override { extent_ = {0, 0, Width, Height}; }
  void SetTabOrder(std::span<toolkit::native::TNativeControl* const> Order) override;
  void Announce(std::string_view Message) override { announced_.emplace_back(Message); }
  void Show() override;
  void Hide() override { visible_ = false; }
  bool Visible() const override { return visible_; }
  // The close box, Alt+F4 or the system menu: a close request on the window, which the face
  // decides. Returns the face's answer.
  bool CloseBox();
  // A key pressed while the window is active, handled as native.h asks of a backend: Tab and
  // Shift+Tab through the tab order, Enter and Space pressing a focused button, nothing else.
  void Press(keyboard_rules::TKey Key);

  // What the test sets: the screen's density, the line of the standing-in font at 13 pixels, the
  // frame at 96 dpi (wider by a pixel on every side for each further 24 dpi) and the work area.
  int Dpi = 96;
  int LineAt96 = 16;
  TFrame FrameAt96{4, 23, 4, 4};
  TBounds Work{0, 0, 1920, 1080};

  // The window moves to a screen of Dpi dots per inch, the system suggesting Suggested there.
  void MoveToScreen(int NewDpi, const TBounds& Suggested);

  const TBounds& Outer() const noexcept { return outer_; }
  const TFont& Font() const noexcept { return font_; }
  const TBounds& Extent() const noexcept { return extent_; }
  const std::vector<TFakeControl*>& Controls() const noexcept { return controls_; }
  const std::vector<toolkit::native::TNativeControl*>& TabOrder() const noexcept { return tab_order_; }
  const std::vector<std::string>& Announced() const noexcept { return announced_; }
  int Shows() const noexcept { return shows_; }

 private:
  template <class TControl>
  TControl* Adopt(std::unique_ptr<TControl>& Control);

  toolkit::native::TFormEvents events_;
  std::string caption_;
  TBounds outer_;
  TFont font_;
  TBounds extent_;
  std::vector<TFakeControl*> controls_;
  std::vector<toolkit::native::TNativeControl*> tab_order_;
  std::vector<std::string> announced_;
  bool visible_ = false;
  int shows_ = 0;
};

class TFakeApplication final : public toolkit::native::TNativeApplication {
 public:
  explicit TFakeApplication(toolkit::native::TApplicationEvents Events);
  ~TFakeApplication() override;

  void SetMainForm(toolkit::native::TNativeForm& Form) override { main_form_ = &Form; }
  void SetTitle(std::string_view Title) override { title_ = Title; }
  void SetDesktopFileName(std::string_view Name) override { desktop_file_name_ = Name; }
  void SetSessionEndReason(std::string_view Reason) override { session_end_reasons_.emplace_back(Reason); }
  // Runs WhileRunning (the user's doings) and returns the exit code Terminate was given, or -1.
  int Run() override;
  void Terminate(int ExitCode) override { exit_code_ = ExitCode; }

  // What happens while Run runs.
  std::function<void()> WhileRunning;

  // The system's reports.
  bool QueryEndSession(bool InteractionAllowed) { return events_.QueryEndSession(InteractionAllowed); }
  void EndSessionCancelled() { events_.EndSessionCancelled(); }
  void SessionEnding() { events_.SessionEnding(); }
  void SettingChange() { events_.SettingChange(); }

  const toolkit::native::TNativeForm* MainForm() const noexcept { return main_form_; }
  const std::string& Title() const noexcept { return title_; }
  const std::string& DesktopFileName() const noexcept { return desktop_file_name_; }
  // Every reason given, in order; an empty one takes the one before back.
  const std::vector<std::string>& SessionEndReasons() const noexcept { return session_end_reasons_; }
  std::optional<int> ExitCode() const noexcept { return exit_code_; }

 private:
  toolkit::native::TApplicationEvents events_;
  toolkit::native::TNativeForm* main_form_ = nullptr;
  std::string title_;
  std::string desktop_file_name_;
  std::vector<std::string> session_end_reasons_;
  std::optional<int> exit_code_;
};

// What the fake backend holds besides its objects: the application and the forms that exist, the
// executable's path, and the dialogs the face asked it to show with the answers they get.
struct TFakeSystem {
  TFakeApplication* Application = nullptr;
  std::vector<TFakeForm*> Forms;
  std::string ExecutablePath = "/opt/pump/PumpRATE.v2.bin";
  std::vector<toolkit::TDialogRequest> Dialogs;
  // Each dialog takes the next answer; with none left, its escape answer. Asked is called with
  // each dialog as it comes up, to act while it is up.
  std::vector<toolkit::TModalResult> Answers;
  std::function<void(const toolkit::TDialogRequest&)> Asked;
};
TFakeSystem& System();

}  // namespace fake
