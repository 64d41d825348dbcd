// SPDX-License-Identifier: MIT
#include "cli/program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>

#include "cli/catalogue.h"
#include "cli/chart_rows.h"
#include "cli/csv_reader.h"
#include "cli/dropped_file.h"
#include "cli/fatal_error.h"
#include "cli/files.h"
#include "cli/header.h"
#include "cli/options.h"
#include "cli/text_encoding.h"
#include "platform/runtime/errors.h"
#include "ui/calculate_command.h"

namespace cli {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::size_t kFlushSize = 64 * 1024;
// The data rows read ahead to choose the decimal separator.
constexpr std::size_t kSeparatorSampleRows = 100;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The input's bytes decoded to UTF-8, one piece at a time; counts the bytes read.
class TDecodedInput final : public TTextSource {
 public:
  TDecodedInput(TByteSource& source, std::string head, bool head_is_whole, TDecoder& decoder, std::size_t skip)
      : source_(source), head_(std::move(head)), head_is_whole_(head_is_whole), decoder_(decoder), skip_(skip) {}

  bool Read(std::string& text) override {
    if (ended_) return false;
    if (!head_given_) {
      head_given_ = true;
      bytes_read_ = head_.size();
      decoder_.Decode(std::string_view(head_).substr(skip_), head_is_whole_, text);
      ended_ = head_is_whole_;
      std::string().swap(head_);
      return true;
    }
    char piece[kPieceSize];
    const std::size_t n = source_.Read(piece, sizeof piece);
    bytes_read_ += n;
    if (n == 0) ended_ = true;
    decoder_.Decode(std::string_view(piece, n), n == 0, text);
    return true;
  }
  unsigned long long BytesRead() const noexcept { return bytes_read_; }

 private:
  TByteSource& source_;
  std::string head_;
  bool head_is_whole_;
  TDecoder& decoder_;
  std::size_t skip_;
  bool head_given_ = false;
  bool ended_ = false;
  unsigned long long bytes_read_ = 0;
};

// The progress line on a terminal: rows, rows per second and the share of the input read,
// redrawn at most four times a second and wiped at the end.
class TProgress {
 public:
  TProgress(TByteSink& sink, bool shown, std::optional<std::uint64_t> size)
      : sink_(sink), shown_(shown), size_(size), start_(Clock::now()), next_(start_ + std::chrono::milliseconds(250)) {}
  void Row(unsigned long long rows, unsigned long long bytes) {
    if (!shown_ || (rows & 1023) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(250);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[128];
    int n = std::snprintf(line, sizeof line, "\r%llu rows, %.0f rows/s", rows, rows / seconds);
    if (size_ && *size_ > 0) {
      n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), ", %.0f %%",
                         100.0 * static_cast<double>(bytes) / static_cast<double>(*size_));
    }
    sink_.Write(std::string_view(line, static_cast<std::size_t>(n)));
    width_ = std::max(width_, static_cast<std::size_t>(n));
    drawn_ = true;
  }
  // Spaces over the line rather than an escape sequence, which a Windows console may show.
  void Wipe() {
    if (drawn_) sink_.Write("\r" + std::string(width_, ' ') + "\r");
    drawn_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  TByteSink& sink_;
  bool shown_;
  std::optional<std::uint64_t> size_;
  Clock::time_point start_, next_;
  bool drawn_ = false;
  std::size_t width_ = 0;
};

// The chart's file, opened before anything is written: never the input, never the table's file.
std::unique_ptr<TOutputFile> OpenChart(const TOptions& options, const std::optional<TFileIdentity>& input) {
  if (options.Chart.empty()) return nullptr;
  if (!options.Output.empty() && SameOutputFile(options.Chart, options.Output)) {
    throw TFatalError("the chart " + options.Chart + " is the rated table's file; write the chart to another file");
  }
  return TOutputFile::Open(options.Chart, input, "the chart");
}

void WriteChart(const TChart& chart, TOutputFile& file) { file.Write(chart.Svg()); }

int RateOneDuty(const TOptions& options, TProgramStreams& streams) {
  const rtl::TDecimalSeparator separator = options.Decimal.value_or(rtl::LocaleDecimalSeparator());
  const std::string &flow = options.Operands[0], &head = options.Operands[1], &speed = options.Operands[2];
  const std::unique_ptr<TOutputFile> chart_file = OpenChart(options, std::nullopt);
  TChart chart{std::string()};
  int status = 0;
  try {
    TCalculation calculation;
    CalculateInto(calculation, flow, head, speed, separator);
    if (!options.NoTable) {
      streams.Output.Write(std::string(calculation.SpecificSpeed.View()) + "\t" +
                           std::string(calculation.Efficiency.View()) + "\n");
    }
    if (chart_file) chart.Add(ChartRowOfDuty(calculation, flow, head, speed));
  } catch (const rtl::Exception& e) {
    streams.Error.Write(e.Message() + "\n");
    if (chart_file) chart.Add(ChartRowOfDutyError(flow, head, speed, e.Message()));
    status = 1;
  }
  if (chart_file) {
    WriteChart(chart, *chart_file);
    chart_file->Commit();
  }
  return status;
}

rtl::TDecimalSeparator SeparatorOfRows(const std::deque<TCsvRecord>& rows, const TColumns& columns, char delimiter) {
  if (delimiter == ',') return rtl::TDecimalSeparator(U'.');
  for (const TCsvRecord& row : rows) {
    for (const std::size_t i : {columns.Flow, columns.Head, columns.Speed}) {
      if (i < row.Cells.size() && row.Cells[i].find(',') != std::string::npos) return rtl::TDecimalSeparator(U',');
    }
  }
  return rtl::TDecimalSeparator(U'.');
}

int RateCatalogue(const TOptions& options, const std::string& name, TProgramStreams& streams) {
  RefuseWorkbook(name);
  std::unique_ptr<TByteSource> owned_input;
  TByteSource* input = &streams.Input;
  if (name != "-") {
    owned_input = OpenInputFile(name);
    input = owned_input.get();
  }
  const std::optional<TFileIdentity> input_identity = input->Identity();
  if (options.Output.empty() && input_identity && streams.OutputIdentity == input_identity) {
    throw TFatalError("standard output is the input file; write the rated table to another file");
  }
  const std::unique_ptr<TOutputFile> chart_file = OpenChart(options, input_identity);
  std::optional<TChart> chart;
  if (chart_file) chart.emplace(ChartSourceName(name));

  // The first bytes choose the encoding.
  std::string head;
  bool head_is_whole = false;
  while (head.size() < kUtf8SniffLength + 4) {
    char piece[kPieceSize];
    const std::size_t n = input->Read(piece, std::min(sizeof piece, kUtf8SniffLength + 4 - head.size()));
    if (n == 0) {
      head_is_whole = true;
      break;
    }
    head.append(piece, n);
  }
  const TEncoding encoding =
      options.Encoding.empty() ? DetectEncoding(head, head_is_whole) : NamedEncoding(options.Encoding, head);
  const std::unique_ptr<TDecoder> decoder = MakeDecoder(encoding);
  const bool bom_out = encoding.BomLength > 0 || encoding.Kind != TEncodingKind::Utf8 || streams.DroppedFiles;
  TDecodedInput text(*input, std::move(head), head_is_whole, *decoder, encoding.BomLength);
  TCsvReader reader(text);
  reader.SetDelimiter(options.Delimiter.value_or(DetectDelimiter(reader.FirstLine())));

  // The first row tells the columns; the first data rows the decimal separator.
  std::deque<TCsvRecord> ahead;
  TCsvRecord first;
  const bool has_first = reader.Next(first);
  TColumns columns;
  if (has_first) columns = ChooseColumns(first.Cells, options.Columns);
  if (has_first && !columns.Header) ahead.push_back(first);
  bool more = has_first;
  while (more && ahead.size() < kSeparatorSampleRows) {
    TCsvRecord record;
    more = reader.Next(record);
    if (more) ahead.push_back(std::move(record));
  }
  const rtl::TDecimalSeparator separator =
      options.Decimal.value_or(SeparatorOfRows(ahead, columns, reader.Delimiter()));

  std::unique_ptr<TOutputFile> file;
  if (options.NoTable) {
    // The chart only.
  } else if (streams.DroppedFiles) {
    file = TOutputFile::Open(RatedFileName(name, reader.Delimiter(), FileExists), input_identity);
  } else if (!options.Output.empty()) {
    file = TOutputFile::Open(options.Output, input_identity);
  }
  TByteSink& sink = file ? *file : streams.Output;

  TCatalogue catalogue(columns, separator, reader.Delimiter(), options.Format);
  TProgress progress(streams.Error, streams.ErrorIsTerminal, input->Size());
  std::string out;
  out.reserve(kFlushSize + 4096);
  if (!options.NoTable) {
    if (bom_out && options.Format == TOutputFormat::Csv) out += kUtf8Bom;
    if (has_first && columns.Header) catalogue.WriteHeader(first, out);
  }
  TRowResult result;
  const auto rate = [&](const TCsvRecord& record) {
    catalogue.Rate(record, result);
    if (chart) {
      if (std::optional<TChartRow> row = ChartRowOf(result)) chart->Add(std::move(*row));
    }
    if (!options.NoTable) {
      catalogue.Write(record, result, out);
      if (out.size() >= kFlushSize) {
        sink.Write(out);
        out.clear();
      }
    }
    progress.Row(catalogue.Summary().Rows, text.BytesRead());
  };
  try {
    for (const TCsvRecord& record : ahead) rate(record);
    ahead.clear();
    TCsvRecord record = std::move(first);
    while (more && reader.Next(record)) rate(record);
    sink.Write(out);
    if (chart) WriteChart(*chart, *chart_file);
    if (file) file->Commit();
    if (chart_file) chart_file->Commit();
  } catch (...) {
    progress.Wipe();
    throw;
  }
  progress.Wipe();
  const std::string about = streams.DroppedFiles ? name + ": " : std::string();
  streams.Error.Write("pumprate-cli: " + about + SummaryLine(catalogue.Summary(), catalogue.HasMeasured()) + "\n");
  return catalogue.Summary().Errors > 0 ? 1 : 0;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, TProgramStreams& streams) {
  try {
    const TOptions options = ParseOptions(arguments);
    if (options.Help) {
      streams.Output.Write(HelpText(options.Language.value_or(TLanguage::En)));
      return 0;
    }
    if (options.Version) {
      streams.Output.Write(VersionText());
      return 0;
    }
    const auto is_file = [](const std::string& operand) { return operand == "-" || FileExists(operand); };
    if (options.Operands.size() == 3 && std::none_of(options.Operands.begin(), options.Operands.end(), is_file)) {
      return RateOneDuty(options, streams);
    }
    if (streams.DroppedFiles && !options.Chart.empty() && options.Operands.size() > 1) {
      throw TFatalError("--chart draws one file; give one file");
    }
    if (streams.DroppedFiles) {
      // Every file is rated, whatever became of the ones before; the worst status counts.
      int status = 0;
      for (const std::string& name : options.Operands) {
        try {
          status = std::max(status, RateCatalogue(options, name, streams));
        } catch (const TFatalError& e) {
          streams.Error.Write("pumprate-cli: " + std::string(e.what()) + "\n");
          status = 2;
        }
      }
      return status;
    }
    if (options.Operands.size() != 1) {
      throw TFatalError("give one file (or - for standard input), or three numbers: flow, head and speed; see --help");
    }
    return RateCatalogue(options, options.Operands[0], streams);
  } catch (const TFatalError& e) {
    streams.Error.Write("pumprate-cli: " + std::string(e.what()) + "\n");
    return 2;
  }
}

}  // namespace cli
