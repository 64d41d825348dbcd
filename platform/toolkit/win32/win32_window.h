// SPDX-License-Identifier: MIT
// The C++ object behind one window handle, in the manner of a thin wrapper over raw Win32: each
// window or control is an object whose OnMessage sees the messages sent to it, and a parent
// passes the notifications of its children (WM_COMMAND, WM_CTLCOLOR...) back to the child they
// came from, so each control handles its own. No C++ exception leaves a window procedure: one
// that gets that far goes to ReportError (native.h).
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <optional>

#include "platform/toolkit/native.h"

namespace toolkit::win32 {

class TWindow {
 public:
  TWindow() = default;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;
  // Destroys the window if it still exists.
  virtual ~TWindow();

  HWND Handle() const noexcept { return hwnd_; }
  // The object behind a window this backend made on this thread, else null.
  static TWindow* FromHandle(HWND Window) noexcept;

 protected:
  // A window of one of our own classes, registered on first use with the button-face background
  // and the given icons, which every window of the class then shows.
  void CreateOwn(const wchar_t* ClassName, DWORD ExStyle, DWORD Style, const wchar_t* Title, const RECT& Bounds,
                 HWND Parent, HICON LargeIcon = nullptr, HICON SmallIcon = nullptr);
  // A child window of a system class (STATIC, EDIT, BUTTON) with the control identifier Id, at
  // Bounds in its parent's client area with the text Text, subclassed so its messages reach
  // OnMessage.
  void CreateSystem(const wchar_t* ClassName, DWORD ExStyle, DWORD Style, HWND Parent, int Id, const RECT& Bounds,
                    const wchar_t* Text);

  // A message sent to this window; nothing to let the window's own procedure handle it.
  virtual std::optional<LRESULT> OnMessage(UINT Message, WPARAM WParam, LPARAM LParam);
  // A notification from this control that its parent passed back.
  virtual std::optional<LRESULT> OnReflected(UINT Message, WPARAM WParam, LPARAM LParam);
  // The window's own handling: DefWindowProc, or the system class's procedure.
  LRESULT Default(UINT Message, WPARAM WParam, LPARAM LParam);
  // For a parent: passes a child's notification back to the child's object.
  static std::optional<LRESULT> Reflect(UINT Message, WPARAM WParam, LPARAM LParam);

 private:
  static LRESULT CALLBACK OwnProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK SubclassProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
  LRESULT Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) noexcept;
  void Attach(HWND Window) noexcept;
  // Lets go of the window: its own procedure back where nothing has subclassed it since, the
  // handle forgotten. Returns the system class's procedure, null for a window of our own class.
  WNDPROC Detach() noexcept;

  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;  // a system control's own procedure, which ours passes messages on to
};

// A GDI font owned by this object.
class TGdiFont {
 public:
  TGdiFont() = default;
  explicit TGdiFont(const TFont& Font);
  static TGdiFont FromLogFont(const LOGFONTW& Font);
  TGdiFont(const TGdiFont&) = delete;
  TGdiFont& operator=(const TGdiFont&) = delete;
  TGdiFont(TGdiFont&& Other) noexcept : font_(Other.font_) { Other.font_ = nullptr; }
  TGdiFont& operator=(TGdiFont&& Other) noexcept;
  ~TGdiFont();
  HFONT Handle() const noexcept { return font_; }

 private:
  HFONT font_ = nullptr;
};

// The metrics and text extent of a font, measured on the screen.
TEXTMETRICW FontMetrics(HFONT Font);
SIZE TextExtent(HFONT Font, const std::wstring& Text);

// Where a font draws its underline, in pixels down from the top of its line, and how thick: the
// font's own figures where it has outline metrics, else a pixel's line right below the baseline.
struct TUnderline {
  int Top = 0;
  int Thickness = 1;
};
TUnderline Underline(HFONT Font);

// The dots per inch Windows gives the window (its monitor's, as the program is per-monitor aware),
// or the screen's where the system predates per-monitor awareness.
int WindowDpi(HWND Window);
// The frame and title bar Windows gives a window of these styles around its client area at Dpi:
// AdjustWindowRectExForDpi where the system has it (Windows 10 version 1607 on), else
// AdjustWindowRectEx, which gives them at the system's own density.
RECT FrameAround(const RECT& Client, DWORD Style, DWORD ExStyle, int Dpi);
// A system metric at Dpi: GetSystemMetricsForDpi where the system has it, else the metric at the
// system's own density.
int SystemMetric(int Index, int Dpi);

}  // namespace toolkit::win32
