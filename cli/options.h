// SPDX-License-Identifier: MIT
// The command line: the one-duty form (three numbers) or the catalogue form (one file), and
// the options of the catalogue form. The options are one table, from which the parser, --help
// and the man page's OPTIONS section are all made.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/catalogue.h"
#include "cli/header.h"
#include "cli/language.h"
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
  TColumnOptions Columns;  // --header / --no-header, --columns, --label
  std::optional<unsigned> HeaderRow;  // --header-row N: the header's record number, from 1
  // --units flow=L/s,head=ft: keys flow, head, speed, efficiency, each at most once, in the
  // order given; the units are kept as typed.
  std::vector<std::pair<std::string, std::string>> Units;
  std::optional<TMeasuredScale> MeasuredScale;  // --measured-scale percent|fraction
  std::optional<bool> Bom;                      // --bom / --no-bom
  bool Explain = false;                         // --explain: print the choices and stop
  bool Strict = false;                          // --strict: catalogue cells in the window's syntax exactly
  std::optional<TLanguage> Language;            // --lang zh|en
  bool Ask = false;                             // --ask: ask in the console for what the file leaves open
  bool Force = false;                           // --force: replace an output the user may not write
  TOutputFormat Format = TOutputFormat::Csv;
  std::vector<std::string> Operands;  // FILE, or FLOW HEAD SPEED
};

// One option as the user meets it.
struct TOptionRow {
  std::string_view Short;     // "-o", or empty
  std::string_view Long;      // "--output"
  std::string_view Negation;  // "--no-header": the same option turned off; empty for none
  std::string_view Value;     // the value as the help names it ("FILE"); empty for a flag
  // Records the option in options. name is the name as typed (for messages), value the value
  // (empty for a flag), negated whether the Negation was typed. Raises TFatalError for a bad value.
  void (*Set)(TOptions& options, std::string_view name, const std::string& value, bool negated);
  std::string_view En;  // what it does, one line, in English
  std::string_view Zh;  // the same in Chinese
  // What the man page says beyond that line, in English and in Chinese; may be empty.
  std::string_view ManEn = {};
  std::string_view ManZh = {};
};

// Every option, in the order --help and the man page list them.
std::span<const TOptionRow> OptionTable();

// Parses the arguments after the program's name. Raises TFatalError for a usage error.
TOptions ParseOptions(const std::vector<std::string>& arguments);

// The help: at most 24 lines of at most 80 columns.
std::string HelpText(TLanguage language);
// The man page's OPTIONS section, in roff (from its .SH line on).
std::string ManPageOptions(TLanguage language);
std::string VersionText();

}  // namespace cli
