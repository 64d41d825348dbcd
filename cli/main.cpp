// SPDX-License-Identifier: MIT
// pumprate-cli: rates one duty given on the command line, or a whole catalogue read from a CSV
// or TSV file, with the window's Calculate command.
#include "cli/console.h"
#include "cli/files.h"
#include "cli/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = cli::ProgramArguments(argc, argv);
  const std::unique_ptr<cli::TByteSource> input = cli::OpenInputFile("-");
  cli::TProgramStreams streams{*input, cli::StandardOutput(), cli::StandardError(), cli::StandardErrorIsTerminal(),
                               cli::StandardOutputIdentity()};
  return cli::RunProgram(arguments, streams);
}
