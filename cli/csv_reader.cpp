// SPDX-License-Identifier: MIT
#include "cli/csv_reader.h"

#include <algorithm>

#include "cli/fatal_error.h"

namespace cli {

namespace {
// Cuts a stream of text into records and cells with a state machine that works on one buffer.
// Refill drops what lies before pos_ and appends the next piece, so offsets into the buffer hold
// only until it is called. FirstLine looks ahead without moving pos_; its result is meant for
// DetectDelimiter, and the delimiter has to be set before the first Next. Next carries the line
// count from record to record.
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
  return std::all_of(Cells.begin(), Cells.end(), [](std::string_view cell) { return cell.empty(); });
}

TCsvRecord& TCsvRecord::operator=(const TCsvRecord& other) {
  if (this == &other) return *this;
  // The text, then each cell, in storage of this record's own.
  std::size_t size = other.Text.size();
  for (const std::string_view cell : other.Cells) size += cell.size();
  std::string owned;
  owned.reserve(size);
  owned.append(other.Text);
  for (const std::string_view cell : other.Cells) owned.append(cell);
  owned_ = std::move(owned);
  unquoted_.clear();
  End = other.End;
  Line = other.Line;
  Unterminated = other.Unterminated;
  Text = std::string_view(owned_).substr(0, other.Text.size());
  Cells.resize(other.Cells.size());
  std::size_t at = other.Text.size();
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    Cells[i] = std::string_view(owned_).substr(at, other.Cells[i].size());
    at += other.Cells[i].size();
  }
  return *this;
}

bool TCsvReader::Refill() {
  if (ended_) return false;
  // What the record being read has not reached is kept; offsets within it stay valid, counted from
  // its start.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    pos_ -= start_;
    start_ = 0;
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
  start_ = pos_;
  for (;;) {
    for (; i < buffer_.size() && i - pos_ < kFirstLineLimit; ++i) {
      const char c = buffer_[i];
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == '\n' || c == '\r')) return std::string_view(buffer_).substr(pos_, i - pos_);
    }
    if (i - pos_ >= kFirstLineLimit) break;
    i -= pos_;
    if (!Refill()) break;
    i += pos_;
  }
  return std::string_view(buffer_).substr(pos_, std::min(buffer_.size() - pos_, kFirstLineLimit));
}

bool TCsvReader::Next(TCsvRecord& record) {
  start_ = pos_;
  if (pos_ >= buffer_.size() && !Refill()) return false;
  enum class TState { CellStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };
  record.End = TLineEnd::None;
  record.Line = line_;
  record.owned_.clear();
  record.Cells.clear();
  unquoted_cell_text_.clear();
  unquoted_.clear();
  // Offsets are counted from the record's start, which a refill moves to the front of the buffer.
  std::size_t cell = 0;          // where the cell being read starts
  std::size_t quoted_start = 0;  // a quoted cell's first character, after its opening quote
  bool copying = false;          // the quoted cell is being copied into unquoted_cell_text_
  std::size_t copy_start = 0;
  TState state = TState::CellStart;
  const char delimiter = delimiter_;
  // A refill may move the buffer: the cells read so far are moved with it.
  const auto refill = [&] {
    const char* const base = buffer_.data() + start_;
    const bool more = Refill();
    const char* const moved = buffer_.data();
    if (moved != base) {
      for (std::string_view& c : record.Cells) {
        if (c.data() != nullptr) c = std::string_view(moved + (c.data() - base), c.size());
      }
    }
    return more;
  };
  const auto end_cell = [&](std::size_t end) __attribute__((always_inline)) {
    if (record.Cells.size() == limits_.Cells) [[unlikely]] RefuseCells(record.Line);
    if (copying || state == TState::AfterQuoted) {
      // Set when the record ends: its unquoted text may still move as it grows.
      unquoted_.push_back({record.Cells.size(), copy_start, unquoted_cell_text_.size() - copy_start});
      record.Cells.emplace_back();
      if (unquoted_.back().Length > limits_.CellUnits) [[unlikely]] CheckCell(SpanText(unquoted_.back()), record.Line);
      return;
    }
    const std::size_t from = state == TState::QuoteInQuoted || state == TState::Quoted ? quoted_start : cell;
    const std::string_view text(buffer_.data() + start_ + from, end - from);
    if (text.size() > limits_.CellUnits) [[unlikely]] CheckCell(text, record.Line);
    record.Cells.push_back(text);
  };
  // The line break c, passed, ends the record at at: a CR and an LF after it are one line end.
  const auto end_record = [&](char c, std::size_t at) {
    ++line_;
    if (c == '\n') {
      record.End = TLineEnd::LF;
    } else {
      if (pos_ >= buffer_.size()) refill();
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') {
        ++pos_;
        record.End = TLineEnd::CRLF;
      } else {
        record.End = TLineEnd::CR;
      }
    }
    return Finish(record, at, false);
  };
  const auto begin_copy = [&](std::size_t end) {
    // The quoted cell so far, from its first character to end, into the unquoted text.
    copy_start = unquoted_cell_text_.size();
    unquoted_cell_text_.append(buffer_, start_ + quoted_start, end - quoted_start);
    copying = true;
  };
  for (;;) {
    if (pos_ >= buffer_.size()) {
      if (pos_ - start_ > limits_.RecordBytes) {
        Refuse(record.Line, TMessage::RecordTooLarge, limits_.RecordBytes >> 20);
      }
      if (!refill()) break;
    }
    const char* const data = buffer_.data();
    const std::size_t size = buffer_.size();
    if (state == TState::CellStart && data[pos_] != '"') {
      // The common cell: unquoted, ending in the text at hand.
      std::size_t end = pos_;
      while (end < size && !ends_cell_[static_cast<unsigned char>(data[end])]) ++end;
      if (end == size) {
        pos_ = end;
        state = TState::Unquoted;
        continue;
      }
      const std::size_t at = end - start_;
      const std::string_view text(data + pos_, end - pos_);
      if (record.Cells.size() == limits_.Cells) [[unlikely]] RefuseCells(record.Line);
      if (text.size() > limits_.CellUnits) [[unlikely]] CheckCell(text, record.Line);
      record.Cells.push_back(text);
      pos_ = end + 1;
      const char c = data[end];
      if (c == delimiter) {
        cell = at + 1;
        continue;
      }
      return end_record(c, at);
    }
    if (state == TState::Quoted) {
      // Everything up to the next quote belongs to the cell; count the line breaks in it.
      std::size_t end = pos_;
      while (end < size && data[end] != '"') {
        if (data[end] == '\n') {
          if (data[end - 1] != '\r') ++line_;
        } else if (data[end] == '\r') {
          ++line_;
        }
        ++end;
      }
      if (copying) unquoted_cell_text_.append(data + pos_, end - pos_);
      pos_ = end;
      if (pos_ < size) {
        ++pos_;
        state = TState::QuoteInQuoted;
      }
      continue;
    }
    if (state == TState::CellStart) {
      if (data[pos_] == '"') {
        ++pos_;
        quoted_start = pos_ - start_;
        copying = false;
        state = TState::Quoted;
        continue;
      }
      state = TState::Unquoted;
    }
    if (state == TState::Unquoted || state == TState::AfterQuoted) {
      // A run of ordinary characters at once; quotes stand for themselves here.
      std::size_t end = pos_;
      while (end < size && !ends_cell_[static_cast<unsigned char>(data[end])]) ++end;
      if (state == TState::AfterQuoted) unquoted_cell_text_.append(data + pos_, end - pos_);
      pos_ = end;
      if (pos_ >= size) continue;
    }
    const char c = data[pos_];
    const std::size_t at = pos_ - start_;
    if (state == TState::QuoteInQuoted) {
      if (c == '"') {
        // "" inside quotes stands for one quote.
        if (!copying) begin_copy(at - 1);
        unquoted_cell_text_ += '"';
        ++pos_;
        state = TState::Quoted;
        continue;
      }
      if (c != delimiter && c != '\n' && c != '\r') {
        // Text after the closing quote belongs to the cell.
        if (!copying) begin_copy(at - 1);
        state = TState::AfterQuoted;
        continue;
      }
    }
    // A delimiter or a line break ends the cell.
    end_cell(state == TState::QuoteInQuoted ? at - 1 : at);
    ++pos_;
    if (c == delimiter) {
      cell = at + 1;
      copying = false;
      state = TState::CellStart;
      continue;
    }
    return end_record(c, at);
  }
  // The end of the input.
  const std::size_t at = pos_ - start_;
  end_cell(state == TState::QuoteInQuoted ? at - 1 : at);
  return Finish(record, at, state == TState::Quoted);
}

std::string_view TCsvReader::SpanText(const TSpan& span) const {
  return std::string_view(unquoted_cell_text_).substr(span.Start, span.Length);
}

void TCsvReader::RefuseCells(unsigned long long line) const {
  Refuse(line, TMessage::RecordTooManyCells, limits_.Cells);
}

void TCsvReader::Refuse(unsigned long long line, TMessage what, std::size_t limit) {
  throw TFatalError(what, {std::to_string(line), std::to_string(limit)});
}

void TCsvReader::CheckCell(std::string_view cell, unsigned long long line) const {
  // UTF-16 units: one for each character, two for one beyond U+FFFF (a four-byte UTF-8 sequence).
  std::size_t units = 0;
  for (const char c : cell) {
    const unsigned char b = static_cast<unsigned char>(c);
    units += (b & 0xC0) != 0x80;
    units += b >= 0xF0;
  }
  if (units > limits_.CellUnits) {
    Refuse(line, TMessage::RecordCellTooLong, limits_.CellUnits);
  }
}

bool TCsvReader::Finish(TCsvRecord& record, std::size_t text_end, bool unterminated) {
  if (text_end > limits_.RecordBytes) {
    Refuse(record.Line, TMessage::RecordTooLarge, limits_.RecordBytes >> 20);
  }
  record.Unterminated = unterminated;
  record.Text = std::string_view(buffer_).substr(start_, text_end);
  if (!unquoted_.empty()) {
    record.unquoted_.swap(unquoted_cell_text_);
    for (const TSpan& span : unquoted_) {
      record.Cells[span.Index] = std::string_view(record.unquoted_).substr(span.Start, span.Length);
    }
  }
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
  // For a;b;1,5 the counts are 0, 2 and 1, which gives the semicolon. Each >= settles a tie in
  // favour of the delimiter tested first.
  if (tabs >= semicolons && tabs >= commas) return '\t';
  if (semicolons >= commas) return ';';
  return ',';
}

}  // namespace cli
