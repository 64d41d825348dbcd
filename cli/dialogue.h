// SPDX-License-Identifier: MIT
// The console's side of a question the file leaves open: the question asked with its answers
// numbered, a number read (full-width digits too), and the option the answer gives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/program.h"
#include "cli/question.h"

namespace cli {

// Writes the question's reason, the question and its answers, numbered from 1, on standard error
// and reads a number; none for Enter alone, the end of the input, or three answers that are no
// listed number. about: the file's name and ": " where several files are rated, else empty.
std::optional<std::size_t> AskInConsole(const TQuestion& question, TProgramStreams& streams, TLanguage language,
                                        const std::string& about);

// Sets in options what an answer chooses; returns the option as typed on a command line, empty
// for a column, whose --columns is known only once every column is.
std::string ApplyAnswer(const TQuestion& question, const TAnswer& answer, TOptions& options);

}  // namespace cli
