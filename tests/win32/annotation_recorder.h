// SPDX-License-Identifier: MIT
// Stands in for the system's accessibility annotation service (CLSID_AccPropServices) on this
// thread while it exists, and keeps what was asked of it: Wine's service refuses every call, so
// what the backend asks of Windows is checked here instead.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <optional>
#include <string>
#include <vector>

namespace win32_test {

class TAnnotationRecorder {
 public:
  // A property of a window's client object, as it was set or taken back.
  struct TAnnotation {
    HWND Window;
    DWORD Object;
    DWORD Child;
    GUID Property;
    VARTYPE Type;  // VT_BSTR for a text, VT_I4 for a number, VT_EMPTY when taken back
    LONG Number;
    std::wstring Text;
  };

  TAnnotationRecorder();
  TAnnotationRecorder(const TAnnotationRecorder&) = delete;
  TAnnotationRecorder& operator=(const TAnnotationRecorder&) = delete;
  ~TAnnotationRecorder();

  // Every call, oldest first.
  const std::vector<TAnnotation>& Calls() const noexcept;
  // What Property of Window's client object holds now: the last value set and not taken back.
  std::optional<TAnnotation> Current(HWND Window, const GUID& Property) const;

 private:
  class TService;
  TService* service_;
  DWORD registration_ = 0;
  bool com_started_ = false;
};

}  // namespace win32_test
