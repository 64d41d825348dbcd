// SPDX-License-Identifier: MIT
// Rating a catalogue row by row: each row's duty through the Calculate command, its margin over
// the standard efficiency, the cells appended to it (or its JSON object), and the counts of the
// summary line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/catalogue_reader.h"
#include "cli/csv_reader.h"
#include "cli/header.h"
#include "cli/language.h"
#include "platform/runtime/float_text.h"
#include "ui/calculate_command.h"

namespace cli {

enum class TOutputFormat { Csv, Jsonl };

// All that is known of one data row once it is rated.
struct TRowResult {
  enum class TKind { Blank, Rated, Error };
  TKind Kind = TKind::Blank;
  unsigned long long Line = 0;
  std::string_view LabelText;                       // the model, when the table has a label column
  std::string_view FlowText, HeadText, SpeedText;  // the duty cells, views into the record
  TCalculation Calculation;                         // when the duty was rated
  std::string_view MeasuredText;                    // the measured efficiency's cell, when there is one
  std::optional<double> Measured;                   // the measured efficiency, %
  std::optional<double> Margin;                     // measured − standard, percentage points
  TResultText MarginText;
  std::string Error;  // the row's error message; empty when there is none
};

struct TSummary {
  unsigned long long Rows = 0, Rated = 0, Errors = 0, Blank = 0, BelowStandard = 0, OutsideNote = 0;
  unsigned long long FirstErrorLine = 0;
  std::string FirstError;
};

// "12 rows, 10 rated, 1 error (first at line 7: ...), ..." with no line end.
std::string SummaryLine(const TSummary& summary, bool has_measured, TLanguage language = TLanguage::En);

// measured − standard: one extended subtraction of the two doubles, rounded to a double.
double MarginOf(double measured, double standard);

class TCatalogue {
 public:
  // Rates the data rows the reader hands out, by the reader's choices; results are written with the
  // file's decimal separator.
  TCatalogue(const TCatalogueReader& reader, TOutputFormat format);

  // Rates a data row into result and counts it.
  void Rate(const TCsvRecord& record, TRowResult& result);
  // Appends the header row with its new cells (nothing for JSON lines) to out.
  void WriteHeader(const TCsvRecord& record, std::string& out) const;
  // Appends a row that is not a pump (a title row, a units row) as it was read, padded to the
  // header's width with an empty cell for each appended one; verbatim: as read, not padded (Excel's
  // "sep=" line). Nothing for JSON lines.
  void WritePassThrough(const TCsvRecord& record, bool verbatim, std::string& out) const;
  // Appends a data row with its results to out.
  void Write(const TCsvRecord& record, const TRowResult& result, std::string& out) const;

  const TSummary& Summary() const noexcept { return summary_; }
  bool HasMeasured() const noexcept { return columns_.Measured.has_value(); }

 private:
  std::size_t Appended() const noexcept { return HasMeasured() ? 4 : 3; }
  void Pad(const TCsvRecord& record, std::string& out) const;
  void AppendCell(std::string_view cell, std::string& out) const;
  // A result text: quoted only when the decimal separator is the delimiter.
  void AppendResult(std::string_view text, std::string& out) const;
  void WriteJson(const TRowResult& result, std::string& out) const;

  const TCatalogueReader& reader_;
  const TColumns& columns_;
  rtl::TDecimalSeparator separator_;
  char delimiter_;
  TOutputFormat format_;
  bool results_plain_;
  TSummary summary_;
};

}  // namespace cli
