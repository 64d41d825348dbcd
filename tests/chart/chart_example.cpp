// SPDX-License-Identifier: MIT
// Makes the chart of a simple catalogue (see rated_row.h), for the chart's tests and the README's
// picture. A test tool only, never installed.
//   chart_example NAME < CATALOGUE.csv > OUT.svg
// NAME is the catalogue's name on the title line.
#include <iostream>
#include <iterator>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/chart/chart.h"
#include "tests/chart/rated_row.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Bytes in and out as they are: no CR before each LF, no end of input at ^Z.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (argc != 2) {
    std::cerr << "usage: chart_example NAME < CATALOGUE.csv > OUT.svg\n";
    return 2;
  }
  const std::string csv((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  TChart chart(argv[1]);
  for (TChartRow& row : RatedCatalogue(csv)) chart.Add(std::move(row));
  chart.Write(std::cout);
  std::cout.flush();
  return std::cout ? 0 : 2;
}
