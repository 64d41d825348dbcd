// SPDX-License-Identifier: MIT
// libFuzzer target for reading a catalogue: any bytes are decoded (or refused as a whole), read as
// CSV and rated; the rated table, read again, has one row for every input row, each starting with
// that row as it was read; and choosing the columns from the first row either succeeds or refuses.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/catalogue.h"
#include "cli/csv_reader.h"
#include "cli/fatal_error.h"
#include "cli/header.h"
#include "cli/text_encoding.h"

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

std::vector<cli::TCsvRecord> ReadAll(const std::string& text, char& delimiter, bool detect) {
  TWholeText source(text);
  cli::TCsvReader reader(source);
  if (detect) delimiter = cli::DetectDelimiter(reader.FirstLine());
  reader.SetDelimiter(delimiter);
  std::vector<cli::TCsvRecord> records;
  cli::TCsvRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    const cli::TEncoding encoding = cli::DetectEncoding(bytes, true);
    cli::MakeDecoder(encoding)->Decode(bytes.substr(encoding.BomLength), true, text);
  } catch (const cli::TFatalError&) {
    return 0;
  }
  char delimiter = ',';
  const std::vector<cli::TCsvRecord> records = ReadAll(text, delimiter, true);
  if (records.empty()) return 0;
  try {
    cli::ChooseColumns(records[0].Cells, {});
  } catch (const cli::TFatalError&) {
  }
  cli::TColumns columns;
  columns.Width = records[0].Cells.size();
  columns.Measured = 3;
  cli::TCatalogue catalogue(columns, rtl::TDecimalSeparator(delimiter == ',' ? U'.' : U','), delimiter,
                            cli::TOutputFormat::Csv);
  std::string out;
  cli::TRowResult result;
  for (const cli::TCsvRecord& record : records) {
    catalogue.Rate(record, result);
    catalogue.Write(record, result, out);
  }
  const std::vector<cli::TCsvRecord> again = ReadAll(out, delimiter, false);
  if (again.size() != records.size()) std::abort();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!again[i].Text.starts_with(records[i].Text) || again[i].End != records[i].End) std::abort();
  }
  return 0;
}
