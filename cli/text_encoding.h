// SPDX-License-Identifier: MIT
// The input's encoding: chosen from a name, a byte-order mark or the first bytes, and decoded to
// UTF-8 piece by piece, a character split between two pieces carried over to the next.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/utf8.h"

namespace cli {

enum class TEncodingKind { Utf8, Utf16LE, Utf16BE, Legacy };

struct TEncoding {
  TEncodingKind Kind = TEncodingKind::Utf8;
  // For Legacy: the name handed to the platform's converter; empty for the system's default
  // (GB18030 on Linux, the ANSI code page on Windows).
  std::string Name;
  // Bytes of a byte-order mark at the start of the input, skipped before decoding.
  std::size_t BomLength = 0;
};

// How many bytes of the first ones are checked for UTF-8 when nothing else decides.
inline constexpr std::size_t kUtf8SniffLength = 64 * 1024;

// The encoding of an input that starts with head (its first kUtf8SniffLength bytes or more, or
// the whole input when complete is true): a byte-order mark decides; else UTF-8 when head is valid
// UTF-8 (a character cut off at the end of an incomplete head counts as valid); else Legacy with
// the system's default.
TEncoding DetectEncoding(std::string_view head, bool complete);
// The encoding a --encoding name gives, with a byte-order mark of that encoding at the start of
// head skipped. UTF-8, UTF-16LE and UTF-16BE are recognised in any case, with or without the
// hyphen; any other name is a Legacy encoding by that name. A name the platform's converter does
// not know raises TFatalError when its decoder is made.
TEncoding NamedEncoding(std::string_view name, std::string_view head);

// The run-time's UTF-8 codec: the longest well-formed prefix of a text (a character cut off at
// its end told apart), and a character appended.
using rtl::AppendUtf8;
using rtl::ValidUtf8Prefix;

class TDecoder {
 public:
  virtual ~TDecoder() = default;
  // Appends the UTF-8 of the next piece of input to out. A character cut off at the end of the
  // piece is kept for the next call; with last, it is an error. A byte sequence invalid in the
  // encoding raises TFatalError naming its offset in the input.
  virtual void Decode(std::string_view piece, bool last, std::string& out) = 0;
};

// The decoder of an encoding; input offsets in its errors count from offset_base (the mark).
std::unique_ptr<TDecoder> MakeDecoder(const TEncoding& encoding);
// The platform's decoder of a Legacy encoding (text_encoding_posix.cpp, text_encoding_windows.cpp).
std::unique_ptr<TDecoder> MakeLegacyDecoder(const std::string& name, std::size_t offset_base);
// The message of an invalid byte sequence at offset in an input in the named encoding.
std::string InvalidBytesMessage(std::string_view encoding, unsigned long long offset);

}  // namespace cli
