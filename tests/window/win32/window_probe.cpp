// SPDX-License-Identifier: MIT
// A small Windows program the end-to-end test runs beside pumprate.exe to do what only another
// Windows program can: ask the session-end question, change the user's decimal separator and
// announce it as the control panel does, and read a dialog's texts and the text of the box the
// focus is in.
//   window_probe query-end-session      prints "agreed" or "refused"
//   window_probe separator CHAR          sets the separator, broadcasts WM_SETTINGCHANGE "intl"
//   window_probe dialog TITLE            prints the texts of the visible dialog titled TITLE
//   window_probe focused-text            prints the text of the control with the focus in Form1
#include <windows.h>

#include <cstdio>
#include <string>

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

int QueryEndSession() {
  const HWND application = FindWindowW(L"PumprateApplication", nullptr);
  if (application == nullptr) {
    std::printf("no application window\n");
    return 1;
  }
  DWORD_PTR answer = TRUE;
  if (!SendMessageTimeoutW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer)) {
    std::printf("no answer\n");
    return 1;
  }
  // A refused session end is cancelled for every program, as Windows does.
  if (!answer) SendMessageTimeoutW(application, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, nullptr);
  std::printf("%s\n", answer ? "agreed" : "refused");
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "query-end-session") return QueryEndSession();
  if (command == "separator" && argc > 2) return Separator(argv[2]);
  if (command == "dialog" && argc > 2) return Dialog(argv[2]);
  if (command == "focused-text") return FocusedText();
  std::fprintf(stderr, "usage: window_probe query-end-session | separator CHAR | dialog TITLE | focused-text\n");
  return 2;
}
