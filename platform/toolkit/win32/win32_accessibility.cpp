// SPDX-License-Identifier: MIT
#include "platform/toolkit/win32/win32_accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <algorithm>
#include <string>
#include <vector>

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

// COM's entry points, looked up from the system's own libraries the first time something is told
// to screen readers. Linked as imports, ole32 and oleaut32 would be loaded and initialised before
// the program's first line runs, which holds up the window's first appearance.
struct TComLibrary {
  using TCoInitializeEx = HRESULT(WINAPI*)(void*, DWORD);
  using TCoUninitialize = void(WINAPI*)();
  using TCoCreateInstance = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
  using TSysAllocStringLen = BSTR(WINAPI*)(const OLECHAR*, UINT);
  using TSysFreeString = void(WINAPI*)(BSTR);
  TCoInitializeEx initialize = nullptr;
  TCoUninitialize uninitialize = nullptr;
  TCoCreateInstance create_instance = nullptr;
  TSysAllocStringLen alloc_string = nullptr;
  TSysFreeString free_string = nullptr;

  static const TComLibrary& Get() noexcept {
    static const TComLibrary library = Load();
    return library;
  }

  bool HasCom() const noexcept { return initialize != nullptr && uninitialize != nullptr && create_instance != nullptr; }
  bool HasStrings() const noexcept { return alloc_string != nullptr && free_string != nullptr; }

 private:
  template <class TFunction>
  static TFunction Find(HMODULE module, const char* name) noexcept {
    return module == nullptr ? nullptr : reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  static TComLibrary Load() noexcept {
    TComLibrary result;
    // From the system folder only, never from beside the program.
    const HMODULE ole32 = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const HMODULE oleaut32 = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    result.initialize = Find<TCoInitializeEx>(ole32, "CoInitializeEx");
    result.uninitialize = Find<TCoUninitialize>(ole32, "CoUninitialize");
    result.create_instance = Find<TCoCreateInstance>(ole32, "CoCreateInstance");
    result.alloc_string = Find<TSysAllocStringLen>(oleaut32, "SysAllocStringLen");
    result.free_string = Find<TSysFreeString>(oleaut32, "SysFreeString");
    return result;
  }
};

// COM for this thread, started on first use: the toolkit's thread is a single-threaded
// apartment, as every window thread should be.
class TComApartment {
 public:
  TComApartment()
      : started_(TComLibrary::Get().HasCom() &&
                 SUCCEEDED(TComLibrary::Get().initialize(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~TComApartment() {
    if (started_) TComLibrary::Get().uninitialize();
  }
  TComApartment(const TComApartment&) = delete;
  TComApartment& operator=(const TComApartment&) = delete;

 private:
  bool started_;
};

// The annotation service, made for each use: nothing of COM's is kept past the call, so a service
// registered for the thread later (as the tests register theirs) is the one used. Null where the
// system has none.
IAccPropServices* AnnotationService() noexcept {
  thread_local TComApartment apartment;
  const TComLibrary& com = TComLibrary::Get();
  IAccPropServices* services = nullptr;
  if (!com.HasCom() || FAILED(com.create_instance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IAccPropServices, reinterpret_cast<void**>(&services))))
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

bool ApplyText(HWND control, const MSAAPROPID& property, std::wstring text) {
  return WithAnnotationService([&](IAccPropServices& services) {
    return SUCCEEDED(services.SetHwndPropStr(control, kClient, kSelf, property, text.data()));
  });
}

bool ApplyNumber(HWND control, const MSAAPROPID& property, LONG number) {
  return WithAnnotationService([&](IAccPropServices& services) {
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = number;
    return SUCCEEDED(services.SetHwndProp(control, kClient, kSelf, property, value));
  });
}

// An annotation waiting for its window to be shown.
struct THeldAnnotation {
  HWND Root;
  HWND Control;
  MSAAPROPID Property;
  bool IsText;
  std::wstring Text;
  LONG Number;
};

// The windows whose annotations wait, and the annotations themselves, of this thread.
struct THeldAnnotations {
  std::vector<HWND> Roots;
  std::vector<THeldAnnotation> Annotations;

  // The held window Control belongs to; null when its annotations go through at once.
  HWND RootHolding(HWND control) const noexcept {
    if (Roots.empty()) return nullptr;
    const HWND root = GetAncestor(control, GA_ROOT);
    return std::find(Roots.begin(), Roots.end(), root) != Roots.end() ? root : nullptr;
  }

  // Takes Root's annotations out of the list, in the order they were made.
  std::vector<THeldAnnotation> Release(HWND root) {
    std::erase(Roots, root);
    std::vector<THeldAnnotation> released;
    std::erase_if(Annotations, [&](THeldAnnotation& held) {
      if (held.Root != root) return false;
      released.push_back(std::move(held));
      return true;
    });
    return released;
  }
};

THeldAnnotations& Held() noexcept {
  thread_local THeldAnnotations held;
  return held;
}

bool AnnotateText(HWND control, const MSAAPROPID& property, std::wstring text) {
  if (const HWND root = Held().RootHolding(control)) {
    Held().Annotations.push_back({root, control, property, true, std::move(text), 0});
    return true;
  }
  return ApplyText(control, property, std::move(text));
}

bool AnnotateNumber(HWND control, const MSAAPROPID& property, LONG number) {
  if (const HWND root = Held().RootHolding(control)) {
    Held().Annotations.push_back({root, control, property, false, std::wstring(), number});
    return true;
  }
  return ApplyNumber(control, property, number);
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

void HoldAnnotationsUntilShown(HWND Root) {
  if (Held().RootHolding(Root) == nullptr) Held().Roots.push_back(Root);
}

void ApplyHeldAnnotations(HWND Root) noexcept {
  try {
    for (THeldAnnotation& held : Held().Release(Root)) {
      if (held.IsText)
        ApplyText(held.Control, held.Property, std::move(held.Text));
      else
        ApplyNumber(held.Control, held.Property, held.Number);
    }
  } catch (...) {
    // Out of memory: the controls keep what the system derives for them.
  }
}

void DropHeldAnnotations(HWND Root) noexcept {
  try {
    Held().Release(Root);
  } catch (...) {
  }
}

void ClearAnnotations(HWND Control) noexcept {
  std::erase_if(Held().Annotations, [&](const THeldAnnotation& held) { return held.Control == Control; });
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
  const TComLibrary& com = TComLibrary::Get();
  if (!com.HasStrings()) {
    provider->Release();
    return false;
  }
  constexpr std::wstring_view kActivity = L"Announcement";
  const BSTR text = com.alloc_string(Text.data(), static_cast<UINT>(Text.size()));
  const BSTR activity = com.alloc_string(kActivity.data(), static_cast<UINT>(kActivity.size()));
  const bool raised = text != nullptr && activity != nullptr &&
                      SUCCEEDED(automation.raise_notification_event(provider, kNotificationKindActionCompleted,
                                                                    kNotificationProcessingMostRecent, text, activity));
  com.free_string(activity);
  com.free_string(text);
  provider->Release();
  return raised;
}

}  // namespace toolkit::win32
