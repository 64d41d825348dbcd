// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_icons.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

namespace {

// The name of a resource: a number, or a text where the resource is named.
struct TResourceName {
  ULONG_PTR Number = 0;
  std::wstring Text;
  // A named resource's pointer points into Text, so it holds only as long as this object does.
  const wchar_t* Get() const { return Text.empty() ? MAKEINTRESOURCEW(Number) : Text.c_str(); }
};

// Called by EnumResourceNamesW for each icon group; Result carries the address of the
// TResourceName to fill.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Result) {
  auto* first = reinterpret_cast<TResourceName*>(Result);
  if (IS_INTRESOURCE(Name)) {
    first->Number = reinterpret_cast<ULONG_PTR>(Name);
  } else {
    // Copied, since the system's string need not outlive the callback.
    first->Text = Name;
  }
  // FALSE ends the enumeration, so the first group found is the one kept.
  return FALSE;
}

HICON LoadIconAt(int Size) {
  // Searched for once, at the first call; number 0 with an empty text means that no group was
  // found.
  static const TResourceName group = [] {
    TResourceName first;
    EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstName,
                       reinterpret_cast<LONG_PTR>(&first));
    return first;
  }();
  if (group.Number == 0 && group.Text.empty()) return nullptr;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // LoadIconWithScaleDown is in the version 6 common controls only (Windows Vista on).
  using TLoad = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto load = reinterpret_cast<TLoad>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
  HICON icon = nullptr;
  if (load != nullptr && SUCCEEDED(load(instance, group.Get(), Size, Size, &icon))) return icon;
  // Without LR_SHARED each call makes a new icon, so ApplicationIcon's table is what keeps it to
  // one for each size.
  return static_cast<HICON>(LoadImageW(instance, group.Get(), IMAGE_ICON, Size, Size, 0));
}

}  // namespace

HICON ApplicationIcon(int Size) {
  static std::vector<std::pair<int, HICON>> loaded;
  for (const auto& [size, icon] : loaded)
    if (size == Size) return icon;
  const HICON icon = LoadIconAt(Size);
  // A failed load is not remembered, so the next call for that size tries again.
  if (icon != nullptr) loaded.emplace_back(Size, icon);
  return icon;
}

TApplicationIcons ApplicationIcons(int Dpi) {
  return {ApplicationIcon(SystemMetric(SM_CXICON, Dpi)), ApplicationIcon(SystemMetric(SM_CXSMICON, Dpi))};
}

void ShowApplicationIcons(HWND Window, int Dpi) {
  const TApplicationIcons wanted = ApplicationIcons(Dpi);
  const std::pair<WPARAM, HICON> icons[] = {{ICON_BIG, wanted.Large}, {ICON_SMALL, wanted.Small}};
  for (const auto& [kind, icon] : icons) {
    if (icon == nullptr) continue;
    auto shown = reinterpret_cast<HICON>(SendMessageW(Window, WM_GETICON, kind, 0));
    // No icon of the window's own: compare with the one it takes from its class.
    if (shown == nullptr)
      shown = reinterpret_cast<HICON>(GetClassLongPtrW(Window, kind == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    // Handles can stand for sizes here, as ApplicationIcon gives the same handle for the same
    // size. A window going from 96 to 144 dpi shows the 32 px handle, differs from the 48 px one
    // and is sent it; a second call then sends nothing.
    if (shown != icon) SendMessageW(Window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
  }
}

}  // namespace toolkit::win32
