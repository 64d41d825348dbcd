// SPDX-License-Identifier: MIT
// The modal dialogs: the toolkit's message dialog, laid out here in the system's message font,
// and the system's own message box for the error box. Either way the program's windows are
// disabled while it is up and the focus goes back where it was afterwards.
#include <algorithm>
#include <vector>

#include "platform/toolkit/win32/win32_application.h"
#include "platform/toolkit/win32/win32_forms.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

constexpr int kFirstButtonId = 100;

// Disables the program's windows but one while a modal box is up, then enables them again and
// gives the focus back to the control that had it.
class TModalScope {
 public:
  explicit TModalScope(HWND Except) : focus_(GetFocus()), active_(GetActiveWindow()) {
    std::vector<HWND> windows;
    if (const HWND application = ApplicationWindow()) windows.push_back(application);
    for (const TWin32Form* form : TWin32Form::All()) windows.push_back(form->Handle());
    for (HWND window : windows) {
      if (window == Except || !IsWindowEnabled(window)) continue;
      EnableWindow(window, FALSE);
      disabled_.push_back(window);
    }
  }
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;
  ~TModalScope() { Restore(); }

  // Enabled again before the modal box goes, so the activation passes back to the program.
  void Restore() {
    for (HWND window : disabled_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
    disabled_.clear();
    if (restored_) return;
    restored_ = true;
    if (active_ != nullptr && IsWindow(active_)) SetActiveWindow(active_);
    if (focus_ != nullptr && IsWindow(focus_)) SetFocus(focus_);
  }

 private:
  HWND focus_;
  HWND active_;
  std::vector<HWND> disabled_;
  bool restored_ = false;
};

// The window a modal box belongs to: the program's active window, else its main form, else the
// application's window.
HWND ModalOwner() {
  const HWND active = GetActiveWindow();
  if (active != nullptr && TWindow::FromHandle(active) != nullptr) return active;
  if (!TWin32Form::All().empty() && IsWindowVisible(TWin32Form::All().front()->Handle()))
    return TWin32Form::All().front()->Handle();
  return ApplicationWindow();
}

const wchar_t* SystemIcon(TDialogIcon icon) {
  switch (icon) {
    case TDialogIcon::Warning: return IDI_WARNING;
    case TDialogIcon::Stop: return IDI_ERROR;
    case TDialogIcon::Information: return IDI_INFORMATION;
    case TDialogIcon::Question: return IDI_QUESTION;
  }
  return IDI_INFORMATION;
}

// ---- The system's message box -----------------------------------------------------------------

UINT MessageBoxIcon(TDialogIcon icon) {
  switch (icon) {
    case TDialogIcon::Warning: return MB_ICONWARNING;
    case TDialogIcon::Stop: return MB_ICONSTOP;
    case TDialogIcon::Information: return MB_ICONINFORMATION;
    case TDialogIcon::Question: return MB_ICONQUESTION;
  }
  return 0;
}

TModalResult ShowMessageBox(const TDialogRequest& Request) {
  const bool cancel = std::find(Request.Buttons.begin(), Request.Buttons.end(), TMsgDlgBtn::mbCancel) !=
                      Request.Buttons.end();
  // Owned by the application's window; the rest of the program is disabled by the scope.
  const HWND owner = ApplicationWindow() != nullptr ? ApplicationWindow() : ModalOwner();
  TModalScope scope(owner);
  const int answer = MessageBoxW(owner, Utf16(Request.Text).c_str(), Utf16(Request.Title).c_str(),
                                 (cancel ? MB_OKCANCEL : MB_OK) | MessageBoxIcon(Request.Icon));
  scope.Restore();
  if (answer == IDOK) return TModalResult::mrOk;
  if (answer == IDCANCEL) return cancel ? TModalResult::mrCancel : Request.EscapeResult;
  return Request.EscapeResult;
}

// ---- The toolkit's message dialog -------------------------------------------------------------

struct TDialogState {
  const TDialogRequest& Request;
  TModalResult Result;
  bool Done = false;
  TGdiFont Font;
};

// The system's message font at the dialog's dots per inch.
TGdiFont MessageFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using TForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto for_dpi = reinterpret_cast<TForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  const BOOL read = for_dpi != nullptr
                        ? for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))
                        : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  TGdiFont font;
  if (read) font = TGdiFont::FromLogFont(metrics.lfMessageFont);
  return font;
}

HWND AddChild(HWND dialog, const wchar_t* class_name, DWORD style, int id, const RECT& r, HFONT font) {
  const HWND child = CreateWindowExW(0, class_name, L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     GetModuleHandleW(nullptr), nullptr);
  if (child != nullptr && font != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// Lays the dialog out: the icon and the text wrapped at half the screen's width above, the
// buttons centred below, the whole centred on the screen. Spacing follows the font, in the
// dialog units of Windows' own dialogs (a quarter of the average character width across, an
// eighth of the character height down).
void BuildDialog(HWND dialog, TDialogState& state) {
  const TDialogRequest& request = state.Request;
  SetWindowTextW(dialog, Utf16(request.Title).c_str());
  const int dpi = WindowDpi(dialog);
  state.Font = MessageFont(dpi);
  const HFONT font = state.Font.Handle();

  const TEXTMETRICW metrics = FontMetrics(font);
  const SIZE alphabet = TextExtent(font, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int char_width = std::max(1, static_cast<int>((alphabet.cx / 26 + 1) / 2));
  const int char_height = std::max(1, static_cast<int>(metrics.tmHeight));
  auto across = [&](int units) { return MulDiv(units, char_width, 4); };
  auto down = [&](int units) { return MulDiv(units, char_height, 8); };

  HMONITOR monitor = MonitorFromWindow(ModalOwner(), MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfoW(monitor, &screen);
  const int screen_width = screen.rcMonitor.right - screen.rcMonitor.left;
  const int screen_height = screen.rcMonitor.bottom - screen.rcMonitor.top;

  const std::wstring text = Utf16(request.Text);
  RECT text_rect{0, 0, screen_width / 2, 0};
  {
    const HDC dc = GetDC(dialog);
    const HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
  }
  const int icon_size = MulDiv(GetSystemMetrics(SM_CXICON), dpi, 96);
  const int margin_x = across(8), margin_y = down(8), icon_gap = across(10), row_gap = down(10);
  const int button_width = across(50), button_height = down(14), button_gap = across(4);
  const int buttons = static_cast<int>(request.Buttons.size());
  const int buttons_width = buttons * button_width + std::max(0, buttons - 1) * button_gap;
  const int content_width = icon_size + icon_gap + text_rect.right;
  const int content_height = std::max(icon_size, static_cast<int>(text_rect.bottom));
  const int client_width = std::max(content_width, buttons_width) + 2 * margin_x;
  const int client_height = margin_y + content_height + row_gap + button_height + margin_y;

  const HWND icon = AddChild(dialog, L"STATIC", SS_ICON, -1,
                             RECT{margin_x, margin_y, margin_x + icon_size, margin_y + icon_size}, nullptr);
  const HICON system_icon = static_cast<HICON>(
      LoadImageW(nullptr, SystemIcon(request.Icon), IMAGE_ICON, icon_size, icon_size, LR_SHARED));
  SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(system_icon), 0);
  const int text_left = margin_x + icon_size + icon_gap;
  const HWND label = AddChild(dialog, L"STATIC", SS_LEFT | SS_NOPREFIX, -1,
                              RECT{text_left, margin_y, text_left + text_rect.right, margin_y + text_rect.bottom}, font);
  SetWindowTextW(label, text.c_str());

  int left = (client_width - buttons_width) / 2;
  const int top = margin_y + content_height + row_gap;
  HWND first = nullptr;
  for (int i = 0; i < buttons; ++i) {
    const DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
    const HWND button = AddChild(dialog, L"BUTTON", style, kFirstButtonId + i,
                                 RECT{left, top, left + button_width, top + button_height}, font);
    SetWindowTextW(button, Utf16(ButtonCaption(request.Buttons[static_cast<std::size_t>(i)])).c_str());
    if (first == nullptr) first = button;
    left += button_width + button_gap;
  }

  RECT outer{0, 0, client_width, client_height};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  SetWindowPos(dialog, nullptr, screen.rcMonitor.left + (screen_width - width) / 2,
               screen.rcMonitor.top + (screen_height - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (first != nullptr) {
    SendMessageW(dialog, DM_SETDEFID, kFirstButtonId, 0);
    SetFocus(first);
  }
}

INT_PTR CALLBACK DialogProcedure(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam) {
  auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(Dialog, DWLP_USER));
  try {
    switch (Message) {
      case WM_INITDIALOG:
        SetWindowLongPtrW(Dialog, DWLP_USER, LParam);
        BuildDialog(Dialog, *reinterpret_cast<TDialogState*>(LParam));
        return FALSE;  // the focus is set
      case WM_COMMAND: {
        if (state == nullptr) break;
        const int id = LOWORD(WParam);
        const int index = id - kFirstButtonId;
        if (id == IDCANCEL) {
          // Esc, and the close box and Alt+F4 through WM_CLOSE.
          state->Result = state->Request.EscapeResult;
          state->Done = true;
        } else if (index >= 0 && index < static_cast<int>(state->Request.Buttons.size())) {
          state->Result = ButtonResult(state->Request.Buttons[static_cast<std::size_t>(index)]);
          state->Done = true;
        }
        return TRUE;
      }
      case WM_CLOSE:
        if (state != nullptr) {
          state->Result = state->Request.EscapeResult;
          state->Done = true;
        }
        return TRUE;
      default: break;
    }
  } catch (...) {
    if (state != nullptr) state->Done = true;
    ReportUnhandled(std::current_exception());
  }
  return FALSE;
}

TModalResult ShowMessageDialog(const TDialogRequest& Request) {
  TDialogState state{Request, Request.EscapeResult, false, TGdiFont()};
  // An empty template: a captioned modal frame with a system menu; the controls are added in
  // pixels once the font is known.
  struct alignas(4) {
    DLGTEMPLATE header;
    WORD menu, window_class, title;
  } empty{};
  empty.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  empty.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  const HWND owner = ModalOwner();
  TModalScope scope(nullptr);
  const HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.header, owner, DialogProcedure,
                                                 reinterpret_cast<LPARAM>(&state));
  if (dialog == nullptr) return Request.EscapeResult;
  ShowWindow(dialog, SW_SHOW);
  MSG message;
  while (!state.Done) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The application is ending: pass the quit on to the outer loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  scope.Restore();
  DestroyWindow(dialog);
  return state.Result;
}

}  // namespace

}  // namespace toolkit::win32

namespace toolkit::native {

TModalResult ShowDialog(const TDialogRequest& Request) {
  return Request.Style == TDialogStyle::SystemBox ? win32::ShowMessageBox(Request) : win32::ShowMessageDialog(Request);
}

}  // namespace toolkit::native
