// SPDX-License-Identifier: MIT
// The program's arguments and standard streams, one implementation per platform
// (console_posix.cpp, console_windows.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/byte_stream.h"

namespace cli {

// The arguments after the program's name, in UTF-8 (on Windows from the wide command line).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output and standard error. On a Windows console the text is written as UTF-16 so
// the console shows it right; elsewhere the bytes go out as they are.
TByteSink& StandardOutput();
TByteSink& StandardError();
// Whether standard error is a terminal (for the progress line).
bool StandardErrorIsTerminal();
// Standard output's file identity, when it is a file.
std::optional<TFileIdentity> StandardOutputIdentity();

// A write to a pipe whose reader has gone fails with an error (EPIPE) rather than ending the
// program by SIGPIPE, so the run ends as it chooses. Nothing to do on Windows.
void IgnoreBrokenPipeSignal();

// Whether the program has a console window to itself: on Windows, started from Explorer (a file
// dropped onto it, or sent to it) rather than from a command prompt. Never on Linux.
bool ConsoleIsOwn();
// What reads an answer typed in the console when the program has one to read from: on Windows the
// console's wide input, so that full-width digits from a Chinese input method arrive as typed;
// none elsewhere, where a line of standard input is the answer. The answer comes without its line
// end; none at the end of the console's input.
std::function<std::optional<std::string>()> ConsoleAnswers();

// Asks for a key and waits for it, so that the console stays open until its text has been read.
void WaitForKey(std::string_view prompt);

}  // namespace cli
