// SPDX-License-Identifier: MIT
// Legacy encodings through iconv; the default is GB18030, what Excel writes as plain "CSV" on a
// Chinese Windows.
#include <errno.h>
#include <iconv.h>

#include "cli/fatal_error.h"
#include "cli/text_encoding.h"

namespace cli {

namespace {

// Turns legacy bytes into UTF-8 through one iconv descriptor, open as long as its decoder. Decode
// joins each piece to the bytes carried over, converts what is complete and keeps a cut-off
// character, so pieces must come in input order. The fixed answers about the default rest on
// GB18030 standing in for an empty name.
class TIconvDecoder final : public TDecoder {
 public:
  TIconvDecoder(const std::string& name, std::size_t offset_base) : name_(name), offset_(offset_base) {
    converter_ = iconv_open("UTF-8", name.c_str());
    // Throwing here skips the destructor, so iconv_close never gets the failed descriptor.
    if (converter_ == reinterpret_cast<iconv_t>(-1)) throw TFatalError(TMessage::UnknownEncoding, {name});
  }
  ~TIconvDecoder() override { iconv_close(converter_); }
  TIconvDecoder(const TIconvDecoder&) = delete;
  TIconvDecoder& operator=(const TIconvDecoder&) = delete;

  void Decode(std::string_view piece, bool last, std::string& out) override {
    carry_.append(piece);
    char* in = carry_.data();
    std::size_t in_left = carry_.size();
    while (in_left > 0) {
      char buffer[4096];
      char* to = buffer;
      std::size_t to_left = sizeof buffer;
      const std::size_t result = iconv(converter_, &in, &in_left, &to, &to_left);
      // Saved before append, whose allocation could change errno.
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      if (result != static_cast<std::size_t>(-1)) continue;
      // The buffer is full; in has advanced, so the next round resumes there.
      if (error == E2BIG) continue;
      if (error == EINVAL && !last) break;  // a character cut off at the end of the piece
      throw InvalidBytesError(name_, offset_ + static_cast<std::size_t>(in - carry_.data()));
    }
    // From offset_ 0, ten bytes whose last begins a character leave offset_ at 9 and one byte
    // carried.
    offset_ += static_cast<std::size_t>(in - carry_.data());
    carry_.erase(0, static_cast<std::size_t>(in - carry_.data()));
  }

 private:
  std::string name_;
  iconv_t converter_;
  std::string carry_;
  unsigned long long offset_;
};

}  // namespace

bool LegacyDefaultIsChinese() { return true; }

std::string LegacyDefaultName() { return "GB18030"; }

bool LegacyDefaultReadsFourByteGb18030() { return true; }

bool Gb18030Available() { return true; }

std::unique_ptr<TDecoder> MakeLegacyDecoder(const std::string& name, std::size_t offset_base) {
  return std::make_unique<TIconvDecoder>(name.empty() ? std::string("GB18030") : name, offset_base);
}

}  // namespace cli
