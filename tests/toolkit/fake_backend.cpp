// SPDX-License-Identifier: MIT
#include "tests/toolkit/fake_backend.h"

#include <algorithm>

namespace fake {

// Stands in for a platform backend: the factory functions at the end hand the face fake forms and
// a fake application, and these register themselves in the one state object returned here, where a
// test finds them. Calls from the face are mostly just recorded, while a test's actions travel
// back to the face through the event callbacks given at construction. The focus is a single
// pointer shared by the controls of every form, and dialogs are answered from a script at once,
// without waiting.
TFakeSystem& System() {
  static TFakeSystem system;
  return system;
}

namespace {
// Not owned; null while no control has the focus.
const toolkit::native::TNativeControl* focus = nullptr;
}  // namespace

// Keeps the shared focus pointer from outliving the control it points to.
TFakeControl::~TFakeControl() { LoseFocus(); }

bool TFakeControl::Focused() const { return focus == this; }

void TFakeControl::SetFocus() { focus = this; }

void TFakeControl::LoseFocus() noexcept {
  // Another control's focus is left alone, so destroying an unfocused control changes nothing.
  if (focus == this) focus = nullptr;
}

void TFakeEdit::SetText(std::string_view Text) {
  TFakeControl::SetText(Text);
  selection_ = {};
}

void TFakeEdit::SelectWholeText() { selection_ = {Text().size(), 0}; }

int TFakeLabel::TextWidth(std::string_view Text) const {
  // Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx): "m³" is three bytes but two
  // characters, so 14 pixels.
  const auto characters = std::count_if(Text.begin(), Text.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return static_cast<int>(characters) * CharWidth;
}

// ---- TFakeForm -------------------------------------------------------------------------------

TFakeForm::TFakeForm(toolkit::native::TFormEvents Events, const toolkit::native::TFormDesign& Design)
    : events_(std::move(Events)), caption_(Design.Caption), outer_(Design.Outer) {
  System().Forms.push_back(this);
}

TFakeForm::~TFakeForm() { std::erase(System().Forms, this); }

// Notes the control for Controls() while ownership stays with the caller. The pointers are not
// removed when a control is destroyed, so they may be used only while the face keeps its controls.
template <class TControl>
TControl* TFakeForm::Adopt(std::unique_ptr<TControl>& Control) {
  controls_.push_back(Control.get());
  return Control.get();
}

std::unique_ptr<toolkit::native::TNativeLabel> TFakeForm::CreateLabel(std::string_view Name, int Id) {
  auto label = std::make_unique<TFakeLabel>(Name, Id);
  Adopt(label);
  return label;
}

std::unique_ptr<toolkit::native::TNativeEdit> TFakeForm::CreateEdit(std::string_view Name, int Id,
                                                                   std::function<void()> EnteredByTab) {
  auto edit = std::make_unique<TFakeEdit>(Name, Id, std::move(EnteredByTab));
  Adopt(edit);
  return edit;
}

std::unique_ptr<toolkit::native::TNativeButton> TFakeForm::CreateButton(std::string_view Name, int Id,
                                                                       std::function<void()> Pressed) {
  auto button = std::make_unique<TFakeButton>(Name, Id, std::move(Pressed));
  Adopt(button);
  return button;
}

// With LineAt96 at 16, a font height of 13 gives 16 and a height of 20 gives 23.
int TFakeForm::LineHeight(const TFont& Font) const { return LineAt96 + (Font.Height - 13); }

TFrame TFakeForm::Frame(int AtDpi) const {
  // Whole steps only: 144 dpi gives 2, so the default frame 4, 23, 4, 4 becomes 6, 25, 6, 6, while
  // 110 dpi adds nothing.
  const int more = (AtDpi - 96) / 24;
  return {FrameAt96.Left + more, FrameAt96.Top + more, FrameAt96.Right + more, FrameAt96.Bottom + more};
}

void TFakeForm::SetTabOrder(std::span<toolkit::native::TNativeControl* const> Order) {
  tab_order_.assign(Order.begin(), Order.end());
}

void TFakeForm::Show() {
  visible_ = true;
  ++shows_;
}

// Hides nothing itself: visible_ changes only when Show or Hide is called.
bool TFakeForm::CloseBox() { return events_.CloseRequested(); }

void TFakeForm::Press(keyboard_rules::TKey Key) {
  using keyboard_rules::TKey;
  // Finds nothing when the focus is nowhere or on a control outside this form's tab order.
  const auto found = std::find_if(tab_order_.begin(), tab_order_.end(),
                                  [](const toolkit::native::TNativeControl* c) { return c->Focused(); });
  switch (Key) {
    case TKey::Tab:
    case TKey::ShiftTab: {
      if (tab_order_.empty()) return;
      const auto count = static_cast<std::ptrdiff_t>(tab_order_.size());
      // Without a focused control, Tab starts from -1 and so reaches the first control, and
      // Shift+Tab starts from 0 and so wraps to the last.
      const std::ptrdiff_t at = found != tab_order_.end() ? found - tab_order_.begin() : (Key == TKey::Tab ? -1 : 0);
      // Adding count before the second remainder keeps the index from going negative: with three
      // controls, Shift+Tab from 0 gives -1, then 2.
      const std::ptrdiff_t next = ((Key == TKey::Tab ? at + 1 : at - 1) % count + count) % count;
      toolkit::native::TNativeControl* control = tab_order_[static_cast<std::size_t>(next)];
      control->SetFocus();
      // Called after the focus has moved, so the callback finds the box already focused.
      if (auto* edit = dynamic_cast<TFakeEdit*>(control)) edit->EnteredByTab();
      return;
    }
    case TKey::Enter:
    case TKey::Space:
      if (found == tab_order_.end()) return;
      // A focused control that is not a button ignores both keys.
      if (auto* button = dynamic_cast<TFakeButton*>(*found)) button->Click();
      return;
    case TKey::Esc: return;
  }
}

void TFakeForm::MoveToScreen(int NewDpi, const TBounds& Suggested) {
  // Set before the event, so that a handler reading ScreenDpi() gets the new density.
  Dpi = NewDpi;
  events_.DpiChanged(NewDpi, Suggested);
}

// ---- TFakeApplication ------------------------------------------------------------------------

TFakeApplication::TFakeApplication(toolkit::native::TApplicationEvents Events) : events_(std::move(Events)) {
  System().Application = this;
}

TFakeApplication::~TFakeApplication() {
  // An application that registered later keeps its place.
  if (System().Application == this) System().Application = nullptr;
}

int TFakeApplication::Run() {
  // Runs once, not as a loop: Terminate only stores the code, so the steps after it are still
  // carried out.
  if (WhileRunning) WhileRunning();
  return exit_code_.value_or(-1);
}

}  // namespace fake

namespace toolkit::native {

std::unique_ptr<TNativeForm> CreateForm(TFormEvents Events, const TFormDesign& Design) {
  return std::make_unique<fake::TFakeForm>(std::move(Events), Design);
}

std::unique_ptr<TNativeApplication> CreateApplication(int&, char**, TApplicationEvents Events) {
  return std::make_unique<fake::TFakeApplication>(std::move(Events));
}

std::string ExecutablePath() { return fake::System().ExecutablePath; }

// ASCII only: what the platform's rules add beyond it is the backends' to test.
std::string LowerCase(std::string_view Text) {
  std::string lower(Text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

TModalResult ShowDialog(const TDialogRequest& Request) {
  fake::TFakeSystem& system = fake::System();
  system.Dialogs.push_back(Request);
  // The request is already recorded, so the callback can find it in Dialogs.
  if (system.Asked) system.Asked(Request);
  const std::size_t answered = system.Dialogs.size() - 1;
  // With one answer scripted, the first dialog takes Answers[0] and a second gets its own
  // EscapeResult.
  return answered < system.Answers.size() ? system.Answers[answered] : Request.EscapeResult;
}

}  // namespace toolkit::native
