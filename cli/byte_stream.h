// SPDX-License-Identifier: MIT
// Bytes in and out: files, standard streams, and strings in the tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// What makes a file itself, whatever name reaches it: device and inode, or on Windows the volume
// serial number and the file index.
struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Up to size bytes into buffer; 0 at the end. Raises TFatalError when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // The file's identity, when it is a file (standard input included).
  virtual std::optional<TFileIdentity> Identity() const { return std::nullopt; }
  // Its size in bytes, when it is a regular file.
  virtual std::optional<std::uint64_t> Size() const { return std::nullopt; }
  // Goes back to the first byte, for a source that can be read twice (a regular file); false, with
  // nothing changed, for one that cannot.
  virtual bool Rewind() { return false; }
};

class TByteSink {
 public:
  virtual ~TByteSink() = default;
  // Raises TFatalError when writing fails.
  virtual void Write(std::string_view bytes) = 0;
};

class TStringSink final : public TByteSink {
 public:
  void Write(std::string_view bytes) override { Text.append(bytes); }
  std::string Text;
};

class TStringSource final : public TByteSource {
 public:
  explicit TStringSource(std::string text) : text_(std::move(text)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, text_.size() - pos_);
    text_.copy(buffer, n, pos_);
    pos_ += n;
    return n;
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace cli
