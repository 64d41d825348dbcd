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

namespace cli {

// Opens a file for reading. Raises TFatalError when it cannot be opened.
std::unique_ptr<TByteSource> OpenInputFile(const std::string& path);
// Whether path names an existing file of any kind (for telling a file from a number).
bool FileExists(const std::string& path);

// The output named by -o. When the target (its symbolic links followed) is a regular file or
// does not exist, everything goes to a temporary file beside it, which Commit renames over the
// target: the target keeps its permissions, and until then it is as it was. The temporary file
// is removed when the output is destroyed uncommitted, and on SIGINT, SIGTERM or Ctrl+C. Any
// other kind of target (a pipe, a device) is written straight. A target that is the input file
// itself is refused, saying what was to be written there (contents). Two outputs may be open at
// once (the rated table and the chart).
// Whether an output named path is written to a temporary file that replaces it only once complete
// (a regular file, or none yet), rather than written straight (a device, a pipe).
bool ReplacedWhenComplete(const std::string& path);

class TOutputFile : public TByteSink {
 public:
  static std::unique_ptr<TOutputFile> Open(const std::string& path, const std::optional<TFileIdentity>& input,
                                           std::string_view contents = "the rated table");
  // Renames the temporary file over the target. Raises TFatalError when it cannot be replaced.
  virtual void Commit() = 0;
};

}  // namespace cli
