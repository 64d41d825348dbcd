// SPDX-License-Identifier: MIT
// The modal dialogs: the toolkit's message dialog, laid out here in the system's message font,
// and the system's own message box for the error box. Either way the program's windows are
// disabled while it is up and the focus goes back where it was afterwards.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/win32/win32_accessibility.h"
#include "platform/toolkit/win32/win32_application.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

// Disables the program's windows but one while a modal box is up, then enables them again and
// gives the focus back to the control that had it.
class TModalScope {
 public:
  explicit TModalScope(HWND Except) : focus_(GetFocus()), active_(GetActiveWindow()) {
    std::vector<HWND> windows;
    if (const TWin32Application* application = TWin32Application::Instance()) {
      windows.push_back(application->Handle());
      for (const TWin32Form* form : application->Forms()) windows.push_back(form->Handle());
    }
    for (HWND window : windows) {
      if (window == Except || !IsWindowEnabled(window)) continue;
      EnableWindow(window, FALSE);
      disabled_.push_back(window);
    }
  }
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;
  ~TModalScope() { Restore(); }

  // Called once the modal box is gone: the windows enabled again, the one that was active
  // activated and the focus given back.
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
  const TWin32Application* application = TWin32Application::Instance();
  if (application == nullptr) return nullptr;
  if (const TWin32Form* main = application->MainForm(); main != nullptr && IsWindowVisible(main->Handle()))
    return main->Handle();
  return application->Handle();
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

// The dialog's windows and what it keeps while it is up.
struct TDialogState {
  const TDialogRequest& Request;
  TModalResult Result;
  bool Done = false;
  TGdiFont Font;
  HICON Icon = nullptr;
  HWND IconWindow = nullptr;
  HWND Text = nullptr;
  std::vector<HWND> Buttons;  // left to right, as the request lists them
};

// The system's message font at Dpi.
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

// The system's icon drawn at Size pixels, owned by the caller: LoadIconWithScaleDown of the
// version 6 common controls (Windows Vista on), else the shared icon at the system's size, copied.
HICON SystemIconAt(TDialogIcon icon, int size) {
  using TLoad = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto load = reinterpret_cast<TLoad>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  HICON result = nullptr;
  if (load != nullptr && SUCCEEDED(load(nullptr, SystemIcon(icon), size, size, &result))) return result;
  return CopyIcon(LoadIconW(nullptr, SystemIcon(icon)));
}

// The identifier of a button, as the system's message box gives it.
int ButtonId(TMsgDlgBtn button) { return button == TMsgDlgBtn::mbOK ? IDOK : IDCANCEL; }

HWND AddChild(HWND dialog, const wchar_t* class_name, DWORD style, int id) {
  return CreateWindowExW(0, class_name, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// Makes the dialog's windows: the icon, the text and the buttons, placed by LayOut. A screen
// reader reads it as it reads the system's message box: a dialog whose description is its text,
// the icon named by its kind, OK focused.
void BuildDialog(HWND dialog, TDialogState& state) {
  const TDialogRequest& request = state.Request;
  SetWindowTextW(dialog, Utf16(request.Title).c_str());
  AnnotateRole(dialog, ROLE_SYSTEM_DIALOG);
  AnnotateAccessible(dialog, TAccessibleProperty::Description, Utf16(request.Text));
  state.IconWindow = AddChild(dialog, L"STATIC", SS_ICON, -1);
  AnnotateRole(state.IconWindow, ROLE_SYSTEM_GRAPHIC);
  AnnotateAccessible(state.IconWindow, TAccessibleProperty::Name, Utf16(DialogIconName(request.Icon)));
  state.Text = AddChild(dialog, L"STATIC", SS_LEFT | SS_NOPREFIX, -1);
  SetWindowTextW(state.Text, Utf16(request.Text).c_str());
  for (std::size_t i = 0; i < request.Buttons.size(); ++i) {
    const DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON);
    const HWND button = AddChild(dialog, L"BUTTON", style, ButtonId(request.Buttons[i]));
    SetWindowTextW(button, Utf16(ButtonCaption(request.Buttons[i])).c_str());
    state.Buttons.push_back(button);
  }
}

// Lays the dialog out at Dpi, centred on Screen (a monitor's rectangle): the icon and the text
// wrapped at the toolkit's width for the screen above, a text shorter than the icon centred on
// it as the system's message box centres it, the buttons centred below, in the system's message
// font and icon size at Dpi. Spacing follows the font, in the dialog units of Windows' own
// dialogs (a quarter of the average character width across, an eighth of the character height
// down), the average taken unrounded so that the dialog grows with every step of the font, where
// Windows' whole-pixel average stays the same between some densities.
void LayOut(HWND dialog, TDialogState& state, int dpi, const RECT& screen) {
  const TDialogRequest& request = state.Request;
  state.Font = MessageFont(dpi);
  const HFONT font = state.Font.Handle();
  const TEXTMETRICW metrics = FontMetrics(font);
  constexpr std::wstring_view kAlphabet = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const auto alphabet_width = std::max(1, static_cast<int>(TextExtent(font, std::wstring(kAlphabet)).cx));
  const int char_height = std::max(1, static_cast<int>(metrics.tmHeight));
  auto across = [&](int units) { return MulDiv(units, alphabet_width, 4 * static_cast<int>(kAlphabet.size())); };
  auto down = [&](int units) { return MulDiv(units, char_height, 8); };
  const int screen_width = screen.right - screen.left;
  const int screen_height = screen.bottom - screen.top;

  const std::wstring text = Utf16(request.Text);
  RECT text_rect{0, 0, DialogTextWrapWidth(screen_width), 0};
  {
    const HDC dc = GetDC(dialog);
    const HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
  }
  const int icon_size = SystemMetric(SM_CXICON, dpi);
  const int margin_x = across(8), margin_y = down(8), icon_gap = across(10), row_gap = down(10);
  const int button_width = across(50), button_height = down(14), button_gap = across(4);
  const int buttons = static_cast<int>(state.Buttons.size());
  const int buttons_width = buttons * button_width + std::max(0, buttons - 1) * button_gap;
  const int content_width = icon_size + icon_gap + text_rect.right;
  const int content_height = std::max(icon_size, static_cast<int>(text_rect.bottom));
  const int client_width = std::max(content_width, buttons_width) + 2 * margin_x;
  const int client_height = margin_y + content_height + row_gap + button_height + margin_y;

  const auto place = [](HWND window, int left, int top, int width, int height) {
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const int text_height = static_cast<int>(text_rect.bottom);
  const int text_top = text_height < icon_size ? margin_y + (icon_size - text_height) / 2 : margin_y;
  place(state.IconWindow, margin_x, margin_y, icon_size, icon_size);
  const HICON old_icon = state.Icon;
  state.Icon = SystemIconAt(request.Icon, icon_size);
  SendMessageW(state.IconWindow, STM_SETICON, reinterpret_cast<WPARAM>(state.Icon), 0);
  if (old_icon != nullptr) DestroyIcon(old_icon);
  const int text_left = margin_x + icon_size + icon_gap;
  place(state.Text, text_left, text_top, text_rect.right, text_height);
  int left = (client_width - buttons_width) / 2;
  const int top = margin_y + content_height + row_gap;
  for (HWND button : state.Buttons) {
    place(button, left, top, button_width, button_height);
    left += button_width + button_gap;
  }
  for (HWND child : {state.Text}) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  for (HWND child : state.Buttons) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

  const RECT outer = FrameAround(RECT{0, 0, client_width, client_height},
                                 static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                                 static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), dpi);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  SetWindowPos(dialog, nullptr, screen.left + (screen_width - width) / 2, screen.top + (screen_height - height) / 2,
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT MonitorOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcMonitor;
}

// Takes the layout of the dialog away from the dialog manager, which would scale it again on its
// own when the dialog moves to a screen of another density (Windows 10 version 1703 on).
void KeepDpiChangesToUs(HWND dialog) {
  using TSetBehavior = BOOL(WINAPI*)(HWND, int, int);
  static const auto set_behavior = reinterpret_cast<TSetBehavior>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior")));
  constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
  if (set_behavior != nullptr) set_behavior(dialog, kDisableAll, kDisableAll);
}

INT_PTR CALLBACK DialogProcedure(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam) {
  auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(Dialog, DWLP_USER));
  try {
    switch (Message) {
      case WM_INITDIALOG: {
        SetWindowLongPtrW(Dialog, DWLP_USER, LParam);
        auto& built = *reinterpret_cast<TDialogState*>(LParam);
        KeepDpiChangesToUs(Dialog);
        BuildDialog(Dialog, built);
        LayOut(Dialog, built, WindowDpi(Dialog), MonitorOf(ModalOwner()));
        if (!built.Buttons.empty()) {
          SendMessageW(Dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(built.Buttons.front())), 0);
          SetFocus(built.Buttons.front());
        }
        return FALSE;  // the focus is set
      }
      case WM_DPICHANGED:
        if (state == nullptr) break;
        LayOut(Dialog, *state, HIWORD(WParam), MonitorOf(Dialog));
        return TRUE;
      case WM_COMMAND: {
        if (state == nullptr) break;
        const int id = LOWORD(WParam);
        if (id == IDCANCEL) {
          // The Cancel button, Esc, and the close box and Alt+F4 through WM_CLOSE.
          state->Result = state->Request.EscapeResult;
          state->Done = true;
        } else if (id == IDOK) {
          state->Result = ButtonResult(TMsgDlgBtn::mbOK);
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
    ReportError(std::current_exception());
  }
  return FALSE;
}

TModalResult ShowMessageDialog(const TDialogRequest& Request) {
  TDialogState state{Request, Request.EscapeResult};
  // An empty template: a captioned modal frame with a system menu; the controls are added in
  // pixels once the font is known.
  struct alignas(4) {
    DLGTEMPLATE header;
    WORD menu, window_class, title;
  } empty{};
  empty.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  empty.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  // Owned by the application's window, as the error box is, which stays enabled: the rest of the
  // program is disabled by the scope.
  const HWND owner = ApplicationWindow() != nullptr ? ApplicationWindow() : ModalOwner();
  TModalScope scope(owner);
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
  // Annotations are kept by the system per window handle, which another window may get later.
  ClearAnnotations(dialog);
  if (state.IconWindow != nullptr) ClearAnnotations(state.IconWindow);
  // The owner is enabled as the dialog goes, so the system hands the activation to it, within
  // the program; the forms are enabled and the one that was active activated once the dialog is
  // gone, which also has Wine ask the window manager for it.
  DestroyWindow(dialog);
  scope.Restore();
  if (state.Icon != nullptr) DestroyIcon(state.Icon);
  return state.Result;
}

}  // namespace

}  // namespace toolkit::win32

namespace toolkit::native {

TModalResult ShowDialog(const TDialogRequest& Request) {
  return Request.Style == TDialogStyle::SystemBox ? win32::ShowMessageBox(Request) : win32::ShowMessageDialog(Request);
}

}  // namespace toolkit::native
