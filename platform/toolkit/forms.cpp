// SPDX-License-Identifier: MIT
// The forms model, the same on every platform: requested bounds and fonts, label fitting, the
// close-query rules, the scaling rule and the client extent. The native side does what it is told.
#include "platform/toolkit/forms.h"

#include <algorithm>
#include <cstdlib>

#include "platform/toolkit/guarded.h"
#include "platform/toolkit/native.h"

namespace toolkit {

int MulDiv(int a, int b, int c) noexcept {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const long long p = std::llabs(product);
  const long long q = std::llabs(static_cast<long long>(c));
  const long long rounded = (2 * p + q) / (2 * q);
  return static_cast<int>(negative ? -rounded : rounded);
}

namespace {

std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// ---- TControl --------------------------------------------------------------------------------

TControl::TControl(TForm& Owner, std::string Name, std::unique_ptr<native::TNativeControl> Native)
    : owner_(Owner), name_(std::move(Name)), native_(std::move(Native)) {
  native_->SetFont(owner_.Font());
}

TControl::~TControl() = default;

TBounds TControl::Bounds() const { return native_->Bounds(); }

void TControl::SetBounds(const TBounds& Bounds) {
  requested_ = Bounds;
  native_->SetBounds(Bounds);
  Refit();
}

void TControl::SetFont(const TFont& Font) {
  font_ = Font;
  native_->SetFont(Font);
  Refit();
}

void TControl::Refit() { owner_.Refit(*this); }

bool TControl::Focused() const { return native_->Focused(); }

void TControl::SetFocus() { native_->SetFocus(); }

void TControl::SetAccessibleName(std::string_view Name) { native_->SetAccessibleName(Name); }

void TControl::SetAccessibleDescription(std::string_view Description) {
  native_->SetAccessibleDescription(Description);
}

// ---- TLabel ----------------------------------------------------------------------------------

TLabel::TLabel(TForm& Owner, std::string Name)
    : TControl(Owner, Name, Owner.Native().CreateLabel(Name)) {}

std::string TLabel::Caption() const { return Native().Text(); }

void TLabel::SetCaption(std::string_view Caption) {
  Native().SetText(Caption);
  Refit();
}

void TLabel::SetFocusControl(TControl& Control) { Native().SetLabelFor(Control.Native()); }

void TLabel::SetDecorative() { Native().SetDecorative(); }

void TLabel::AdjustSize() {
  // The designed size fits the caption in the designed font; a substituted font may run wider,
  // so widen the label to its last visible character rather than cut the caption short.
  const int needed = Native().TextWidth(WithoutTrailingSpaces(Caption()));
  const TBounds& requested = RequestedBounds();
  Native().SetBounds({requested.Left, requested.Top, std::max(requested.Width, needed), requested.Height});
}

// ---- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(TForm& Owner, std::string Name) : TControl(Owner, Name, Owner.Native().CreateEdit(Name)) {}

std::string TEdit::Text() const { return Native().Text(); }

void TEdit::SetText(std::string_view Text) { Native().SetText(Text); }

void TEdit::SetWholeTextHint(bool Show) { Native().SetWholeTextHint(Show); }

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(TForm& Owner, std::string Name)
    : TControl(Owner, Name, Owner.Native().CreateButton(Name, [this] { Pressed(); })) {}

std::string TButton::Caption() const { return Native().Text(); }

void TButton::SetCaption(std::string_view Caption) { Native().SetText(Caption); }

void TButton::Click() { Native().Click(); }

void TButton::Pressed() {
  if (!OnClick) return;
  const TNotifyEvent handler = OnClick;  // the handler may replace OnClick while it runs
  RunGuarded([&] { handler(*this); });
}

// ---- TForm -----------------------------------------------------------------------------------

TForm::TForm()
    : native_(native::CreateForm({.CloseQuery = [this] { return QueryClose(); }, .Closed = [this] { Closed(); }})) {}

TForm::~TForm() = default;

std::string TForm::Caption() const { return native_->Caption(); }

void TForm::SetCaption(std::string_view Caption) { native_->SetCaption(Caption); }

void TForm::SetBounds(const TBounds& Outer) { native_->SetBounds(Outer); }

void TForm::SetFont(const TFont& Font) {
  font_ = Font;
  native_->SetFont(Font);
  for (const auto& control : controls_) {
    if (control->font_) continue;
    control->native_->SetFont(Font);
    if (placed_) control->AdjustSize();
  }
  if (placed_) UpdateClientExtent();
}

void TForm::Refit(TControl& Control) {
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
    placed_ = true;
    for (const auto& control : controls_) control->AdjustSize();
    UpdateClientExtent();
  }
  if (active_control_ != nullptr && !active_control_->Focused()) active_control_->SetFocus();
}

bool TForm::Visible() const { return native_->Visible(); }

void TForm::Announce(std::string_view Message) { native_->Announce(Message); }

bool TForm::Close() { return native_->RequestClose(); }

bool TForm::ConfirmClose(bool MayAsk) {
  if (!MayAsk) close_confirmed_ = true;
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
  bool CanClose = true;
  bool completed = false;
  const TCloseQueryEvent handler = OnCloseQuery;
  RunGuarded([&] {
    handler(*this, CanClose);
    completed = true;
  });
  querying_ = false;
  // A query that failed has not agreed to the close.
  return completed && CanClose;
}

void TForm::Closed() {
  close_confirmed_ = false;
  if (!OnClose) return;
  const TNotifyEvent handler = OnClose;
  RunGuarded([&] { handler(*this); });
}

void TForm::ScaleForScreen(int DesignTextHeight) {
  TFont font = font_;
  font.Height = MulDiv(font.Height, native_->ScreenDpi(), 96);
  const int measured = native_->LineHeight(font);
  if (measured > 0 && measured != DesignTextHeight) {
    auto scaled = [&](int value) { return MulDiv(value, measured, DesignTextHeight); };
    for (const auto& control : controls_) {
      const TBounds b = control->RequestedBounds();
      control->SetBounds({scaled(b.Left), scaled(b.Top), scaled(b.Width), scaled(b.Height)});
      if (control->font_) {
        TFont own = *control->font_;
        own.Height = scaled(own.Height);
        control->SetFont(own);
      }
    }
    font.Height = scaled(font.Height);
  }
  SetFont(font);
}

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
