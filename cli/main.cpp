// SPDX-License-Identifier: MIT
// pumprate-cli: rates one duty given on the command line, or a whole catalogue read from a CSV
// or TSV file, with the window's Calculate command.
#include <algorithm>

#include "cli/console.h"
#include "cli/files.h"
#include "cli/messages.h"
#include "cli/output_place.h"
#include "cli/program.h"

int main(int argc, char** argv) {
  cli::IgnoreBrokenPipeSignal();
  const std::vector<std::string> arguments = cli::ProgramArguments(argc, argv);
  const std::unique_ptr<cli::TByteSource> input = cli::OpenInputFile("-");
  cli::TProgramStreams streams{*input, cli::StandardOutput(), cli::StandardError(), cli::StandardErrorIsTerminal(),
                               cli::StandardOutputIdentity()};
  streams.OutputPlace = cli::StandardOutputPlace();
  streams.ReadAnswer = cli::ConsoleAnswers();
  // Started from Explorer with files (dropped onto it, or sent to it): each is rated beside
  // itself, and the console waits for a key before it closes with the summaries; so it does when
  // the program is opened with nothing, to show what it says.
  const bool own_console = cli::ConsoleIsOwn();
  streams.DroppedFiles = own_console && !arguments.empty() &&
                         std::all_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
                           return !argument.starts_with('-') && cli::FileExists(argument);
                         });
  const int status = cli::RunProgram(arguments, streams);
  if (streams.DroppedFiles || (own_console && arguments.empty())) {
    cli::WaitForKey(cli::Say(cli::UserLanguage(std::nullopt), cli::TMessage::PressAKey));
  }
  return status;
}
