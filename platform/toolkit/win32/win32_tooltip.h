// SPDX-License-Identifier: MIT
// The tooltip that shows an edit box's whole text while the box is too narrow for it: a system
// tooltip watching the box, which asks the box for its text each time it is about to show and is
// given none while the text fits, so it stays away then. The box itself is left as it is.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace toolkit::win32 {

class TWholeTextTip {
 public:
  // Watches Edit; the tip is owned by Edit's top-level window. Where the system cannot make the
  // tip, there is none, and nothing else changes.
  explicit TWholeTextTip(HWND Edit);
  TWholeTextTip(const TWholeTextTip&) = delete;
  TWholeTextTip& operator=(const TWholeTextTip&) = delete;
  ~TWholeTextTip();

  HWND Handle() const noexcept { return tip_; }
  // A notification the edit box received: the tip's request for the text to show is answered.
  std::optional<LRESULT> OnNotify(const NMHDR& Header);

 private:
  HWND edit_;
  HWND tip_ = nullptr;
  std::wstring shown_;  // what the tip was last given; it reads the text from here while it shows
};

// Whether an edit box shows all of its text: the text, in the box's font, is no wider than the
// rectangle the box draws text in.
bool ShowsWholeText(HWND Edit);

}  // namespace toolkit::win32
