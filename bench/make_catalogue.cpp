// SPDX-License-Identifier: MIT
// Writes a pump catalogue as a maker keeps one, for the catalogue benchmarks: a Chinese header
// and ROWS pumps (model, flow, head, speed, measured efficiency), the same file for the same ROWS.
//   make_catalogue ROWS OUT.csv
// Flows spread evenly in logarithm over 2 to 2000 m³/h, written with one decimal below 100 and
// whole above; the speeds of two- to six-pole motors, with heads that suit them (most specific
// speeds between 25 and 250); measured
// efficiencies 6 points below to 4 above the curve, one decimal; one pump in a hundred without
// a measured efficiency.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/catalogue_curves.h"

namespace {

// splitmix64: small, fast and the same everywhere.
struct TRandom {
  std::uint64_t State;
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
};

struct TPoles {
  int Speed;
  double HeadLow, HeadHigh;
};
constexpr TPoles kSpeeds[] = {{2900, 8, 125}, {2950, 10, 140}, {1450, 4, 60}, {1480, 5, 70}, {960, 3, 32}};
constexpr const char* kSeries[] = {"IS", "ISG", "KQL", "SLW", "XA"};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROWS OUT.csv\n", argv[0]);
    return 2;
  }
  const unsigned long long rows = std::strtoull(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 2;
  }
  TRandom random{rows};
  std::string line;
  std::fputs("型号,流量(m3/h),扬程(m),转速(r/min),效率(%)\n", out);
  char number[64];
  for (unsigned long long i = 0; i < rows; ++i) {
    const double flow = 2 * std::pow(1000.0, random.Uniform());
    const TPoles& poles = kSpeeds[random.Next() % std::size(kSpeeds)];
    // The head that gives a specific speed between 25 and 250, within what the speed's pumps reach.
    const double ns = 25 * std::pow(10.0, random.Uniform());
    const double head = std::clamp(std::pow(3.65 * poles.Speed * std::sqrt(flow / 3600) / ns, 4.0 / 3),
                                   poles.HeadLow, poles.HeadHigh);
    const int inlet = static_cast<int>(std::lround(std::sqrt(flow) * 6 + 20)) / 5 * 5;
    line.clear();
    std::snprintf(number, sizeof number, "%s%d-%d-%d", kSeries[i % std::size(kSeries)], inlet + 15, inlet,
                  static_cast<int>(std::lround(head * 5 + 100)) / 5 * 5);
    line += number;
    std::snprintf(number, sizeof number, flow < 100 ? ",%.1f" : ",%.0f", flow);
    line += number;
    std::snprintf(number, sizeof number, ",%.1f,%d,", head, poles.Speed);
    line += number;
    if (random.Next() % 100 != 0) {
      const double standard = bench_catalogue::Lookup(bench_catalogue::kFlowCurve, flow).value_or(80);
      std::snprintf(number, sizeof number, "%.1f", standard - 6 + 10 * random.Uniform());
      line += number;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 2;
  }
  return 0;
}
