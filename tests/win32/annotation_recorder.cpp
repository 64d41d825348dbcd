// SPDX-License-Identifier: MIT
#include "tests/win32/annotation_recorder.h"

#include <objbase.h>

#include <stdexcept>

namespace win32_test {

// The service and its class factory in one object, alive as long as the recorder: COM's
// references to it are counted but never end it.
class TAnnotationRecorder::TService final : public IAccPropServices, public IClassFactory {
 public:
  // Append-only history: taking a property back adds an entry and removes none, so Current can
  // replay the list in order.
  std::vector<TAnnotation> calls;

  // IUnknown, for both interfaces.
  HRESULT WINAPI QueryInterface(REFIID Id, void** Object) override {
    // Both bases bring their own IUnknown, so a bare conversion would be ambiguous. IID_IUnknown
    // gets the IAccPropServices pointer whichever interface is asked, as COM's identity rule
    // requires.
    if (IsEqualIID(Id, IID_IUnknown) || IsEqualIID(Id, IID_IAccPropServices)) {
      *Object = static_cast<IAccPropServices*>(this);
    } else if (IsEqualIID(Id, IID_IClassFactory)) {
      *Object = static_cast<IClassFactory*>(this);
    } else {
      *Object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // Fixed numbers, not a count: Release never reaches zero and deletes nothing, so the object's
  // end is left to the recorder.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  // IClassFactory.
  HRESULT WINAPI CreateInstance(IUnknown* Outer, REFIID Id, void** Object) override {
    if (Outer != nullptr) return CLASS_E_NOAGGREGATION;
    // No new object is made: each creation hands out this same one, so the calls of separate
    // clients land in one list, in order.
    return QueryInterface(Id, Object);
  }
  HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

  // IAccPropServices: what a window's object is given is recorded; the rest is not used.
  HRESULT WINAPI SetHwndProp(HWND Window, DWORD Object, DWORD Child, MSAAPROPID Property, VARIANT Value) override {
    // Type says which member of the VARIANT is valid, so only that one is read. VT_I4 holding 5 is
    // kept as Number 5 with an empty Text. A null BSTR stands for an empty string, and the text is
    // copied because the caller still owns it.
    calls.push_back({Window, Object, Child, Property, Value.vt, Value.vt == VT_I4 ? Value.lVal : 0,
                     Value.vt == VT_BSTR && Value.bstrVal != nullptr ? Value.bstrVal : L""});
    return S_OK;
  }
  HRESULT WINAPI SetHwndPropStr(HWND Window, DWORD Object, DWORD Child, MSAAPROPID Property, LPCWSTR Text) override {
    calls.push_back({Window, Object, Child, Property, VT_BSTR, 0, Text != nullptr ? Text : L""});
    return S_OK;
  }
  HRESULT WINAPI ClearHwndProps(HWND Window, DWORD Object, DWORD Child, const MSAAPROPID* Properties,
                                int Count) override {
    // One entry for each property, so that each can be matched on its own; a Count of 0 adds
    // nothing.
    for (int i = 0; i < Count; ++i) calls.push_back({Window, Object, Child, Properties[i], VT_EMPTY, 0, L""});
    return S_OK;
  }
  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }
};

TAnnotationRecorder::TAnnotationRecorder() : service_(new TService) {
  // S_FALSE, for a thread already initialized, also counts as success and needs its own
  // CoUninitialize. After a failure there must be none.
  com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // Registered for this process, the class is found before the system's own.
  if (FAILED(CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory*>(service_), CLSCTX_INPROC_SERVER,
                                   REGCLS_MULTIPLEUSE, &registration_))) {
    // The destructor does not run when a constructor throws, so what was done so far is undone
    // here.
    if (com_started_) CoUninitialize();
    delete service_;
    throw std::runtime_error("CoRegisterClassObject failed");
  }
}

TAnnotationRecorder::~TAnnotationRecorder() {
  // Revoked first, while COM is still up and the object it points to still exists; the delete
  // comes last.
  CoRevokeClassObject(registration_);
  if (com_started_) CoUninitialize();
  delete service_;
}

const std::vector<TAnnotationRecorder::TAnnotation>& TAnnotationRecorder::Calls() const noexcept {
  return service_->calls;
}

std::optional<TAnnotationRecorder::TAnnotation> TAnnotationRecorder::Current(HWND Window, const GUID& Property) const {
  std::optional<TAnnotation> current;
  for (const TAnnotation& call : service_->calls) {
    // OBJID_CLIENT is a negative LONG, cast to match the stored DWORD.
    if (call.Window != Window || call.Object != static_cast<DWORD>(OBJID_CLIENT) ||
        call.Child != static_cast<DWORD>(CHILDID_SELF) || !IsEqualGUID(call.Property, Property))
      continue;
    // Set "a", set "b", take back: the result is empty. A text set to "" is still a value,
    // distinct from none.
    if (call.Type == VT_EMPTY) {
      current.reset();
    } else {
      current = call;
    }
  }
  return current;
}

}  // namespace win32_test
