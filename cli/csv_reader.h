// SPDX-License-Identifier: MIT
// A streaming RFC 4180 reader over UTF-8 text: each record as it was read (its raw text and its
// line end) and its cells unquoted, handed out as views into the text read rather than copies. A
// quoted cell may hold the delimiter, quotes ("") and line breaks; a record ends at CRLF, LF or a
// lone CR outside quotes; a line break at the very end adds no record. Memory holds one record and
// one piece of input, however long the input.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/messages.h"

namespace cli {

enum class TLineEnd { None, CRLF, LF, CR };
std::string_view LineEndText(TLineEnd end) noexcept;

// One record. Its text and cells are views: into the reader's buffer, valid until the reader's next
// call, and into the record's own storage for a quoted cell that had to be unquoted. A copy holds
// its own text and cells, for keeping a record beyond the next call.
struct TCsvRecord {
  std::string_view Text;                // as read, without its line end
  TLineEnd End = TLineEnd::None;        // None only for a last record with no line break after it
  unsigned long long Line = 0;          // the line it starts on, from 1
  std::vector<std::string_view> Cells;  // unquoted; a blank line has one empty cell
  bool Unterminated = false;            // a quoted cell still open at the end of the input

  TCsvRecord() = default;
  TCsvRecord(const TCsvRecord& other) { *this = other; }
  TCsvRecord& operator=(const TCsvRecord& other);
  TCsvRecord(TCsvRecord&& other) { *this = other; }
  TCsvRecord& operator=(TCsvRecord&& other) { return *this = static_cast<const TCsvRecord&>(other); }

  bool Blank() const noexcept;     // every cell empty
  std::vector<std::string> CellTexts() const { return {Cells.begin(), Cells.end()}; }

 private:
  friend class TCsvReader;
  std::string unquoted_;  // the cells that are not a plain part of the text
  std::string owned_;     // a copy's text and cells
};

// Where the reader's text comes from: Read appends the next piece of UTF-8 to text and returns
// false, appending nothing, at the end.
class TTextSource {
 public:
  virtual ~TTextSource() = default;
  virtual bool Read(std::string& text) = 0;
};

// What no real catalogue reaches and a hostile file may not pass: Excel's own limits of cells in a
// row and characters in a cell (counted in UTF-16 units, as Excel counts them), and the decoded
// text of one record.
struct TCsvLimits {
  std::size_t Cells = 16384;
  std::size_t CellUnits = 32767;
  std::size_t RecordBytes = std::size_t{64} << 20;
};

class TCsvReader {
 public:
  explicit TCsvReader(TTextSource& source, TCsvLimits limits = {}) : source_(source), limits_(limits) {
    SetDelimiter(',');
  }

  // The first line's text (up to its first line break outside quotes, at most 64 KiB), read
  // ahead without consuming it, for choosing the delimiter.
  std::string_view FirstLine();
  void SetDelimiter(char delimiter) noexcept {
    delimiter_ = delimiter;
    ends_cell_.fill(false);
    for (const char c : {delimiter, '\n', '\r'}) ends_cell_[static_cast<unsigned char>(c)] = true;
  }
  char Delimiter() const noexcept { return delimiter_; }

  // Reads the next record into record, reusing its storage; false at the end of the input. A
  // record beyond a limit raises TFatalError naming its line, before it is handed out.
  bool Next(TCsvRecord& record);

 private:
  // A cell that had to be unquoted: its place among the record's cells and in the unquoted text.
  struct TSpan {
    std::size_t Index, Start, Length;
  };
  bool Refill();
  bool Finish(TCsvRecord& record, std::size_t text_end, bool unterminated);
  void CheckCell(std::string_view cell, unsigned long long line) const;
  std::string_view SpanText(const TSpan& span) const;
  [[noreturn]] void RefuseCells(unsigned long long line) const;
  [[noreturn]] static void Refuse(unsigned long long line, TMessage what, std::size_t limit);
  TTextSource& source_;
  TCsvLimits limits_;
  std::string buffer_;
  std::size_t start_ = 0;  // the record being read starts here; what lies before may be dropped
  std::size_t pos_ = 0;
  std::vector<TSpan> unquoted_;
  std::string unquoted_cell_text_;  // the cells being unquoted, handed to the record at its end
  bool ended_ = false;
  char delimiter_ = ',';
  std::array<bool, 256> ends_cell_{};  // the delimiter and the line breaks
  unsigned long long line_ = 1;
};

// The delimiter the first line uses most, outside quotes, among tab, semicolon and comma
// (preferred in that order on a tie, as a comma may also be the decimal separator); a comma when
// it holds none.
char DetectDelimiter(std::string_view first_line) noexcept;

}  // namespace cli
