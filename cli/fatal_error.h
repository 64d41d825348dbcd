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

}  // namespace cli
