// SPDX-License-Identifier: MIT
// Peak memory of rating a catalogue: rates N generated rows (made as they are read, the output
// thrown away) through pumprate-cli's program and prints the process's peak resident memory
// (VmHWM). bench.sh runs it for 10^5 and 10^7 rows; streaming keeps the two within 1 MiB.
//   catalogue_memory ROWS
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/catalogue_input.h"
#include "cli/program.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROWS\n", argv[0]);
    return 2;
  }
  const std::size_t rows = std::strtoull(argv[1], nullptr, 10);
  bench_catalogue::TGeneratedSource input(rows);
  bench_catalogue::TDiscardSink output;
  cli::TStringSink error;
  cli::TProgramStreams streams{input, output, error, false, std::nullopt};
  const int status = cli::RunProgram({"-"}, streams);
  std::ifstream status_file("/proc/self/status");
  std::string line;
  while (std::getline(status_file, line)) {
    if (line.rfind("VmHWM:", 0) == 0) std::printf("%zu rows: %s (%zu bytes out)\n", rows, line.c_str(), output.Bytes);
  }
  std::fputs(error.Text.c_str(), stderr);
  return status;
}
