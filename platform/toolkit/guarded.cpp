// SPDX-License-Identifier: MIT
#include "platform/toolkit/guarded.h"

namespace toolkit {

namespace {
TErrorSink& Sink() {
  static TErrorSink sink;
  return sink;
}
}  // namespace

void SetErrorSink(TErrorSink NewSink) { Sink() = std::move(NewSink); }

void ReportError(std::exception_ptr Error) noexcept {
  try {
    if (Sink()) Sink()(Error);
  } catch (...) {
    // Nothing is left to report the error with (memory exhausted, say); the loop goes on.
  }
}

}  // namespace toolkit
