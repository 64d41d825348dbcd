// SPDX-License-Identifier: MIT
#include <windows.h>
#include <shellapi.h>

#include "cli/console.h"
#include "cli/fatal_error.h"
#include "cli/messages.h"
#include "cli/windows_text.h"

namespace cli {

namespace {

// A standard handle: a console gets UTF-16 through WriteConsoleW, anything else the bytes.
class THandleSink final : public TByteSink {
 public:
  THandleSink(DWORD which, const char* name)
      : handle_(GetStdHandle(which)), name_(name), error_stream_(which == STD_ERROR_HANDLE) {
    DWORD mode;
    // GetConsoleMode succeeds only for a console handle, so it doubles as the test: output
    // redirected to a file or a pipe fails it and takes the byte path in Write.
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
  }
  void Write(std::string_view bytes) override {
    // A process may have no standard handles at all; what it writes is then dropped without an
    // error, on standard output too.
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return;
    if (console_) {
      const std::wstring wide = WideFromUtf8(bytes);
      DWORD written;
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
      return;
    }
    // WriteFile may take only part of the bytes, so the loop goes on with the rest.
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        // Read straight after the failed call, before another API call can replace it.
        const DWORD error = GetLastError();
        if (error_stream_) return;
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) throw TBrokenPipe();
        throw TFatalError(TMessage::CannotWriteAtAll, {name_});
      }
      bytes.remove_prefix(written);
    }
  }
  bool Console() const noexcept { return console_; }

 private:
  HANDLE handle_;
  const char* name_;
  bool error_stream_;  // a failure to write standard error is dropped: there is nowhere to say so
  bool console_;
};

// Returns the concrete type, as StandardErrorIsTerminal needs Console(), which TByteSink does not
// offer. The handle is looked up once, at the first call.
THandleSink& ErrorSink() {
  static THandleSink sink(STD_ERROR_HANDLE, "standard error");
  return sink;
}

}  // namespace

// The arguments passed in are ignored: the wide command line keeps characters that the narrow
// argv's code page may lack.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  // One block holds the array and its strings, which have been copied as UTF-8 by now.
  LocalFree(wide);
  return arguments;
}

TByteSink& StandardOutput() {
  static THandleSink sink(STD_OUTPUT_HANDLE, "standard output");
  return sink;
}

TByteSink& StandardError() { return ErrorSink(); }

bool StandardErrorIsTerminal() { return ErrorSink().Console(); }

std::optional<TFileIdentity> StandardOutputIdentity() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  // The file index comes in two 32-bit halves; the high one is widened before the shift, which
  // would otherwise lose it. High 1 and low 5 give 4294967301.
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Windows has no such signal: a closed pipe shows as a WriteFile error, which THandleSink::Write
// turns into TBrokenPipe.
void IgnoreBrokenPipeSignal() {}

bool UserLanguageIsChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }

bool ConsoleIsOwn() {
  // The call returns how many processes share the console, even when they exceed the array. 1
  // means this program alone; started from a shell, it shares the console with the shell.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

std::function<std::optional<std::string>()> ConsoleAnswers() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return {};
  return [input]() -> std::optional<std::string> {
    std::wstring line;
    for (;;) {
      wchar_t piece[256];
      DWORD read = 0;
      if (!ReadConsoleW(input, piece, 256, &read, nullptr) || read == 0) break;
      // The piece is not null-terminated, so its length comes from read. A line longer than 256
      // units takes several rounds.
      line.append(piece, read);
      if (line.find(L'\n') != std::wstring::npos) break;
    }
    // Ctrl+Z, then Enter, ends the console's input.
    if (line.empty() || line.front() == L'\x1A') return std::nullopt;
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
    return Utf8FromWide(line);
  };
}

void WaitForKey(std::string_view prompt) {
  StandardError().Write(prompt);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Drops keys pressed before the prompt, which would otherwise end the wait at once.
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    // Key releases, mouse and focus events are passed over; only a key going down counts.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace cli
