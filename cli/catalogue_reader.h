// SPDX-License-Identifier: MIT
// Reading a catalogue: every choice about the input is made here, once, and kept as data (the
// encoding, the delimiter, the header row, the columns and their units, the decimal separator and
// digit grouping, the measured column's scale); then the records are handed out in order, each
// marked as the header, a data row or a row that passes through (title rows, a units row, Excel's
// "sep=" line), and a data row's numbers are read by those choices.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/pump_rating.h"
#include "cli/byte_stream.h"
#include "cli/cell_number.h"
#include "cli/csv_reader.h"
#include "cli/header.h"
#include "cli/question.h"
#include "cli/text_encoding.h"
#include "platform/runtime/decimal_separator.h"

namespace cli {

enum class TMeasuredScale { Percent, Fraction };

// What the user chose on the command line; anything left open is read from the file.
struct TReadOptions {
  std::string Encoding;                 // --encoding; empty: from the file
  std::optional<char> Delimiter;        // --delimiter
  std::optional<char> Decimal;          // --decimal: '.' or ','
  std::optional<unsigned> HeaderRow;    // --header-row N, the header's record from 1
  TColumnOptions Columns;               // --header/--no-header, --columns, --label, --units
  std::optional<TMeasuredScale> MeasuredScale;
  bool Strict = false;                  // --strict: the window's number syntax in every cell
  // Whether a file's encoding is checked over the whole file before the records are read: needed
  // where what is written shows at once. Otherwise a file taken for UTF-8 from its first bytes
  // that turns out not to be raises TInvalidUtf8 when the decoding reaches the bad byte, and is read
  // again with NotUtf8.
  bool CheckWholeFile = true;
  bool NotUtf8 = false;
};

// The choices, as the summary and --explain name them.
struct TReading {
  TEncoding Encoding;
  std::string EncodingName;  // "UTF-8", "GB18030", "CP1252" ...
  bool EncodingFromFile = true;
  bool InputAscii = false;  // every byte read is ASCII (the appended captions need a BOM then)
  char Delimiter = ',';
  bool DelimiterFromSepLine = false;
  unsigned long long HeaderRecord = 0;  // from 1; 0: the table has no header
  unsigned long long HeaderLine = 0;
  bool UnitsRow = false;
  TColumns Columns;
  TNumberDialect Dialect;
  bool MeasuredFractions = false;

  // One line each, without the program's name: the header row, each column used with its unit and
  // any conversion, the encoding, the delimiter, the decimal separator and grouping, the measured
  // column's scale, and the columns that looked like a duty or an efficiency and were not used.
  std::vector<TArgument> Lines() const;
};

struct TCatalogueRecord {
  enum class TKind { Header, Data, PassThrough } Kind = TKind::Data;
  // A pass-through record written exactly as read, not padded: Excel's "sep=" line.
  bool Verbatim = false;
  const TCsvRecord* Record = nullptr;
};

class TCatalogueReader {
 public:
  // Reads ahead as far as the choices need, and makes them. Raises TFatalError, saying which option
  // settles the question, when the file does not settle it. regular_file: the input is a file that
  // can be read twice (its encoding is then checked over the whole file before anything is used).
  TCatalogueReader(TByteSource& input, const TReadOptions& options);
  ~TCatalogueReader();
  TCatalogueReader(const TCatalogueReader&) = delete;
  TCatalogueReader& operator=(const TCatalogueReader&) = delete;

  const TReading& Reading() const noexcept { return reading_; }

  // The next record in the file's order; false at the end.
  bool Next(TCatalogueRecord& record);

  // A data record's duty, each cell read in the file's number syntax and unit and held in the
  // product's unit, in the order flow, head, speed. Raises the window's errors for the first cell
  // that fails: EConvertError naming the cell as typed, EOverflow.
  TPumpDuty ReadDuty(const TCsvRecord& record) const;
  // A data record's measured efficiency in %, or none when the cell holds no value. Raises as
  // ReadDuty.
  std::optional<double> ReadMeasured(const TCsvRecord& record) const;

  // Bytes of the input read so far, for the progress line.
  unsigned long long BytesRead() const noexcept;

 private:
  class TText;
  void ChooseEncoding(TByteSource& input, const TReadOptions& options);
  void FindHeader(const TReadOptions& options);
  void ReadAhead(const TReadOptions& options);
  // Adds each answer of a question about a column its first values in the data rows.
  void ShowFirstValues(TQuestion& question);
  // A measured value in %: as read, or a fraction read x 100.
  double Percent(double value, std::string_view text) const;
  double ReadCell(const TCsvRecord& record, const TColumn& column, std::span<const std::string_view> units,
                  bool missing_allowed, bool& missing) const;

  TReading reading_;
  std::unique_ptr<TText> text_;
  std::unique_ptr<TCsvReader> reader_;
  std::deque<TCsvRecord> queue_;  // read ahead, not yet handed out
  std::deque<TCatalogueRecord::TKind> kinds_;
  std::size_t verbatim_ = 0;      // records at the front of the queue written verbatim
  TCsvRecord current_;
  bool strict_ = false;
  rtl::TDecimalSeparator decimal_;
  // The unit spellings a cell of each column may end in: flow, head, speed, measured.
  std::array<std::span<const std::string_view>, 4> units_{};
  bool ended_ = false;
  mutable std::string scratch_;
};

}  // namespace cli
