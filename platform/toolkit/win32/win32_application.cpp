// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_application.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/toolkit/win32/win32_icons.h"
#include "platform/toolkit/win32/win32_text.h"

namespace toolkit::win32 {

namespace {

constexpr const wchar_t* kApplicationClass = L"PumprateApplication";
// Posted to itself when the application's window is activated: the activation passes on to the
// main form once the activation in progress is over.
constexpr UINT kActivateMainForm = WM_APP + 1;

TWin32Application* the_application = nullptr;

}  // namespace

TWin32Application* TWin32Application::Instance() noexcept { return the_application; }

TWin32Application::TWin32Application(native::TApplicationEvents Events) : events_(std::move(Events)) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};  // tabs: tooltips
  InitCommonControlsEx(&controls);
  // The icons for the system's density, which the window classes carry; a window at another
  // density is given its own.
  const TApplicationIcons icons = ApplicationIcons(WindowDpi(nullptr));
  large_icon_ = icons.Large;
  small_icon_ = icons.Small;

  // A window of no size at the screen's centre: it shows nothing but its task-bar button, and
  // minimising it is what minimises the application.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  CreateOwn(kApplicationClass, 0, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, L"",
            RECT{x, y, x, y}, nullptr, large_icon_, small_icon_);
  ShowApplicationIcons(Handle(), WindowDpi(Handle()));
  the_application = this;
}

TWin32Application::~TWin32Application() {
  the_application = nullptr;
  // A quit posted by Terminate outside Run must not end the next message loop of this thread.
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

std::unique_ptr<TWin32Form> TWin32Application::CreateForm(native::TFormEvents Events,
                                                          const native::TFormDesign& Design) {
  auto form =
      std::make_unique<TWin32Form>(std::move(Events), Design, TFormOwner{*this, Handle(), large_icon_, small_icon_});
  forms_.push_back(form.get());
  return form;
}

void TWin32Application::SetMainForm(native::TNativeForm& Form) {
  for (TWin32Form* form : forms_)
    if (static_cast<native::TNativeForm*>(form) == &Form) main_form_ = form;
}

void TWin32Application::Forget(const TWin32Form& Form) noexcept {
  std::erase(forms_, &Form);
  if (main_form_ == &Form) main_form_ = nullptr;
}

void TWin32Application::FormShowing() {
  if (!IsWindowVisible(Handle())) ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TWin32Application::SetTitle(std::string_view Title) { SetWindowTextW(Handle(), Utf16(Title).c_str()); }

void TWin32Application::SetDesktopFileName(std::string_view) {
  // Windows groups task-bar buttons by executable; there is no desktop entry to name.
}

void TWin32Application::SetSessionEndReason(std::string_view Reason) {
  session_end_reason_ = Utf16(Reason);
  std::vector<HWND> windows{Handle()};
  for (const TWin32Form* form : forms_) windows.push_back(form->Handle());
  for (HWND window : windows) {
    if (session_end_reason_.empty()) {
      ShutdownBlockReasonDestroy(window);
    } else {
      ShutdownBlockReasonCreate(window, session_end_reason_.c_str());
    }
  }
}

int TWin32Application::Run() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TWin32Application::Terminate(int ExitCode) { PostQuitMessage(ExitCode); }

void TWin32Application::Minimize() {
  // The forms showing now are noted first, as minimising the owner may hide them on its own;
  // no size report meanwhile counts as a restore.
  minimizing_ = true;
  HideForms();
  ShowWindow(Handle(), SW_MINIMIZE);
  minimizing_ = false;
}

void TWin32Application::HideForms() {
  if (!hidden_for_minimize_.empty()) return;
  for (TWin32Form* form : forms_)
    if (IsWindowVisible(form->Handle())) hidden_for_minimize_.push_back(form->Handle());
  for (HWND form : hidden_for_minimize_) ShowWindow(form, SW_HIDE);
}

bool TWin32Application::HiddenByMinimize(const TWin32Form& Form) const noexcept {
  return std::find(hidden_for_minimize_.begin(), hidden_for_minimize_.end(), Form.Handle()) !=
         hidden_for_minimize_.end();
}

void TWin32Application::RestoreForms() {
  const std::vector<HWND> hidden = std::move(hidden_for_minimize_);
  hidden_for_minimize_.clear();
  for (HWND form : hidden)
    if (IsWindow(form)) ShowWindow(form, SW_SHOW);
  if (main_form_ != nullptr && IsWindowVisible(main_form_->Handle())) SetActiveWindow(main_form_->Handle());
}

std::optional<LRESULT> TWin32Application::OnMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_CLOSE:
      // The task-bar button's Close: the main form's close request, with its question.
      if (main_form_ != nullptr) main_form_->RequestClose();
      return 0;
    case WM_SYSCOMMAND:
      // The task-bar button's Minimize: the forms are noted and hidden first, as the form's own
      // minimise box does. Left to the default handling, the owned forms would be hidden behind
      // the application's back, and its restore would not know to show them again.
      if ((WParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return 0;
      }
      // The task-bar button restores the application: its forms come back at once rather than
      // when the window manager reports the new size.
      if ((WParam & 0xFFF0) == SC_RESTORE && IsIconic(Handle())) {
        ShowWindow(Handle(), SW_RESTORE);
        RestoreForms();
        return 0;
      }
      break;
    case WM_SIZE:
      // Minimised from its task-bar button as well as through a form.
      if (WParam == SIZE_MINIMIZED) {
        HideForms();
      } else if (!minimizing_ && !hidden_for_minimize_.empty() && !IsIconic(Handle())) {
        RestoreForms();
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(WParam) != WA_INACTIVE && !HIWORD(WParam)) PostMessageW(Handle(), kActivateMainForm, 0, 0);
      break;
    case kActivateMainForm:
      if (main_form_ != nullptr && GetActiveWindow() == Handle() && IsWindowVisible(main_form_->Handle()) &&
          IsWindowEnabled(main_form_->Handle()))
        SetActiveWindow(main_form_->Handle());
      return 0;
    case WM_QUERYENDSESSION: {
      // A critical session end cannot wait for a question.
      const bool interaction = (LParam & ENDSESSION_CRITICAL) == 0;
      const bool agreed = events_.QueryEndSession ? events_.QueryEndSession(interaction) : true;
      return agreed ? TRUE : FALSE;
    }
    case WM_ENDSESSION:
      if (!WParam) {
        // This program or another refused the session end.
        if (events_.EndSessionCancelled) events_.EndSessionCancelled();
      } else if (events_.SessionEnding) {
        events_.SessionEnding();
      }
      return 0;
    case WM_SETTINGCHANGE:
      if (events_.SettingChange) events_.SettingChange();
      return 0;
    case WM_DPICHANGED:
      // The task-bar button's icons at the new density; the window itself has no size to change.
      ShowApplicationIcons(Handle(), HIWORD(WParam));
      return 0;
    default: break;
  }
  return std::nullopt;
}

bool TWin32Application::PreTranslate(const MSG& Message) const {
  if (Message.message < WM_KEYFIRST || Message.message > WM_KEYLAST || Message.hwnd == nullptr) return false;
  const HWND window = GetAncestor(Message.hwnd, GA_ROOT);
  for (TWin32Form* form : forms_)
    if (form->Handle() == window) return form->PreTranslate(Message);
  return false;
}

HWND ApplicationWindow() noexcept { return the_application != nullptr ? the_application->Handle() : nullptr; }

bool PreTranslateFormKeys(const MSG& Message) {
  return the_application != nullptr && the_application->PreTranslate(Message);
}

}  // namespace toolkit::win32

namespace toolkit::native {

std::unique_ptr<TNativeForm> CreateForm(TFormEvents Events, const TFormDesign& Design) {
  win32::TWin32Application* application = win32::TWin32Application::Instance();
  if (application == nullptr) throw std::logic_error("a form is made while the application exists");
  return application->CreateForm(std::move(Events), Design);
}

std::unique_ptr<TNativeApplication> CreateApplication(int&, char**, TApplicationEvents Events) {
  return std::make_unique<win32::TWin32Application>(std::move(Events));
}

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return win32::Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string LowerCase(std::string_view Text) {
  // The system's rules, unit by unit, so every character keeps its place.
  std::wstring wide = win32::Utf16(Text);
  if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return win32::Utf8(wide);
}

}  // namespace toolkit::native
