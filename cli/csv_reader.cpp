// SPDX-License-Identifier: MIT
#include "cli/csv_reader.h"

#include <algorithm>

#include "cli/fatal_error.h"

namespace cli {

namespace {
constexpr std::size_t kFirstLineLimit = 64 * 1024;
}

std::string_view LineEndText(TLineEnd end) noexcept {
  switch (end) {
    case TLineEnd::CRLF:
      return "\r\n";
    case TLineEnd::LF:
      return "\n";
    case TLineEnd::CR:
      return "\r";
    case TLineEnd::None:
      break;
  }
  return {};
}

bool TCsvRecord::Blank() const noexcept {
  return std::all_of(Cells.begin(), Cells.end(), [](const std::string& cell) { return cell.empty(); });
}

bool TCsvReader::Refill() {
  if (ended_) return false;
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  const std::size_t before = buffer_.size();
  while (buffer_.size() == before) {
    if (!source_.Read(buffer_)) {
      ended_ = true;
      return false;
    }
  }
  return true;
}

std::string_view TCsvReader::FirstLine() {
  bool quoted = false;
  std::size_t i = pos_;
  for (;;) {
    for (; i < buffer_.size() && i - pos_ < kFirstLineLimit; ++i) {
      const char c = buffer_[i];
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == '\n' || c == '\r')) return std::string_view(buffer_).substr(pos_, i - pos_);
    }
    if (i - pos_ >= kFirstLineLimit) break;
    // Refill keeps what is unread, so the offsets stay valid once pos_ is moved to the front.
    i -= pos_;
    if (!Refill()) break;
  }
  return std::string_view(buffer_).substr(pos_, std::min(buffer_.size() - pos_, kFirstLineLimit));
}

bool TCsvReader::Next(TCsvRecord& record) {
  if (pos_ >= buffer_.size() && !Refill()) return false;
  enum class TState { CellStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };
  record.Text.clear();
  record.End = TLineEnd::None;
  record.Line = line_;
  record.Unterminated = false;
  std::size_t cells = 1;
  if (record.Cells.empty()) record.Cells.emplace_back();
  record.Cells[0].clear();
  std::string* cell = &record.Cells[0];
  TState state = TState::CellStart;
  const char delimiter = delimiter_;
  // The record's raw text is copied from the buffer in one piece: when the record ends, and
  // before the buffer is refilled, which drops what has been read.
  std::size_t text_start = pos_;
  const auto take_text = [&] {
    record.Text.append(buffer_, text_start, pos_ - text_start);
    text_start = pos_;
  };
  const auto refill = [&] {
    take_text();
    // A record or a cell growing past its limit is refused before it takes more memory; a cell of
    // more than three bytes for every UTF-16 unit allowed is past its limit whatever it holds.
    if (record.Text.size() > limits_.RecordBytes) {
      Refuse(record.Line, "a record of more than " + std::to_string(limits_.RecordBytes >> 20) + " MiB");
    }
    if (cell->size() > 3 * limits_.CellUnits) CheckCell(*cell, record.Line);
    const bool more = Refill();
    text_start = pos_;
    return more;
  };
  for (;;) {
    if (pos_ >= buffer_.size() && !refill()) break;
    const char* const data = buffer_.data();
    const std::size_t size = buffer_.size();
    if (state == TState::Quoted) {
      // Everything up to the next quote belongs to the cell; count the line breaks in it.
      std::size_t end = pos_;
      while (end < size && data[end] != '"') {
        if (data[end] == '\n') {
          if (end == 0 ? !carried_cr_ : data[end - 1] != '\r') ++line_;
        } else if (data[end] == '\r') {
          ++line_;
        }
        ++end;
      }
      carried_cr_ = end > pos_ && data[end - 1] == '\r';
      cell->append(data + pos_, end - pos_);
      pos_ = end;
      if (pos_ < size) {
        ++pos_;
        state = TState::QuoteInQuoted;
      }
      continue;
    }
    if (state != TState::QuoteInQuoted) {
      // A run of ordinary characters at once.
      std::size_t end = pos_;
      while (end < size) {
        const char c = data[end];
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') break;
        ++end;
      }
      if (end > pos_) {
        cell->append(data + pos_, end - pos_);
        pos_ = end;
        if (state == TState::CellStart) state = TState::Unquoted;
        if (pos_ >= size) continue;
      }
    }
    const char c = data[pos_];
    carried_cr_ = false;
    if (c == '\n') {
      take_text();
      ++pos_;
      ++line_;
      record.End = TLineEnd::LF;
      return Finish(record, cells, false);
    }
    if (c == '\r') {
      take_text();
      ++pos_;
      ++line_;
      if (pos_ >= buffer_.size()) Refill();
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') {
        ++pos_;
        record.End = TLineEnd::CRLF;
      } else {
        record.End = TLineEnd::CR;
      }
      return Finish(record, cells, false);
    }
    ++pos_;
    if (c == delimiter) {
      if (cell->size() > limits_.CellUnits) CheckCell(*cell, record.Line);
      if (cells == limits_.Cells) Refuse(record.Line, "a record of more than " + std::to_string(limits_.Cells) + " cells");
      if (cells == record.Cells.size()) record.Cells.emplace_back();
      cell = &record.Cells[cells++];
      cell->clear();
      state = TState::CellStart;
    } else if (c == '"') {
      if (state == TState::CellStart) {
        state = TState::Quoted;
      } else {
        *cell += '"';  // "" inside quotes, or a quote within an unquoted cell, stands for itself
        if (state == TState::QuoteInQuoted) state = TState::Quoted;
      }
    } else {
      *cell += c;
      if (state == TState::QuoteInQuoted) state = TState::AfterQuoted;
    }
  }
  // The end of the input; refill() has taken the text.
  return Finish(record, cells, state == TState::Quoted);
}

void TCsvReader::Refuse(unsigned long long line, const std::string& what) {
  throw TFatalError("line " + std::to_string(line) + ": " + what +
                    ", more than a catalogue can hold (Excel's limits are 16384 cells in a row and 32767 characters "
                    "in a cell); is this a catalogue?");
}

void TCsvReader::CheckCell(const std::string& cell, unsigned long long line) const {
  // UTF-16 units: one for each character, two for one beyond U+FFFF (a four-byte UTF-8 sequence).
  std::size_t units = 0;
  for (const char c : cell) {
    const unsigned char b = static_cast<unsigned char>(c);
    units += (b & 0xC0) != 0x80;
    units += b >= 0xF0;
  }
  if (units > limits_.CellUnits) {
    Refuse(line, "a cell of more than " + std::to_string(limits_.CellUnits) + " characters");
  }
}

bool TCsvReader::Finish(TCsvRecord& record, std::size_t cells, bool unterminated) const {
  if (record.Text.size() > limits_.RecordBytes) {
    Refuse(record.Line, "a record of more than " + std::to_string(limits_.RecordBytes >> 20) + " MiB");
  }
  if (record.Cells[cells - 1].size() > limits_.CellUnits) CheckCell(record.Cells[cells - 1], record.Line);
  record.Unterminated = unterminated;
  record.Cells.resize(cells);
  return true;
}

char DetectDelimiter(std::string_view first_line) noexcept {
  std::size_t tabs = 0, semicolons = 0, commas = 0;
  bool quoted = false;
  for (const char c : first_line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    tabs += c == '\t';
    semicolons += c == ';';
    commas += c == ',';
  }
  if (tabs == 0 && semicolons == 0 && commas == 0) return ',';
  if (tabs >= semicolons && tabs >= commas) return '\t';
  if (semicolons >= commas) return ';';
  return ',';
}

}  // namespace cli
