// SPDX-License-Identifier: MIT
// The program's files, one implementation per platform (files_posix.cpp, files_windows.cpp):
// the input, opened for reading only; and the output, which replaces a regular file only once
// it is complete. Names are UTF-8.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_stream.h"
#include "cli/messages.h"

namespace cli {

// Opens a file for reading. Raises TFatalError when it cannot be opened.
std::unique_ptr<TByteSource> OpenInputFile(const std::string& path);
// Whether path names an existing file of any kind (for telling a file from a number).
bool FileExists(const std::string& path);

// The output named by -o. When the target (its symbolic links followed) is a regular file or
// does not exist, everything goes to a temporary file beside it, which Commit renames over the
// target: the target keeps its permissions, and until then it is as it was. The temporary file
// is removed when the output is destroyed uncommitted, on SIGINT, SIGTERM, SIGHUP, SIGQUIT and
// SIGXFSZ (a file-size limit reached), and on Windows on Ctrl+C, Ctrl+Break and the console's
// close, log-off and shut-down events. Any
// other kind of target (a pipe, a device) is written straight. A target that is the input file
// itself is refused, saying what was to be written there (contents). So is a file the user may not
// write (no write permission for them, on Windows the read-only attribute), unless force: then
// it is replaced all the same and the new file keeps that permission. Two outputs may be open at
// once (the rated table and the chart).
// Whether an output named path is written to a temporary file that replaces it only once complete
// (a regular file, or none yet), rather than written straight (a device, a pipe).
bool ReplacedWhenComplete(const std::string& path);

class TOutputFile : public TByteSink {
 public:
  static std::unique_ptr<TOutputFile> Open(const std::string& path, const std::optional<TFileIdentity>& input,
                                           TMessage contents = TMessage::ContentsTable, bool force = false);
  // Renames the temporary file over the target. Raises TFatalError when it cannot be replaced.
  virtual void Commit() = 0;
};

#ifdef _WIN32
// The console control handler that removes the temporary files, as the system calls it with the
// event (CTRL_C_EVENT, CTRL_CLOSE_EVENT, ...); it returns FALSE, so the default handler then ends
// the process. Given out for the tests to call as the system would.
using TConsoleControlHandler = int(__stdcall*)(unsigned long);
TConsoleControlHandler ConsoleControlHandler();
#endif

}  // namespace cli
