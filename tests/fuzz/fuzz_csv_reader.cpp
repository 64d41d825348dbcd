// SPDX-License-Identifier: MIT
// libFuzzer target for reading a catalogue: any bytes either are refused as a whole (encoding,
// header, grouping) or are read, their header found and their rows rated; the rated table, read
// again, has one record for every input record, each starting with that record as it was read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue.h"
#include "cli/catalogue_reader.h"
#include "cli/csv_reader.h"
#include "cli/fatal_error.h"

namespace {

class TWholeText final : public cli::TTextSource {
 public:
  explicit TWholeText(std::string text) : text_(std::move(text)) {}
  bool Read(std::string& text) override {
    // In pieces of 7 bytes, so that records and quotes straddle the pieces.
    if (pos_ >= text_.size()) return false;
    text.append(text_, pos_, 7);
    pos_ += 7;
    return true;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

std::vector<cli::TCsvRecord> ReadAll(const std::string& text, char delimiter) {
  TWholeText source(text);
  cli::TCsvReader reader(source);
  reader.SetDelimiter(delimiter);
  std::vector<cli::TCsvRecord> records;
  cli::TCsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks a few of the user's choices, so that they are fuzzed too.
  cli::TReadOptions options;
  if (size > 0) {
    options.Strict = (data[0] & 1) != 0;
    if (data[0] & 2) options.Decimal = (data[0] & 4) ? ',' : '.';
    if (data[0] & 8) options.MeasuredScale = cli::TMeasuredScale::Fraction;
  }
  cli::TStringSource source(bytes);
  std::string out, in;
  char delimiter = ',';
  try {
    cli::TCatalogueReader reader(source, options);
    delimiter = reader.Reading().Delimiter;
    cli::TCatalogue catalogue(reader, cli::TOutputFormat::Csv);
    cli::TCatalogueRecord record;
    cli::TRowResult result;
    while (reader.Next(record)) {
      in += record.Record->Text;
      in += cli::LineEndText(record.Record->End);
      switch (record.Kind) {
        case cli::TCatalogueRecord::TKind::Header:
          catalogue.WriteHeader(*record.Record, out);
          break;
        case cli::TCatalogueRecord::TKind::PassThrough:
          catalogue.WritePassThrough(*record.Record, record.Verbatim, out);
          break;
        case cli::TCatalogueRecord::TKind::Data:
          catalogue.Rate(*record.Record, result);
          catalogue.Write(*record.Record, result, out);
          break;
      }
    }
  } catch (const cli::TFatalError&) {
    return 0;
  }
  const std::vector<cli::TCsvRecord> records = ReadAll(in, delimiter);
  const std::vector<cli::TCsvRecord> again = ReadAll(out, delimiter);
  if (again.size() != records.size()) std::abort();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!again[i].Text.starts_with(records[i].Text) || again[i].End != records[i].End) std::abort();
  }
  return 0;
}
