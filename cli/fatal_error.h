// SPDX-License-Identifier: MIT
// The command-line program's own failures: a usage error, or a file that cannot be read or
// written. Each ends the run with exit status 2 and its message on standard error, in the user's
// language: the error keeps its messages and their arguments, and what() gives them in English.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/messages.h"

namespace cli {

class TFatalError : public std::runtime_error {
 public:
  explicit TFatalError(TMessage message, std::vector<TArgument> arguments = {});
  // A further line of the message.
  TFatalError& Then(TMessage message, std::vector<TArgument> arguments = {});
  // The whole message in a language, its lines joined by line breaks.
  std::string Text(TLanguage language) const;
  const char* what() const noexcept override;

 private:
  struct TLine {
    TMessage Message;
    std::vector<TArgument> Arguments;
  };
  std::vector<TLine> lines_;
  std::string english_;
};

// Standard output's reader has gone (a pipe closed at its other end, as by head): the run ends
// with exit status 2 and says nothing, what was written staying written.
class TBrokenPipe : public TFatalError {
 public:
  TBrokenPipe() : TFatalError(TMessage::StandardOutputClosed) {}
};

}  // namespace cli
