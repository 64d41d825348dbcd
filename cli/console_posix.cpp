// SPDX-License-Identifier: MIT
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "cli/console.h"
#include "cli/fatal_error.h"
#include "cli/messages.h"
#include "cli/posix_calls.h"

namespace cli {

namespace {

// Standard output raises TBrokenPipe when its reader has gone; a failure to write standard
// error is dropped, as there is nowhere left to say so.
class TFdSink final : public TByteSink {
 public:
  TFdSink(int fd, const char* name) : fd_(fd), name_(name) {}
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = posix::Write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        if (fd_ == 2) return;
        if (errno == EPIPE) throw TBrokenPipe();
        throw TFatalError(TMessage::CannotWrite, {name_, std::strerror(errno)});
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  const char* name_;
};

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

TByteSink& StandardOutput() {
  static TFdSink sink(1, "standard output");
  return sink;
}

TByteSink& StandardError() {
  static TFdSink sink(2, "standard error");
  return sink;
}

bool StandardErrorIsTerminal() { return isatty(2) == 1; }

std::optional<TFileIdentity> StandardOutputIdentity() {
  struct stat st;
  // A pipe or terminal gives no identity: only a regular file could also be the input.
  if (fstat(1, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TFileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void IgnoreBrokenPipeSignal() { signal(SIGPIPE, SIG_IGN); }

// No console window belongs to the program here, so WaitForKey has nothing to hold open.
bool ConsoleIsOwn() { return false; }

bool UserLanguageIsChinese() {
  // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("zh");
  }
  return false;
}

std::function<std::optional<std::string>()> ConsoleAnswers() { return {}; }

void WaitForKey(std::string_view) {}

}  // namespace cli
