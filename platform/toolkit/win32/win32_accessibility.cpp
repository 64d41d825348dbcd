// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>

namespace toolkit::win32 {

namespace {

// UI Automation's LiveSetting property and the values of it and of notifications, as the Windows
// SDK defines them; MinGW-w64's headers lack them.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kLiveSettingPolite = 1;
constexpr int kNotificationKindActionCompleted = 2;
// EVENT_OBJECT_LIVEREGIONCHANGED, which MinGW-w64 declares only for Windows 8 on.
constexpr DWORD kLiveRegionChanged = 0x8019;
constexpr int kNotificationProcessingMostRecent = 3;

// COM for this thread, started on first use: the toolkit's thread is a single-threaded
// apartment, as every window thread should be.
class TComApartment {
 public:
  TComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~TComApartment() {
    if (started_) CoUninitialize();
  }
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;

 private:
  bool started_;
};

// The annotation service, made for each use: it is needed a handful of times while a window is
// built, and nothing of COM's is kept past the call. Null where the system has none.
IAccPropServices* AnnotationService() noexcept {
  thread_local TComApartment apartment;
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services))))
    return nullptr;
  return services;
}

// Runs Use with the annotation service; false without one.
template <class TUse>
bool WithAnnotationService(TUse Use) noexcept {
  IAccPropServices* services = AnnotationService();
  if (services == nullptr) return false;
  const bool done = Use(*services);
  services->Release();
  return done;
}

constexpr DWORD kClient = static_cast<DWORD>(OBJID_CLIENT);
constexpr DWORD kSelf = static_cast<DWORD>(CHILDID_SELF);

bool AnnotateText(HWND control, const MSAAPROPID& property, std::wstring text) {
  return WithAnnotationService([&](IAccPropServices& services) {
    return SUCCEEDED(services.SetHwndPropStr(control, kClient, kSelf, property, text.data()));
  });
}

bool AnnotateNumber(HWND control, const MSAAPROPID& property, LONG number) {
  return WithAnnotationService([&](IAccPropServices& services) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return SUCCEEDED(services.SetHwndProp(control, kClient, kSelf, property, value));
  });
}

// UI Automation's entry points, looked up once from the system's own uiautomationcore.dll: the
// notification exists from Windows 10 version 1709 on.
struct TUiAutomation {
  using THostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
  using TRaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
  THostProviderFromHwnd host_provider_from_hwnd = nullptr;
  TRaiseNotificationEvent raise_notification_event = nullptr;

  static TUiAutomation Load() noexcept {
    TUiAutomation result;
    // From the system folder only, never from beside the program.
    const HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return result;
    result.host_provider_from_hwnd = reinterpret_cast<THostProviderFromHwnd>(
        reinterpret_cast<void*>(GetProcAddress(module, "UiaHostProviderFromHwnd")));
    result.raise_notification_event = reinterpret_cast<TRaiseNotificationEvent>(
        reinterpret_cast<void*>(GetProcAddress(module, "UiaRaiseNotificationEvent")));
    return result;
  }
};

}  // namespace

bool AnnotateAccessible(HWND Control, TAccessibleProperty Property, std::wstring_view Text) {
  return AnnotateText(Control, Property == TAccessibleProperty::Name ? PROPID_ACC_NAME : PROPID_ACC_DESCRIPTION,
                      std::wstring(Text));
}

bool AnnotateRole(HWND Window, LONG Role) { return AnnotateNumber(Window, PROPID_ACC_ROLE, Role); }

bool AnnotateSeparator(HWND Control) {
  const bool role = AnnotateRole(Control, ROLE_SYSTEM_SEPARATOR);
  const bool name = AnnotateText(Control, PROPID_ACC_NAME, std::wstring());
  return role && name;
}

bool AnnotatePoliteLiveRegion(HWND Control) {
  return AnnotateNumber(Control, kLiveSettingProperty, kLiveSettingPolite);
}

void NotifyLiveRegionChanged(HWND Control) noexcept {
  NotifyWinEvent(kLiveRegionChanged, Control, OBJID_CLIENT, CHILDID_SELF);
}

void ClearAnnotations(HWND Control) noexcept {
  // One at a time: a system that does not know one of them refuses the whole list.
  WithAnnotationService([&](IAccPropServices& services) {
    const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE, kLiveSettingProperty};
    for (const MSAAPROPID& property : properties) services.ClearHwndProps(Control, kClient, kSelf, &property, 1);
    return true;
  });
}

bool RaiseNotification(HWND Window, std::wstring_view Text) noexcept {
  static const TUiAutomation automation = TUiAutomation::Load();
  if (automation.host_provider_from_hwnd == nullptr || automation.raise_notification_event == nullptr) return false;
  IRawElementProviderSimple* provider = nullptr;
  if (FAILED(automation.host_provider_from_hwnd(Window, &provider)) || provider == nullptr) return false;
  const BSTR text = SysAllocStringLen(Text.data(), static_cast<UINT>(Text.size()));
  const BSTR activity = SysAllocString(L"Announcement");
  const bool raised = text != nullptr && activity != nullptr &&
                      SUCCEEDED(automation.raise_notification_event(provider, kNotificationKindActionCompleted,
                                                                    kNotificationProcessingMostRecent, text, activity));
  SysFreeString(activity);
  SysFreeString(text);
  provider->Release();
  return raised;
}

}  // namespace toolkit::win32
