// SPDX-License-Identifier: MIT
// The command-line program as a function of its arguments and its streams, so that it runs the
// same from main and from the tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/byte_stream.h"
#include "cli/output_place.h"

namespace cli {

struct TProgramStreams {
  TByteSource& Input;                           // standard input, for the file "-"
  TByteSink& Output;                            // standard output
  TByteSink& Error;                             // standard error
  bool ErrorIsTerminal = false;                 // show the progress line
  std::optional<TFileIdentity> OutputIdentity;  // standard output's file, never the input
  // Each operand is a file dropped onto the program (Windows, a console of its own): each is
  // rated into a new file beside it (RatedFileName), with a byte-order mark.
  bool DroppedFiles = false;
  // Standard output's place, where the table goes without -o: never the chart's too.
  std::optional<TOutputPlace> OutputPlace{};
  // Reads one answer typed in the console, none at the end of its input; when empty, a line of
  // Input is read.
  std::function<std::optional<std::string>()> ReadAnswer{};
};

// Exit status: 0 every row rated (or the one duty rated, or --help/--version), 1 some row (or
// the one duty) had an error, 2 a usage error or a file that cannot be read or written.
int RunProgram(const std::vector<std::string>& arguments, TProgramStreams& streams);

}  // namespace cli
