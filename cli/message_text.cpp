// SPDX-License-Identifier: MIT
#include "cli/message_text.h"

#include <limits>

#include "cli/text_encoding.h"

namespace cli {

namespace {

// Starts with the quote that closes the cell, so ShownMessage can match the whole tail and put it
// back unchanged after the shortened cell.
constexpr std::string_view kNotANumberEnd = "' is not a valid floating point value";
constexpr std::string_view kEllipsis = "…";

// Expects a value of at most 0xFF: only the low two hex digits are written, so 0x1B gives \x1B.
void AppendHexEscape(unsigned value, std::string& out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

}  // namespace

// Consumes text from the front, one character or one bad byte a pass.
std::string ShownText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  while (!text.empty()) {
    // Tested only while text remains, so text of exactly limit characters gets no ellipsis: with
    // limit 3, "abc" stays whole and "abcd" becomes "abc…".
    if (shown == limit) {
      out += kEllipsis;
      break;
    }
    ++shown;
    // char may be signed; without the cast, bytes from 0x80 up could compare as negative and pass
    // for ASCII.
    const auto c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) {
      text.remove_prefix(1);
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\\':
          out += "\\\\";
          break;
        default:
          if (c < 0x20 || c == 0x7F) {
            AppendHexEscape(c, out);
          } else {
            out += static_cast<char>(c);
          }
      }
      continue;
    }
    bool incomplete = false;
    // Only a guess from the lead byte; a stray continuation byte also gets 2 and is left to the
    // check below.
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // substr stops at the end of text, so a character cut off there comes out shorter than length
    // and is escaped byte by byte.
    if (ValidUtf8Prefix(text.substr(0, length), incomplete) != length) {
      AppendHexEscape(c, out);  // a byte that is not UTF-8
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    // After the lead byte 0xC2 the second byte equals the code point, so U+0085 (C2 85) is written
    // \x85.
    if (length == 2 && c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
      AppendHexEscape(static_cast<unsigned char>(character[1]), out);  // U+0080 to U+009F
    } else if (character == "\u2028") {
      out += "\\u2028";
    } else if (character == "\u2029") {
      out += "\\u2029";
    } else {
      out += character;
    }
  }
  return out;
}

std::string ShownCell(std::string_view cell) { return ShownText(cell, kShownCellLength); }

std::string ShownMessage(std::string_view message) {
  // The strict size test keeps the opening quote apart from the one that starts the tail. Without
  // it a message that is just the tail would pass both other tests and the length below would wrap
  // around. An empty cell still matches and yields a length of 0.
  if (message.size() > kNotANumberEnd.size() && message.starts_with('\'') && message.ends_with(kNotANumberEnd)) {
    const std::string_view cell = message.substr(1, message.size() - 1 - kNotANumberEnd.size());
    return "'" + ShownCell(cell) + std::string(kNotANumberEnd);
  }
  // No text reaches this limit, so the message is escaped but never cut.
  return ShownText(message, std::numeric_limits<std::size_t>::max());
}

}  // namespace cli
