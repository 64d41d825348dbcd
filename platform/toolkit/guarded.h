// SPDX-License-Identifier: MIT
// Guarded event handlers: an error that escapes a handler is passed to the one place that shows
// errors (the application's error box) and goes no further, so no error ever unwinds through the
// platform's own frames.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/toolkit/native.h"

namespace toolkit {

// Where ReportError sends an escaped error; the application sets it while it exists. Without one
// the error is dropped.
using TErrorSink = std::function<void(std::exception_ptr Error)>;
void SetErrorSink(TErrorSink Sink);

template <class THandler>
void RunGuarded(THandler&& Handler) noexcept {
  try {
    std::forward<THandler>(Handler)();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

}  // namespace toolkit
