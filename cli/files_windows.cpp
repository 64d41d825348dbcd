// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "cli/fatal_error.h"
#include "cli/files.h"
#include "cli/output_place.h"
#include "cli/windows_text.h"

namespace cli {

namespace {

// Reads input and writes output through Windows handles, turning UTF-8 names into wide ones at the
// edge. TOutputFile::Open builds a TWindowsOutput, which writes to a hidden temporary file beside
// the target until Commit closes it and swaps it in. The name and handle of each open temporary
// file are also kept in global slots, where the console handler finds them; the destructor looks
// at the slot to learn whether the handler has closed the handle already. PlaceOf and
// StandardOutputPlace say where output would land, in a form that can be compared.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The system allocates the text, so it is released with LocalFree; an error without a text is
  // shown by its number. The closing full stop and line break are cut so the text can stand inside
  // a longer message.
  std::string message = text ? Utf8FromWide(text) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

// Volume serial number and file index together identify a file on a disk. Pipes, consoles and
// other devices have no identity here, and callers use the empty result to tell them apart.
std::optional<TFileIdentity> IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

class THandleSource final : public TByteSource {
 public:
  THandleSource(HANDLE handle, std::string name, bool owned) : handle_(handle), name_(std::move(name)), owned_(owned) {
    identity_ = IdentityOf(handle_);
    LARGE_INTEGER size;
    // The size is asked for only when there is an identity, so a pipe or console has no size and
    // Rewind returns false for it.
    if (identity_ && GetFileSizeEx(handle_, &size)) size_ = static_cast<std::uint64_t>(size.QuadPart);
  }
  ~THandleSource() override {
    if (owned_) CloseHandle(handle_);
  }
  THandleSource(const THandleSource&) = delete;
  THandleSource& operator=(const THandleSource&) = delete;
  std::size_t Read(char* buffer, std::size_t size) override {
    // A process started without a standard input gets a null or invalid handle, which reads as
    // empty input.
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return 0;
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &read, nullptr)) {
      const DWORD error = GetLastError();
      // When the writing end of a pipe is closed, ReadFile fails with ERROR_BROKEN_PIPE. That is
      // the ordinary end of piped input, not an error.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
      throw TFatalError(TMessage::CannotRead, {name_, SystemMessage(error)});
    }
    return read;
  }
  std::optional<TFileIdentity> Identity() const override { return identity_; }
  std::optional<std::uint64_t> Size() const override { return size_; }
  bool Rewind() override {
    LARGE_INTEGER start{};
    return size_ && SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN);
  }

 private:
  HANDLE handle_;
  std::string name_;
  bool owned_;
  std::optional<TFileIdentity> identity_;
  std::optional<std::uint64_t> size_;
};

// The temporary files Ctrl+C removes, one slot for each output open at once.
constexpr int kTemporarySlots = 2;
std::wstring g_temporary[kTemporarySlots];
// INVALID_HANDLE_VALUE beside a name that is still set means the file is closed but not yet
// renamed or deleted.
HANDLE g_temporary_handle[kTemporarySlots] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};

// Every event alike: Ctrl+C, Ctrl+Break, the console window closed, the user logging off, the
// system shutting down.
BOOL WINAPI RemoveTemporaryOnBreak(DWORD) {
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (g_temporary[i].empty()) continue;
    // The temporary file was opened without sharing, so DeleteFileW would fail while this handle
    // is open. Marking the handle invalid then tells the destructor not to close it again.
    if (g_temporary_handle[i] != INVALID_HANDLE_VALUE) CloseHandle(g_temporary_handle[i]);
    g_temporary_handle[i] = INVALID_HANDLE_VALUE;
    DeleteFileW(g_temporary[i].c_str());
  }
  return FALSE;  // the default handler ends the process
}

class TWindowsOutput final : public TOutputFile {
 public:
  TWindowsOutput(const std::string& path, const std::optional<TFileIdentity>& input, TMessage contents,
                 bool force)
      : name_(path) {
    target_ = WideFromUtf8(path);
    // An existing target, its links followed, tells what it is.
    const HANDLE existing = CreateFileW(target_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool exists = existing != INVALID_HANDLE_VALUE;
    if (exists) {
      const std::optional<TFileIdentity> identity = IdentityOf(existing);
      const DWORD type = GetFileType(existing);
      wchar_t final_path[MAX_PATH * 4];
      const DWORD n = GetFinalPathNameByHandleW(existing, final_path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
      // The resolved path makes the temporary file go beside the real file and not beside a link
      // to it. A result of MAX_PATH * 4 or more is the length needed, not a path written, and then
      // the name as given is kept.
      if (type == FILE_TYPE_DISK && n > 0 && n < MAX_PATH * 4) target_.assign(final_path, n);
      CloseHandle(existing);
      if (identity && input && *identity == *input) {
        throw TFatalError(TMessage::OutputIsInput, {path, contents});
      }
      if (type != FILE_TYPE_DISK) {
        // Written straight: temporary_ stays empty, so Commit returns at once and the destructor
        // only closes the handle.
        handle_ = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) Fail();
        return;
      }
    }
    if (exists) {
      const DWORD attributes = GetFileAttributesW(target_.c_str());
      // Remembered for Commit, which has to lift the attribute before it can replace the file.
      read_only_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
      if (read_only_ && !force) throw ReadOnlyError(path);
    }
    while (slot_ < kTemporarySlots && !g_temporary[slot_].empty()) ++slot_;
    if (slot_ == kTemporarySlots) throw TFatalError(TMessage::TooManyOutputs, {path});
    // For a target rates.csv, process 1234 and slot 0, the name ends in "1234-0.tmp". The process
    // number keeps two running copies apart.
    temporary_ = target_ + L".pumprate-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(slot_) +
                 L".tmp";
    // CREATE_NEW fails if the name is taken, so a file already there is not overwritten. The
    // hidden attribute set here is removed at the end of Commit.
    handle_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      temporary_.clear();
      Fail();
    }
    exists_ = exists;
    g_temporary[slot_] = temporary_;
    g_temporary_handle[slot_] = handle_;
    // Told once the slot is filled, so the handler finds both the name and the handle.
    SetConsoleCtrlHandler(RemoveTemporaryOnBreak, TRUE);
  }

  ~TWindowsOutput() override {
    // A temporary file's handle may have been closed by the console handler already.
    const bool open = temporary_.empty() || g_temporary_handle[slot_] != INVALID_HANDLE_VALUE;
    if (handle_ != INVALID_HANDLE_VALUE && open) CloseHandle(handle_);
    // temporary_ is still set here when Commit was not called or threw, so the unfinished file is
    // deleted and its slot freed.
    if (!temporary_.empty()) {
      g_temporary[slot_].clear();
      g_temporary_handle[slot_] = INVALID_HANDLE_VALUE;
      DeleteFileW(temporary_.c_str());
    }
  }
  TWindowsOutput(const TWindowsOutput&) = delete;
  TWindowsOutput& operator=(const TWindowsOutput&) = delete;

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) Fail();
      // WriteFile may take only part of the bytes; the rest goes in the next round.
      bytes.remove_prefix(written);
    }
  }

  void Commit() override {
    if (temporary_.empty()) return;
    FlushFileBuffers(handle_);
    // Closed before the replacement, since the handle shares nothing and the file could not be
    // opened for the swap. Both copies of the handle are then marked invalid, so neither the
    // destructor nor the handler closes it again.
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    g_temporary_handle[slot_] = INVALID_HANDLE_VALUE;
    // A target another program holds open without sharing it for deletion (as Excel holds a
    // workbook) is found before trying to replace it, which can leave a file of its own behind.
    if (exists_) {
      // Asking for DELETE access makes the open fail if another program did not share the file for
      // deletion. Nothing is changed by the probe itself.
      const HANDLE probe = CreateFileW(target_.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (probe == INVALID_HANDLE_VALUE) FailToReplace(GetLastError());
      CloseHandle(probe);
    }
    // ReplaceFileW keeps the target's attributes and access rights; a new target is a rename. A
    // read-only target (given --force) is replaced with the attribute taken off and put back.
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    if (read_only_) SetFileAttributesW(target_.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const BOOL done = exists_ ? ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                              : MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!done) {
      // The error is read before the attribute is put back, because SetFileAttributesW may
      // overwrite it.
      const DWORD error = GetLastError();
      if (read_only_) SetFileAttributesW(target_.c_str(), attributes);
      FailToReplace(error);
    }
    // A new target is the temporary file under another name and would otherwise stay hidden.
    const DWORD replaced = GetFileAttributesW(target_.c_str()) & ~FILE_ATTRIBUTE_HIDDEN;
    SetFileAttributesW(target_.c_str(), read_only_ ? replaced | FILE_ATTRIBUTE_READONLY : replaced);
    g_temporary[slot_].clear();
    temporary_.clear();
  }

 private:
  // These four errors share one message that the target is held, without the system's text; the
  // others are shown with it.
  [[noreturn]] void FailToReplace(DWORD error) const {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
        error == ERROR_LOCK_VIOLATION) {
      throw TFatalError(TMessage::CannotReplaceHeld, {name_});
    }
    throw TFatalError(TMessage::CannotReplace, {name_, SystemMessage(error)});
  }
  // Reads GetLastError itself, so it must be called straight after the call that failed, with no
  // other system call between.
  [[noreturn]] void Fail() const { throw TFatalError(TMessage::CannotWrite, {name_, SystemMessage(GetLastError())}); }
  std::string name_;
  std::wstring target_;
  std::wstring temporary_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool exists_ = false;
  bool read_only_ = false;
  int slot_ = 0;
};

}  // namespace

std::unique_ptr<TByteSource> OpenInputFile(const std::string& path) {
  if (path == "-") return std::make_unique<THandleSource>(GetStdHandle(STD_INPUT_HANDLE), "standard input", false);
  // Shared for writing too, so a file Excel holds open can still be read.
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  // The error is taken while the exception is built, directly after the failed open.
  if (handle == INVALID_HANDLE_VALUE) throw TFatalError(TMessage::CannotOpen, {path, SystemMessage(GetLastError())});
  return std::make_unique<THandleSource>(handle, path, true);
}

// BOOL WINAPI with a DWORD is the same type as the int, __stdcall and unsigned long of the header,
// which can thus declare it without windows.h.
TConsoleControlHandler ConsoleControlHandler() { return RemoveTemporaryOnBreak; }

bool ReplacedWhenComplete(const std::string& path) {
  // Access 0 asks only what the name is, so the check needs no right to read or write the file.
  const HANDLE existing = CreateFileW(WideFromUtf8(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE) return true;
  const bool disk = GetFileType(existing) == FILE_TYPE_DISK;
  CloseHandle(existing);
  return disk;
}

bool FileExists(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// File names on Windows are normally compared without regard to case, so both sides of a
// comparison are put in capitals.
std::string Upper(std::wstring name) {
  if (!name.empty()) CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  return Utf8FromWide(name);
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  // The first call counts the closing null and the second does not: for "C:\d\a.csv" they return
  // 11 and 10. A second result not below the first means the path did not fit, and the path as
  // given is used.
  full.resize(written < n ? written : 0);
  return full.empty() ? path : full;
}

// What an existing name or folder is: a file on a disk (its identity), or a device.
HANDLE OpenToLookAt(const std::wstring& path) {
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; PlaceOf needs that for the
  // parent of a new file.
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<TOutputPlace> PlaceOf(const std::string& path) {
  const std::wstring full = FullPath(WideFromUtf8(path));
  TOutputPlace place;
  // The full path of NUL in its device form, looked for first because NUL would otherwise count as
  // an ordinary device below.
  if (Upper(full) == "\\\\.\\NUL") {
    place.Null = true;
    return place;
  }
  const HANDLE existing = OpenToLookAt(full);
  if (existing != INVALID_HANDLE_VALUE) {
    place.File = IdentityOf(existing);
    CloseHandle(existing);
    if (place.File) return place;
    // A device (CON, a named pipe): known by its full name, as if it were a name in a folder.
    place.Folder = TFileIdentity{};
    place.Name = Upper(full);
    return place;
  }
  const std::size_t slash = full.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::nullopt;
  // The closing backslash is kept, so that a root stays "C:\". For a new "C:\out\new.csv" the
  // place is the identity of "C:\out\" and the name "NEW.CSV".
  const HANDLE folder = OpenToLookAt(full.substr(0, slash + 1));
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  place.Folder = IdentityOf(folder);
  CloseHandle(folder);
  if (!place.Folder) return std::nullopt;
  place.Name = Upper(full.substr(slash + 1));
  return place;
}

std::optional<TOutputPlace> StandardOutputPlace() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<TFileIdentity> identity = IdentityOf(handle);
  // A console or a pipe has no identity, so only output redirected to a file on a disk has a
  // place.
  if (!identity) return std::nullopt;
  TOutputPlace place;
  place.File = identity;
  return place;
}

std::unique_ptr<TOutputFile> TOutputFile::Open(const std::string& path, const std::optional<TFileIdentity>& input,
                                               TMessage contents, bool force) {
  return std::make_unique<TWindowsOutput>(path, input, contents, force);
}

}  // namespace cli
