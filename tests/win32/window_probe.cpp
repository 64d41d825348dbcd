// SPDX-License-Identifier: MIT
// A small Windows program the end-to-end tests run beside pumprate.exe to do what only another
// Windows program can: ask the session-end question, change the user's decimal separator and
// announce it as the control panel does, read a dialog's texts and the text of the box the focus
// is in, and measure the window's layout.
//   window_probe query-end-session [ORDER]  asks the windows in ORDER ("application", "form" or
//                                           "application,form", "form,application"; the first by
//                                           default), prints each answer ("agreed" or "refused"),
//                                           then ends the session end as Windows would (TRUE when
//                                           all agreed, which closes the program)
//   window_probe separator CHAR          sets the separator, broadcasts WM_SETTINGCHANGE "intl"
//   window_probe dialog TITLE            prints the texts of the visible dialog titled TITLE
//   window_probe focused-text            prints the text of the control with the focus in Form1
//   window_probe layout                  prints Form1's layout (see Layout below)
//   window_probe compare-layout FILE     compares Form1's layout with the one FILE holds, taken at
//                                        96 dpi: prints what is wrong and fails if anything is
//   window_probe check-dialog TITLE      checks that the dialog's icon and text are not cut, and
//                                        prints its client area's size
//   window_probe close-form              asks Form1 to close, as its close box does
//   window_probe focus                   prints whether Form1 is the active and the foreground
//                                        window, and the number of the control with the focus:
//                                        "active 1 foreground 1 focus 100"
//   window_probe button TITLE CAPTION    prints the screen point at the centre of the button
//                                        captioned CAPTION in the dialog titled TITLE: "X Y"
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, result.data(), size);
  result.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
  return result;
}

void PrintUtf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
}

std::wstring Text(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

int QueryEndSession(const std::string& order) {
  const HWND application = FindWindowW(L"PumprateApplication", nullptr);
  const HWND form = FindWindowW(L"PumprateForm", L"Form1");
  if (application == nullptr || form == nullptr) {
    std::printf("no application window or form\n");
    return 1;
  }
  std::vector<HWND> windows;
  std::stringstream names(order);
  for (std::string name; std::getline(names, name, ',');) windows.push_back(name == "form" ? form : application);
  bool all_agreed = true;
  for (HWND window : windows) {
    DWORD_PTR answer = TRUE;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer)) {
      std::printf("no answer\n");
      return 1;
    }
    std::printf("%s\n", answer ? "agreed" : "refused");
    std::fflush(stdout);
    all_agreed = all_agreed && answer;
  }
  // Every window asked learns how the session end came out, as Windows tells them.
  for (HWND window : windows)
    SendMessageTimeoutW(window, WM_ENDSESSION, all_agreed, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
  return 0;
}

int Separator(const char* separator) {
  if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Wide(separator).c_str())) return 1;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                      &ignored);
  return 0;
}

int Dialog(const char* title) {
  const HWND dialog = FindWindowW(L"#32770", Wide(title).c_str());
  if (dialog == nullptr || !IsWindowVisible(dialog)) return 1;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring text = Text(child);
    if (!text.empty()) PrintUtf8(text);
  }
  return 0;
}

int FocusedText() {
  const HWND form = FindWindowW(L"PumprateForm", L"Form1");
  if (form == nullptr) return 1;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread) || thread.hwndFocus == nullptr ||
      GetParent(thread.hwndFocus) != form)
    return 1;
  // WM_GETTEXT, which the system carries between the processes; GetWindowText would not ask.
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(thread.hwndFocus, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return 1;
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(thread.hwndFocus, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 5000, &copied))
    return 1;
  text.resize(copied);
  PrintUtf8(text);
  return 0;
}

struct TLayout {
  RECT outer{};
  SIZE client{};
  RECT work{};
  bool scroll_bars = false;
  struct TControl {
    int id;
    RECT rect;  // in the client area
    bool visible;
  };
  std::vector<TControl> controls;
};

// Form1 as it stands: outer bounds on the screen, client size, the monitor's work area, whether
// scroll bars show, and each control by its identifier: its rectangle in the client area and
// whether it shows. (Whether each caption fits its control in its font is checked inside the
// program by win32_window_tests: Wine does not pass a font between processes.)
bool ReadLayout(TLayout& layout) {
  const HWND form = FindWindowW(L"PumprateForm", L"Form1");
  if (form == nullptr) return false;
  GetWindowRect(form, &layout.outer);
  RECT client{};
  GetClientRect(form, &client);
  layout.client = {client.right, client.bottom};
  MONITORINFO monitor{sizeof monitor};
  GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor);
  layout.work = monitor.rcWork;
  layout.scroll_bars = (GetWindowLongPtrW(form, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
  for (HWND child = GetWindow(form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    if (id < 100) continue;  // not one of the layout's controls
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    layout.controls.push_back({id, r, IsWindowVisible(child) != FALSE});
  }
  std::sort(layout.controls.begin(), layout.controls.end(),
            [](const auto& a, const auto& b) { return a.id < b.id; });
  return true;
}

void PrintLayout(const TLayout& layout, std::FILE* out) {
  const RECT& o = layout.outer;
  std::fprintf(out, "outer %ld %ld %ld %ld\nclient %ld %ld\nscroll-bars %d\n", o.left, o.top, o.right - o.left,
               o.bottom - o.top, layout.client.cx, layout.client.cy, layout.scroll_bars ? 1 : 0);
  for (const auto& c : layout.controls)
    std::fprintf(out, "control %d %ld %ld %ld %ld %d\n", c.id, c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                 c.rect.bottom - c.rect.top, c.visible ? 1 : 0);
}

int Layout() {
  TLayout layout;
  if (!ReadLayout(layout)) return 1;
  PrintLayout(layout, stdout);
  return 0;
}

// The dots per inch the program's windows are laid out at: the screen's.
int ScreenDpi() {
  const HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

// Compares Form1 at this screen's dots per inch with its layout at 96 (a file of Layout's
// output): the client area is the 96-dpi one scaled (within 3 pixels), every control's rectangle
// the 96-dpi one scaled (within 3 % or 2 pixels) and showing, no scroll bar shows, and the whole
// window lies in the work area.
int CompareLayout(const char* file) {
  TLayout now;
  if (!ReadLayout(now)) return 1;
  const int dpi = ScreenDpi();
  auto scaled = [&](long value) { return MulDiv(static_cast<int>(value), dpi, 96); };
  int faults = 0;
  auto fault = [&](const std::string& what) {
    std::printf("at %d dpi: %s\n", dpi, what.c_str());
    ++faults;
  };
  std::ifstream in(file);
  std::string kind;
  int controls = 0;
  while (in >> kind) {
    if (kind == "client") {
      long w = 0, h = 0;
      in >> w >> h;
      if (std::abs(now.client.cx - scaled(w)) > 3 || std::abs(now.client.cy - scaled(h)) > 3)
        fault("client area " + std::to_string(now.client.cx) + " x " + std::to_string(now.client.cy) +
              ", expected " + std::to_string(scaled(w)) + " x " + std::to_string(scaled(h)));
    } else if (kind == "control") {
      int id = 0, visible = 0;
      long l = 0, t = 0, w = 0, h = 0;
      in >> id >> l >> t >> w >> h >> visible;
      ++controls;
      const auto found = std::find_if(now.controls.begin(), now.controls.end(), [&](const auto& c) { return c.id == id; });
      if (found == now.controls.end()) {
        fault("no control " + std::to_string(id));
        continue;
      }
      const RECT& r = found->rect;
      const long got[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
      const long want[] = {scaled(l), scaled(t), scaled(w), scaled(h)};
      for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > std::max(2L, want[i] * 3 / 100)) {
          fault("control " + std::to_string(id) + " at " + std::to_string(got[0]) + " " + std::to_string(got[1]) + " " +
                std::to_string(got[2]) + " " + std::to_string(got[3]) + ", expected " + std::to_string(want[0]) + " " +
                std::to_string(want[1]) + " " + std::to_string(want[2]) + " " + std::to_string(want[3]));
          break;
        }
      }
      if (!found->visible) fault("control " + std::to_string(id) + " does not show");
    } else {
      std::string rest;
      std::getline(in, rest);
    }
  }
  if (controls != 19 || now.controls.size() != 19) fault("not 19 controls");
  if (now.scroll_bars) fault("scroll bars show");
  const RECT& o = now.outer;
  const RECT& w = now.work;
  if (o.left < w.left || o.top < w.top || o.right > w.right || o.bottom > w.bottom)
    fault("the window (" + std::to_string(o.left) + " " + std::to_string(o.top) + " " + std::to_string(o.right) + " " +
          std::to_string(o.bottom) + ") runs off the work area");
  if (faults == 0) PrintLayout(now, stdout);
  return faults == 0 ? 0 : 1;
}

// The dialog's icon is a whole icon of the system's size at this density and each text's
// rectangle holds the text in the system's message font there; all lie inside the dialog's client
// area.
int CheckDialog(const char* title) {
  const HWND dialog = FindWindowW(L"#32770", Wide(title).c_str());
  if (dialog == nullptr || !IsWindowVisible(dialog)) return 1;
  RECT client{};
  GetClientRect(dialog, &client);
  const int dpi = ScreenDpi();
  using TMetricForDpi = int(WINAPI*)(int, UINT);
  const auto metric_for_dpi = reinterpret_cast<TMetricForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  const int icon_size = metric_for_dpi != nullptr ? metric_for_dpi(SM_CXICON, dpi) : GetSystemMetrics(SM_CXICON);
  // The system's message font at this density, which the dialog's text is to be in.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using TForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  const auto for_dpi = reinterpret_cast<TForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if (for_dpi == nullptr || !for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)))
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const LOGFONTW message_font = metrics.lfMessageFont;
  int faults = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const std::wstring text = Text(child);
    const bool inside = r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && !text.size()) {
      wchar_t class_name[32] = {};
      GetClassNameW(child, class_name, 32);
      if (_wcsicmp(class_name, L"Static") == 0) {
        if (r.right - r.left != icon_size || r.bottom - r.top != icon_size || !inside) {
          std::printf("the icon stands at %ld %ld %ld %ld, expected %d pixels square inside %ld x %ld\n", r.left, r.top,
                      r.right - r.left, r.bottom - r.top, icon_size, client.right, client.bottom);
          ++faults;
        }
        continue;
      }
    }
    if (text.empty()) continue;
    const HFONT font = CreateFontIndirectW(&message_font);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT needed{0, 0, r.right - r.left, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    if (!inside || needed.right > r.right - r.left || needed.bottom > r.bottom - r.top) {
      PrintUtf8(L"cut: " + text);
      ++faults;
    }
  }
  if (faults == 0)
    std::printf("the %s dialog at %d dpi: icon %d pixels, nothing cut, client area %ld x %ld\n", title, dpi, icon_size,
                client.right, client.bottom);
  return faults == 0 ? 0 : 1;
}

int CloseForm() {
  const HWND form = FindWindowW(L"PumprateForm", L"Form1");
  if (form == nullptr) return 1;
  PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

int Focus() {
  const HWND form = FindWindowW(L"PumprateForm", L"Form1");
  if (form == nullptr) return 1;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread)) return 1;
  const int focus = thread.hwndFocus != nullptr && GetParent(thread.hwndFocus) == form ? GetDlgCtrlID(thread.hwndFocus) : 0;
  std::printf("active %d foreground %d focus %d\n", thread.hwndActive == form ? 1 : 0,
              GetForegroundWindow() == form ? 1 : 0, focus);
  return 0;
}

int Button(const char* title, const char* caption) {
  const HWND dialog = FindWindowW(L"#32770", Wide(title).c_str());
  if (dialog == nullptr || !IsWindowVisible(dialog)) return 1;
  const HWND button = FindWindowExW(dialog, nullptr, L"Button", Wide(caption).c_str());
  if (button == nullptr) return 1;
  RECT r{};
  GetWindowRect(button, &r);
  std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return 0;
}

// Measures in the screen's own pixels, as the program does, wherever Windows would otherwise
// scale a program that says nothing of dots per inch.
void AwareOfDpi() {
  using TSetContext = BOOL(WINAPI*)(HANDLE);
  const auto set_context = reinterpret_cast<TSetContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set_context == nullptr || !set_context(reinterpret_cast<HANDLE>(-4) /* per monitor v2 */)) SetProcessDPIAware();
}

}  // namespace

int main(int argc, char** argv) {
  AwareOfDpi();
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "query-end-session") return QueryEndSession(argc > 2 ? argv[2] : "application");
  if (command == "separator" && argc > 2) return Separator(argv[2]);
  if (command == "dialog" && argc > 2) return Dialog(argv[2]);
  if (command == "focused-text") return FocusedText();
  if (command == "layout") return Layout();
  if (command == "compare-layout" && argc > 2) return CompareLayout(argv[2]);
  if (command == "check-dialog" && argc > 2) return CheckDialog(argv[2]);
  if (command == "close-form") return CloseForm();
  if (command == "focus") return Focus();
  if (command == "button" && argc > 3) return Button(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: window_probe query-end-session [ORDER] | separator CHAR | dialog TITLE | focused-text | layout |"
               " compare-layout FILE | check-dialog TITLE | close-form | focus | button TITLE CAPTION\n");
  return 2;
}
