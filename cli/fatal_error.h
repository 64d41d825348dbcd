// SPDX-License-Identifier: MIT
// The command-line program's own failures: a usage error, or a file that cannot be read or
// written. Each ends the run with exit status 2 and its message on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

class TFatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard output's reader has gone (a pipe closed at its other end, as by head): the run ends
// with exit status 2 and says nothing, what was written staying written.
class TBrokenPipe : public TFatalError {
 public:
  TBrokenPipe() : TFatalError("standard output is closed") {}
};

}  // namespace cli
