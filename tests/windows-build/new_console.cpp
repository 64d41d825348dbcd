// SPDX-License-Identifier: MIT
// Starts a program for a file with a console of its own, as Explorer starts it for a file dropped
// onto it; once RATED exists, checks that the program still waits (for a key), types Enter into
// its console and checks that it then ends with exit status 0.
//   new_console PROGRAM FILE RATED
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" \"" + argv[2] + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "new_console: cannot start the program (%lu)\n", GetLastError());
    return 1;
  }
  for (int i = 0; i < 300 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  Sleep(500);
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT) {
    std::fprintf(stderr, "new_console: the program ended without waiting for a key\n");
    return 1;
  }
  FreeConsole();
  if (!AttachConsole(process.dwProcessId)) {
    std::fprintf(stderr, "new_console: cannot attach to the program's console (%lu)\n", GetLastError());
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD key{};
  key.EventType = KEY_EVENT;
  key.Event.KeyEvent.bKeyDown = TRUE;
  key.Event.KeyEvent.wRepeatCount = 1;
  key.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
  key.Event.KeyEvent.uChar.UnicodeChar = L'\r';
  DWORD written = 0;
  WriteConsoleInputW(input, &key, 1, &written);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    FreeConsole();
    std::fprintf(stderr, "new_console: the program did not end after a key\n");
    return 1;
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  FreeConsole();
  return static_cast<int>(status);
}
