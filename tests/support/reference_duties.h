// SPDX-License-Identifier: MIT
// The reference duties: pump duties with the specific speed and the efficiency the program must
// show for them, to the last of the fifteen digits. They are kept here once and used by the
// rating's and the Calculate command's unit tests, the check of the golden tables, the window
// tests and the benchmark's check of its results.
//
// Header only and free of any test framework, so the benchmark, which is built without the tests,
// can include it too.
#pragma once

#include <cstdlib>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "tests/support/row_name.h"

namespace test_support {

struct TReferenceDuty {
  // The three texts as typed, with "." as the decimal separator.
  std::string_view Flow;
  std::string_view Head;
  std::string_view Speed;
  // The numbers those texts are read as: m³/h, m, r/min.
  double FlowValue;
  double HeadValue;
  double SpeedValue;
  // Edit4 and Edit5 afterwards, with "." as the separator. An empty Efficiency means the rating
  // has none (flow or specific speed off its curve); the window then shows its out-of-range text.
  std::string_view SpecificSpeed;
  std::string_view Efficiency;
  // The curve segments the duty goes through, or why it has no efficiency.
  std::string_view Path;

  bool HasEfficiency() const noexcept { return !Efficiency.empty(); }
};

inline constexpr TReferenceDuty kReferenceDuties[] = {
    {"50", "20", "2900", 50, 20, 2900, "131.902223743555", "74.8959607052133",
     "flow 4, correction zero band"},
    {"100", "32", "2900", 100, 32, 2900, "131.122472003165", "78.0040176239373",
     "flow 6, correction zero band"},
    {"3", "10", "2900", 3, 10, 2900, "54.337573335052", "42.7674417269844",
     "flow 1, correction 4"},
    // Evaluated in doubles throughout, the efficiency would end in ...021.
    {"12.5", "20", "2900", 12.5, 20, 2900, "65.9511118717776", "59.8796353949022",
     "flow 2, correction 4"},
    {"1000", "80", "980", 1000, 80, 980, "70.4774528209242", "80.6860263271504",
     "flow 14, correction 4"},
    {"2000", "100", "980", 2000, 100, 980, "84.310698543476", "84.6765288192086",
     "flow 15, correction 5"},
    {"400", "90", "1480", 400, 90, 1480, "61.6242211002889", "75.9358060088198",
     "flow 9, correction 4"},
    {"100", "1000", "2900", 100, 1000, 2900, "9.92063821189974", "27.0300557550228",
     "flow 6, correction 1"},
    {"100", "13.5", "2900", 100, 13.5, 2900, "250.489361423955", "76.6543722431402",
     "flow 6, correction 9"},
    {"250", "60", "2900", 250, 60, 2900, "129.388649082751", "81.4",
     "flow 8, correction zero band"},
    {"5000", "60", "740", 5000, 60, 740, "147.653891724665", "89",
     "flow 18, correction zero band"},
    {"2", "80", "2900", 2, 80, 2900, "9.32689568626531", "-3.95512786068574",
     "flow 1, correction 1: the correction exceeds the flow efficiency"},
    {".5e2", "20", "2900", 50, 20, 2900, "131.902223743555", "74.8959607052133",
     "50 typed with a leading separator and an exponent"},
    {"20000", "600", "2900", 20000, 600, 2900, "205.798010500447", "",
     "flow above 11000, off the flow curve"},
    {"50", "20", "0", 50, 20, 0, "0", "", "speed 0: ns 0, off the correction curve"},
    {"50", "20", "-2900", 50, 20, -2900, "-131.902223743555", "",
     "negative speed: ns below 0, off the correction curve"},
    {"0", "20", "2900", 0, 20, 2900, "0", "", "flow 0: off the flow curve, ns 0"},
};

inline std::span<const TReferenceDuty> ReferenceDuties() noexcept { return kReferenceDuties; }

// The reference duty typed as these three texts: the tests that spell out a catalogue, a command
// line or a window's input take the texts they expect from it.
inline const TReferenceDuty& ReferenceDuty(std::string_view flow, std::string_view head, std::string_view speed) {
  for (const TReferenceDuty& duty : kReferenceDuties) {
    if (duty.Flow == flow && duty.Head == head && duty.Speed == speed) return duty;
  }
  std::abort();  // not a reference duty: the test itself is wrong
}

// The duty most tests rate: 50 m³/h, 20 m, 2900 r/min.
inline const TReferenceDuty& ExampleDuty() { return ReferenceDuty("50", "20", "2900"); }

// The row's name in test output, from its typed texts: "12p5_20_2900".
inline std::string RowName(const TReferenceDuty& duty) {
  return RowName({duty.Flow, duty.Head, duty.Speed});
}

// A text with every "." replaced by separator, as it is typed or written under that separator.
inline std::string WithSeparator(std::string_view text, std::string_view separator) {
  std::string result;
  for (const char c : text) {
    if (c == '.') {
      result += separator;
    } else {
      result += c;
    }
  }
  return result;
}

// A rated duty's two texts, the specific speed and the efficiency, with between between them, as
// a table or a line shows them; written with separator for ".".
inline std::string ResultTexts(const TReferenceDuty& duty, std::string_view between, std::string_view separator = ".") {
  return WithSeparator(duty.SpecificSpeed, separator) + std::string(between) + WithSeparator(duty.Efficiency, separator);
}

// The example duty's two texts with between between them ("131.902223743555,74.8959607052133").
inline std::string ExampleTexts(std::string_view between) { return ResultTexts(ExampleDuty(), between); }

// How GoogleTest prints a row when a parameterised test fails.
inline void PrintTo(const TReferenceDuty& duty, std::ostream* os) {
  *os << "flow '" << duty.Flow << "', head '" << duty.Head << "', speed '" << duty.Speed << "' ("
      << duty.Path << ")";
}

}  // namespace test_support
