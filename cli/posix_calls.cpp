// SPDX-License-Identifier: MIT
#include "cli/posix_calls.h"

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace cli::posix {

namespace {

// Wraps four system calls, each of which first uses up a fault queued for it and otherwise goes on
// to the real call. The queues are file-wide state, set by FailNext and ShortenNextWrites and kept
// until used up or cleared.
struct TFault {
  int Count = 0;
  int Error = 0;
};

// One slot for each TCall value, which serves as the index; a new enumerator needs this raised.
constexpr int kCalls = 4;
TFault g_faults[kCalls];
int g_short_writes = 0;
std::size_t g_short_write_bytes = 0;

// Whether this call is to fail: then errno is set.
bool Faulted(TCall call) {
  TFault& fault = g_faults[static_cast<int>(call)];
  if (fault.Count == 0) return false;
  --fault.Count;
  errno = fault.Error;
  return true;
}

}  // namespace

ssize_t Read(int fd, void* buffer, std::size_t size) {
  if (Faulted(TCall::Read)) return -1;
  return read(fd, buffer, size);
}

ssize_t Write(int fd, const void* buffer, std::size_t size) {
  if (Faulted(TCall::Write)) return -1;
  // Reached only when no fault fired, so a failed write does not use up a shortening. With a limit
  // of 3, a write of 10 bytes passes 3 and returns at most 3.
  if (g_short_writes > 0) {
    --g_short_writes;
    size = std::min(size, g_short_write_bytes);
  }
  return write(fd, buffer, size);
}

int Fsync(int fd) {
  if (Faulted(TCall::Fsync)) return -1;
  return fsync(fd);
}

int Rename(const char* from, const char* to) {
  if (Faulted(TCall::Rename)) return -1;
  return rename(from, to);
}

void FailNext(TCall call, int count, int error) { g_faults[static_cast<int>(call)] = {count, error}; }

void ShortenNextWrites(int count, std::size_t bytes) {
  g_short_writes = count;
  g_short_write_bytes = bytes;
}

void ClearFaults() {
  std::fill(std::begin(g_faults), std::end(g_faults), TFault{});
  g_short_writes = 0;
}

}  // namespace cli::posix
