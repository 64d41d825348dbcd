// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "platform/toolkit/win32/win32_accessibility.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
}  // namespace

// ---- TWin32Control ---------------------------------------------------------------------------

TWin32Control::TWin32Control(TControlHost& Host, const wchar_t* ClassName, DWORD ExStyle, DWORD Style, int Id)
    : host_(Host), class_name_(ClassName), ex_style_(ExStyle), style_(Style), id_(Id) {}

TWin32Control::~TWin32Control() {
  host_.Forget(*this);
  // Annotations are kept by the system per window handle, which another window may get later.
  if (Handle() != nullptr) ClearAnnotations(Handle());
}

void TWin32Control::Make() {
  if (Handle() != nullptr) return;
  const POINT scroll = host_.ScrollPosition();
  const RECT bounds{bounds_.Left - scroll.x, bounds_.Top - scroll.y, bounds_.Left - scroll.x + bounds_.Width,
                    bounds_.Top - scroll.y + bounds_.Height};
  CreateSystem(class_name_, ex_style_, style_, host_.ClientWindow(), id_, bounds, text_.c_str());
  text_ = std::wstring();
  if (font_.Handle() != nullptr) SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
  Made();
}

HWND TWin32Control::HandleNeeded() {
  if (Handle() == nullptr) host_.MakeWindows(*this);
  return Handle();
}

void TWin32Control::SetBounds(const TBounds& Bounds) {
  // The face sets a label's bounds again whenever its caption, font or scale may have changed it;
  // moving a window to where it is still costs the window system a round trip.
  if (placed_ && Bounds == bounds_) return;
  bounds_ = Bounds;
  placed_ = true;
  if (Handle() != nullptr) Place();
}

void TWin32Control::Place() {
  const POINT scroll = host_.ScrollPosition();
  SetWindowPos(Handle(), nullptr, bounds_.Left - scroll.x, bounds_.Top - scroll.y, bounds_.Width, bounds_.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Control::SetFont(const TFont& Font) {
  // The face sets the font again whenever the scale may have changed it; giving a control the font
  // it has would make a new one and have the control measure it again.
  if (font_.Handle() != nullptr && Font == font_description_) return;
  TGdiFont font(Font);
  // A control not showing yet is drawn once it shows; there is nothing to draw again now.
  if (Handle() != nullptr)
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), IsWindowVisible(Handle()));
  font_ = std::move(font);  // the old font goes only once the control no longer uses it
  font_description_ = Font;
}

std::string TWin32Control::Text() const { return Utf8(Handle() != nullptr ? WindowText(Handle()) : text_); }

void TWin32Control::SetText(std::string_view Text) {
  if (Handle() == nullptr) {
    text_ = Utf16(Text);
    return;
  }
  // An edit box shows the beginning of a text longer than itself: setting the text puts the caret
  // and the view at its start.
  if (!SetWindowTextW(Handle(), Utf16(Text).c_str())) throw std::runtime_error("SetWindowText failed");
}

bool TWin32Control::Focused() const { return Handle() != nullptr && GetFocus() == Handle(); }

void TWin32Control::SetFocus() {
  // A window that is not showing yet only notes the control: focusing it now would activate the
  // hidden window.
  host_.RememberFocus(HandleNeeded());
  const HWND window = host_.ClientWindow();
  if (IsWindowVisible(window) && IsWindowEnabled(window)) ::SetFocus(Handle());
}

void TWin32Control::FocusByTab() { ::SetFocus(HandleNeeded()); }

void TWin32Control::SetAccessibleName(std::string_view Name) {
  AnnotateAccessible(HandleNeeded(), TAccessibleProperty::Name, Utf16(Name));
}

void TWin32Control::SetAccessibleDescription(std::string_view Description) {
  AnnotateAccessible(HandleNeeded(), TAccessibleProperty::Description, Utf16(Description));
}

// ---- TWin32Label -----------------------------------------------------------------------------

TWin32Label::TWin32Label(TControlHost& Host, int Id)
    : TWin32Control(Host, WC_STATICW, 0, kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX, Id) {}

int TWin32Label::TextWidth(std::string_view Text) const {
  return static_cast<int>(TextExtent(Font(), Utf16(Text)).cx);
}

void TWin32Label::SetLabelFor(native::TNativeControl& Control) {
  // Screen readers name a control after the label just before it in z-order: put the control
  // right behind its label.
  const HWND label = HandleNeeded();
  const HWND labelled = dynamic_cast<TWin32Control&>(Control).HandleNeeded();
  if (GetWindow(labelled, GW_HWNDPREV) == label) return;
  SetWindowPos(labelled, label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32Label::SetDecorative() {
  decorative_ = true;
  AnnotateSeparator(HandleNeeded());
  InvalidateRect(Handle(), nullptr, TRUE);
}

RECT TWin32Label::RuleLine() const {
  if (!decorative_ || Handle() == nullptr) return {};
  RECT client{};
  GetClientRect(Handle(), &client);
  const TUnderline underline = Underline(Font());
  const auto end = std::min(client.right, static_cast<LONG>(TextExtent(Font(), WindowText(Handle())).cx));
  const LONG top = std::clamp(static_cast<LONG>(underline.Top), 0L, std::max(0L, client.bottom - underline.Thickness));
  return {0, top, end, std::min(client.bottom, top + underline.Thickness)};
}

void TWin32Label::PaintRule() {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(Handle(), &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const RECT line = RuleLine();
  FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWTEXT));
  EndPaint(Handle(), &paint);
}

std::optional<LRESULT> TWin32Label::OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
  if (!decorative_) return std::nullopt;
  switch (Message) {
    case WM_PAINT:
      PaintRule();
      return 0;
    case WM_ERASEBKGND: return 1;  // painted whole with the line
    case WM_SETTEXT:
    case WM_SETFONT: {
      // Where the line ends follows the caption and its font.
      const LRESULT result = Default(Message, WParam, LParam);
      InvalidateRect(Handle(), nullptr, TRUE);
      return result;
    }
    default: return std::nullopt;
  }
}

std::optional<LRESULT> TWin32Label::OnReflected(UINT Message, WPARAM WParam, LPARAM) {
  if (Message != WM_CTLCOLORSTATIC) return std::nullopt;
  const auto dc = reinterpret_cast<HDC>(WParam);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// ---- TWin32Edit ------------------------------------------------------------------------------

TWin32Edit::TWin32Edit(TControlHost& Host, int Id, std::function<void()> EnteredByTab)
    : TWin32Control(Host, WC_EDITW, WS_EX_CLIENTEDGE, kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, Id),
      entered_by_tab_(std::move(EnteredByTab)) {}

void TWin32Edit::Made() {
  // No length limit: 0 lifts typing's limit to the largest the edit control takes.
  SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TWin32Edit::SetWholeTextHint(bool Show) {
  whole_text_hint_ = Show;
  if (!Show) whole_text_tip_.reset();
}

HWND TWin32Edit::WholeTextTip() {
  if (!whole_text_hint_) return nullptr;
  return MadeWholeTextTip().Handle();
}

TWholeTextTip& TWin32Edit::MadeWholeTextTip() {
  if (!whole_text_tip_) whole_text_tip_ = std::make_unique<TWholeTextTip>(HandleNeeded());
  return *whole_text_tip_;
}

void TWin32Edit::SelectWholeText() {
  const HWND edit = HandleNeeded();
  const int length = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(length), 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void TWin32Edit::FocusByTab() {
  ::SetFocus(HandleNeeded());
  if (entered_by_tab_) entered_by_tab_();
}

std::optional<LRESULT> TWin32Edit::OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
  // The whole-text tip is made as the pointer first comes onto the box, and given that move so it
  // starts timing the pointer's rest at once; from then on it watches the box itself.
  if (Message == WM_MOUSEMOVE && whole_text_hint_ && !whole_text_tip_) {
    const HWND tip = MadeWholeTextTip().Handle();
    const DWORD position = GetMessagePos();
    MSG move{Handle(), Message, WParam, LParam, static_cast<DWORD>(GetMessageTime()),
             POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)}};
    if (tip != nullptr) SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  }
  // The whole-text tip asks the box it watches for its text.
  if (Message == WM_NOTIFY && whole_text_tip_) return whole_text_tip_->OnNotify(*reinterpret_cast<const NMHDR*>(LParam));
  return std::nullopt;
}

// ---- TWin32Button ----------------------------------------------------------------------------

TWin32Button::TWin32Button(TControlHost& Host, int Id, std::function<void()> Pressed)
    : TWin32Control(Host, WC_BUTTONW, 0, kChild | WS_TABSTOP | BS_PUSHBUTTON, Id), pressed_(std::move(Pressed)) {}

void TWin32Button::Click() {
  if (pressed_) pressed_();
}

std::optional<LRESULT> TWin32Button::OnReflected(UINT Message, WPARAM WParam, LPARAM) {
  if (Message != WM_COMMAND || HIWORD(WParam) != BN_CLICKED) return std::nullopt;
  Click();
  return 0;
}

}  // namespace toolkit::win32
