// SPDX-License-Identifier: MIT
// What the rating window on Win32 gives screen readers and the pointer beyond the system's
// controls: names and descriptions, the rule of underscores as an unnamed separator, the tooltip
// with a result box's whole text, and announcements through a polite live region. Wine's
// annotation service refuses every call, so what is asked of it is recorded by a stand-in; Wine's
// UI Automation has no notification, so announcements take the live region there.
#include <windows.h>

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/win32/win32_text.h"
#include "tests/support/reference_duties.h"
#include "tests/win32/annotation_recorder.h"
#include "tests/win32/win32_window_fixture.h"

namespace {

using toolkit::win32::Utf16;
using toolkit::win32::WindowText;
using win32_test::Handle;
using win32_test::NativeOf;
using win32_test::Pump;
using win32_test::TAnnotationRecorder;
using win32_test::WithConfirm;
using win32_test::Win32Window;

// UI Automation's LiveSetting property and its polite value, as the Windows SDK defines them.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED

// The window as the program makes it, with the annotation service recorded from before it is
// built until after it is gone.
class Win32Accessibility : public win32_test::Win32Window {
 protected:
  void SetUp() override {
    recorder_ = std::make_unique<TAnnotationRecorder>();
    Win32Window::SetUp();
  }
  void TearDown() override {
    Win32Window::TearDown();
    recorder_.reset();
  }
  const TAnnotationRecorder& Annotations() const { return *recorder_; }

 private:
  std::unique_ptr<TAnnotationRecorder> recorder_;
};

std::wstring AnnotatedText(const TAnnotationRecorder& annotations, HWND window, const GUID& property) {
  const auto current = annotations.Current(window, property);
  if (!current) return L"(none)";
  return current->Type == VT_BSTR ? current->Text : L"(not a text)";
}

// ---- Annotations -----------------------------------------------------------------------------

TEST_F(Win32Accessibility, ControlsAreNamedAndDescribedAndTheRuleIsAnUnnamedSeparator) {
  const struct {
    const char* what;
    const toolkit::TControl* control;
    const wchar_t* name;  // null: the system's own name is kept
    const wchar_t* description;
  } rows[] = {
      {"flow box", Form().Edit1, L"流量 m3/h", L"请输入泵的流量"},
      {"efficiency box", Form().Edit5, L"国家标准效率 %", L"该泵的国家标准效率为"},
      {"确定", Form().Button1, nullptr, L"计算比转速和国家标准效率"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const HWND window = Handle(row.control);
    EXPECT_EQ(AnnotatedText(Annotations(), window, PROPID_ACC_NAME), row.name != nullptr ? row.name : L"(none)");
    EXPECT_EQ(AnnotatedText(Annotations(), window, PROPID_ACC_DESCRIPTION), row.description);
    EXPECT_FALSE(Annotations().Current(window, PROPID_ACC_ROLE));
  }

  // The rule: a separator (a number, as roles are) without a name; it still draws its underscores.
  const HWND rule = Handle(Form().Label8);
  const auto role = Annotations().Current(rule, PROPID_ACC_ROLE);
  ASSERT_TRUE(role);
  EXPECT_EQ(role->Type, VT_I4);
  EXPECT_EQ(role->Number, ROLE_SYSTEM_SEPARATOR);
  EXPECT_EQ(AnnotatedText(Annotations(), rule, PROPID_ACC_NAME), L"");
  EXPECT_EQ(WindowText(rule), std::wstring(49, L'_'));
  EXPECT_TRUE(IsWindowVisible(rule));
  // Drawn as every other label is.
  EXPECT_EQ(GetWindowLongPtrW(rule, GWL_STYLE), GetWindowLongPtrW(Handle(Form().Label12), GWL_STYLE));
  EXPECT_FALSE(Annotations().Current(Handle(Form().Label12), PROPID_ACC_ROLE));
}

// The form as the program makes it, not yet shown, with the annotation service recorded.
class Win32AccessibilityStart : public ::testing::Test {
 protected:
  TAnnotationRecorder recorder_;
  int argc_ = 1;
  char arg0_[24] = "win32_window_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<toolkit::TApplication> application_ = std::make_unique<toolkit::TApplication>(argc_, argv_);
  TForm1* form_ = nullptr;

  void SetUp() override { application_->CreateForm(form_); }
};

// The annotations wait for the window to be shown: the service they go through starts COM and
// loads the accessibility library, which need not hold up the window's first appearance. They are
// all made as the window is shown, before the thread reads another message.
TEST_F(Win32AccessibilityStart, TheFormsAnnotationsAreMadeAsItIsShownNotBefore) {
  EXPECT_TRUE(recorder_.Calls().empty());
  form_->Show();
  EXPECT_TRUE(IsWindowVisible(Handle(*form_)));
  EXPECT_EQ(AnnotatedText(recorder_, Handle(form_->Edit1), PROPID_ACC_NAME), L"流量 m3/h");
  EXPECT_TRUE(recorder_.Current(Handle(form_->Label8), PROPID_ACC_ROLE));
}

TEST_F(Win32AccessibilityStart, AFormNeverShownAnnotatesNothing) {
  application_.reset();
  for (const auto& call : recorder_.Calls()) EXPECT_EQ(call.Type, VT_EMPTY);
}

TEST_F(Win32Accessibility, EveryAnnotationIsTakenBackBeforeItsWindowGoes) {
  Form().Announce("比转速 131.902223743555");  // makes the live region where it is used
  Win32Window::TearDown();
  std::vector<std::pair<HWND, GUID>> annotated;
  for (const auto& call : Annotations().Calls())
    if (call.Type != VT_EMPTY) annotated.emplace_back(call.Window, call.Property);
  ASSERT_FALSE(annotated.empty());
  for (const auto& [window, property] : annotated) {
    SCOPED_TRACE(testing::Message() << "window " << window);
    EXPECT_FALSE(Annotations().Current(window, property));
  }
}

// ---- The Confirm dialog ----------------------------------------------------------------------

// What Active Accessibility says of a window's own object: its name and state.
struct TAccessibleSeen {
  std::wstring name = L"(no object)";
  LONG state = 0;
};

TAccessibleSeen ReadAccessible(HWND window, LONG object) {
  TAccessibleSeen seen;
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      accessible == nullptr)
    return seen;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  seen.name = SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr ? std::wstring(name) : L"(no name)";
  SysFreeString(name);
  VARIANT state;
  VariantInit(&state);
  if (SUCCEEDED(accessible->get_accState(self, &state)) && state.vt == VT_I4) seen.state = state.lVal;
  accessible->Release();
  return seen;
}

TEST_F(Win32Accessibility, TheConfirmDialogReadsAsTheSystemsMessageBox) {
  HWND dialog = nullptr, icon = nullptr, ok = nullptr, cancel = nullptr, focus = nullptr;
  std::wstring ok_text, cancel_text;
  TAccessibleSeen dialog_seen, ok_seen, cancel_seen;
  std::optional<TAnnotationRecorder::TAnnotation> role, description, icon_role, icon_name;
  const toolkit::TModalResult answer = WithConfirm([&](HWND shown) {
    dialog = shown;
    ok = GetDlgItem(dialog, IDOK);
    cancel = GetDlgItem(dialog, IDCANCEL);
    focus = GetFocus();
    ok_text = WindowText(ok);
    cancel_text = WindowText(cancel);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
      if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && GetDlgCtrlID(child) != IDOK) icon = child;
    role = Annotations().Current(dialog, PROPID_ACC_ROLE);
    description = Annotations().Current(dialog, PROPID_ACC_DESCRIPTION);
    icon_role = Annotations().Current(icon, PROPID_ACC_ROLE);
    icon_name = Annotations().Current(icon, PROPID_ACC_NAME);
    dialog_seen = ReadAccessible(dialog, OBJID_CLIENT);
    ok_seen = ReadAccessible(ok, OBJID_CLIENT);
    cancel_seen = ReadAccessible(cancel, OBJID_CLIENT);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(answer, toolkit::TModalResult::mrCancel);
  ASSERT_NE(dialog, nullptr);
  // The buttons carry the system's identifiers; OK has the focus.
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(ok_text, L"OK");
  EXPECT_EQ(cancel_text, L"Cancel");
  EXPECT_EQ(focus, ok);
  // Read through Active Accessibility as a screen reader reads it.
  EXPECT_EQ(dialog_seen.name, L"Confirm");
  EXPECT_EQ(ok_seen.name, L"OK");
  EXPECT_TRUE(ok_seen.state & STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(cancel_seen.name, L"Cancel");
  EXPECT_FALSE(cancel_seen.state & STATE_SYSTEM_FOCUSED);
  // A dialog whose description is its text; the icon a graphic named by its kind.
  ASSERT_TRUE(role && description && icon_role && icon_name);
  EXPECT_EQ(role->Number, ROLE_SYSTEM_DIALOG);
  EXPECT_EQ(description->Text, L"确实要退出程序吗？");
  EXPECT_EQ(icon_role->Number, ROLE_SYSTEM_GRAPHIC);
  EXPECT_EQ(icon_name->Text, L"询问");
  // Taken back before the dialog's windows go.
  for (HWND window : {dialog, icon})
    for (const GUID& property : {PROPID_ACC_ROLE, PROPID_ACC_DESCRIPTION, PROPID_ACC_NAME})
      EXPECT_FALSE(Annotations().Current(window, property));
}

// ---- The whole-text tooltip ------------------------------------------------------------------

// The text the box's tooltip is given when it is about to show (empty: it does not show), asked as
// the tooltip asks it.
std::wstring TipText(const toolkit::TEdit* edit) {
  const HWND tip = NativeOf(edit).WholeTextTip();
  if (tip == nullptr) return L"(no tip)";
  NMTTDISPINFOW request{};
  request.hdr.hwndFrom = tip;
  request.hdr.idFrom = reinterpret_cast<UINT_PTR>(Handle(edit));
  request.hdr.code = TTN_GETDISPINFOW;
  request.uFlags = TTF_IDISHWND;
  SendMessageW(Handle(edit), WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
  if (request.lpszText != nullptr && request.lpszText != LPSTR_TEXTCALLBACKW) return request.lpszText;
  return request.szText;
}

// Whether the box itself has to scroll to bring the end of its text into view.
bool BoxScrollsToItsEnd(HWND edit) {
  const int length = GetWindowTextLengthW(edit);
  SendMessageW(edit, EM_SETSEL, length, length);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  RECT drawn{};
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&drawn));
  const LRESULT first = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(drawn.left + 1, (drawn.top + drawn.bottom) / 2));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  return LOWORD(first) > 0;
}

TEST_F(Win32Window, TheWholeTextTipIsOfferedOnlyWhileTheBoxIsTooNarrowForItsText) {
  const struct {
    const char* what;
    toolkit::TEdit* edit;
    const char* text;
    const wchar_t* tip;
  } rows[] = {
      {"fifteen digits in a result box", Form().Edit4, "131.902223743555", L"131.902223743555"},
      {"a result that fits", Form().Edit5, "89", L""},
      {"an empty result box", Form().Edit5, "", L""},
      {"a long text in an input box, which has no tip", Form().Edit1, "131.902223743555", L"(no tip)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const toolkit::TBounds bounds = row.edit->Bounds();
    const LONG_PTR style = GetWindowLongPtrW(Handle(row.edit), GWL_STYLE);
    row.edit->SetText(row.text);
    EXPECT_EQ(TipText(row.edit), row.tip);
    // The box stays as it is: its size, its style, its text from the beginning.
    EXPECT_EQ(row.edit->Bounds(), bounds);
    EXPECT_EQ(GetWindowLongPtrW(Handle(row.edit), GWL_STYLE), style);
    EXPECT_EQ(win32_test::Selection(Handle(row.edit)).first, 0u);
  }
}

TEST_F(Win32Window, TheWholeTextTipAgreesWithTheBoxOnWhetherTheTextIsCut) {
  // Widths around the one where the text just fits, for a text that has to scroll exactly when the
  // box cannot show all of it.
  toolkit::TEdit* edit = Form().Edit5;
  const HWND box = Handle(edit);
  edit->SetText("74.8959607052133");
  const toolkit::TBounds designed = edit->Bounds();
  RECT drawn{};
  SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&drawn));
  const int margins = designed.Width - (drawn.right - drawn.left);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  const int text_width = toolkit::win32::TextExtent(font, WindowText(box)).cx;
  for (const int spare : {-2, -1, 0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << spare << " pixels to spare");
    edit->SetBounds({designed.Left, designed.Top, text_width + margins + spare, designed.Height});
    const bool cut = BoxScrollsToItsEnd(box);
    EXPECT_EQ(cut, spare < 0);
    EXPECT_EQ(TipText(edit), cut ? L"74.8959607052133" : L"");
  }
  edit->SetBounds(designed);
}

// The thread's tooltip windows.
std::vector<HWND> Tooltips() {
  std::vector<HWND> tips;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  return tips;
}

TEST_F(Win32Window, RestingThePointerOnATooNarrowBoxShowsItsWholeText) {
  Form().Edit4->SetText("131.902223743555");
  // No tip is made before the pointer first comes onto a box.
  EXPECT_TRUE(Tooltips().empty());
  RECT box{};
  GetWindowRect(Handle(Form().Edit4), &box);
  // The pointer comes to rest on the box, as a mouse brings it there.
  SetCursorPos(box.left + 10, (box.top + box.bottom) / 2);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = 1;
  move.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &move, sizeof move);
  HWND tip = nullptr;
  Pump(std::chrono::seconds(10), [&] {
    for (HWND made : Tooltips())
      if (IsWindowVisible(made)) tip = made;
    return tip != nullptr;
  });
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip, NativeOf(Form().Edit4).WholeTextTip());
  EXPECT_EQ(WindowText(tip), L"131.902223743555");
  // The box keeps the focus it had; the tip takes none.
  EXPECT_TRUE(Form().Edit1->Focused());
  SetCursorPos(0, 0);
  SendInput(1, &move, sizeof move);
  Pump(std::chrono::seconds(5), [&] { return IsWindowVisible(tip) == FALSE; });
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(Win32Window, TurningTheHintOffRemovesTheTip) {
  const HWND tip = NativeOf(Form().Edit4).WholeTextTip();
  ASSERT_TRUE(IsWindow(tip));
  Form().Edit4->SetWholeTextHint(false);
  EXPECT_EQ(NativeOf(Form().Edit4).WholeTextTip(), nullptr);
  EXPECT_FALSE(IsWindow(tip));
  Form().Edit4->SetWholeTextHint(true);
  Form().Edit4->SetText("131.902223743555");
  EXPECT_EQ(TipText(Form().Edit4), L"131.902223743555");
}

// ---- Announcements ---------------------------------------------------------------------------

// Live-region events raised in this process, as a screen reader receives them.
class TLiveRegionWatch {
 public:
  TLiveRegionWatch() {
    watch_ = this;
    hook_ = SetWinEventHook(kLiveRegionChanged, kLiveRegionChanged, nullptr, &Received, GetCurrentProcessId(), 0,
                            WINEVENT_OUTOFCONTEXT);
  }
  ~TLiveRegionWatch() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    watch_ = nullptr;
  }
  bool Hooked() const { return hook_ != nullptr; }

  struct TEvent {
    HWND Window;
    std::wstring Name;  // the name of the object the event names, read when it came
  };
  std::vector<TEvent> Events;

 private:
  static void CALLBACK Received(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD, DWORD) {
    if (watch_ == nullptr) return;
    std::wstring name = L"(no object)";
    IAccessible* accessible = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (SUCCEEDED(AccessibleObjectFromEvent(Window, Object, Child, &accessible, &child)) && accessible != nullptr) {
      BSTR text = nullptr;
      name = SUCCEEDED(accessible->get_accName(child, &text)) && text != nullptr ? std::wstring(text) : L"(no name)";
      SysFreeString(text);
      accessible->Release();
    }
    VariantClear(&child);
    watch_->Events.push_back({Window, name});
  }

  static inline TLiveRegionWatch* watch_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

bool SystemHasUiaNotifications() {
  const HMODULE module = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module != nullptr && GetProcAddress(module, "UiaRaiseNotificationEvent") != nullptr;
}

TEST_F(Win32Accessibility, AnAnnouncementIsToldOnceByAPoliteLiveRegionAndTheFocusStays) {
  if (SystemHasUiaNotifications()) GTEST_SKIP() << "announcements go out as UI Automation notifications here";
  auto& form = static_cast<toolkit::win32::TWin32Form&>(Form().Native());
  // Nothing is told while the window only shows.
  EXPECT_EQ(form.Notice(), nullptr);
  TLiveRegionWatch watch;
  ASSERT_TRUE(watch.Hooked());
  Form().Button1->SetFocus();
  Form().Edit1->SetText("50");
  Form().Edit2->SetText("20");
  Form().Edit3->SetText("2900");
  // The result texts are digits, a sign, a point and "E": each byte is its character.
  const auto wide = [](std::string_view digits) { return std::wstring(digits.begin(), digits.end()); };
  const test_support::TReferenceDuty& duty = test_support::ExampleDuty();
  const std::wstring rated =
      L"比转速 " + wide(duty.SpecificSpeed) + L"，国家标准效率 " + wide(duty.Efficiency) + L" %";
  const struct {
    const char* what;
    std::function<void()> act;
    std::wstring told;
  } rows[] = {
      {"a rating", [&] { Form().Button1->Click(); }, rated},
      {"the same again, news of its own", [&] { Form().Button1->Click(); }, rated},
      {"another message", [&] { Form().Announce("another"); }, L"another"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    watch.Events.clear();
    row.act();
    Pump(std::chrono::milliseconds(200));
    const HWND notice = form.Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(watch.Events.size(), 1u);
    EXPECT_EQ(watch.Events[0].Window, notice);
    EXPECT_EQ(watch.Events[0].Name, row.told);
    EXPECT_TRUE(Form().Button1->Focused());
  }

  // The live region: polite, of no size, outside the tab order and last in z-order, so it names no
  // control and takes no input.
  const HWND notice = form.Notice();
  const auto live = Annotations().Current(notice, kLiveSettingProperty);
  ASSERT_TRUE(live);
  EXPECT_EQ(live->Type, VT_I4);
  EXPECT_EQ(live->Number, kPolite);
  RECT size{};
  GetClientRect(notice, &size);
  EXPECT_TRUE(IsRectEmpty(&size));
  EXPECT_EQ(GetParent(notice), Window());
  EXPECT_FALSE(GetWindowLongPtrW(notice, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(GetWindow(notice, GW_HWNDNEXT), nullptr);
}

TEST_F(Win32Window, AnnouncingWithoutAnyAccessibilityServiceReachesNoOne) {
  // Wine's annotation service refuses every call here, and it has no UI Automation notification:
  // the window works on, and the focus stays.
  toolkit::testing::TDialogScript dialogs;
  Form().Button1->SetFocus();
  Form().Announce("比转速 131.902223743555");
  Form().Announce(std::string(100000, 'x'));
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_TRUE(Form().Button1->Focused());
  EXPECT_TRUE(IsWindowVisible(Window()));
}

}  // namespace
