// SPDX-License-Identifier: MIT
// The forms model, the same on every platform: requested bounds and fonts, label fitting, the
// close-query rules, the scaling rule and the client extent. The native side does what it is told.
#include "platform/toolkit/forms.h"

#include <algorithm>
#include <cstdlib>

#include "platform/toolkit/guarded.h"
#include "platform/toolkit/native.h"

namespace toolkit {

// Keeps the layout in design units and derives from it what the native windows are given. Controls
// and forms store the bounds and fonts they were asked for, and a change of scale computes the
// native values afresh from those, so rounding never builds up. Until the first Show nothing is
// fitted; after that, a change of caption, font or bounds goes through Refit, which adjusts the
// control and then the form's client extent. Closing passes through QueryClose, whose agreement
// ConfirmClose can obtain ahead of time, and Closed clears it.
int MulDiv(int a, int b, int c) noexcept {
  if (c == 0) return -1;
  // Widened before multiplying, since the product of two ints may not fit an int.
  const long long product = static_cast<long long>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const long long p = std::llabs(product);
  const long long q = std::llabs(static_cast<long long>(c));
  // Adding half the divisor rounds to nearest, with halves going away from zero because the sign
  // is put back afterwards. For 7 * 144 / 96, which is 10.5, this is (2016 + 96) / 192 = 11, and
  // for -7 the result is -11.
  const long long rounded = (2 * p + q) / (2 * q);
  return static_cast<int>(negative ? -rounded : rounded);
}

TBounds TLayoutScale::Control(const TBounds& Bounds) const noexcept {
  return {Control(Bounds.Left), Control(Bounds.Top), Control(Bounds.Width), Control(Bounds.Height)};
}

TFont TLayoutScale::Font(const TFont& Font) const {
  TFont scaled = Font;
  scaled.Height = Control(Font.Height);
  return scaled;
}

TLayoutScale LayoutScale(int Dpi, int MeasuredLine, int DesignLine) noexcept {
  TLayoutScale scale;
  scale.Dpi = Dpi > 0 ? Dpi : 96;
  // The measured line height counts only when both heights are known and differ; otherwise the
  // scale keeps its default line values.
  if (MeasuredLine > 0 && DesignLine > 0 && MeasuredLine != DesignLine) {
    scale.Line = MeasuredLine;
    scale.DesignLine = DesignLine;
  }
  return scale;
}

TBounds ScaledWindowBounds(const TBounds& Outer, const TFrame& FrameAt96, const TFrame& Frame, int Dpi,
                           const TBounds& WorkArea) noexcept {
  if (Dpi == 96) return Outer;
  // Only the client area scales by the DPI; the frame's thickness is taken as given for each DPI.
  // An outer width of 416 with 8 on each side is a client width of 400; at 144 DPI that becomes
  // 600, and a frame of 11 on each side makes it 622, where scaling the whole would give 624.
  const int client_width = Outer.Width - FrameAt96.Left - FrameAt96.Right;
  const int client_height = Outer.Height - FrameAt96.Top - FrameAt96.Bottom;
  TBounds scaled{MulDiv(Outer.Left, Dpi, 96), MulDiv(Outer.Top, Dpi, 96),
                 MulDiv(client_width, Dpi, 96) + Frame.Left + Frame.Right,
                 MulDiv(client_height, Dpi, 96) + Frame.Top + Frame.Bottom};
  // Pulled back from the right and bottom first, so a window larger than the work area keeps its
  // title bar on the screen.
  if (WorkArea.Width > 0 && WorkArea.Height > 0) {
    // With a work area from 0 to 1920, a window 622 wide at 1500 moves to 1298. One 2000 wide
    // would land at -80, and the outer max brings it back to 0.
    scaled.Left = std::max(std::min(scaled.Left, WorkArea.Left + WorkArea.Width - scaled.Width), WorkArea.Left);
    scaled.Top = std::max(std::min(scaled.Top, WorkArea.Top + WorkArea.Height - scaled.Height), WorkArea.Top);
  }
  return scaled;
}

namespace {

std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// ---- TControl --------------------------------------------------------------------------------

namespace {
constexpr int kFirstControlId = 100;
}  // namespace

TControl::TControl(TForm& Owner, std::string Name, native::TNativeControl& Native)
    : owner_(Owner), name_(std::move(Name)), native_(Native) {
  // A new control starts in the form's font; font_ stays unset until SetFont gives it one of its
  // own.
  native_.SetFont(owner_.Scale().Font(owner_.Font()));
}

TControl::~TControl() = default;

// The id follows from the number of controls the form already holds: 100 for the first, 101 for
// the second. Each control must therefore be adopted before the next is created, or two would
// share an id.
int TControl::NextId(const TForm& Owner) noexcept {
  return kFirstControlId + static_cast<int>(Owner.Controls().size());
}

TBounds TControl::Bounds() const { return native_.Bounds(); }

TBounds TControl::ScaledBounds() const noexcept { return owner_.Scale().Control(requested_); }

void TControl::SetBounds(const TBounds& Bounds) {
  // Stored unscaled; ScaledBounds derives the native rectangle from it at each change of scale.
  requested_ = Bounds;
  native_.SetBounds(ScaledBounds());
  Refit();
}

void TControl::SetFont(const TFont& Font) {
  font_ = Font;
  native_.SetFont(owner_.Scale().Font(Font));
  Refit();
}

// Does not refit, because the form's ApplyScale adjusts each control itself and updates the extent
// once at the end.
void TControl::ApplyScale() {
  native_.SetBounds(ScaledBounds());
  native_.SetFont(owner_.Scale().Font(font_ ? *font_ : owner_.Font()));
}

void TControl::Refit() { owner_.Refit(*this); }

bool TControl::Focused() const { return native_.Focused(); }

void TControl::SetFocus() { native_.SetFocus(); }

void TControl::SetAccessibleName(std::string_view Name) { native_.SetAccessibleName(Name); }

void TControl::SetAccessibleDescription(std::string_view Description) {
  native_.SetAccessibleDescription(Description);
}

// ---- TLabel ----------------------------------------------------------------------------------

TLabel::TLabel(TForm& Owner, std::string Name)
    : TLabel(Owner, Name, Owner.Native().CreateLabel(Name, NextId(Owner))) {}

// The base is initialised before label_, so Native still owns the object when it is dereferenced
// here. The reference stays good after the move because the native object keeps its address. The
// edit and button constructors rely on the same order.
TLabel::TLabel(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeLabel> Native)
    : TControl(Owner, std::move(Name), *Native), label_(std::move(Native)) {}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const { return label_->Text(); }

void TLabel::SetCaption(std::string_view Caption) {
  label_->SetText(Caption);
  Refit();
}

void TLabel::SetFocusControl(TControl& Control) { label_->SetLabelFor(Control.Native()); }

void TLabel::SetDecorative() {
  decorative_ = true;
  label_->SetDecorative();
  // A label already widened for its caption goes back to its scaled width.
  Refit();
}

void TLabel::AdjustSize() {
  // The designed size fits the caption in the designed font; a substituted font may run wider,
  // so widen the label to its last visible character rather than cut the caption short.
  const TBounds scaled = ScaledBounds();
  // Measured from the scaled design width, not the current one, so a label shrinks again when its
  // caption does. At a scaled width of 120, a caption of 134 gives 134 and one of 90 gives 120. A
  // decorative label keeps the 120 in both cases.
  const int needed = decorative_ ? 0 : label_->TextWidth(WithoutTrailingSpaces(Caption()));
  label_->SetBounds({scaled.Left, scaled.Top, std::max(scaled.Width, needed), scaled.Height});
}

// ---- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(TForm& Owner, std::string Name)
    : TEdit(Owner, Name, Owner.Native().CreateEdit(Name, NextId(Owner), [this] { EnteredByTab(); })) {}

TEdit::TEdit(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeEdit> Native)
    : TControl(Owner, std::move(Name), *Native), edit_(std::move(Native)) {}

TEdit::~TEdit() = default;

std::string TEdit::Text() const { return edit_->Text(); }

void TEdit::SetText(std::string_view Text) { edit_->SetText(Text); }

void TEdit::SetWholeTextHint(bool Show) { edit_->SetWholeTextHint(Show); }

void TEdit::EnteredByTab() {
  // Selected from its end back to its start, the caret at the start: the box shows the beginning
  // of the text, and goes on showing it once the focus leaves.
  RunGuarded([&] { edit_->SelectWholeText(); });
}

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(TForm& Owner, std::string Name)
    : TButton(Owner, Name, Owner.Native().CreateButton(Name, NextId(Owner), [this] { Pressed(); })) {}

TButton::TButton(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeButton> Native)
    : TControl(Owner, std::move(Name), *Native), button_(std::move(Native)) {}

TButton::~TButton() = default;

std::string TButton::Caption() const { return button_->Text(); }

void TButton::SetCaption(std::string_view Caption) { button_->SetText(Caption); }

void TButton::Click() { button_->Click(); }

void TButton::Pressed() {
  if (!OnClick) return;
  const TNotifyEvent handler = OnClick;  // the handler may replace OnClick while it runs
  RunGuarded([&] { handler(*this); });
}

// ---- TForm -----------------------------------------------------------------------------------

TForm::TForm() : TForm({}, {}) {}

// The scale is 96 dpi's until ScaleForScreen, so the window is made at Outer itself.
TForm::TForm(std::string_view Caption, const TBounds& Outer)
    : bounds_(Outer),
      native_(native::CreateForm({.CloseRequested = [this] { return CloseRequested(); },
                                  .DpiChanged = [this](int Dpi, const TBounds& Suggested) { DpiChanged(Dpi, Suggested); }},
                                 {Caption, Outer})) {}

TForm::~TForm() = default;

std::string TForm::Caption() const { return native_->Caption(); }

void TForm::SetCaption(std::string_view Caption) { native_->SetCaption(Caption); }

void TForm::SetBounds(const TBounds& Outer) {
  bounds_ = Outer;
  native_->SetBounds(WindowBounds());
}

TBounds TForm::WindowBounds() const {
  if (scale_.Dpi == 96) return bounds_;
  // This rectangle scales the frame along with the rest, so it is slightly off. It serves only to
  // ask for the work area where the window will stand.
  const TBounds roughly{scale_.Window(bounds_.Left), scale_.Window(bounds_.Top), scale_.Window(bounds_.Width),
                       scale_.Window(bounds_.Height)};
  return ScaledWindowBounds(bounds_, native_->Frame(96), native_->Frame(scale_.Dpi), scale_.Dpi,
                            native_->WorkArea(roughly));
}

void TForm::SetFont(const TFont& Font) {
  font_ = Font;
  const TFont scaled = scale_.Font(Font);
  native_->SetFont(scaled);
  for (const auto& control : controls_) {
    // A control with a font of its own does not follow the form's.
    if (control->font_) continue;
    control->native_.SetFont(scaled);
    if (placed_) control->AdjustSize();
  }
  if (placed_) UpdateClientExtent();
}

void TForm::Refit(TControl& Control) {
  // Before the first Show no caption is measured; Show fits all the controls in one go.
  if (!placed_) return;
  Control.AdjustSize();
  UpdateClientExtent();
}

void TForm::Adopt(std::unique_ptr<TControl> Control) { controls_.push_back(std::move(Control)); }

void TForm::SetTabOrder(std::span<TControl* const> Order) {
  std::vector<native::TNativeControl*> natives;
  natives.reserve(Order.size());
  for (TControl* control : Order) natives.push_back(&control->Native());
  native_->SetTabOrder(natives);
}

void TForm::SetActiveControl(TControl& Control) {
  // Remembered as well as focused, so that Show can set the focus again if the control does not
  // have it by then.
  active_control_ = &Control;
  Control.SetFocus();
}

void TForm::Show() {
  if (placed_) {
    native_->Show();
  } else {
    // The labels are fitted right after the window is shown, before the message loop runs and so
    // before anything in the window is drawn: the user only ever sees the fitted labels, and
    // measuring their captions, which loads their fonts and glyphs, does not hold back the
    // window's appearance. The first drawing needs those fonts and glyphs anyway.
    UpdateClientExtent();
    native_->Show();
    // From here on changes to a control refit it at once. The loop below catches up on those made
    // earlier, and the extent is computed again because labels may have grown.
    placed_ = true;
    for (const auto& control : controls_) control->AdjustSize();
    UpdateClientExtent();
  }
  if (active_control_ != nullptr && !active_control_->Focused()) active_control_->SetFocus();
}

bool TForm::Visible() const { return native_->Visible(); }

void TForm::Announce(std::string_view Message) { native_->Announce(Message); }

bool TForm::Close() { return CloseRequested(); }

bool TForm::CloseRequested() {
  if (!QueryClose()) return false;
  native_->Hide();
  // The agreement was for this close; the next one asks again.
  close_confirmed_ = false;
  if (OnClose) {
    const TNotifyEvent handler = OnClose;
    RunGuarded([&] { handler(*this); });
  }
  return true;
}

bool TForm::ConfirmClose(bool MayAsk) {
  // When no question is allowed the close counts as agreed, and OnCloseQuery is not called.
  if (!MayAsk) close_confirmed_ = true;
  // Only agreement is remembered: after a refusal the flag stays false and the next call asks
  // again. Once true, it makes QueryClose return at its first test.
  if (!close_confirmed_) close_confirmed_ = QueryClose();
  return close_confirmed_;
}

bool TForm::QueryClose() {
  if (close_confirmed_) return true;
  if (!OnCloseQuery) return true;
  // A second request while the first is still asking (the session ending under an open
  // confirmation) is refused; the first one's answer decides.
  if (querying_) return false;
  querying_ = true;
  // Starts as true, so a handler has to act only to refuse.
  bool CanClose = true;
  bool completed = false;
  const TCloseQueryEvent handler = OnCloseQuery;
  RunGuarded([&] {
    handler(*this, CanClose);
    // Reached only when the handler returns normally. One that throws leaves this false, and the
    // close is refused even though CanClose may still be true.
    completed = true;
  });
  querying_ = false;
  // A query that failed has not agreed to the close.
  return completed && CanClose;
}

void TForm::ScaleForScreen(int DesignTextHeight) {
  // The line height is measured in the unscaled font, to be compared with the height the design
  // was made for.
  scale_ = LayoutScale(native_->ScreenDpi(), native_->LineHeight(font_), DesignTextHeight);
  ApplyScale();
}

void TForm::DpiChanged(int Dpi, const TBounds& Suggested) {
  // With no real change of DPI only the window moves; fonts and controls keep their scale.
  if (Dpi <= 0 || Dpi == scale_.Dpi) {
    native_->SetBounds(Suggested);
    return;
  }
  // Only the DPI is replaced; the line-height correction found by ScaleForScreen stays.
  scale_.Dpi = Dpi;
  // The suggested rectangle is used as it is, while bounds_ keeps the design values for later.
  ApplyScale(Suggested);
}

void TForm::ApplyScale(const std::optional<TBounds>& Outer) {
  native_->SetFont(scale_.Font(font_));
  for (const auto& control : controls_) {
    // The control gets its new font before AdjustSize measures with it, and the extent comes last
    // because it reads the adjusted bounds.
    control->ApplyScale();
    if (placed_) control->AdjustSize();
  }
  native_->SetBounds(Outer ? *Outer : WindowBounds());
  if (placed_) UpdateClientExtent();
}

// Takes the furthest right and bottom edges from the native bounds, so widened labels count.
// Controls spanning 16 to 216 and 120 to 254 give a right edge of 254; a form without controls
// gives 0 and 0.
void TForm::UpdateClientExtent() {
  int right = 0;
  int bottom = 0;
  for (const auto& control : controls_) {
    const TBounds b = control->Bounds();
    right = std::max(right, b.Left + b.Width);
    bottom = std::max(bottom, b.Top + b.Height);
  }
  native_->SetClientExtent(right, bottom);
}

}  // namespace toolkit
