// SPDX-License-Identifier: MIT
// Starts a program for a file with a console of its own, as Explorer starts it for a file dropped
// onto it; types each ANSWER and Enter into that console, as a user answers its questions; once
// RATED exists, checks that the program still waits (for a key), types Enter into its console
// and checks that it then ends with exit status 0.
//   new_console PROGRAM FILE RATED [ANSWER...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Type(HANDLE input, wchar_t c, WORD key) {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    records[i].Event.KeyEvent.bKeyDown = i == 0;
    records[i].Event.KeyEvent.wRepeatCount = 1;
    records[i].Event.KeyEvent.wVirtualKeyCode = key;
    records[i].Event.KeyEvent.uChar.UnicodeChar = c;
  }
  DWORD written = 0;
  WriteConsoleInputW(input, records, 2, &written);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" \"" + argv[2] + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "new_console: cannot start the program (%lu)\n", GetLastError());
    return 1;
  }
  // Attached to the program's console, this program shares it: so only once the program has
  // looked at who shares its console (at its start), and, without answers to type, once it has
  // written its file.
  const auto attach = [&]() -> HANDLE {
    FreeConsole();
    if (!AttachConsole(process.dwProcessId)) return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  };
  HANDLE input = INVALID_HANDLE_VALUE;
  if (argc > 4) {
    Sleep(3000);
    if ((input = attach()) == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "new_console: cannot attach to the program's console (%lu)\n", GetLastError());
      TerminateProcess(process.hProcess, 1);
      return 1;
    }
    for (int a = 4; a < argc; ++a) {
      for (const wchar_t* c = argv[a]; *c != L'\0'; ++c) Type(input, *c, 0);
      Type(input, L'\r', VK_RETURN);
    }
  }
  for (int i = 0; i < 300 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  Sleep(500);
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT) {
    std::fprintf(stderr, "new_console: the program ended without waiting for a key\n");
    FreeConsole();
    return 1;
  }
  if (input == INVALID_HANDLE_VALUE && (input = attach()) == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "new_console: cannot attach to the program's console (%lu)\n", GetLastError());
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  Type(input, L'\r', VK_RETURN);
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
