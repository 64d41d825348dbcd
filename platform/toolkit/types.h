// SPDX-License-Identifier: MIT
// The plain data the toolkit's face and its backends share: events, fonts, rectangles and the
// description of a modal message dialog. Names no platform type.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TObject {
 public:
  virtual ~TObject() = default;
};

// Event handlers. Every call of one runs guarded: an error that escapes it is shown in the
// application's error box and goes no further.
using TNotifyEvent = std::function<void(TObject& Sender)>;
using TCloseQueryEvent = std::function<void(TObject& Sender, bool& CanClose)>;

// A font requested by family name and character height in pixels at 96 dots per inch. A family
// the system lacks falls back to a similar one.
struct TFont {
  std::string Name;
  int Height = 0;
  bool Bold = false;

  friend bool operator==(const TFont&, const TFont&) = default;
};

// A rectangle in pixels: a control's in its window's client area, a window's on the screen.
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const TBounds&, const TBounds&) = default;
};

// The widths of a window's frame and title bar around its client area, in pixels.
struct TFrame {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const TFrame&, const TFrame&) = default;
};

// The dialog's type brings its title and icon.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum class TMsgDlgBtn { mbOK, mbCancel };
enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum class TDialogIcon { Warning, Stop, Information, Question };
// What a screen reader calls a dialog's icon.
constexpr std::string_view DialogIconName(TDialogIcon Icon) noexcept {
  switch (Icon) {
    case TDialogIcon::Warning: return "警告";
    case TDialogIcon::Stop: return "错误";
    case TDialogIcon::Information: return "信息";
    case TDialogIcon::Question: return "询问";
  }
  return "";
}
// The width at which a dialog's text wraps on a screen ScreenWidth pixels wide: half of it.
constexpr int DialogTextWrapWidth(int ScreenWidth) noexcept { return ScreenWidth / 2; }
// The caption a button shows, and the result it gives.
constexpr std::string_view ButtonCaption(TMsgDlgBtn Button) noexcept {
  return Button == TMsgDlgBtn::mbOK ? "OK" : "Cancel";
}
constexpr TModalResult ButtonResult(TMsgDlgBtn Button) noexcept {
  return Button == TMsgDlgBtn::mbOK ? TModalResult::mrOk : TModalResult::mrCancel;
}

// Who draws a dialog: the toolkit (the message dialog, with its own fixed button captions and
// layout) or the system (its standard message box, as the error box is).
enum class TDialogStyle { Toolkit, SystemBox };

// A dialog as it is shown: title, icon, text, and buttons from left to right. The first button is
// the default and has the focus; Esc and the close box answer EscapeResult.
struct TDialogRequest {
  std::string Title;
  TDialogIcon Icon = TDialogIcon::Information;
  std::string Text;
  std::vector<TMsgDlgBtn> Buttons;
  TModalResult EscapeResult = TModalResult::mrCancel;
  TDialogStyle Style = TDialogStyle::Toolkit;

  friend bool operator==(const TDialogRequest&, const TDialogRequest&) = default;
};

}  // namespace toolkit
