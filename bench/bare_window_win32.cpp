// SPDX-License-Identifier: MIT
// The yardstick for the window-start measurement on Windows: the rating window written directly
// against the plain Win32 API, with nothing but what the user sees. The same window class style,
// background, frame and title, place and outer size; the same nineteen controls of the system's
// STATIC, EDIT and BUTTON classes with the same styles, captions, fonts, places and sizes; labels
// in the window-text colour; the focus in the first box; built with the program's own manifest
// (version 6 common controls, per-monitor DPI awareness). Nothing is measured at run time, no
// toolkit layer stands between, and there is no icon, no application window behind the form and
// nothing told to screen readers.
//
// Options add back, one at a time, work that the program does at its start, before or right after
// its window appears, so that the measurement shows what each costs:
//   --measure-first       measure a line of the 13 px window font before the window is built (the
//                         scaling rule's measurement: it loads the font and the fonts linked to it)
//   --application-window  the program's application window: the icons loaded from the
//                         executable's resources, a window of no size behind the task-bar button,
//                         shown, owning the form, both windows' classes given both icons
//   --annotate            what screen readers are told, once the window is shown: the annotation
//                         service (COM, oleacc) made for each of the 14 annotations the program
//                         makes, as it does
//   --fit-labels-shown    once the window is shown, measure every label's caption in its font on
//                         the screen's device context, as the program fits its labels (here the
//                         widths already fit, so nothing moves)
//
// The places and sizes are those the program ends up with at 96 dots per inch under Wine, written
// out as numbers: the design's, a line of the 13 px window font being 16 px high in the font that
// stands in for "MS Sans Serif", and Label4 one pixel wider, fitted to its caption.
#include <windows.h>

#include <commctrl.h>
#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

enum TKind { Label, Edit, Button };

struct TControl {
  TKind Kind;
  int Left, Top, Width, Height;
  const wchar_t* Caption;
  int FontHeight;  // 0: the window's font
  bool Bold;
};

constexpr int kWindowFontHeight = 13;

constexpr TControl kControls[] = {
    {Label, 0, 8, 347, 24, L"  单级离心清水泵效率(国家标准)          ", 19, true},
    {Label, 112, 40, 82, 16, L" (ns=20~300)  ", 0, false},
    {Label, 16, 72, 160, 20, L" 请输入泵的流量：       ", 16, false},
    {Edit, 192, 72, 65, 24, L"", 0, false},
    {Label, 280, 72, 55, 20, L"  m3/h   ", 16, false},
    {Label, 16, 120, 165, 20, L" 请输入泵的扬程：不同", 16, false},
    {Edit, 192, 120, 65, 24, L"", 0, false},
    {Label, 288, 120, 21, 20, L" m ", 16, false},
    {Label, 16, 168, 164, 20, L" 请输入泵的转速：        ", 16, false},
    {Edit, 192, 168, 65, 24, L"", 0, false},
    {Label, 280, 168, 50, 20, L"  r/min  ", 16, false},
    {Label, 8, 208, 343, 16, L"_________________________________________________", 0, false},
    {Button, 136, 248, 81, 33, L"确定", 19, false},
    {Label, 16, 304, 160, 20, L" 该泵的比转速为：       ", 16, false},
    {Edit, 192, 304, 65, 24, L"", 0, false},
    {Label, 16, 352, 220, 20, L" 该泵的国家标准效率为：          ", 16, false},
    {Edit, 240, 352, 65, 24, L"", 0, false},
    {Label, 312, 352, 22, 20, L" % ", 16, false},
    {Button, 136, 392, 81, 33, L"退出", 19, false},
};

HFONT Font(int pixels, bool bold) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  lstrcpyW(lf.lfFaceName, L"MS Sans Serif");
  return CreateFontIndirectW(&lf);
}

// The program's annotations for screen readers: for each, the annotation service made, one property
// set and the service released; COM is reached through LoadLibrary so that the bare window itself
// loads none of it.
void Annotate(HWND (&controls)[std::size(kControls)]) {
  const HMODULE ole32 = LoadLibraryW(L"ole32.dll");
  using TCoInitializeEx = HRESULT(WINAPI*)(void*, DWORD);
  using TCoCreateInstance = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
  const auto initialize =
      reinterpret_cast<TCoInitializeEx>(reinterpret_cast<void*>(GetProcAddress(ole32, "CoInitializeEx")));
  const auto create =
      reinterpret_cast<TCoCreateInstance>(reinterpret_cast<void*>(GetProcAddress(ole32, "CoCreateInstance")));
  initialize(nullptr, COINIT_APARTMENTTHREADED);
  auto annotate = [&](HWND control, const MSAAPROPID& property, const wchar_t* text) {
    IAccPropServices* services = nullptr;
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                      reinterpret_cast<void**>(&services))))
      return;
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property, const_cast<LPWSTR>(text));
    services->Release();
  };
  // The five boxes are named and described, the two buttons described, the rule made a separator
  // (role and empty name): 14 annotations, as the program makes.
  for (const int box : {3, 6, 9, 14, 16}) {
    annotate(controls[box], PROPID_ACC_NAME, L"name");
    annotate(controls[box], PROPID_ACC_DESCRIPTION, L"description");
  }
  for (const int button : {12, 18}) annotate(controls[button], PROPID_ACC_DESCRIPTION, L"description");
  annotate(controls[11], PROPID_ACC_ROLE, L"");
  annotate(controls[11], PROPID_ACC_NAME, L"");
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR options, int show) {
  const bool measure_first = std::strstr(options, "--measure-first") != nullptr;
  const bool application_window = std::strstr(options, "--application-window") != nullptr;
  const bool annotate = std::strstr(options, "--annotate") != nullptr;
  const bool fit_labels_shown = std::strstr(options, "--fit-labels-shown") != nullptr;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  HWND owner = nullptr;
  HICON large_icon = nullptr;
  HICON small_icon = nullptr;
  if (application_window) {
    // As the program loads them: LoadIconWithScaleDown of the version 6 common controls, at the
    // system's icon sizes.
    using TLoad = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    const auto load = reinterpret_cast<TLoad>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    if (load != nullptr) {
      load(instance, MAKEINTRESOURCEW(1), GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), &large_icon);
      load(instance, MAKEINTRESOURCEW(1), GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), &small_icon);
    }
    WNDCLASSEXW owner_class{sizeof owner_class};
    owner_class.lpfnWndProc = DefWindowProcW;
    owner_class.hInstance = instance;
    owner_class.hIcon = large_icon;
    owner_class.hIconSm = small_icon;
    owner_class.lpszClassName = L"BareApplication";
    RegisterClassExW(&owner_class);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    owner = CreateWindowExW(0, owner_class.lpszClassName, L"bare_window",
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0, nullptr,
                            nullptr, instance, nullptr);
  }
  if (measure_first) {
    const HFONT font = Font(kWindowFontHeight, false);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
  }

  WNDCLASSEXW wc{sizeof wc};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"BareRatingWindow";
  wc.hIcon = large_icon;
  wc.hIconSm = small_icon;
  RegisterClassExW(&wc);
  const HWND window = CreateWindowExW(0, wc.lpszClassName, L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 421, 248,
                                      370, 469, owner, nullptr, instance, nullptr);

  const HFONT window_font = Font(kWindowFontHeight, false);
  const HFONT text_font = Font(16, false);
  const HFONT large_font = Font(19, false);
  const HFONT title_font = Font(19, true);
  HWND handles[std::size(kControls)];
  HWND first_box = nullptr;
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const TControl& c = kControls[i];
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const wchar_t* class_name = c.Kind == Label ? WC_STATICW : c.Kind == Edit ? WC_EDITW : WC_BUTTONW;
    const DWORD style = c.Kind == Label  ? kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX
                        : c.Kind == Edit ? kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL
                                         : kChild | WS_TABSTOP | BS_PUSHBUTTON;
    const HWND control = CreateWindowExW(c.Kind == Edit ? WS_EX_CLIENTEDGE : 0, class_name, c.Caption, style, c.Left,
                                         c.Top, c.Width, c.Height, window, nullptr, instance, nullptr);
    const HFONT font = c.FontHeight == 0 ? window_font : c.Bold ? title_font : c.FontHeight == 16 ? text_font : large_font;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    handles[i] = control;
    if (c.Kind == Edit) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
      if (first_box == nullptr) first_box = control;
    }
  }

  if (owner != nullptr) ShowWindow(owner, SW_SHOWNOACTIVATE);
  ShowWindow(window, show);
  UpdateWindow(window);
  if (annotate) Annotate(handles);
  if (fit_labels_shown) {
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
      if (kControls[i].Kind != Label) continue;
      const HDC dc = GetDC(nullptr);
      const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handles[i], WM_GETFONT, 0, 0)));
      SIZE size{};
      GetTextExtentPoint32W(dc, kControls[i].Caption, lstrlenW(kControls[i].Caption), &size);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
    }
  }
  SetFocus(first_box);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  for (const HFONT font : {window_font, text_font, large_font, title_font}) DeleteObject(font);
  return static_cast<int>(message.wParam);
}
