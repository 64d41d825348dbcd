// SPDX-License-Identifier: MIT
// Labels, edit boxes and buttons: the system's STATIC, EDIT and BUTTON classes, each behind a
// TWin32Control that handles the notifications its form passes back to it and those of its own
// tooltip.
#include <windows.h>

#include <commctrl.h>

#include "platform/toolkit/win32/win32_accessibility.h"
#include "platform/toolkit/win32/win32_forms.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

const wchar_t* ClassOf(TWin32Control::TKind kind) {
  switch (kind) {
    case TWin32Control::TKind::Label: return WC_STATICW;
    case TWin32Control::TKind::Edit: return WC_EDITW;
    case TWin32Control::TKind::Button: return WC_BUTTONW;
  }
  return WC_STATICW;
}

DWORD StyleOf(TWin32Control::TKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    // One line, the caption as it is: no word wrap, no "&" mnemonic.
    case TWin32Control::TKind::Label: return kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    case TWin32Control::TKind::Edit: return kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
    // A plain push button: never the window's default one.
    case TWin32Control::TKind::Button: return kChild | WS_TABSTOP | BS_PUSHBUTTON;
  }
  return kChild;
}

}  // namespace

TWin32Control::TWin32Control(TWin32Form& Form, TKind Kind, int Id, std::function<void()> Pressed)
    : form_(Form), kind_(Kind), pressed_(std::move(Pressed)) {
  CreateSystem(ClassOf(Kind), Kind == TKind::Edit ? WS_EX_CLIENTEDGE : 0, StyleOf(Kind), Form.Handle(), Id);
  // No length limit: 0 lifts typing's limit to the largest the edit control takes.
  if (Kind == TKind::Edit) SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

TWin32Control::~TWin32Control() {
  // Annotations are kept by the system per window handle, which another window may get later.
  if (Handle() != nullptr) ClearAnnotations(Handle());
}

void TWin32Control::SetBounds(const TBounds& Bounds) {
  // The face sets a label's bounds again whenever its caption, font or scale may have changed it;
  // moving a window to where it is still costs the window system a round trip.
  if (placed_ && Bounds == bounds_) return;
  bounds_ = Bounds;
  placed_ = true;
  Place();
}

void TWin32Control::Place() {
  const POINT scroll = form_.ScrollPosition();
  SetWindowPos(Handle(), nullptr, bounds_.Left - scroll.x, bounds_.Top - scroll.y, bounds_.Width, bounds_.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Control::SetFont(const TFont& Font) {
  TGdiFont font(Font);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
  font_ = std::move(font);  // the old font goes only once the control no longer uses it
}

std::string TWin32Control::Text() const { return Utf8(WindowText(Handle())); }

void TWin32Control::SetText(std::string_view Text) {
  // An edit box shows the beginning of a text longer than itself: setting the text puts the caret
  // and the view at its start.
  if (!SetWindowTextW(Handle(), Utf16(Text).c_str())) throw std::runtime_error("SetWindowText failed");
}

int TWin32Control::TextWidth(std::string_view Text) const {
  return static_cast<int>(TextExtent(font_.Handle(), Utf16(Text)).cx);
}

bool TWin32Control::Focused() const { return GetFocus() == Handle(); }

void TWin32Control::SetFocus() {
  // A window that is not showing yet only notes the control: focusing it now would activate the
  // hidden window.
  form_.RememberFocus(Handle());
  if (IsWindowVisible(form_.Handle()) && IsWindowEnabled(form_.Handle())) ::SetFocus(Handle());
}

void TWin32Control::FocusByTab() {
  ::SetFocus(Handle());
  if (kind_ == TKind::Edit) SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TWin32Control::SetAccessibleName(std::string_view Name) {
  AnnotateAccessible(Handle(), TAccessibleProperty::Name, Utf16(Name));
}

void TWin32Control::SetAccessibleDescription(std::string_view Description) {
  AnnotateAccessible(Handle(), TAccessibleProperty::Description, Utf16(Description));
}

void TWin32Control::SetLabelFor(TNativeControl& Control) {
  // Screen readers name a control after the label just before it in z-order: put the control
  // right behind its label.
  auto& labelled = static_cast<TWin32Control&>(Control);
  SetWindowPos(labelled.Handle(), Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Control::SetDecorative() { AnnotateSeparator(Handle()); }

void TWin32Control::SetWholeTextHint(bool Show) {
  if (kind_ != TKind::Edit) return;
  if (!Show) {
    whole_text_tip_.reset();
  } else if (!whole_text_tip_) {
    whole_text_tip_ = std::make_unique<TWholeTextTip>(Handle());
  }
}

void TWin32Control::Click() {
  if (kind_ == TKind::Button && pressed_) pressed_();
}

std::optional<LRESULT> TWin32Control::OnMessage(UINT Message, WPARAM, LPARAM LParam) {
  // The whole-text tip asks the box it watches for its text.
  if (Message == WM_NOTIFY && whole_text_tip_) return whole_text_tip_->OnNotify(*reinterpret_cast<const NMHDR*>(LParam));
  return std::nullopt;
}

std::optional<LRESULT> TWin32Control::OnReflected(UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_COMMAND:
      if (kind_ == TKind::Button && HIWORD(WParam) == BN_CLICKED) {
        Click();
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC:
      if (kind_ == TKind::Label) {
        // Labels: window-text colour on the window's button-face background.
        const auto dc = reinterpret_cast<HDC>(WParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    default: break;
  }
  (void)LParam;
  return std::nullopt;
}

}  // namespace toolkit::win32
