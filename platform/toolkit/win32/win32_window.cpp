// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

// The objects behind this thread's windows, by handle. A window is looked up on every message it
// gets and every notification its parent passes back; a table in the program's own memory answers
// that without asking the window system, as a window property or the common controls' subclassing
// (a property looked up twice a message) would. A window has a few dozen at most, so the table is
// searched in order; room for the next entry is made before its window is created, so attaching
// inside the window procedure cannot fail.
thread_local std::vector<std::pair<HWND, TWindow*>> objects;

std::vector<std::pair<HWND, TWindow*>>::iterator Entry(HWND Window) noexcept {
  auto entry = objects.begin();
  while (entry != objects.end() && entry->first != Window) ++entry;
  return entry;
}

// The object a window being created belongs to, until its first message attaches it.
thread_local TWindow* creating = nullptr;

}  // namespace

// ---- TWindow ---------------------------------------------------------------------------------

TWindow::~TWindow() {
  if (hwnd_ == nullptr) return;
  const HWND window = hwnd_;
  Detach();
  DestroyWindow(window);
}

TWindow* TWindow::FromHandle(HWND Window) noexcept {
  if (Window == nullptr) return nullptr;
  const auto entry = Entry(Window);
  return entry != objects.end() ? entry->second : nullptr;
}

void TWindow::Attach(HWND Window) noexcept {
  objects.emplace_back(Window, this);
  hwnd_ = Window;
}

WNDPROC TWindow::Detach() noexcept {
  const WNDPROC original = original_;
  // The system class's procedure is put back unless another subclass has since been put on top
  // of ours; then it goes on calling ours, which passes the messages on to the class's.
  if (original_ != nullptr &&
      GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TWindow::SubclassProcedure))
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  if (const auto entry = Entry(hwnd_); entry != objects.end()) {
    *entry = objects.back();
    objects.pop_back();
  }
  hwnd_ = nullptr;
  original_ = nullptr;
  return original;
}

void TWindow::CreateOwn(const wchar_t* ClassName, DWORD ExStyle, DWORD Style, const wchar_t* Title, const RECT& Bounds,
                        HWND Parent, HICON LargeIcon, HICON SmallIcon) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{sizeof existing};
  if (!GetClassInfoExW(instance, ClassName, &existing)) {
    WNDCLASSEXW wc{sizeof wc};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = OwnProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = ClassName;
    // Both sizes: a class given only the large icon has its small one made at registration, by
    // finding and loading the executable's icon resource once more.
    wc.hIcon = LargeIcon;
    wc.hIconSm = SmallIcon;
    if (RegisterClassExW(&wc) == 0) throw std::runtime_error("RegisterClassEx failed");
  }
  objects.reserve(objects.size() + 1);
  creating = this;
  const HWND window = CreateWindowExW(ExStyle, ClassName, Title, Style, Bounds.left, Bounds.top,
                                      Bounds.right - Bounds.left, Bounds.bottom - Bounds.top, Parent, nullptr,
                                      instance, nullptr);
  creating = nullptr;
  if (window == nullptr) throw std::runtime_error("CreateWindowEx failed");
}

void TWindow::CreateSystem(const wchar_t* ClassName, DWORD ExStyle, DWORD Style, HWND Parent, int Id,
                           const RECT& Bounds, const wchar_t* Text) {
  objects.reserve(objects.size() + 1);
  const HWND window = CreateWindowExW(ExStyle, ClassName, Text, Style, Bounds.left, Bounds.top,
                                      Bounds.right - Bounds.left, Bounds.bottom - Bounds.top, Parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), GetModuleHandleW(nullptr),
                                      nullptr);
  if (window == nullptr) throw std::runtime_error("CreateWindowEx failed");
  Attach(window);
  // Subclassed by replacing its procedure: the common controls' SetWindowSubclass would look up a
  // window property on every message.
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindow::SubclassProcedure)));
}

std::optional<LRESULT> TWindow::OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

std::optional<LRESULT> TWindow::OnReflected(UINT, WPARAM, LPARAM) { return std::nullopt; }

LRESULT TWindow::Default(UINT Message, WPARAM WParam, LPARAM LParam) {
  if (original_ != nullptr) return CallWindowProcW(original_, hwnd_, Message, WParam, LParam);
  return DefWindowProcW(hwnd_, Message, WParam, LParam);
}

std::optional<LRESULT> TWindow::Reflect(UINT Message, WPARAM WParam, LPARAM LParam) {
  HWND child = nullptr;
  switch (Message) {
    case WM_COMMAND: child = reinterpret_cast<HWND>(LParam); break;  // null for menus and accelerators
    case WM_NOTIFY: child = reinterpret_cast<const NMHDR*>(LParam)->hwndFrom; break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: child = reinterpret_cast<HWND>(LParam); break;
    default: return std::nullopt;
  }
  TWindow* object = FromHandle(child);
  if (object == nullptr) return std::nullopt;
  return object->OnReflected(Message, WParam, LParam);
}

LRESULT TWindow::Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) noexcept {
  const HWND window = hwnd_;
  const WNDPROC original = original_;
  try {
    if (const std::optional<LRESULT> handled = OnMessage(Message, WParam, LParam)) return *handled;
    return Default(Message, WParam, LParam);
  } catch (...) {
    ReportError(std::current_exception());
  }
  // The handler failed half-way: let the window's own procedure finish the message if the window
  // still stands, so Windows is left in a consistent state.
  if (!IsWindow(window)) return 0;
  return original != nullptr ? CallWindowProcW(original, window, Message, WParam, LParam)
                             : DefWindowProcW(window, Message, WParam, LParam);
}

LRESULT CALLBACK TWindow::OwnProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  TWindow* object = FromHandle(Window);
  if (object == nullptr && creating != nullptr) {
    object = creating;
    creating = nullptr;
    object->Attach(Window);
  }
  if (object == nullptr) return DefWindowProcW(Window, Message, WParam, LParam);
  if (Message == WM_NCDESTROY) {
    // The window is going on its own (its owner was destroyed, say): the object outlives it.
    object->Detach();
    return DefWindowProcW(Window, Message, WParam, LParam);
  }
  return object->Dispatch(Message, WParam, LParam);
}

LRESULT CALLBACK TWindow::SubclassProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  TWindow* object = FromHandle(Window);
  if (object == nullptr) {
    // Let go of while a later subclass still calls this one: the class's own procedure answers.
    const auto original = reinterpret_cast<WNDPROC>(GetClassLongPtrW(Window, GCLP_WNDPROC));
    return CallWindowProcW(original, Window, Message, WParam, LParam);
  }
  if (Message == WM_NCDESTROY) {
    const WNDPROC original = object->Detach();
    return CallWindowProcW(original, Window, Message, WParam, LParam);
  }
  return object->Dispatch(Message, WParam, LParam);
}

// ---- Fonts and measuring ---------------------------------------------------------------------

TGdiFont::TGdiFont(const TFont& Font) {
  LOGFONTW lf{};
  lf.lfHeight = -Font.Height;  // negative: the character height, without internal leading
  lf.lfWeight = Font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  const std::wstring face = Utf16(Font.Name);
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  font_ = CreateFontIndirectW(&lf);
  if (font_ == nullptr) throw std::runtime_error("CreateFontIndirect failed");
}

TGdiFont TGdiFont::FromLogFont(const LOGFONTW& Font) {
  TGdiFont result;
  result.font_ = CreateFontIndirectW(&Font);
  if (result.font_ == nullptr) throw std::runtime_error("CreateFontIndirect failed");
  return result;
}

TGdiFont& TGdiFont::operator=(TGdiFont&& Other) noexcept {
  if (this != &Other) {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = Other.font_;
    Other.font_ = nullptr;
  }
  return *this;
}

TGdiFont::~TGdiFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

namespace {

// A screen device context with a font selected, for measuring.
class TMeasuringDc {
 public:
  explicit TMeasuringDc(HFONT Font) : dc_(GetDC(nullptr)) {
    old_ = SelectObject(dc_, Font != nullptr ? Font : GetStockObject(DEFAULT_GUI_FONT));
  }
  ~TMeasuringDc() {
    SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
  }
  HDC Dc() const noexcept { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

TEXTMETRICW FontMetrics(HFONT Font) {
  TMeasuringDc dc(Font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.Dc(), &metrics);
  return metrics;
}

SIZE TextExtent(HFONT Font, const std::wstring& Text) {
  TMeasuringDc dc(Font);
  SIZE size{};
  GetTextExtentPoint32W(dc.Dc(), Text.c_str(), static_cast<int>(Text.size()), &size);
  return size;
}

TUnderline Underline(HFONT Font) {
  TMeasuringDc dc(Font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.Dc(), &metrics);
  TUnderline underline{static_cast<int>(metrics.tmAscent) + 1, 1};
  OUTLINETEXTMETRICW outline{};
  outline.otmSize = sizeof outline;
  if (GetOutlineTextMetricsW(dc.Dc(), sizeof outline, &outline) != 0) {
    // The position is the underline's top edge above the baseline: negative below it.
    underline.Top = static_cast<int>(metrics.tmAscent) - outline.otmsUnderscorePosition;
    underline.Thickness = std::max(1, static_cast<int>(outline.otmsUnderscoreSize));
  }
  return underline;
}

namespace {

// A function of user32 that only later systems have, looked up so the program still starts on
// older ones; null where it is missing.
template <class TFunction>
TFunction User32(const char* Name) {
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), Name)));
}

}  // namespace

RECT FrameAround(const RECT& Client, DWORD Style, DWORD ExStyle, int Dpi) {
  using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = User32<TAdjustForDpi>("AdjustWindowRectExForDpi");
  RECT outer = Client;
  if (adjust_for_dpi == nullptr || !adjust_for_dpi(&outer, Style, FALSE, ExStyle, static_cast<UINT>(Dpi))) {
    outer = Client;
    AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
  }
  return outer;
}

int SystemMetric(int Index, int Dpi) {
  using TMetricForDpi = int(WINAPI*)(int, UINT);
  static const auto metric_for_dpi = User32<TMetricForDpi>("GetSystemMetricsForDpi");
  return metric_for_dpi != nullptr ? metric_for_dpi(Index, static_cast<UINT>(Dpi)) : GetSystemMetrics(Index);
}

int WindowDpi(HWND Window) {
  // GetDpiForWindow exists from Windows 10 version 1607 on.
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = User32<TGetDpiForWindow>("GetDpiForWindow");
  if (get_dpi_for_window != nullptr && Window != nullptr) {
    if (const UINT dpi = get_dpi_for_window(Window); dpi != 0) return static_cast<int>(dpi);
  }
  const HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

}  // namespace toolkit::win32
