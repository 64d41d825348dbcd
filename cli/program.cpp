// SPDX-License-Identifier: MIT
#include "cli/program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <new>

#include "cli/catalogue.h"
#include "cli/chart_rows.h"
#include "cli/catalogue_reader.h"
#include "cli/csv_reader.h"
#include "cli/dialogue.h"
#include "cli/dropped_file.h"
#include "cli/fatal_error.h"
#include "cli/files.h"
#include "cli/header.h"
#include "cli/message_text.h"
#include "cli/options.h"
#include "cli/question.h"
#include "cli/text_encoding.h"
#include "cli/units.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/utf8.h"
#include "ui/calculate_command.h"

namespace cli {

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The progress line on a terminal: rows, rows per second and the share of the input read,
// redrawn at most four times a second and wiped at the end.
class TProgress {
 public:
  TProgress(TByteSink& sink, bool shown, std::optional<std::uint64_t> size, TLanguage language)
      : sink_(sink), shown_(shown), size_(size), language_(language), start_(Clock::now()),
        next_(start_ + std::chrono::milliseconds(250)) {}
  void Row(unsigned long long rows, unsigned long long bytes) {
    if (!shown_ || (rows & 1023) != 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(250);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::string line = "\r" + Say(language_, TMessage::Progress, {std::to_string(rows), Whole(rows / seconds)});
    if (size_ && *size_ > 0) {
      line += Say(language_, TMessage::ProgressShare,
                  {Whole(100.0 * static_cast<double>(bytes) / static_cast<double>(*size_))});
    }
    sink_.Write(line);
    width_ = std::max(width_, line.size());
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
  static std::string Whole(double value) {
    char text[32];
    return std::string(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.0f", value)));
  }
  std::optional<std::uint64_t> size_;
  TLanguage language_;
  Clock::time_point start_, next_;
  bool drawn_ = false;
  std::size_t width_ = 0;
};

// The chart's file, opened before anything is written: never the input, never the table's file.
std::unique_ptr<TOutputFile> OpenChart(const TOptions& options, const TProgramStreams& streams,
                                       const std::optional<TFileIdentity>& input) {
  if (options.Chart.empty()) return nullptr;
  const bool table_to_standard_output = !options.NoTable && options.Output.empty() && !streams.DroppedFiles;
  RefuseChartOverTable(options.Chart, options.Output,
                       table_to_standard_output ? streams.OutputPlace : std::optional<TOutputPlace>());
  return TOutputFile::Open(options.Chart, input, TMessage::ContentsChart, options.Force);
}

// Committing is left to the caller, which can hold it back until everything else has succeeded.
void WriteChart(const TChart& chart, TOutputFile& file) { file.Write(chart.Svg()); }

int RateOneDuty(const TOptions& options, TProgramStreams& streams) {
  const rtl::TDecimalSeparator separator = options.Decimal.value_or(rtl::LocaleDecimalSeparator());
  const std::string &flow = options.Operands[0], &head = options.Operands[1], &speed = options.Operands[2];
  const std::unique_ptr<TOutputFile> chart_file = OpenChart(options, streams, std::nullopt);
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
    streams.Error.Write(ShownMessage(e.Message()) + "\n");  // the window's message, as it shows it
    if (chart_file) chart.Add(ChartRowOfDutyError(flow, head, speed, e.Message()));
    status = 1;
  }
  if (chart_file) {
    WriteChart(chart, *chart_file);
    chart_file->Commit();
  }
  return status;
}

TReadOptions ReadOptionsOf(const TOptions& options) {
  TReadOptions read;
  read.Encoding = options.Encoding;
  read.Delimiter = options.Delimiter;
  if (options.Decimal) read.Decimal = static_cast<char>(options.Decimal->Char());
  read.HeaderRow = options.HeaderRow;
  read.Columns = options.Columns;
  read.Columns.Units = options.Units;
  read.MeasuredScale = options.MeasuredScale;
  read.Strict = options.Strict;
  return read;
}

// Standard output as the rated table's sink, noting whether anything has reached it.
class TStartedSink final : public TByteSink {
 public:
  explicit TStartedSink(TByteSink& sink) : sink_(sink) {}
  void Write(std::string_view bytes) override {
    if (!bytes.empty()) started_ = true;
    sink_.Write(bytes);
  }
  bool Started() const noexcept { return started_; }

 private:
  TByteSink& sink_;
  bool started_ = false;
};

// Whether what is written shows at once (standard output, a device), so that the input's encoding
// must be settled over the whole file before anything is written.
bool WrittenStraight(const TOptions& options, const TProgramStreams& streams) {
  if (options.Explain) return true;
  if (options.NoTable) return !ReplacedWhenComplete(options.Chart);
  if (streams.DroppedFiles) return false;
  if (options.Output.empty()) return true;
  return !ReplacedWhenComplete(options.Output) || (!options.Chart.empty() && !ReplacedWhenComplete(options.Chart));
}

int RateCatalogueOnce(const TOptions& options, const std::string& name, TProgramStreams& streams, bool not_utf8,
                      std::vector<std::string> asked) {
  RefuseWorkbook(name);
  std::unique_ptr<TByteSource> owned_input;
  TByteSource* input = &streams.Input;
  if (name != "-") {
    owned_input = OpenInputFile(name);
    input = owned_input.get();
  }
  const std::optional<TFileIdentity> input_identity = input->Identity();
  if (options.Output.empty() && !options.Explain && input_identity && streams.OutputIdentity == input_identity) {
    throw TFatalError(TMessage::StandardOutputIsInput);
  }

  // Every choice about the input, before anything is written.
  TReadOptions read_options = ReadOptionsOf(options);
  read_options.CheckWholeFile = WrittenStraight(options, streams);
  read_options.NotUtf8 = not_utf8;
  if (not_utf8 && name == "-" && !input->Rewind()) throw TFatalError(TMessage::CannotReadStandardInputAgain);
  TCatalogueReader reader(*input, read_options);
  const TReading& reading = reader.Reading();
  const TLanguage language = UserLanguage(options.Language);
  const std::string about = streams.DroppedFiles ? name + ": " : std::string();
  if (options.Explain) {
    for (const TArgument& line : reading.Lines()) {
      streams.Output.Write("pumprate-cli: " + about + Say(language, line) + "\n");
    }
    return 0;
  }

  const std::unique_ptr<TOutputFile> chart_file = OpenChart(options, streams, input_identity);
  std::optional<TChart> chart;
  if (chart_file) chart.emplace(ChartSourceName(name));
  // Excel takes a file without a byte-order mark for the ANSI code page: the mark goes out where
  // the input had one, was not UTF-8, or was all ASCII (the appended captions are not).
  const bool bom_out = streams.DroppedFiles ||
                       options.Bom.value_or(reading.Encoding.BomLength > 0 ||
                                            reading.Encoding.Kind != TEncodingKind::Utf8 || reading.InputAscii);

  std::unique_ptr<TOutputFile> file;
  if (options.NoTable) {
    // The chart only.
  } else if (streams.DroppedFiles) {
    file = TOutputFile::Open(RatedFileName(name, reading.Delimiter, FileExists), input_identity);
  } else if (!options.Output.empty()) {
    file = TOutputFile::Open(options.Output, input_identity, TMessage::ContentsTable, options.Force);
  }
  TStartedSink standard_output(streams.Output);
  TByteSink& sink = file ? static_cast<TByteSink&>(*file) : standard_output;

  TCatalogue catalogue(reader, options.Format);
  TProgress progress(streams.Error, streams.ErrorIsTerminal, input->Size(), language);
  std::string out;
  out.reserve(kFlushSize + 4096);
  if (!options.NoTable && bom_out && options.Format == TOutputFormat::Csv) out += kUtf8Bom;
  TRowResult result;
  TCatalogueRecord record;
  try {
    while (reader.Next(record)) {
      switch (record.Kind) {
        case TCatalogueRecord::TKind::Header:
          if (!options.NoTable) catalogue.WriteHeader(*record.Record, out);
          continue;
        case TCatalogueRecord::TKind::PassThrough:
          if (!options.NoTable) catalogue.WritePassThrough(*record.Record, record.Verbatim, out);
          continue;
        case TCatalogueRecord::TKind::Data:
          break;
      }
      catalogue.Rate(*record.Record, result);
      if (chart) {
        if (std::optional<TChartRow> row = ChartRowOf(result)) chart->Add(std::move(*row));
      }
      if (!options.NoTable) {
        catalogue.Write(*record.Record, result, out);
        if (out.size() >= kFlushSize) {
          sink.Write(out);
          out.clear();
        }
      }
      progress.Row(catalogue.Summary().Rows, reader.BytesRead());
    }
    sink.Write(out);
    if (chart) WriteChart(*chart, *chart_file);
    if (file) file->Commit();
    if (chart_file) chart_file->Commit();
  } catch (const TBrokenPipe&) {
    // What is already written stays written; nothing more is said.
    progress.Wipe();
    throw;
  } catch (const TFatalError& e) {
    progress.Wipe();
    if (!standard_output.Started()) throw;
    // The failure, then, last, that the table already on standard output is incomplete.
    streams.Error.Write("pumprate-cli: " + about + e.Text(language) + "\n");
    throw TFatalError(TMessage::TableIncomplete);
  } catch (...) {
    progress.Wipe();
    throw;
  }
  progress.Wipe();
  for (const TArgument& line : reading.Lines()) streams.Error.Write("pumprate-cli: " + about + Say(language, line) + "\n");
  const bool columns_asked =
      std::any_of(options.Columns.Chosen.begin(), options.Columns.Chosen.end(), [](const auto& c) { return c.has_value(); });
  if (!asked.empty() || columns_asked) {
    // What was chosen in the console, as the options that choose it on a command line.
    if (columns_asked) {
      const TColumns& c = reading.Columns;
      std::string columns = "--columns " + std::to_string(c.Flow.Index + 1) + "," + std::to_string(c.Head.Index + 1) +
                            "," + std::to_string(c.Speed.Index + 1);
      if (c.Measured) columns += "," + std::to_string(c.Measured->Index + 1);
      asked.push_back(columns);
    }
    std::string joined;
    for (const std::string& option : asked) joined += (joined.empty() ? "" : " ") + option;
    streams.Error.Write("pumprate-cli: " + about + Say(language, TMessage::LineAsked, {joined}) + "\n");
  }
  streams.Error.Write("pumprate-cli: " + about + SummaryLine(catalogue.Summary(), catalogue.HasMeasured(), language) +
                      "\n");
  return catalogue.Summary().Errors > 0 ? 1 : 0;
}

int RateCatalogueReadingAgain(const TOptions& options, const std::string& name, TProgramStreams& streams,
                               const std::vector<std::string>& asked) {
  try {
    return RateCatalogueOnce(options, name, streams, false, asked);
  } catch (const TInvalidUtf8&) {
    // Taken for UTF-8 from its first bytes, and found not to be while nothing written showed yet: a
    // file is read again from its start in the legacy encoding.
    const bool file = name == "-" ? streams.Input.Size().has_value() : ReplacedWhenComplete(name);
    if (!options.Encoding.empty() || WrittenStraight(options, streams) || !file) throw;
  }
  return RateCatalogueOnce(options, name, streams, true, asked);
}

// Rates a file; where the console may be asked (a dropped file, or --ask), a question the file
// leaves open is asked there and the file read again with the answer, as often as the reading
// needs answers.
int RateCatalogue(const TOptions& options, const std::string& name, TProgramStreams& streams) {
  const bool asking = options.Ask || streams.DroppedFiles;
  const TLanguage language = UserLanguage(options.Language);
  TOptions answered = options;
  std::vector<std::string> asked;
  for (int questions = 0;; ++questions) {
    try {
      return RateCatalogueReadingAgain(answered, name, streams, asked);
    } catch (const TQuestion& question) {
      if (!asking || questions == 16) throw;
      const std::string about = streams.DroppedFiles ? name + ": " : std::string();
      const std::optional<std::size_t> chosen = AskInConsole(question, streams, language, about);
      if (!chosen) {
        TFatalError skipped = question;
        throw skipped.Then(TMessage::AskSkipped);
      }
      const std::string option = ApplyAnswer(question, question.Answers[*chosen], answered);
      if (!option.empty()) asked.push_back(option);
    }
  }
}

// The language --lang names among the arguments (up to "--"), else the user's.
TLanguage LanguageOfArguments(const std::vector<std::string>& arguments) {
  std::optional<TLanguage> chosen;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] != "--"; ++i) {
    std::string_view value;
    if (arguments[i] == "--lang" && i + 1 < arguments.size()) {
      value = arguments[i + 1];
    } else if (arguments[i].starts_with("--lang=")) {
      value = std::string_view(arguments[i]).substr(7);
    } else {
      continue;
    }
    if (value == "zh") chosen = TLanguage::Zh;
    if (value == "en") chosen = TLanguage::En;
  }
  return UserLanguage(chosen);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, TProgramStreams& streams) {
  // The language of every message, --lang's even when the arguments turn out wrong.
  const TLanguage language = LanguageOfArguments(arguments);
  try {
    const TOptions options = ParseOptions(arguments);
    if (options.Help) {
      streams.Output.Write(HelpText(language));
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
      throw TFatalError(TMessage::ChartOneFile);
    }
    if (streams.DroppedFiles) {
      // Every file is rated, whatever became of the ones before; the worst status counts. Each
      // file's lines, its failure too, begin with its name.
      int status = 0;
      for (const std::string& name : options.Operands) {
        try {
          status = std::max(status, RateCatalogue(options, name, streams));
        } catch (const TBrokenPipe&) {
          throw;
        } catch (const TFatalError& e) {
          streams.Error.Write("pumprate-cli: " + name + ": " + e.Text(language) + "\n");
          status = 2;
        }
      }
      return status;
    }
    if (options.Operands.size() != 1) {
      throw TFatalError(TMessage::GiveOneFile);
    }
    return RateCatalogue(options, options.Operands[0], streams);
  } catch (const TBrokenPipe&) {
    return 2;
  } catch (const TFatalError& e) {
    streams.Error.Write("pumprate-cli: " + e.Text(language) + "\n");
    return 2;
  } catch (const std::bad_alloc&) {
    // The outputs' temporary files are gone with the stack that held them.
    streams.Error.Write("pumprate-cli: " + Say(language, TMessage::OutOfMemory) + "\n");
    return 2;
  }
}

}  // namespace cli
