// SPDX-License-Identifier: MIT
#include "bench/catalogue_input.h"

#include <algorithm>
#include <cstring>

#include "bench/duty_table.h"

namespace bench_catalogue {

namespace {

constexpr std::string_view kHeader = "型号,流量(m3/h),扬程(m),转速(r/min)\n";

// The row depends on i alone, so the catalogue held in memory and the generated one have the same
// bytes.
void AppendRow(std::size_t i, std::string& out) {
  const auto table = DutyTable();
  const TDutyTexts& duty = table[i % table.size()];
  out += 'P';
  out += std::to_string(i);
  out += ',';
  out += duty.Flow;
  out += ',';
  out += duty.Head;
  out += ',';
  out += duty.Speed;
  out += '\n';
}

}  // namespace

std::string MakeCatalogue(std::size_t rows) {
  std::string csv(kHeader);
  // An estimate that saves regrowth; longer rows still fit, as the string grows.
  csv.reserve(rows * 24);
  for (std::size_t i = 0; i < rows; ++i) AppendRow(i, csv);
  return csv;
}

// Returns 0 once all is read. The view owns nothing, so the caller's bytes must outlive the
// source.
std::size_t TMemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return n;
}

std::size_t TGeneratedSource::Read(char* buffer, std::size_t size) {
  if (!header_given_) {
    pending_ = kHeader;
    header_given_ = true;
  }
  while (pending_.size() < size && next_ < rows_) AppendRow(next_++, pending_);
  // The last row made may overshoot size; the part not copied stays in pending_ and opens the next
  // read.
  const std::size_t n = std::min(size, pending_.size());
  std::memcpy(buffer, pending_.data(), n);
  pending_.erase(0, n);
  return n;
}

}  // namespace bench_catalogue
