// SPDX-License-Identifier: MIT
#include "cli/catalogue.h"

#include <charconv>
#include <cstdio>

#include "cli/message_text.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fpu.h"

namespace cli {

namespace {

// A row may hold fewer cells than the header names. A column past its end reads as empty text, the
// same as an empty cell. The view points into the record, so it lasts only as long as the record's
// cells.
std::string_view CellAt(const TCsvRecord& record, std::size_t i) {
  return i < record.Cells.size() ? std::string_view(record.Cells[i]) : std::string_view();
}

// Quotes, backslashes and control characters are escaped; other bytes go out unchanged, so
// multi-byte UTF-8 characters pass through whole.
void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Where char is signed, a byte such as 0xE6 is negative and would pass for a control
        // character, splitting a UTF-8 sequence into escapes. The cast keeps bytes from 0x80 up
        // out of this branch.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// A JSON number: the shortest text that reads back to the same double.
void AppendJsonNumber(std::string_view name, std::optional<double> value, std::string& out) {
  // The comma comes first, so something must already stand in the object: WriteJson opens it with
  // "line".
  out += ",\"";
  out += name;
  out += "\":";
  if (!value) {
    out += "null";
    return;
  }
  char text[32];
  // The shortest form of a finite double takes at most 24 characters, so the buffer suffices. No
  // terminator is written; written.ptr marks the end.
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, *value);
  out.append(text, written.ptr);
}

// A null pointer writes null, while a pointer to an empty text writes "". This keeps a missing
// value apart from an empty cell.
void AppendJsonField(std::string_view name, const std::string_view* value, std::string& out) {
  out += ",\"";
  out += name;
  out += "\":";
  if (value) {
    AppendJsonString(*value, out);
  } else {
    out += "null";
  }
}


}  // namespace

// The sign matters to Rate: 70.5 measured against a standard of 72 gives -1.5, which counts as
// below standard.
double MarginOf(double measured, double standard) {
  return rtl::InExtendedMode(
      [](double a, double b) { return static_cast<double>(static_cast<rtl::Extended>(a) - static_cast<rtl::Extended>(b)); },
      measured, standard);
}

std::string SummaryLine(const TSummary& s, bool has_measured, TLanguage language) {
  // Only a count of exactly 1 takes the singular; 0 takes the plural.
  const auto count = [](unsigned long long n, TMessage one, TMessage many) {
    return TArgument(n == 1 ? one : many, {std::to_string(n)});
  };
  std::string line = Say(language, TMessage::Summary,
                         {count(s.Rows, TMessage::CountRow, TMessage::CountRows), std::to_string(s.Rated),
                          count(s.Errors, TMessage::CountError, TMessage::CountErrors)});
  // Rate sets the first error's line and text when it counts that error, so they mean something
  // only when the count is above zero.
  if (s.Errors > 0) {
    // The error as the row's cell has it, its cell escaped; in Chinese with what it means.
    std::string error = ShownMessage(s.FirstError);
    const std::string_view explained = ExplainedInChinese(s.FirstError);
    if (language == TLanguage::Zh && !explained.empty()) {
      error = Say(language, TMessage::Explained, {error, explained});
    }
    line += Say(language, TMessage::SummaryFirstError, {std::to_string(s.FirstErrorLine), error});
  }
  if (s.Blank > 0) line += Say(language, TMessage::SummaryBlank, {std::to_string(s.Blank)});
  if (has_measured) line += Say(language, TMessage::SummaryBelow, {std::to_string(s.BelowStandard)});
  line += Say(language, TMessage::SummaryOutsideNote, {std::to_string(s.OutsideNote)});
  return line;
}

// The reader and its columns are held by reference, so the reader must outlive the catalogue.
// results_plain_ is worked out from separator_ and delimiter_, which must stay declared before it,
// as members are initialised in order of declaration.
TCatalogue::TCatalogue(const TCatalogueReader& reader, TOutputFormat format)
    : reader_(reader), columns_(reader.Reading().Columns),
      separator_(static_cast<char32_t>(reader.Reading().Dialect.Decimal)), delimiter_(reader.Reading().Delimiter),
      format_(format),
      // A number's text holds digits, "-", "E" and the separator, and the out-of-range text no
      // ASCII byte: only a separator that is the delimiter makes a result need quotes.
      results_plain_(separator_.Char() != static_cast<unsigned char>(delimiter_)) {}

// A result may be reused from row to row. Calculation and MarginText are not cleared and can still
// hold an earlier row's values, so a reader must look at Kind and Margin first. The cell texts are
// views, valid while the record is unchanged.
void TCatalogue::Rate(const TCsvRecord& record, TRowResult& result) {
  ++summary_.Rows;
  result.Line = record.Line;
  result.LabelText = columns_.Label ? CellAt(record, *columns_.Label) : std::string_view();
  result.FlowText = CellAt(record, columns_.Flow.Index);
  result.HeadText = CellAt(record, columns_.Head.Index);
  result.SpeedText = CellAt(record, columns_.Speed.Index);
  result.MeasuredText = columns_.Measured ? CellAt(record, columns_.Measured->Index) : std::string_view();
  result.Measured.reset();
  result.Margin.reset();
  result.Error.clear();
  // A row that ends inside a quoted cell is an error even when its cells are blank, so it goes on
  // to the rating step.
  if (record.Blank() && !record.Unterminated) {
    result.Kind = TRowResult::TKind::Blank;
    ++summary_.Blank;
    return;
  }
  result.Kind = TRowResult::TKind::Rated;
  try {
    // Thrown here so that it ends in the same handler as a duty cell that cannot be read.
    if (record.Unterminated) throw rtl::Exception("the row ends inside a quoted cell");
    RateInto(result.Calculation, reader_.ReadDuty(record), separator_);
  } catch (const rtl::Exception& e) {
    result.Kind = TRowResult::TKind::Error;
    result.Error = e.Message();
  }
  if (result.Kind == TRowResult::TKind::Rated) {
    ++summary_.Rated;
    const double ns = result.Calculation.Rating.SpecificSpeed;
    // Written as a negation so that a NaN, which fails both comparisons, counts as outside. The
    // bounds 20 and 300 themselves are inside.
    if (!(ns >= 20 && ns <= 300)) ++summary_.OutsideNote;
    try {
      result.Measured = reader_.ReadMeasured(record);
    } catch (const rtl::Exception& e) {
      // Kind stays Rated: the row keeps its results and also carries the error. It counts in both
      // Rated and Errors, so Rated, Errors and Blank can add up to more than Rows.
      result.Error = e.Message();
    }
    // A rated row has no efficiency when its duty is off a curve, and then it has no margin
    // either.
    if (result.Measured && result.Calculation.Rating.Efficiency) {
      result.Margin = MarginOf(*result.Measured, *result.Calculation.Rating.Efficiency);
      result.MarginText.Length = rtl::FloatToText(result.MarginText.Text, *result.Margin, separator_);
      if (*result.Margin < 0) ++summary_.BelowStandard;
    }
  }
  if (!result.Error.empty()) {
    // The old count is tested, so only the first error is kept. A failed duty skips the measured
    // cell, so a row adds at most one error.
    if (summary_.Errors++ == 0) {
      summary_.FirstErrorLine = record.Line;
      summary_.FirstError = result.Error;
    }
  }
}

// Brings a short row to full width so that the appended cells fall under their captions: 4 cells
// in a table of 6 gain 2 delimiters. A wider row is left as it is; the test also keeps the
// unsigned subtraction from wrapping.
void TCatalogue::Pad(const TCsvRecord& record, std::string& out) const {
  if (record.Cells.size() < columns_.Width) out.append(columns_.Width - record.Cells.size(), delimiter_);
}

void TCatalogue::AppendCell(std::string_view cell, std::string& out) const {
  out += delimiter_;
  // One pass over the cell: a result text is short and seldom needs quotes.
  bool plain = true;
  for (const char c : cell) plain &= c != '"' && c != '\r' && c != '\n' && c != delimiter_;
  if (plain) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    // A quote inside a quoted cell is doubled: a "b" goes out as "a ""b""". Error messages can
    // quote a cell's text, so they may hold quotes, delimiters or line breaks.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// With a comma as both separator and delimiter, 63,5 must go out as "63,5" or it would read as two
// cells.
void TCatalogue::AppendResult(std::string_view text, std::string& out) const {
  if (!results_plain_) {
    AppendCell(text, out);
    return;
  }
  out += delimiter_;
  out += text;
}

void TCatalogue::WritePassThrough(const TCsvRecord& record, bool verbatim, std::string& out) const {
  if (format_ == TOutputFormat::Jsonl) return;
  out += record.Text;
  if (!verbatim) {
    Pad(record, out);
    // A delimiter alone makes an empty cell, so this adds as many cells as WriteHeader adds
    // captions.
    out.append(Appended(), delimiter_);
  }
  out += LineEndText(record.End);
}

void TCatalogue::WriteHeader(const TCsvRecord& record, std::string& out) const {
  if (format_ == TOutputFormat::Jsonl) return;
  out += record.Text;
  Pad(record, out);
  // The captions stand in the order in which Write appends its cells, and their number must match
  // Appended().
  AppendCell(kSpecificSpeedCaption, out);
  AppendCell(kEfficiencyCaption, out);
  AppendCell(kErrorCaption, out);
  if (HasMeasured()) AppendCell(kMarginCaption, out);
  out += LineEndText(record.End);
}

void TCatalogue::Write(const TCsvRecord& record, const TRowResult& result, std::string& out) const {
  if (format_ == TOutputFormat::Jsonl) {
    WriteJson(result, out);
    return;
  }
  // The row goes out as its original text, not rebuilt from its cells, so its own quoting and
  // spacing survive.
  out += record.Text;
  Pad(record, out);
  const bool rated = result.Kind == TRowResult::TKind::Rated;
  if (results_plain_ && result.Error.empty()) {
    // The common row: its appended cells need no quotes, and go out in one piece.
    char cells[4 * rtl::kFloatTextCapacity + 8];
    char* at = cells;
    const auto put = [&](std::string_view text) {
      *at++ = delimiter_;
      text.copy(at, text.size());
      at += text.size();
    };
    put(rated ? result.Calculation.SpecificSpeed.View() : std::string_view());
    put(rated ? result.Calculation.Efficiency.View() : std::string_view());
    // The empty error cell holds its place, so that the margin stays in its own column.
    put({});
    if (HasMeasured()) put(result.Margin ? result.MarginText.View() : std::string_view());
    const std::string_view end = LineEndText(record.End);
    end.copy(at, end.size());
    at += end.size();
    out.append(cells, static_cast<std::size_t>(at - cells));
    return;
  }
  // The same cells in the same order as the branch above, for a row with an error or results that
  // may need quotes; a change to one belongs in the other.
  AppendResult(rated ? result.Calculation.SpecificSpeed.View() : std::string_view(), out);
  AppendResult(rated ? result.Calculation.Efficiency.View() : std::string_view(), out);
  AppendCell(result.Error, out);
  if (HasMeasured()) AppendResult(result.Margin ? result.MarginText.View() : std::string_view(), out);
  out += LineEndText(record.End);
}

void TCatalogue::WriteJson(const TRowResult& result, std::string& out) const {
  out += "{\"line\":";
  out += std::to_string(result.Line);
  const bool blank = result.Kind == TRowResult::TKind::Blank;
  const bool rated = result.Kind == TRowResult::TKind::Rated;
  // AppendJsonField takes pointers, so the views need names that live through the calls. On a row
  // that is not rated they may show stale text, and null is passed instead.
  const std::string_view ns = result.Calculation.SpecificSpeed.View();
  const std::string_view eta = result.Calculation.Efficiency.View();
  const std::string_view margin = result.MarginText.View();
  const std::string_view error = result.Error;
  const std::string_view label = result.LabelText;
  AppendJsonField("label", blank || label.empty() ? nullptr : &label, out);
  AppendJsonField("flow", blank ? nullptr : &result.FlowText, out);
  AppendJsonField("head", blank ? nullptr : &result.HeadText, out);
  AppendJsonField("speed", blank ? nullptr : &result.SpeedText, out);
  AppendJsonField("specific_speed", rated ? &ns : nullptr, out);
  AppendJsonField("efficiency", rated ? &eta : nullptr, out);
  // The key depends on the table, not the row, so every object has the same keys, with null where
  // a row has no margin.
  if (HasMeasured()) AppendJsonField("margin", result.Margin ? &margin : nullptr, out);
  AppendJsonField("error", error.empty() ? nullptr : &error, out);
  // The numbers behind the texts, in m³/h, m, r/min and %: the texts above stay the reference.
  const TCalculation& c = result.Calculation;
  // Keeps an earlier row's numbers, still in Calculation, out of a row that was not rated.
  const auto when = [rated](double value) { return rated ? std::optional<double>(value) : std::nullopt; };
  AppendJsonNumber("flow_value", when(c.Duty.Flow), out);
  AppendJsonNumber("head_value", when(c.Duty.Head), out);
  AppendJsonNumber("speed_value", when(c.Duty.Speed), out);
  AppendJsonNumber("specific_speed_value", when(c.Rating.SpecificSpeed), out);
  // Null also on a rated row whose duty is off a curve, though its "efficiency" text is still
  // written.
  AppendJsonNumber("efficiency_value", rated ? c.Rating.Efficiency : std::nullopt, out);
  if (HasMeasured()) AppendJsonNumber("margin_value", result.Margin, out);
  out += "}\n";
}

}  // namespace cli
