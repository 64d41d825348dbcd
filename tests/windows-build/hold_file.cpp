// SPDX-License-Identifier: MIT
// Holds a file open as Excel holds a workbook (no sharing at all) for some seconds, and makes
// PATH.held once it does.
//   hold_file PATH SECONDS
#include <windows.h>

#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  const HANDLE sentinel = CreateFileW((std::wstring(argv[1]) + L".held").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, 0, nullptr);
  CloseHandle(sentinel);
  Sleep(static_cast<DWORD>(std::wcstol(argv[2], nullptr, 10)) * 1000);
  CloseHandle(held);
  return 0;
}
