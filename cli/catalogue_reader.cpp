// SPDX-License-Identifier: MIT
#include "cli/catalogue_reader.h"

#include <algorithm>
#include <array>

#include "cli/fatal_error.h"
#include "cli/message_text.h"
#include "cli/question.h"
#include "cli/units.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fpu.h"
#include "platform/runtime/text_to_float.h"

namespace cli {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
// The input is read in pieces of this size once its head is read.
constexpr std::size_t kReadSize = 256 * 1024;
constexpr std::size_t kCensusPiece = 1024 * 1024;
// The records searched for the header, and the text decoded ahead to search them in.
constexpr std::size_t kHeaderSearchRecords = 20;
constexpr std::size_t kHeaderSearchBytes = 1024 * 1024;
// The data records read ahead to choose the decimal separator, digit grouping and the measured
// column's scale: at most this many, and at most this much text.
constexpr std::size_t kSampleRecords = 100;
constexpr std::size_t kSampleBytes = 1024 * 1024;
constexpr TCsvLimits kUnbounded{SIZE_MAX, SIZE_MAX, SIZE_MAX};

// Decoded text handed out from memory, for searching the header with each delimiter.
class TStringText final : public TTextSource {
 public:
  explicit TStringText(std::string_view text) : text_(text) {}
  bool Read(std::string& text) override {
    if (given_) return false;
    given_ = true;
    text.append(text_);
    return !text_.empty();
  }

 private:
  std::string_view text_;
  bool given_ = false;
};

std::string ConvertError(std::string_view cell) {
  return "'" + std::string(cell) + "' is not a valid floating point value";
}

bool StartsWithSepLine(std::string_view text, char& delimiter) {
  // "sep=;" alone on the first line, as Excel writes and reads it.
  if (text.size() < 5) return false;
  const std::string_view head = text.substr(0, 4);
  if (head != "sep=" && head != "SEP=" && head != "Sep=") return false;
  if (text.size() > 5 && text[5] != '\r' && text[5] != '\n') return false;
  delimiter = text[4];
  return delimiter != '"' && delimiter != '\r' && delimiter != '\n';
}

// The question of which record is the header, from the records searched: each shown by its
// first cells; or none.
TQuestion HeaderRowQuestion(const TFatalError& refusal, std::string_view ahead, char delimiter, std::size_t first) {
  std::vector<TAnswer> answers;
  TStringText source(ahead);
  TCsvReader probe(source, kUnbounded);
  probe.SetDelimiter(delimiter);
  TCsvRecord record;
  for (std::size_t i = 0; i < first + kHeaderSearchRecords && probe.Next(record); ++i) {
    if (i < first || record.Blank()) continue;
    std::string cells;
    for (const std::string_view cell : record.Cells) {
      if (!cells.empty()) cells += " | ";
      cells += cell;
    }
    answers.push_back({ShownText(cells, 60), std::to_string(i + 1)});
  }
  answers.push_back({TMessage::AskNoHeader, ""});
  return TQuestion(refusal, TQuestionKind::HeaderRow, TMessage::AskHeaderRow, std::move(answers));
}

}  // namespace

// The input's text, decoded: first what was decoded ahead, then the rest of the input.
class TCatalogueReader::TText final : public TTextSource {
 public:
  TText(TByteSource& source, std::string head, bool head_is_whole, std::unique_ptr<TDecoder> decoder,
        std::size_t skip)
      : source_(source), head_(std::move(head)), head_is_whole_(head_is_whole), decoder_(std::move(decoder)),
        skip_(skip) {}

  // Decodes ahead until the text holds lines line breaks or n bytes, or the input ends: no more is
  // waited for from a pipe than the choices need.
  void DecodeAhead(std::size_t lines, std::size_t n) {
    std::size_t breaks = 0, counted = 0;
    for (;;) {
      for (; counted < ahead_.size(); ++counted) breaks += ahead_[counted] == '\n' || ahead_[counted] == '\r';
      if (breaks >= lines || ahead_.size() >= n || !DecodeMore(ahead_)) return;
    }
  }
  std::string_view Ahead() const noexcept { return ahead_; }

  bool Read(std::string& text) override {
    if (!ahead_.empty()) {
      text.append(ahead_);
      std::string().swap(ahead_);
      return true;
    }
    return DecodeMore(text);
  }
  unsigned long long BytesRead() const noexcept { return bytes_read_; }

 private:
  bool DecodeMore(std::string& text) {
    if (ended_) return false;
    if (!head_given_) {
      head_given_ = true;
      bytes_read_ = head_.size();
      decoder_->Decode(std::string_view(head_).substr(std::min(skip_, head_.size())), head_is_whole_, text);
      ended_ = head_is_whole_;
      std::string().swap(head_);
      return true;
    }
    piece_.resize(kReadSize);
    const std::size_t n = source_.Read(piece_.data(), piece_.size());
    bytes_read_ += n;
    if (n == 0) ended_ = true;
    decoder_->Decode(std::string_view(piece_.data(), n), n == 0, text);
    return true;
  }

  TByteSource& source_;
  std::string head_;
  bool head_is_whole_;
  std::unique_ptr<TDecoder> decoder_;
  std::size_t skip_;
  std::string ahead_;
  std::string piece_;
  bool head_given_ = false;
  bool ended_ = false;
  unsigned long long bytes_read_ = 0;
};

TCatalogueReader::TCatalogueReader(TByteSource& input, const TReadOptions& options) : strict_(options.Strict) {
  ChooseEncoding(input, options);
  FindHeader(options);
  ReadAhead(options);
}

TCatalogueReader::~TCatalogueReader() = default;

void TCatalogueReader::ChooseEncoding(TByteSource& input, const TReadOptions& options) {
  const auto read_head = [&](std::string& head) {
    head.clear();
    while (head.size() < kUtf8SniffLength + 4) {
      char piece[kPieceSize];
      const std::size_t n = input.Read(piece, std::min(sizeof piece, kUtf8SniffLength + 4 - head.size()));
      if (n == 0) return true;
      head.append(piece, n);
    }
    return false;
  };
  std::string head;
  bool whole = read_head(head);
  TEncoding encoding = options.Encoding.empty() ? DetectEncoding(head, whole) : NamedEncoding(options.Encoding, head);
  reading_.EncodingFromFile = options.Encoding.empty();
  if (options.NotUtf8 && reading_.EncodingFromFile && encoding.Kind == TEncodingKind::Utf8 && encoding.BomLength == 0) {
    encoding = TEncoding{TEncodingKind::Legacy, "", 0};
  }
  const bool checked_utf8 = encoding.Kind == TEncodingKind::Utf8 && options.CheckWholeFile;
  const bool checked_legacy =
      encoding.Kind == TEncodingKind::Legacy && encoding.Name.empty() && LegacyDefaultIsChinese();
  TByteCensus census;
  census.Add(std::string_view(head).substr(std::min(encoding.BomLength, head.size())));
  bool census_whole = whole;
  // A file is read through once before anything is used, so that an invalid byte anywhere in it
  // decides its encoding rather than ending the run half-way; a pipe shows only its first bytes.
  if (!whole && (checked_utf8 || checked_legacy) && input.Size()) {
    std::string piece(kCensusPiece, '\0');
    for (std::size_t n; (n = input.Read(piece.data(), piece.size())) > 0;) census.Add(std::string_view(piece.data(), n));
    if (input.Rewind()) {
      census_whole = true;
      whole = read_head(head);
    } else {
      throw TFatalError(TMessage::CannotReadInputAgain);
    }
  }
  if (census_whole) census.End();
  reading_.InputAscii = census.Ascii() && !head.empty();
  if (encoding.Kind == TEncodingKind::Utf8 && census_whole && !census.Utf8()) {
    if (!reading_.EncodingFromFile || encoding.BomLength > 0) {
      throw InvalidBytesError("UTF-8", census.Utf8InvalidAt());
    }
    encoding = TEncoding{TEncodingKind::Legacy, "", 0};
  }
  if (encoding.Kind == TEncodingKind::Legacy && encoding.Name.empty() && LegacyDefaultIsChinese() &&
      census.ImplausibleAsGb18030()) {
    throw TQuestion(TFatalError(TMessage::NotChineseText, {LegacyDefaultName(), std::to_string(census.DoubleByte())}),
                    TQuestionKind::Encoding, TMessage::AskEncoding,
                    {{TMessage::EncodingWesternEuropean, "cp1252"},
                     {TMessage::EncodingSimplifiedChinese, "gb18030"},
                     {TMessage::EncodingTraditionalChinese, "big5"},
                     {TMessage::EncodingJapanese, "shift-jis"}});
  }
  // On this system the default legacy decoder is GB18030's, and an invalid sequence anywhere in a
  // file is refused before anything is written rather than when the decoding reaches it.
  if (encoding.Kind == TEncodingKind::Legacy && encoding.Name.empty() && LegacyDefaultIsChinese() &&
      census_whole && census.Gb18030InvalidAt()) {
    throw InvalidBytesError(LegacyDefaultName(), *census.Gb18030InvalidAt());
  }
  // Code page 936 is GB18030's two-byte part: a file with four-byte characters is GB18030 itself.
  if (encoding.Kind == TEncodingKind::Legacy && encoding.Name.empty() && LegacyDefaultIsChinese() &&
      census.FourByte() > 0 && !LegacyDefaultReadsFourByteGb18030()) {
    if (!Gb18030Available()) {
      throw TFatalError(TMessage::NoGb18030CodePage, {LegacyDefaultName()});
    }
    encoding.Name = "GB18030";
  }
  reading_.Encoding = encoding;
  reading_.EncodingName = EncodingDisplayName(encoding);
  text_ = std::make_unique<TText>(input, std::move(head), whole, MakeDecoder(encoding), encoding.BomLength);
}

void TCatalogueReader::FindHeader(const TReadOptions& options) {
  // A CRLF counts twice; a quoted cell's line breaks count too: enough for the records searched.
  text_->DecodeAhead(2 * (kHeaderSearchRecords + 2), kHeaderSearchBytes);
  const std::string_view ahead = text_->Ahead();
  char sep_delimiter = 0;
  const bool sep_line = StartsWithSepLine(ahead, sep_delimiter);
  std::vector<char> candidates;
  if (options.Delimiter) {
    candidates = {*options.Delimiter};
  } else if (sep_line) {
    candidates = {sep_delimiter};
  } else {
    candidates = {'\t', ';', ','};
  }
  // The records searched: the first ones after a "sep=" line, each read with each delimiter. The
  // header is the first that names the flow, head and speed (or the one --header-row names); the
  // delimiter is the one that finds it with the most cells. A title row above it says nothing.
  const std::size_t first = sep_line ? 1 : 0;
  const bool header_wanted = options.Columns.Header != false;
  struct TFound {
    char Delimiter;
    std::size_t Record;
    std::size_t Cells;
  };
  std::optional<TFound> found;
  for (const char delimiter : candidates) {
    TStringText source(ahead);
    // The text searched is bounded; with another delimiter than the file's, a record may look like
    // one long cell, which says nothing of the file's records.
    TCsvReader probe(source, kUnbounded);
    probe.SetDelimiter(delimiter);
    TCsvRecord record;
    const std::size_t last = options.HeaderRow ? *options.HeaderRow : first + kHeaderSearchRecords;
    for (std::size_t i = 0; i < last && probe.Next(record); ++i) {
      if (i < first || (options.HeaderRow && i + 1 != *options.HeaderRow)) continue;
      // A row --header-row names is a header with this delimiter when it names the duty, or when
      // --columns names the columns.
      if (NamesTheDuty(record.CellTexts()) || (options.HeaderRow && !options.Columns.Columns.empty())) {
        if (!found || record.Cells.size() > found->Cells) found = TFound{delimiter, i, record.Cells.size()};
        break;
      }
    }
  }
  if (!header_wanted) found.reset();
  char delimiter;
  std::optional<std::size_t> header_record;
  if (found) {
    delimiter = found->Delimiter;
    header_record = found->Record;
  } else {
    delimiter = options.Delimiter ? *options.Delimiter : sep_line ? sep_delimiter : DetectDelimiter(ahead.substr(
        sep_line ? std::min(ahead.find_first_of("\r\n") + 1, ahead.size()) : 0));
    if (options.HeaderRow) {
      header_record = *options.HeaderRow - 1;
    } else if (header_wanted) {
      TStringText source(ahead);
      TCsvReader probe(source, kUnbounded);
      probe.SetDelimiter(delimiter);
      TCsvRecord record;
      for (std::size_t i = 0; i <= first && probe.Next(record); ++i) {
      }
      if (HeaderByColumnsOption(record.CellTexts(), options.Columns)) header_record = first;
    }
  }
  reading_.Delimiter = delimiter;
  reading_.DelimiterFromSepLine = sep_line && !options.Delimiter;
  // The text searched, kept for a question about it once the records are read.
  const std::string searched = header_record ? std::string() : std::string(ahead);
  reader_ = std::make_unique<TCsvReader>(*text_);
  reader_->SetDelimiter(delimiter);

  // The records above the header pass through; so does a units row under it.
  TCsvRecord record;
  std::size_t index = 0;
  std::vector<std::string> above;
  const std::size_t until = header_record ? *header_record : first;
  while (index < until && reader_->Next(record)) {
    above = record.Blank() ? std::vector<std::string>() : record.CellTexts();
    queue_.push_back(record);
    kinds_.push_back(TCatalogueRecord::TKind::PassThrough);
    ++index;
  }
  if (sep_line) {
    verbatim_ = 1;
    if (until == 1) above.clear();
  }
  if (!header_record) {
    // No header: the first data row tells the table's width.
    bool has_first = false;
    while (reader_->Next(record)) {
      has_first = true;
      queue_.push_back(record);
      kinds_.push_back(TCatalogueRecord::TKind::Data);
      if (!record.Blank()) break;
    }
    if (!has_first) {
      // An empty input: nothing to rate, nothing to refuse.
      reading_.Columns = TColumns{};
      for (TColumn* column : {&reading_.Columns.Flow, &reading_.Columns.Head, &reading_.Columns.Speed}) {
        column->Unit = &OwnUnit(column == &reading_.Columns.Flow   ? TQuantity::Flow
                                : column == &reading_.Columns.Head ? TQuantity::Head
                                                                   : TQuantity::Speed);
      }
      return;
    }
    try {
      reading_.Columns = ColumnsWithoutHeader(queue_.back().CellTexts(), options.Columns);
    } catch (const TQuestion&) {
      throw;
    } catch (const TFatalError& refusal) {
      throw HeaderRowQuestion(refusal, searched, delimiter, first);
    }
    return;
  }
  if (!reader_->Next(record)) {
    throw TFatalError(TMessage::EndsBeforeHeader, {std::to_string(*header_record + 1)});
  }
  THeaderRows header{record.CellTexts()};
  header.Above = std::move(above);
  reading_.HeaderRecord = *header_record + 1;
  reading_.HeaderLine = record.Line;
  queue_.push_back(record);
  kinds_.push_back(TCatalogueRecord::TKind::Header);
  TCsvRecord next;
  if (reader_->Next(next)) {
    if (IsUnitsRow(header.Names, next.CellTexts())) {
      reading_.UnitsRow = true;
      header.Units = next.CellTexts();
      kinds_.push_back(TCatalogueRecord::TKind::PassThrough);
    } else {
      kinds_.push_back(TCatalogueRecord::TKind::Data);
    }
    queue_.push_back(std::move(next));
  }
  try {
    reading_.Columns = ChooseColumns(header, options.Columns);
  } catch (TQuestion& question) {
    if (question.Kind == TQuestionKind::Column) ShowFirstValues(question);
    throw;
  }
}

void TCatalogueReader::ShowFirstValues(TQuestion& question) {
  // Up to three data rows after the header: each column is listed with its first values.
  std::vector<TCsvRecord> rows;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    if (kinds_[i] == TCatalogueRecord::TKind::Data && !queue_[i].Blank()) rows.push_back(queue_[i]);
  }
  TCsvRecord record;
  while (rows.size() < 3 && reader_->Next(record)) {
    if (!record.Blank()) rows.push_back(record);
  }
  for (TAnswer& answer : question.Answers) {
    const std::size_t column = std::stoul(answer.Value);
    std::string values;
    for (const TCsvRecord& row : rows) {
      if (column >= row.Cells.size()) continue;
      values += values.empty() ? ": " : ", ";
      values += ShownText(row.Cells[column], 20);
    }
    answer.Shown = TArgument(TMessage::Joined, {answer.Shown, values});
  }
}

void TCatalogueReader::ReadAhead(const TReadOptions& options) {
  std::size_t records = 0, bytes = 0;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    if (kinds_[i] == TCatalogueRecord::TKind::Data) {
      ++records;
      bytes += queue_[i].Text.size();
    }
  }
  TCsvRecord record;
  while (records < kSampleRecords && bytes < kSampleBytes && reader_->Next(record)) {
    ++records;
    bytes += record.Text.size();
    queue_.push_back(record);
    kinds_.push_back(TCatalogueRecord::TKind::Data);
  }
  const TColumns& columns = reading_.Columns;
  units_ = {SpellingsOf(*columns.Flow.Unit), SpellingsOf(*columns.Head.Unit), SpellingsOf(*columns.Speed.Unit),
            columns.Measured ? SpellingsOf(*columns.Measured->Unit) : std::span<const std::string_view>()};
  std::vector<const TColumn*> numeric = {&columns.Flow, &columns.Head, &columns.Speed};
  if (columns.Measured) numeric.push_back(&*columns.Measured);
  const auto cell = [](const TCsvRecord& r, std::size_t i) {
    return i < r.Cells.size() ? std::string_view(r.Cells[i]) : std::string_view();
  };

  if (strict_) {
    // The window's syntax: the separator given, else a comma where a duty cell of a file not
    // delimited by commas holds one, else the point.
    char decimal = '.';
    if (options.Decimal) {
      decimal = *options.Decimal;
    } else if (reading_.Delimiter != ',') {
      for (std::size_t i = 0; i < queue_.size() && decimal == '.'; ++i) {
        if (kinds_[i] != TCatalogueRecord::TKind::Data) continue;
        for (std::size_t q = 0; q < 3; ++q) {
          if (cell(queue_[i], numeric[q]->Index).find(',') != std::string_view::npos) decimal = ',';
        }
      }
    }
    reading_.Dialect = TNumberDialect{decimal, 0, false};
  } else {
    TMarkEvidence evidence;
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      if (kinds_[i] != TCatalogueRecord::TKind::Data) continue;
      for (const TColumn* column : numeric) {
        evidence |= MarksOf(cell(queue_[i], column->Index), SpellingsOf(*column->Unit));
      }
    }
    const TDialectDecision decision = DecideDialect(evidence, reading_.Delimiter, options.Decimal);
    if (!decision.Dialect) {
      throw TQuestion(TFatalError(*decision.Refusal, {decision.Marks})
                          .Then(records == 1 ? TMessage::MarksWhereOne : TMessage::MarksWhere, {std::to_string(records)}),
                      TQuestionKind::Decimal, TMessage::AskDecimal,
                      {{TMessage::DecimalPointAnswer, "."}, {TMessage::DecimalCommaAnswer, ","}});
    }
    reading_.Dialect = *decision.Dialect;
  }

  decimal_ = rtl::TDecimalSeparator(static_cast<unsigned char>(reading_.Dialect.Decimal));
  // A measured column whose values read ahead all lie in (0, 1] holds fractions.
  if (columns.Measured) {
    if (options.MeasuredScale || strict_) {
      // The window's syntax reads a cell as it stands: fractions only when --measured-scale says so.
      reading_.MeasuredFractions = options.MeasuredScale == TMeasuredScale::Fraction;
    } else {
      bool any = false, fractions = true;
      for (std::size_t i = 0; i < queue_.size() && fractions; ++i) {
        if (kinds_[i] != TCatalogueRecord::TKind::Data) continue;
        try {
          bool missing = false;
          const double value = ReadCell(queue_[i], *columns.Measured, units_[3], true, missing);
          if (missing) continue;
          any = true;
          fractions = value > 0 && value <= 1;
        } catch (const rtl::Exception&) {
        }
      }
      reading_.MeasuredFractions = any && fractions;
    }
  }
}

bool TCatalogueReader::Next(TCatalogueRecord& out) {
  if (!queue_.empty()) {
    // The read-ahead records are handed out from the front, each kept until the next call.
    current_ = std::move(queue_.front());
    queue_.pop_front();
    out.Kind = kinds_.front();
    kinds_.pop_front();
    out.Verbatim = verbatim_ > 0;
    if (verbatim_ > 0) --verbatim_;
    out.Record = &current_;
    return true;
  }
  if (ended_ || !reader_->Next(current_)) {
    ended_ = true;
    return false;
  }
  out.Kind = TCatalogueRecord::TKind::Data;
  out.Verbatim = false;
  out.Record = &current_;
  return true;
}

double TCatalogueReader::ReadCell(const TCsvRecord& record, const TColumn& column,
                                  std::span<const std::string_view> units, bool missing_allowed, bool& missing) const {
  const std::string_view text =
      column.Index < record.Cells.size() ? std::string_view(record.Cells[column.Index]) : std::string_view();
  missing = false;
  rtl::Extended value;
  if (strict_) {
    value = rtl::StrToFloat(text, decimal_);
  } else if (rtl::TryTextToFloat(text, value, decimal_)) {
    // A cell in the window's own syntax, as most are, has the same value in the file's: it holds no
    // group mark (never the decimal separator) and no other form the cell reader reads.
  } else {
    const TCellNumber read = ReadCellNumber(text, reading_.Dialect, units, missing_allowed, scratch_);
    if (read.Kind == TCellKind::Missing) {
      missing = true;
      return 0;
    }
    if (read.Kind != TCellKind::Number) throw rtl::EConvertError(ConvertError(text));
    value = read.Value;
  }
  const double held = rtl::HoldAsDouble(value);
  return column.Unit->Own() ? held : ToOwnUnit(held, *column.Unit);
}

TPumpDuty TCatalogueReader::ReadDuty(const TCsvRecord& record) const {
  const TColumns& columns = reading_.Columns;
  bool missing = false;
  TPumpDuty duty;
  duty.Flow = ReadCell(record, columns.Flow, units_[0], false, missing);
  duty.Head = ReadCell(record, columns.Head, units_[1], false, missing);
  duty.Speed = ReadCell(record, columns.Speed, units_[2], false, missing);
  return duty;
}

std::optional<double> TCatalogueReader::ReadMeasured(const TCsvRecord& record) const {
  const TColumns& columns = reading_.Columns;
  if (!columns.Measured) return std::nullopt;
  const std::string_view text = columns.Measured->Index < record.Cells.size()
                                    ? std::string_view(record.Cells[columns.Measured->Index])
                                    : std::string_view();
  if (strict_) {
    // The window's syntax with a trailing "%"; a cell of spaces holds no value.
    std::string_view number = text;
    while (number.ends_with(' ')) number.remove_suffix(1);
    if (number.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    if (number.ends_with('%')) number.remove_suffix(1);
    rtl::Extended value;
    if (!rtl::TryTextToFloat(number, value, decimal_)) {
      throw rtl::EConvertError(ConvertError(text));
    }
    return Percent(rtl::HoldAsDouble(value), text);
  }
  bool missing = false;
  const double value = ReadCell(record, *columns.Measured, units_[3], true, missing);
  if (missing) return std::nullopt;
  return Percent(value, text);
}

double TCatalogueReader::Percent(double value, std::string_view text) const {
  if (!reading_.MeasuredFractions) return value;
  if (!(value > 0 && value <= 1)) {
    throw rtl::Exception("'" + std::string(text) + "' is not a fraction in (0, 1] as the column's other values are");
  }
  return rtl::HoldAsDouble(rtl::InExtendedMode(
      [](rtl::Extended v) { return v * 100; }, static_cast<rtl::Extended>(value)));
}

unsigned long long TCatalogueReader::BytesRead() const noexcept { return text_->BytesRead(); }

}  // namespace cli
