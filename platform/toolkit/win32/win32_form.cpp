// SPDX-License-Identifier: MIT
// The form's window: a top-level window of our own class owned by the application's window, its
// client area scrolled when smaller than the controls' extent, the keys a dialog manager would
// handle (Tab through the given order, Enter on a button) handled here in that order, every close
// routed through the close query, and announcements for screen readers.
#include "platform/toolkit/win32/win32_form.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/toolkit/win32/win32_accessibility.h"
#include "platform/toolkit/win32/win32_icons.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

constexpr const wchar_t* kFormClass = L"PumprateForm";
// One step of the scroll bars' arrows and of the mouse wheel, in pixels.
constexpr int kScrollLine = 16;

bool IsMinimizeCommand(WPARAM command) { return (command & 0xFFF0) == SC_MINIMIZE; }

}  // namespace

TWin32Form::TWin32Form(native::TFormEvents Events, const native::TFormDesign& Design, const TFormOwner& Owner)
    : events_(std::move(Events)), host_(Owner.Host), owner_(Owner.Window) {
  // Owned by the application's window, so the form has no task-bar button of its own: the
  // application's button stands for it. Made where the design puts it: a window moved there
  // afterwards costs Wine some thirty requests to its server.
  const TBounds& outer = Design.Outer;
  const RECT bounds = outer.Width > 0 && outer.Height > 0
                          ? RECT{outer.Left, outer.Top, outer.Left + outer.Width, outer.Top + outer.Height}
                          : RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  CreateOwn(kFormClass, 0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Utf16(Design.Caption).c_str(), bounds, owner_,
            Owner.LargeIcon, Owner.SmallIcon);
  ShowApplicationIcons(Handle(), ScreenDpi());
  HoldAnnotationsUntilShown(Handle());
}

TWin32Form::~TWin32Form() {
  host_.Forget(*this);
  DropHeldAnnotations(Handle());
  if (notice_ != nullptr && IsWindow(notice_)) ClearAnnotations(notice_);
}

template <class TControl>
std::unique_ptr<TControl> TWin32Form::Adopt(std::unique_ptr<TControl> Control) {
  if (shown_) {
    Control->Make();
  } else {
    unmade_.push_back(Control.get());
  }
  return Control;
}

std::unique_ptr<native::TNativeLabel> TWin32Form::CreateLabel(std::string_view, int Id) {
  return Adopt(std::make_unique<TWin32Label>(*this, Id));
}

std::unique_ptr<native::TNativeEdit> TWin32Form::CreateEdit(std::string_view, int Id,
                                                            std::function<void()> EnteredByTab) {
  return Adopt(std::make_unique<TWin32Edit>(*this, Id, std::move(EnteredByTab)));
}

std::unique_ptr<native::TNativeButton> TWin32Form::CreateButton(std::string_view, int Id,
                                                                std::function<void()> Pressed) {
  return Adopt(std::make_unique<TWin32Button>(*this, Id, std::move(Pressed)));
}

void TWin32Form::MakeWindows(const TWin32Control& Control) {
  if (std::find(unmade_.begin(), unmade_.end(), &Control) == unmade_.end()) return;
  // Each window is made before it leaves the list, so a failure leaves the rest to be made later.
  while (!unmade_.empty()) {
    TWin32Control* next = unmade_.front();
    next->Make();
    unmade_.erase(unmade_.begin());
    if (next == &Control) break;
  }
}

void TWin32Form::Forget(const TWin32Control& Control) noexcept { std::erase(unmade_, &Control); }

std::string TWin32Form::Caption() const { return Utf8(WindowText(Handle())); }

void TWin32Form::SetCaption(std::string_view Caption) { SetWindowTextW(Handle(), Utf16(Caption).c_str()); }

void TWin32Form::SetBounds(const TBounds& Outer) {
  // The face sets the bounds again once the scale is known, mostly to where they are.
  RECT now{};
  if (GetWindowRect(Handle(), &now) && now.left == Outer.Left && now.top == Outer.Top &&
      now.right - now.left == Outer.Width && now.bottom - now.top == Outer.Height)
    return;
  SetWindowPos(Handle(), nullptr, Outer.Left, Outer.Top, Outer.Width, Outer.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Form::SetFont(const TFont&) {
  // The form draws no text of its own; every control is given its font.
}

int TWin32Form::ScreenDpi() const { return WindowDpi(Handle()); }

int TWin32Form::LineHeight(const TFont& Font) const {
  const TGdiFont font(Font);
  return static_cast<int>(FontMetrics(font.Handle()).tmHeight);
}

TFrame TWin32Form::Frame(int Dpi) const {
  // The style without the scroll bars, which come and go with the client area's size.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~(WS_HSCROLL | WS_VSCROLL);
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
  const RECT outer = FrameAround(RECT{0, 0, 0, 0}, style, ex_style, Dpi);
  return {static_cast<int>(-outer.left), static_cast<int>(-outer.top), static_cast<int>(outer.right),
          static_cast<int>(outer.bottom)};
}

TBounds TWin32Form::WorkArea(const TBounds& Outer) const {
  const RECT r{Outer.Left, Outer.Top, Outer.Left + Outer.Width, Outer.Top + Outer.Height};
  MONITORINFO monitor{sizeof monitor};
  if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &monitor)) return {};
  const RECT& work = monitor.rcWork;
  return {static_cast<int>(work.left), static_cast<int>(work.top), static_cast<int>(work.right - work.left),
          static_cast<int>(work.bottom - work.top)};
}

void TWin32Form::SetClientExtent(int Width, int Height) {
  extent_ = {Width, Height};
  UpdateScrollBars();
}

void TWin32Form::SetTabOrder(std::span<native::TNativeControl* const> Order) {
  tab_order_.clear();
  for (native::TNativeControl* control : Order) tab_order_.push_back(&dynamic_cast<TWin32Control&>(*control));
}

void TWin32Form::Show() {
  int command = SW_SHOW;
  bool minimize = false;
  if (!shown_ && host_.IsMainForm(*this)) {
    // The main form's first showing honours the launcher's request to start maximised or
    // minimised; minimised means the whole application, as the minimise box does.
    STARTUPINFOW startup{sizeof startup};
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
      switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED: command = SW_SHOWMAXIMIZED; break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE: minimize = true; break;
        default: break;
      }
    }
  }
  if (!unmade_.empty()) MakeWindows(*unmade_.back());
  shown_ = true;
  host_.FormShowing();
  ShowWindow(Handle(), command);
  UpdateWindow(Handle());
  ApplyHeldAnnotations(Handle());
  if (minimize) host_.Minimize();
}

void TWin32Form::Announce(std::string_view Message) noexcept {
  try {
    const std::wstring text = Utf16(Message);
    if (RaiseNotification(Handle(), text)) return;
    if (notice_ == nullptr) {
      // Visible but of no size, outside the tab order and last in z-order, so it names no control
      // and takes no input; a screen reader finds it and reads its text when told it changed.
      notice_ = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0,
                                0, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
      if (notice_ == nullptr) return;
      SetWindowPos(notice_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      AnnotatePoliteLiveRegion(notice_);
    }
    SetWindowTextW(notice_, text.c_str());
    NotifyLiveRegionChanged(notice_);
  } catch (...) {
    // Nothing is told; the results are on the screen all the same.
  }
}

bool TWin32Form::Visible() const { return IsWindowVisible(Handle()) || host_.HiddenByMinimize(*this); }

void TWin32Form::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool TWin32Form::RequestClose() { return events_.CloseRequested && events_.CloseRequested(); }

// ---- Keys ------------------------------------------------------------------------------------

TWin32Control* TWin32Form::FocusedControl() const {
  const HWND focus = GetFocus();
  if (focus == nullptr || GetParent(focus) != Handle()) return nullptr;
  return dynamic_cast<TWin32Control*>(FromHandle(focus));
}

void TWin32Form::MoveFocus(bool Backward) {
  const int count = static_cast<int>(tab_order_.size());
  if (count == 0) return;
  const auto found = std::find(tab_order_.begin(), tab_order_.end(), FocusedControl());
  const int current = found != tab_order_.end() ? static_cast<int>(found - tab_order_.begin()) : (Backward ? count : -1);
  for (int step = 1; step <= count; ++step) {
    const int index = ((Backward ? current - step : current + step) % count + count) % count;
    TWin32Control* next = tab_order_[static_cast<std::size_t>(index)];
    if (IsWindowVisible(next->Handle()) && IsWindowEnabled(next->Handle())) {
      next->FocusByTab();
      return;
    }
  }
}

bool TWin32Form::PreTranslate(const MSG& Message) {
  if (Message.message != WM_KEYDOWN && Message.message != WM_CHAR) return false;
  if (Message.hwnd != Handle() && GetParent(Message.hwnd) != Handle()) return false;
  const bool control_down = GetKeyState(VK_CONTROL) < 0;
  if (Message.message == WM_CHAR) {
    // The characters of the keys handled below never reach a control.
    return Message.wParam == L'\t' || Message.wParam == L'\r' || Message.wParam == 0x1B;
  }
  switch (Message.wParam) {
    case VK_TAB:
      if (control_down) return false;
      MoveFocus(GetKeyState(VK_SHIFT) < 0);
      return true;
    case VK_RETURN:
      // The focused control answers Enter (a button is pressed); there is no default button.
      if (TWin32Control* control = FocusedControl()) control->EnterPressed();
      return true;
    case VK_ESCAPE:
      // There is no cancel button: Esc does nothing.
      return true;
    default: return false;
  }
}

// ---- Scrolling -------------------------------------------------------------------------------

void TWin32Form::UpdateScrollBars() {
  // Showing or hiding one bar changes the client area, which may call for the other: the nested
  // WM_SIZE asks for another pass rather than recursing.
  if (updating_scroll_bars_ > 0) {
    ++updating_scroll_bars_;
    return;
  }
  for (int pass = 0; pass < 3; ++pass) {
    updating_scroll_bars_ = 1;
    RECT client{};
    GetClientRect(Handle(), &client);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE};
    info.nMax = std::max(0, static_cast<int>(extent_.cx) - 1);
    info.nPage = static_cast<UINT>(client.right);
    SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    info.nMax = std::max(0, static_cast<int>(extent_.cy) - 1);
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    const bool again = updating_scroll_bars_ > 1;
    updating_scroll_bars_ = 0;
    if (!again) break;
  }
  // A larger client area may leave less to scroll: Windows has clamped the positions.
  SCROLLINFO horizontal{sizeof horizontal, SIF_POS};
  SCROLLINFO vertical{sizeof vertical, SIF_POS};
  GetScrollInfo(Handle(), SB_HORZ, &horizontal);
  GetScrollInfo(Handle(), SB_VERT, &vertical);
  ScrollTo(horizontal.nPos, vertical.nPos);
}

void TWin32Form::ScrollTo(int X, int Y) {
  if (X == scroll_.x && Y == scroll_.y) return;
  scroll_ = {X, Y};
  SetScrollPos(Handle(), SB_HORZ, X, TRUE);
  SetScrollPos(Handle(), SB_VERT, Y, TRUE);
  for (HWND child = GetWindow(Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (auto* control = dynamic_cast<TWin32Control*>(FromHandle(child))) control->Place();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TWin32Form::ScrollBy(int Bar, WPARAM Request) {
  SCROLLINFO info{sizeof info, SIF_ALL};
  GetScrollInfo(Handle(), Bar, &info);
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  int position = info.nPos;
  switch (LOWORD(Request)) {
    case SB_LINEUP: position -= kScrollLine; break;
    case SB_LINEDOWN: position += kScrollLine; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = last; break;
    default: return;
  }
  position = std::clamp(position, 0, last);
  if (Bar == SB_HORZ) {
    ScrollTo(position, scroll_.y);
  } else {
    ScrollTo(scroll_.x, position);
  }
}

// ---- Messages --------------------------------------------------------------------------------

std::optional<LRESULT> TWin32Form::OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
  if (std::optional<LRESULT> reflected = Reflect(Message, WParam, LParam)) return reflected;
  switch (Message) {
    case WM_CLOSE:
      // The close box, Alt+F4 and the system menu's Close all come here.
      RequestClose();
      return 0;
    case WM_SYSCOMMAND:
      // The main form's minimise box minimises the whole application.
      if (IsMinimizeCommand(WParam) && host_.IsMainForm(*this)) {
        host_.Minimize();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(WParam) == WA_INACTIVE) {
        // Remember where the focus was, to give it back when the window is active again (after a
        // dialog, say).
        const HWND focus = GetFocus();
        if (focus != nullptr && GetParent(focus) == Handle()) focus_ = focus;
      } else if (!HIWORD(WParam) && focus_ != nullptr && IsWindow(focus_)) {
        ::SetFocus(focus_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (focus_ != nullptr && IsWindow(focus_)) ::SetFocus(focus_);
      return 0;
    case WM_SIZE: UpdateScrollBars(); break;
    case WM_HSCROLL:
      if (LParam == 0) ScrollBy(SB_HORZ, WParam);
      return 0;
    case WM_VSCROLL:
      if (LParam == 0) ScrollBy(SB_VERT, WParam);
      return 0;
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(WParam) / WHEEL_DELTA;
      SCROLLINFO info{sizeof info, SIF_ALL};
      GetScrollInfo(Handle(), SB_VERT, &info);
      const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
      ScrollTo(scroll_.x, std::clamp(static_cast<int>(scroll_.y) - notches * 3 * kScrollLine, 0, last));
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another density, or that screen's scaling changed: the new density
      // is in the message itself (the window's own may not have followed yet), and Windows
      // suggests the outer bounds there. Per-monitor v2 (Windows 10 version 1703 on) scales the
      // frame and title bar too. Under version 1 (Windows 8.1 to 10 version 1607) the message
      // comes all the same and the client area is laid out again, while the frame and title bar
      // stay at the system's density. A system-aware program (Windows 7 and 8) is laid out once
      // at the system's density and never gets the message: on a monitor of another density
      // Windows stretches the whole window, blurred but in proportion and usable.
      const auto& suggested = *reinterpret_cast<const RECT*>(LParam);
      const TBounds bounds{static_cast<int>(suggested.left), static_cast<int>(suggested.top),
                           static_cast<int>(suggested.right - suggested.left),
                           static_cast<int>(suggested.bottom - suggested.top)};
      ShowApplicationIcons(Handle(), HIWORD(WParam));
      if (events_.DpiChanged) {
        events_.DpiChanged(HIWORD(WParam), bounds);
      } else {
        SetBounds(bounds);
      }
      return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
      // Windows asks every top-level window; the application answers for the whole program.
      if (owner_ != nullptr) return SendMessageW(owner_, Message, WParam, LParam);
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace toolkit::win32
