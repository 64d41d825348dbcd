// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_tooltip.h"

#include "platform/toolkit/win32/win32_text.h"
#include "platform/toolkit/win32/win32_window.h"

namespace toolkit::win32 {

TWholeTextTip::TWholeTextTip(HWND Edit) : edit_(Edit) {
  // TTS_ALWAYSTIP: the tip shows while the window is inactive too, as the pointer rests on it.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(Edit, GA_ROOT), nullptr,
                         GetModuleHandleW(nullptr), nullptr);
  if (tip_ == nullptr) return;
  // The whole box is the tool, and the tip watches the pointer on it itself (TTF_SUBCLASS). The
  // text is asked for each time (TTN_GETDISPINFO, sent to the box). The size of the structure's
  // second version is taken by every version of the common controls.
  TTTOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = Edit;
  tool.uId = reinterpret_cast<UINT_PTR>(Edit);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    DestroyWindow(tip_);
    tip_ = nullptr;
  }
}

TWholeTextTip::~TWholeTextTip() {
  if (tip_ != nullptr) DestroyWindow(tip_);
}

std::optional<LRESULT> TWholeTextTip::OnNotify(const NMHDR& Header) {
  if (tip_ == nullptr || Header.hwndFrom != tip_ || Header.code != TTN_GETDISPINFOW) return std::nullopt;
  auto& request = reinterpret_cast<NMTTDISPINFOW&>(const_cast<NMHDR&>(Header));
  // An empty text keeps the tip from showing.
  shown_ = ShowsWholeText(edit_) ? std::wstring() : WindowText(edit_);
  request.lpszText = shown_.data();
  request.szText[0] = L'\0';
  request.hinst = nullptr;
  return 0;
}

bool ShowsWholeText(HWND Edit) {
  const std::wstring text = WindowText(Edit);
  if (text.empty()) return true;
  RECT drawn{};
  SendMessageW(Edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&drawn));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Edit, WM_GETFONT, 0, 0));
  return TextExtent(font, text).cx <= drawn.right - drawn.left;
}

}  // namespace toolkit::win32
