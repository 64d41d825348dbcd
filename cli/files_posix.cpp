// SPDX-License-Identifier: MIT
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "cli/fatal_error.h"
#include "cli/files.h"
#include "cli/output_place.h"
#include "cli/posix_calls.h"

namespace cli {

namespace {

// Reads input through a file descriptor and writes output through a temporary file that is renamed
// into place. OpenInputFile hands back a TFdSource; TOutputFile::Open builds a TPosixOutput, which
// takes Write calls until Commit syncs, closes and renames. The names of open temporary files are
// mirrored in global slots, so that a signal handler can unlink them; Commit and the destructor
// free the slot. PlaceOf and StandardOutputPlace describe where output would land by device and
// inode, so that two places can be compared whatever their spelling.
std::string ErrorText(int error) { return std::strerror(error); }

TFileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class TFdSource final : public TByteSource {
 public:
  // The size is recorded for a regular file only, so an empty size_ marks a pipe or a device, and
  // Rewind relies on that.
  TFdSource(int fd, std::string name, bool owned) : fd_(fd), name_(std::move(name)), owned_(owned) {
    struct stat st;
    if (fstat(fd_, &st) == 0) {
      identity_ = IdentityOf(st);
      if (S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
    }
  }
  ~TFdSource() override {
    if (owned_) close(fd_);
  }
  TFdSource(const TFdSource&) = delete;
  TFdSource& operator=(const TFdSource&) = delete;
  std::size_t Read(char* buffer, std::size_t size) override {
    // A read interrupted by a signal is tried again; 0 is passed on and means the end of the
    // input.
    for (;;) {
      const ssize_t n = posix::Read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw TFatalError(TMessage::CannotRead, {name_, ErrorText(errno)});
    }
  }
  std::optional<TFileIdentity> Identity() const override { return identity_; }
  std::optional<std::uint64_t> Size() const override { return size_; }
  bool Rewind() override { return size_ && lseek(fd_, 0, SEEK_SET) == 0; }

 private:
  int fd_;
  std::string name_;
  bool owned_;
  std::optional<TFileIdentity> identity_;
  std::optional<std::uint64_t> size_;
};

// The system may take fewer bytes than offered: if it takes 4 of 10, the next round offers the
// other 6.
void WriteAll(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t n = posix::Write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw TFatalError(TMessage::CannotWrite, {name, ErrorText(errno)});
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The temporary files a signal removes, one slot for each output open at once: their names,
// kept where a handler may read them.
constexpr int kTemporarySlots = 2;
// Plain arrays, since a handler can interrupt at any moment, when a std::string might be half
// changed.
char g_temporary[kTemporarySlots][4096];
volatile sig_atomic_t g_has_temporary[kTemporarySlots] = {};

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (g_has_temporary[i]) unlink(g_temporary[i]);
  }
  // With the default action restored, raising the signal again ends the process as killed by it,
  // which its parent can see. The signal is blocked while the handler runs, so this takes effect
  // as the handler returns.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallSignalHandlers() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

// path with its symbolic links followed, also when the last one points at no file yet.
std::string FollowLinks(std::string path) {
  // The limit ends a circle of links, such as a to b and b to a.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
    if (target.starts_with('/')) {
      path = target;
    } else {
      // A relative link counts from the folder that holds it: "out/latest" pointing to "run7.csv"
      // becomes "out/run7.csv".
      const std::size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
  }
  throw TFatalError(TMessage::TooManyLinks, {path});
}

class TPosixOutput final : public TOutputFile {
 public:
  TPosixOutput(const std::string& path, const std::optional<TFileIdentity>& input, TMessage contents,
               bool force)
      : name_(path) {
    target_ = FollowLinks(path);
    struct stat st;
    mode_t mode;
    bool exists = stat(target_.c_str(), &st) == 0;
    // Comparing identities also catches the input under another spelling or a hard link, before
    // anything is opened for writing.
    if (exists && input && IdentityOf(st) == *input) {
      throw TFatalError(TMessage::OutputIsInput, {path, contents});
    }
    if (exists && !S_ISREG(st.st_mode)) {
      // temporary_ stays empty on this path, which makes Commit do nothing and the destructor only
      // close.
      fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) throw TFatalError(TMessage::CannotWrite, {path, ErrorText(errno)});
      return;
    }
    // Write permission as the user has it (test -w), whatever the folder allows.
    if (exists && !force && access(target_.c_str(), W_OK) != 0) throw ReadOnlyError(path);
    if (exists) {
      mode = st.st_mode & 07777;
    } else {
      // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
      // new file 0644.
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    const std::size_t slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The same folder means the same file system, which rename needs. "out/rates.csv" gives
    // "out/.rates.csv.XXXXXX", and mkstemp fills in the X's.
    temporary_ = dir + "." + base + ".XXXXXX";
    if (temporary_.size() >= sizeof g_temporary[0]) throw TFatalError(TMessage::NameTooLong, {path});
    while (slot_ < kTemporarySlots && g_has_temporary[slot_]) ++slot_;
    if (slot_ == kTemporarySlots) throw TFatalError(TMessage::TooManyOutputs, {path});
    fd_ = mkstemp(temporary_.data());
    if (fd_ < 0) {
      temporary_.clear();
      throw TFatalError(TMessage::CannotWrite, {path, ErrorText(errno)});
    }
    // The name is complete before the flag is set, so the handler does not unlink a half-copied
    // name.
    std::memcpy(g_temporary[slot_], temporary_.c_str(), temporary_.size() + 1);
    g_has_temporary[slot_] = 1;
    InstallSignalHandlers();
    // The old file's owner and group where this user may give them (root may); otherwise the
    // new file is this user's.
    if (exists) {
      // Owner before mode, because a change of owner can clear the set-user-ID and set-group-ID
      // bits that fchmod then sets.
      const int given = fchown(fd_, st.st_uid, st.st_gid);
      static_cast<void>(given);
    }
    fchmod(fd_, mode);
  }

  ~TPosixOutput() override {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) Discard();
  }
  TPosixOutput(const TPosixOutput&) = delete;
  TPosixOutput& operator=(const TPosixOutput&) = delete;

  void Write(std::string_view bytes) override { WriteAll(fd_, bytes, name_); }

  void Commit() override {
    if (temporary_.empty()) return;
    // Synced before the rename, so that the target's name is not given to data still waiting to be
    // written.
    const bool synced = posix::Fsync(fd_) == 0;
    // Kept here because close may overwrite errno.
    const int sync_error = errno;
    const bool closed = close(fd_) == 0;
    // Cleared even when close failed, or the destructor would close the number a second time.
    // After a throw temporary_ is still set, so the destructor removes the file.
    fd_ = -1;
    if (!synced || !closed) throw TFatalError(TMessage::CannotWrite, {name_, ErrorText(synced ? errno : sync_error)});
    if (posix::Rename(temporary_.c_str(), target_.c_str()) != 0) {
      throw TFatalError(TMessage::CannotReplace, {name_, ErrorText(errno)});
    }
    g_has_temporary[slot_] = 0;
    temporary_.clear();
  }

 private:
  void Discard() {
    g_has_temporary[slot_] = 0;
    unlink(temporary_.c_str());
  }
  std::string name_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int slot_ = 0;
};

}  // namespace

std::unique_ptr<TByteSource> OpenInputFile(const std::string& path) {
  if (path == "-") return std::make_unique<TFdSource>(0, "standard input", false);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw TFatalError(TMessage::CannotOpen, {path, ErrorText(errno)});
  struct stat st;
  // Opening a directory for reading succeeds, so it is refused here rather than at the first read.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    throw TFatalError(TMessage::IsDirectory, {path});
  }
  return std::make_unique<TFdSource>(fd, path, true);
}

bool ReplacedWhenComplete(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {

TOutputPlace PlaceOfFile(const struct stat& st) {
  TOutputPlace place;
  place.File = IdentityOf(st);
  struct stat null;
  place.Null = stat("/dev/null", &null) == 0 && IdentityOf(null) == *place.File;
  return place;
}

}  // namespace

// A file that does not exist has no identity, so its place is the folder's identity and the name:
// "a.csv" and "./a.csv" come out alike.
std::optional<TOutputPlace> PlaceOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return PlaceOfFile(st);
  // No file yet: where it would be made, the last link followed to the name it names.
  const std::string target = FollowLinks(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  if (stat(folder.c_str(), &st) != 0) return std::nullopt;
  TOutputPlace place;
  place.Folder = IdentityOf(st);
  place.Name = slash == std::string::npos ? target : target.substr(slash + 1);
  return place;
}

std::optional<TOutputPlace> StandardOutputPlace() {
  struct stat st;
  if (fstat(1, &st) != 0) return std::nullopt;
  return PlaceOfFile(st);
}

std::unique_ptr<TOutputFile> TOutputFile::Open(const std::string& path, const std::optional<TFileIdentity>& input,
                                               TMessage contents, bool force) {
  return std::make_unique<TPosixOutput>(path, input, contents, force);
}

}  // namespace cli
