// SPDX-License-Identifier: MIT
#include "cli/header.h"

#include <algorithm>
#include <array>

#include "cli/fatal_error.h"
#include "platform/runtime/float_text.h"

namespace cli {

namespace {

// Works out where a table keeps its flow, head, speed, measured efficiency and label from the
// first row's cells. ChooseColumns drives it: columns given by option go through FromOptionColumns
// and ColumnNamed, otherwise QuantityNamed tests the cells one by one against kNames. Header texts
// are compared through Bare, which drops units, ASCII case and outer spaces. Positions are
// zero-based in the code but count from 1 in options and messages. A choice that cannot be made
// ends in a TFatalError.
constexpr std::string_view kFullWidthSpace = "\u3000";

// One space goes per turn, so mixed runs at both ends are handled; the full-width one is three
// bytes in UTF-8 and must go whole. The result points into the caller's text, which must outlive
// it.
std::string_view Trim(std::string_view text) {
  for (;;) {
    if (text.starts_with(' ') || text.starts_with('\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(kFullWidthSpace)) {
      text.remove_prefix(kFullWidthSpace.size());
    } else if (text.ends_with(' ') || text.ends_with('\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(kFullWidthSpace)) {
      text.remove_suffix(kFullWidthSpace.size());
    } else {
      return text;
    }
  }
}

// The cell without its bracketed parts (a unit), lower-cased in ASCII and trimmed.
std::string Bare(std::string_view cell) {
  struct TBrackets {
    std::string_view Open, Close;
  };
  constexpr std::array<TBrackets, 5> kBrackets = {{
      {"(", ")"}, {"（", "）"}, {"[", "]"}, {"［", "］"}, {"【", "】"}}};
  std::string bare;
  std::size_t i = 0;
  while (i < cell.size()) {
    bool opened = false;
    for (const TBrackets& b : kBrackets) {
      if (cell.substr(i).starts_with(b.Open)) {
        // The first closing bracket of the same pair ends the part, so nesting is not followed.
        // Without one the rest of the cell is dropped: "flow (m3/h" gives "flow".
        const std::size_t close = cell.find(b.Close, i + b.Open.size());
        i = close == std::string_view::npos ? cell.size() : close + b.Close.size();
        opened = true;
        break;
      }
    }
    if (opened) continue;
    const char c = cell[i++];
    // Bytes of multi-byte UTF-8 characters lie outside A to Z and pass unchanged, so "Flow Rate
    // [L/s]" gives "flow rate".
    bare += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::string(Trim(bare));
}

struct TNames {
  TQuantity Quantity;
  std::array<std::string_view, 4> Names;  // lower case; empty entries unused
  std::array<std::string_view, 2> Symbols;
};

constexpr std::array<TNames, 4> kNames = {{
    {TQuantity::Flow, {"流量", "flow", "flow rate", ""}, {"q", ""}},
    {TQuantity::Head, {"扬程", "head", "", ""}, {"h", ""}},
    {TQuantity::Speed, {"转速", "speed", "rotational speed", ""}, {"n", ""}},
    {TQuantity::Measured, {"效率", "实测效率", "efficiency", "measured efficiency"}, {"η", ""}},
}};

bool IsSymbol(const TNames& names, std::string_view text) {
  return std::any_of(names.Symbols.begin(), names.Symbols.end(),
                     [&](std::string_view s) { return !s.empty() && text == s; });
}

// Both separators are tried because the file's decimal separator is chosen later, from the columns
// this test helps to find.
bool IsNumber(std::string_view text) {
  rtl::Extended value;
  return rtl::TryTextToFloat(text, value, rtl::TDecimalSeparator(U'.')) ||
         rtl::TryTextToFloat(text, value, rtl::TDecimalSeparator(U','));
}

std::string QuantityWord(TQuantity q) {
  switch (q) {
    case TQuantity::Flow:
      return "flow";
    case TQuantity::Head:
      return "head";
    case TQuantity::Speed:
      return "speed";
    case TQuantity::Measured:
      break;
  }
  return "measured efficiency";
}

// ColumnNamed relies on this never returning, as its last path has no return statement.
[[noreturn]] void Refuse(const std::string& why, const std::vector<std::string>& first_row) {
  std::string message = why + "\nThe first row's cells are:";
  for (std::size_t i = 0; i < first_row.size(); ++i) {
    message += "\n  " + std::to_string(i + 1) + ": " + first_row[i];
  }
  message +=
      "\nName the flow, head and speed columns with --columns 2,3,4 (numbers from 1, or header texts; a fourth "
      "names the measured efficiency), and say whether the first row is a header with --header or --no-header.";
  throw TFatalError(message);
}

// by_text is set when the entry is taken as text and otherwise left alone, so one flag can serve
// several calls. An index that came from a number may lie beyond the first row.
std::size_t ColumnNamed(const std::string& entry, const std::vector<std::string>& first_row, bool& by_text,
                        std::string_view option = "--columns") {
  // One to six digits make a column number, short enough for std::stoul not to overflow: "3" gives
  // index 2. "0" and longer digit strings are looked up as header texts.
  if (!entry.empty() && entry.find_first_not_of("0123456789") == std::string::npos && entry.size() < 7) {
    const std::size_t number = std::stoul(entry);
    if (number >= 1) return number - 1;
  }
  by_text = true;
  const std::string_view wanted = Trim(entry);
  // Whole texts go before bare ones so that a unit can tell columns apart: with "Flow (m3/h)" and
  // "Flow (L/s)", the entry "Flow (L/s)" finds the second, while "flow" finds the first.
  for (std::size_t i = 0; i < first_row.size(); ++i) {
    if (Trim(first_row[i]) == wanted) return i;
  }
  const std::string bare = Bare(wanted);
  for (std::size_t i = 0; i < first_row.size(); ++i) {
    if (Bare(first_row[i]) == bare) return i;
  }
  Refuse(std::string(option) + " names '" + entry + "', which is not a column of the first row.", first_row);
}

TColumns FromOptionColumns(const std::vector<std::string>& first_row, const TColumnOptions& options) {
  if (options.Columns.size() != 3 && options.Columns.size() != 4) {
    throw TFatalError("--columns takes three or four columns: flow, head, speed and optionally the measured efficiency");
  }
  TColumns columns;
  bool by_text = false;
  columns.Flow = ColumnNamed(options.Columns[0], first_row, by_text);
  columns.Head = ColumnNamed(options.Columns[1], first_row, by_text);
  columns.Speed = ColumnNamed(options.Columns[2], first_row, by_text);
  if (options.Columns.size() == 4) columns.Measured = ColumnNamed(options.Columns[3], first_row, by_text);
  if (by_text && options.Header == false) throw TFatalError("--columns names header texts, but --no-header says there is none");
  const auto numeric = [&](std::size_t i) { return i < first_row.size() && IsNumber(first_row[i]); };
  // An explicit option decides, then a column named by text implies a header, and otherwise the
  // row is data when its three duty cells are numbers. With --columns 2,3,4 the row "A1", "100",
  // "32", "2900" is data.
  columns.Header = options.Header.value_or(by_text || !(numeric(columns.Flow) && numeric(columns.Head) &&
                                                        numeric(columns.Speed)));
  return columns;
}

}  // namespace

// After a name, just a symbol of the same quantity may follow: "流量Q (m3/h)" becomes "流量q", which
// leaves "q" and names the flow. "flow rate" fails on "flow", then matches the longer name; "flow
// meter" names nothing.
std::optional<TQuantity> QuantityNamed(std::string_view cell) {
  const std::string bare = Bare(cell);
  if (bare.empty()) return std::nullopt;
  for (const TNames& names : kNames) {
    if (IsSymbol(names, bare)) return names.Quantity;
    for (const std::string_view name : names.Names) {
      if (name.empty() || !std::string_view(bare).starts_with(name)) continue;
      std::string_view rest = Trim(std::string_view(bare).substr(name.size()));
      if (rest.empty() || IsSymbol(names, rest)) return names.Quantity;
    }
  }
  return std::nullopt;
}

TColumns ChooseColumns(const std::vector<std::string>& first_row, const TColumnOptions& options) {
  TColumns columns;
  if (!options.Columns.empty()) {
    columns = FromOptionColumns(first_row, options);
  } else {
    // Indexed by the value of TQuantity, so the order of its enumerators matters here and below.
    std::array<std::vector<std::size_t>, 4> named;
    for (std::size_t i = 0; i < first_row.size(); ++i) {
      if (const std::optional<TQuantity> q = QuantityNamed(first_row[i])) named[static_cast<int>(*q)].push_back(i);
    }
    const bool has_names = !named[0].empty() || !named[1].empty() || !named[2].empty();
    if (options.Header == false) {
      columns.Header = false;
    } else if (has_names || options.Header == true) {
      for (int q = 0; q < 3; ++q) {
        if (named[q].size() != 1) {
          Refuse(std::string(named[q].empty() ? "No header cell names the " : "More than one header cell names the ") +
                     QuantityWord(static_cast<TQuantity>(q)) + ".",
                 first_row);
        }
      }
      columns.Header = true;
      columns.Flow = named[0][0];
      columns.Head = named[1][0];
      columns.Speed = named[2][0];
      if (named[3].size() > 1) Refuse("More than one header cell names the measured efficiency.", first_row);
      if (named[3].size() == 1) columns.Measured = named[3][0];
    } else if (first_row.size() >= 3 && IsNumber(first_row[0]) && IsNumber(first_row[1]) && IsNumber(first_row[2])) {
      columns.Header = false;
    } else {
      Refuse("The first row is neither a header naming the flow, head and speed columns nor a row of numbers.",
             first_row);
    }
  }
  columns.Width = first_row.size();
  if (!options.Label.empty()) {
    bool by_text = false;
    columns.Label = ColumnNamed(options.Label, first_row, by_text, "--label");
    if (by_text && !columns.Header) throw TFatalError("--label names a header text, but the first row is no header");
    return columns;
  }
  // With flow, head and speed at 1 to 3 the label is column 0. An unset Measured excludes nothing,
  // and Label stays unset when no column is left over.
  for (std::size_t i = 0; i < columns.Width; ++i) {
    if (i != columns.Flow && i != columns.Head && i != columns.Speed && columns.Measured != i) {
      columns.Label = i;
      break;
    }
  }
  return columns;
}

}  // namespace cli
