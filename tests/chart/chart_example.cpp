// SPDX-License-Identifier: MIT
// Makes the chart of a simple catalogue file (see rated_row.h), for the chart's tests and the
// README's picture. A test tool only, never installed.
//   chart_example CATALOGUE.csv OUT.svg
// The title line names the catalogue by its file name without folders.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/chart/chart.h"
#include "tests/chart/rated_row.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: chart_example CATALOGUE.csv OUT.svg\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    std::cerr << "cannot read " << argv[1] << '\n';
    return 2;
  }
  std::string name = argv[1];
  name = name.substr(name.find_last_of("/\\") + 1);
  TChart chart(name);
  for (TChartRow& row : RatedCatalogue(csv)) chart.Add(std::move(row));
  std::ofstream out(argv[2], std::ios::binary);
  chart.Write(out);
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 2;
  }
  return 0;
}
