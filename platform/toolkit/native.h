// SPDX-License-Identifier: MIT
// What the toolkit asks of a backend: the native window, controls, message loop and dialogs
// behind the face's objects. The face (forms, dialogs, application) keeps every rule that is the
// same on all platforms and calls through these interfaces for the rest; each backend (qt/,
// win32/) implements them once. A backend includes only this header and types.h of the face, and
// reports what happens on its side (a click, a close request, the session ending) through the
// callbacks it was given and an error past every handler to ReportError, so it never calls into
// the face's classes.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/toolkit/types.h"

namespace toolkit {

// Shows an error that got past every guarded handler (into a window procedure, say, or the
// message loop) in the application's error box, and it goes no further; never throws. The face
// defines it (guarded.cpp); every backend hands such errors to it.
void ReportError(std::exception_ptr Error) noexcept;

}  // namespace toolkit

namespace toolkit::native {

// What a label, an edit box and a button inside a form's client area all do.
class TNativeControl {
 public:
  virtual ~TNativeControl() = default;

  // Bounds in the client area, as the control stands now.
  virtual TBounds Bounds() const = 0;
  virtual void SetBounds(const TBounds& Bounds) = 0;
  virtual void SetFont(const TFont& Font) = 0;
  // A label's or button's caption, an edit box's text; UTF-8.
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view Text) = 0;
  virtual bool Focused() const = 0;
  virtual void SetFocus() = 0;
  virtual void SetAccessibleName(std::string_view Name) = 0;
  virtual void SetAccessibleDescription(std::string_view Description) = 0;
};

// The kinds below share their control's calls through a virtual base, so that a backend writes
// those once for every kind.
class TNativeLabel : public virtual TNativeControl {
 public:
  // The width in pixels of Text drawn in the label's font.
  virtual int TextWidth(std::string_view Text) const = 0;
  // The control the label names, for the mnemonic and for screen readers.
  virtual void SetLabelFor(TNativeControl& Control) = 0;
  // Drawn decoration (a rule), which screen readers pass over as a separator instead of reading
  // its characters.
  virtual void SetDecorative() = 0;
};

class TNativeEdit : public virtual TNativeControl {
 public:
  // Selects the whole text with the caret at its start, the selection anchored at its end, so
  // that the box shows the text's beginning.
  virtual void SelectWholeText() = 0;
  // While its text is wider than the box, resting the pointer on it shows the whole text in a
  // tooltip. The box itself stays as it is.
  virtual void SetWholeTextHint(bool Show) = 0;
};

class TNativeButton : public virtual TNativeControl {
 public:
  // Presses the button as a click does.
  virtual void Click() = 0;
};

// What a form's window reports. CloseRequested is asked on every close request the window gets
// (the close box, Alt+F4, the system menu, the task bar): the face decides whether the window
// closes and, when it does, hides it (TNativeForm::Hide) and runs its close event before it
// returns true. The backend only carries the answer out: false leaves the window as it is.
// DpiChanged: the window is now on a screen of Dpi dots per inch, and the system suggests
// Suggested as its outer bounds there.
struct TFormEvents {
  std::function<bool()> CloseRequested;
  std::function<void(int Dpi, const TBounds& Suggested)> DpiChanged;
};

// A top-level window with a client area that scrolls when the window is smaller than the extent
// given by SetClientExtent.
//
// The keys every backend keeps in a form, as the face's rules ask (there is no default and no
// cancel button):
// - Tab and Shift+Tab move the focus through the order SetTabOrder gives, round from the last to
//   the first and back. An edit box entered so runs the EnteredByTab its form made it with, and
//   the face answers with SelectWholeText: the whole text selected, its beginning in view. A click
//   into a box selects nothing.
// - Enter or Space on a focused button presses it (its Pressed runs once).
// - Enter and Esc in an edit box do nothing: no button is pressed, no close is requested, and the
//   box's text stays as it is.
class TNativeForm {
 public:
  virtual ~TNativeForm() = default;

  // Id: the control's number in its window, which automation tools find it by, where the
  // platform has one.
  virtual std::unique_ptr<TNativeLabel> CreateLabel(std::string_view Name, int Id) = 0;
  // EnteredByTab runs when the box gets the focus by Tab or Shift+Tab.
  virtual std::unique_ptr<TNativeEdit> CreateEdit(std::string_view Name, int Id,
                                                  std::function<void()> EnteredByTab) = 0;
  // Pressed runs when the button is pressed by a click, Enter or Space while it has the focus.
  virtual std::unique_ptr<TNativeButton> CreateButton(std::string_view Name, int Id,
                                                      std::function<void()> Pressed) = 0;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view Caption) = 0;
  // Screen position and outer size, frame and title bar included.
  virtual void SetBounds(const TBounds& Outer) = 0;
  virtual void SetFont(const TFont& Font) = 0;
  // The dots per inch of the screen the window is on, in the window's own pixels (a platform that
  // scales whole windows itself reports 96), and the height of a line of text in Font.
  virtual int ScreenDpi() const = 0;
  virtual int LineHeight(const TFont& Font) const = 0;
  // The frame and title bar the system gives the window at Dpi; nothing where the platform fits
  // its frame around the outer size itself.
  virtual TFrame Frame(int Dpi) const = 0;
  // The work area (the screen less the task bar and docked bars) of the monitor that Outer lies
  // on most.
  virtual TBounds WorkArea(const TBounds& Outer) const = 0;
  // The size of the area the controls take; scroll bars appear when the client area is smaller.
  virtual void SetClientExtent(int Width, int Height) = 0;
  // Tab and Shift+Tab move through exactly these controls, in this order.
  virtual void SetTabOrder(std::span<TNativeControl* const> Order) = 0;
  // Tells a screen reader Message once, politely (after what it is saying), as news about the
  // window, where the focus is; the focus stays where it is and nothing on the screen changes.
  virtual void Announce(std::string_view Message) = 0;

  virtual void Show() = 0;
  // Hides the window as a close does; the face calls it once a close is agreed.
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
};

// What a form's window is made with: its title, and its screen position and outer size, frame
// and title bar included. An empty size leaves the place and size to the platform's default.
struct TFormDesign {
  std::string_view Caption;
  TBounds Outer;
};

std::unique_ptr<TNativeForm> CreateForm(TFormEvents Events, const TFormDesign& Design);

// What the platform reports to the application.
struct TApplicationEvents {
  // The session is about to end. Returns false to refuse it; InteractionAllowed false means no
  // question may be asked.
  std::function<bool(bool InteractionAllowed)> QueryEndSession;
  // A session end that was asked about did not happen after all (this or another program refused
  // it).
  std::function<void()> EndSessionCancelled;
  // The session ends now, as agreed: the program is to close without asking.
  std::function<void()> SessionEnding;
  // The system's settings changed (the locale among them).
  std::function<void()> SettingChange;
};

// The platform's application: its message loop and what is the same for all its windows.
class TNativeApplication {
 public:
  virtual ~TNativeApplication() = default;

  // The form whose window stands for the program: the one a session end or the task-bar button
  // closes, and the one a dialog belongs to when no window of the program is active.
  virtual void SetMainForm(TNativeForm& Form) = 0;
  // The title the platform shows for the application as a whole (the task-bar button on
  // Windows).
  virtual void SetTitle(std::string_view Title) = 0;
  // The desktop entry that describes the program, such as "org.example.App", where the platform
  // has one.
  virtual void SetDesktopFileName(std::string_view Name) = 0;
  // While Reason is not empty, the system's shutdown screen shows it as what holds the session's
  // end up (Windows); empty takes it back.
  virtual void SetSessionEndReason(std::string_view Reason) = 0;
  // Runs the message loop until Terminate; returns the exit code.
  virtual int Run() = 0;
  virtual void Terminate(int ExitCode) = 0;
};

// Made by the face, which keeps to one at a time. argc and argv must outlive it. The application's icon is the program's own: on
// Windows the executable's first icon resource, with Qt the resource ":/icons/application.rgba"
// (32 x 32 pixels, 4 bytes each: red, green, blue, alpha).
std::unique_ptr<TNativeApplication> CreateApplication(int& argc, char** argv, TApplicationEvents Events);

// The path of the running executable, UTF-8.
std::string ExecutablePath();
// Text with every character lower-cased by the platform's rules, UTF-8.
std::string LowerCase(std::string_view Text);

// Shows the dialog modally, centred on the screen, with the program's windows disabled while it is
// up, and returns the answer (the escape answer when it was closed otherwise); afterwards the
// focus is back on the control that had it.
TModalResult ShowDialog(const TDialogRequest& Request);

}  // namespace toolkit::native
