// SPDX-License-Identifier: MIT
// The system calls through which the program reads and writes its files and standard streams.
// Each passes straight to the real call, unless a test has asked for a fault in the next calls:
// so the retry loops and the error paths run against the real system, with the fault made on
// request.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace cli::posix {

ssize_t Read(int fd, void* buffer, std::size_t size);
ssize_t Write(int fd, const void* buffer, std::size_t size);
int Fsync(int fd);
int Rename(const char* from, const char* to);

enum class TCall { Read, Write, Fsync, Rename };

// The next count calls of call fail with errno set to error, without reaching the system (with
// EINTR, as if a signal had come first).
void FailNext(TCall call, int count, int error);
// The next count writes pass at most bytes bytes to the system (a short write).
void ShortenNextWrites(int count, std::size_t bytes);
// No more faults.
void ClearFaults();

}  // namespace cli::posix
