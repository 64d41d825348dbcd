// SPDX-License-Identifier: MIT
// The command line: the one-duty form (three numbers) or the catalogue form (one file), and
// the options of the catalogue form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue.h"
#include "cli/header.h"
#include "platform/runtime/float_text.h"

namespace cli {

struct TOptions {
  bool Help = false;
  bool Version = false;
  std::string Output;  // -o FILE; empty for standard output (no -o, or -o -)
  std::string Chart;   // --chart FILE: the SVG chart; empty for none
  bool NoTable = false;  // --no-table: the chart only
  std::optional<char> Delimiter;
  std::optional<rtl::TDecimalSeparator> Decimal;
  std::string Encoding;
  TColumnOptions Columns;
  std::optional<unsigned> HeaderRow;
  std::vector<std::pair<std::string, std::string>> Units;
  std::optional<TMeasuredScale> MeasuredScale;
  std::optional<bool> Bom;
  bool Explain = false;
  bool Strict = false;
  TOutputFormat Format = TOutputFormat::Csv;
  std::vector<std::string> Operands;  // FILE, or FLOW HEAD SPEED
};

// Parses the arguments after the program's name. Raises TFatalError for a usage error.
TOptions ParseOptions(const std::vector<std::string>& arguments);

std::string_view HelpText();
std::string VersionText();

}  // namespace cli
