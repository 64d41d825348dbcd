// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <string>

namespace toolkit::win32 {

namespace {

// The annotation service, made once per thread on first use. COM is started for it here: the
// toolkit's thread is a single-threaded apartment, as every window thread should be.
class TAnnotationService {
 public:
  TAnnotationService() {
    com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&services_))))
      services_ = nullptr;
  }
  ~TAnnotationService() {
    if (services_ != nullptr) services_->Release();
    if (com_started_) CoUninitialize();
  }
  IAccPropServices* Services() const noexcept { return services_; }

 private:
  bool com_started_ = false;
  IAccPropServices* services_ = nullptr;
};

}  // namespace

bool AnnotateAccessible(HWND Control, TAccessibleProperty Property, std::wstring_view Text) {
  thread_local TAnnotationService service;
  if (service.Services() == nullptr) return false;
  const MSAAPROPID& id = Property == TAccessibleProperty::Name ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION;
  const std::wstring text(Text);
  return SUCCEEDED(service.Services()->SetHwndPropStr(Control, static_cast<DWORD>(OBJID_CLIENT),
                                                      static_cast<DWORD>(CHILDID_SELF), id, text.c_str()));
}

}  // namespace toolkit::win32
