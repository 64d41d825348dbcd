// SPDX-License-Identifier: MIT
// Catalogues for the benchmarks: CSV rows made from the duty table, held in memory or made as
// they are read, and an output that keeps nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/byte_stream.h"

namespace bench_catalogue {

// A header and rows "P<i>,flow,head,speed" cycling through the duty table.
std::string MakeCatalogue(std::size_t rows);

// The same catalogue read from memory.
class TMemorySource final : public cli::TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// The same catalogue made as it is read, so that no more than a piece of it is ever held.
class TGeneratedSource final : public cli::TByteSource {
 public:
  explicit TGeneratedSource(std::size_t rows) : rows_(rows) {}
  std::size_t Read(char* buffer, std::size_t size) override;

 private:
  std::size_t rows_;
  std::size_t next_ = 0;
  bool header_given_ = false;
  std::string pending_;
};

class TDiscardSink final : public cli::TByteSink {
 public:
  void Write(std::string_view bytes) override { Bytes += bytes.size(); }
  std::size_t Bytes = 0;
};

}  // namespace bench_catalogue
