// SPDX-License-Identifier: MIT
// The rating window on the Win32 backend, through its windows and real key input: texts in and
// out, the layout scaled once to the screen's density and again on a move to another density,
// every caption fitting its font, the controls' numbers, the tab order and its select-all, the keys
// a window without default or cancel button ignores, every close path through the close query,
// the session ending as asked of either window, minimising to the application's button, the
// settings notice, the message dialog as drawn, and errors caught at the window procedure.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/win32/win32_text.h"
#include "tests/support/reference_duties.h"
#include "tests/toolkit/keyboard_rules.h"
#include "tests/win32/win32_window_fixture.h"

namespace {

using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::testing::TDialogScript;
using toolkit::win32::TWin32Control;
using toolkit::win32::TWin32Form;
using toolkit::win32::TWin32Label;
using toolkit::win32::Utf16;
using toolkit::win32::Utf8;
using toolkit::win32::WindowText;
using win32_test::Handle;
using win32_test::Keys;
using win32_test::NativeOf;
using win32_test::Pump;
using win32_test::Selection;
using win32_test::Win32Window;

const TDialogRequest kConfirmation = {"Confirm", TDialogIcon::Question, "确实要退出程序吗？",
                                      {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, TModalResult::mrCancel,
                                      toolkit::TDialogStyle::Toolkit};

// ---- Texts and measuring ---------------------------------------------------------------------

TEST_F(Win32Window, TextsRoundTripInUtf8WithoutALengthLimit) {
  std::string long_text;
  while (long_text.size() < 120000) long_text += "确定 m3/h 😀 ";  // past 32767 UTF-16 units
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"empty", ""}, {"chinese", "确实要退出程序吗？"}, {"padded", "  单级离心清水泵效率(国家标准)          "},
               {"supplementary", "😀𝄞"}, {"long", long_text}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Edit1->SetText(c.text);
    EXPECT_EQ(Form().Edit1->Text(), c.text);
    Form().Label12->SetCaption(c.text);
    EXPECT_EQ(Form().Label12->Caption(), c.text);
  }
  EXPECT_GE(Utf16(long_text).size(), 32768u);
  // Typing has no limit either.
  EXPECT_GE(SendMessageW(Handle(Form().Edit1), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(Win32Window, ALongResultShowsItsBeginning) {
  Form().Edit4->SetText("131.902223743555");
  EXPECT_EQ(Selection(Handle(Form().Edit4)).first, 0u);
  // The first visible character is the first one.
  EXPECT_EQ(SendMessageW(Handle(Form().Edit4), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  const LRESULT first_char = SendMessageW(Handle(Form().Edit4), EM_CHARFROMPOS, 0, MAKELPARAM(4, 4));
  EXPECT_EQ(LOWORD(first_char), 0);
}

// A control's rectangle in its window's client area.
RECT ClientRect(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(Win32Window, TheLayoutIsScaledOnceByTheScreensDensity) {
  // What the face's rule was given: the screen's density and the window font's tmHeight at 96
  // dots per inch (13 pixels).
  auto& native = static_cast<TWin32Form&>(Form().Native());
  const int dpi = native.ScreenDpi();
  LOGFONTW lf{};
  lf.lfHeight = -13;
  lf.lfCharSet = DEFAULT_CHARSET;
  wcscpy(lf.lfFaceName, L"MS Sans Serif");
  const HFONT gdi = CreateFontIndirectW(&lf);
  const TEXTMETRICW metrics = toolkit::win32::FontMetrics(gdi);
  DeleteObject(gdi);
  EXPECT_EQ(native.LineHeight({"MS Sans Serif", 13, false}), metrics.tmHeight);
  const toolkit::TLayoutScale scale = toolkit::LayoutScale(dpi, metrics.tmHeight, 16);
  EXPECT_EQ(Form().Scale(), scale);

  // Edit1 is drawn at 192, 72, 65 x 24 in the window's 13-pixel font.
  const RECT r = ClientRect(Handle(Form().Edit1));
  EXPECT_EQ(r.left, scale.Control(192));
  EXPECT_EQ(r.top, scale.Control(72));
  EXPECT_EQ(r.right - r.left, scale.Control(65));
  EXPECT_EQ(r.bottom - r.top, scale.Control(24));
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Handle(Form().Edit1), WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -scale.Control(13));
  // The client area is the designed one (370 x 469 less the frame at 96 dpi) scaled by the density
  // alone, inside the frame the system gives it there.
  const toolkit::TFrame at96 = native.Frame(96);
  RECT client{};
  GetClientRect(Window(), &client);
  EXPECT_EQ(client.right, toolkit::MulDiv(370 - at96.Left - at96.Right, dpi, 96));
  EXPECT_EQ(client.bottom, toolkit::MulDiv(469 - at96.Top - at96.Bottom, dpi, 96));
  if (dpi == 96) {
    RECT outer{};
    GetWindowRect(Window(), &outer);
    EXPECT_EQ(outer.right - outer.left, 370);
    EXPECT_EQ(outer.bottom - outer.top, 469);
  }
}

// Run by the DPI end-to-end test at every density: each caption fits its control in the control's
// own font, up to its last visible character (a rule of underscores ends where its label ends and
// needs only its line to fit), and each box's line fits its box.
TEST_F(Win32Window, EveryCaptionFitsItsControlInItsFont) {
  SCOPED_TRACE(testing::Message() << static_cast<TWin32Form&>(Form().Native()).ScreenDpi() << " dpi");
  for (const auto& control : Form().Controls()) {
    SCOPED_TRACE(control->Name());
    const HWND window = Handle(control.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const TEXTMETRICW metrics = toolkit::win32::FontMetrics(font);
    RECT client{};
    GetClientRect(window, &client);
    std::wstring text = WindowText(window);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    if (dynamic_cast<const toolkit::TEdit*>(control.get()) != nullptr) {
      RECT format{};
      SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
      EXPECT_LE(metrics.tmHeight, format.bottom - format.top);
      EXPECT_LE(format.bottom, client.bottom);
      continue;
    }
    EXPECT_LE(metrics.tmHeight, client.bottom);
    if (text.find_first_not_of(L'_') == std::wstring::npos) continue;
    EXPECT_LE(toolkit::win32::TextExtent(font, text).cx, client.right) << Utf8(text);
  }
  RECT client{};
  GetClientRect(Window(), &client);
  EXPECT_FALSE(GetWindowLongPtrW(Window(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

// Run by the DPI end-to-end test at every density: the rule of underscores is drawn as the
// font's underline, one unbroken line from the label's left edge to where its underscores end,
// whole up to its right end, with nothing else drawn in the label.
TEST_F(Win32Window, TheRuleIsOneUnbrokenLineAtTheFontsUnderlineWholeToItsEnd) {
  SCOPED_TRACE(testing::Message() << static_cast<TWin32Form&>(Form().Native()).ScreenDpi() << " dpi");
  const HWND rule = Handle(Form().Label8);
  const auto& label = dynamic_cast<const TWin32Label&>(Form().Label8->Native());
  RECT client{};
  GetClientRect(rule, &client);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(rule, WM_GETFONT, 0, 0));
  const LONG underscores = toolkit::win32::TextExtent(font, WindowText(rule)).cx;
  const toolkit::win32::TUnderline underline = toolkit::win32::Underline(font);
  const RECT line = label.RuleLine();
  EXPECT_EQ(line.left, 0);
  EXPECT_EQ(line.right, std::min(client.right, underscores));
  EXPECT_EQ(line.top, underline.Top);
  EXPECT_EQ(line.bottom - line.top, underline.Thickness);
  EXPECT_EQ(WindowText(rule), std::wstring(49, L'_'));

  RedrawWindow(rule, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump(std::chrono::milliseconds(100));
  const HDC dc = GetDC(rule);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  int wrong = 0;
  POINT first_wrong{-1, -1};
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const bool on_line = x >= line.left && x < line.right && y >= line.top && y < line.bottom;
      if (GetPixel(dc, x, y) != (on_line ? ink : face) && wrong++ == 0) first_wrong = {x, y};
    }
  }
  ReleaseDC(rule, dc);
  EXPECT_EQ(wrong, 0) << "first at " << first_wrong.x << ", " << first_wrong.y << " of a line " << line.left << "-"
                      << line.right << " x " << line.top << "-" << line.bottom;
}

TEST_F(Win32Window, ControlsAreNumberedFrom100InTheLayoutsOrder) {
  int id = 100;
  for (const auto& control : Form().Controls()) {
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(GetDlgCtrlID(Handle(control.get())), id++);
  }
  EXPECT_EQ(GetDlgItem(Window(), 100), Handle(Form().Label1));
  EXPECT_EQ(GetDlgItem(Window(), 118), Handle(Form().Button2));
}

// Longer than an edit box lets the user type before its limit is lifted.
const std::string kLongText(40000, '7');

// A form of three controls, each given its place and text before the form shows.
class TThreeControls : public toolkit::TForm {
 public:
  TThreeControls() {
    First = CreateControl<toolkit::TLabel>("First");
    First->SetBounds({8, 8, 120, 20});
    First->SetCaption("第一");
    Second = CreateControl<toolkit::TEdit>("Second");
    Second->SetBounds({8, 40, 120, 24});
    Second->SetText(kLongText);
    Third = CreateControl<toolkit::TButton>("Third");
    Third->SetBounds({8, 72, 80, 30});
    Third->SetCaption("确定");
  }
  toolkit::TLabel* First;
  toolkit::TEdit* Second;
  toolkit::TButton* Third;
};

TEST_F(Win32Window, ControlsWindowsAreMadeInTheirOrderWithTheirPlaceAndTextEvenWhenALaterOneIsNeededFirst) {
  TThreeControls* form = nullptr;
  App().CreateForm(form);
  // The last control is focused before anything else of the form is asked for.
  form->SetActiveControl(*form->Third);
  const HWND parent = Handle(*form);
  const struct {
    toolkit::TControl* control;
    RECT place;
    std::wstring text;
  } rows[] = {{form->First, {8, 8, 128, 28}, L"第一"},
              {form->Second, {8, 40, 128, 64}, Utf16(kLongText)},
              {form->Third, {8, 72, 88, 102}, L"确定"}};
  HWND expected = GetWindow(parent, GW_CHILD);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control->Name());
    ASSERT_NE(Handle(row.control), nullptr);
    EXPECT_EQ(Handle(row.control), expected);
    const RECT place = ClientRect(Handle(row.control));
    EXPECT_EQ(place.left, row.place.left);
    EXPECT_EQ(place.top, row.place.top);
    EXPECT_EQ(place.right, row.place.right);
    EXPECT_EQ(place.bottom, row.place.bottom);
    EXPECT_EQ(WindowText(Handle(row.control)), row.text);
    EXPECT_NE(SendMessageW(Handle(row.control), WM_GETFONT, 0, 0), 0);
    expected = GetWindow(expected, GW_HWNDNEXT);
  }
  // A control added to a form already showing is on the screen at once.
  form->Show();
  auto* later = form->CreateControl<toolkit::TLabel>("Later");
  later->SetBounds({8, 110, 120, 20});
  later->SetCaption("后加");
  ASSERT_NE(Handle(later), nullptr);
  EXPECT_TRUE(IsWindowVisible(Handle(later)));
  EXPECT_EQ(WindowText(Handle(later)), L"后加");
  EXPECT_EQ(GetWindow(Handle(form->Third), GW_HWNDNEXT), Handle(later));
  form->Close();
}

// A form made from its layout: its title and place given to the face when it is made.
class TDesignedForm : public toolkit::TForm {
 public:
  TDesignedForm() : TForm("设计 Form", {140, 120, 300, 200}) {}
};

// What the window of the form class was created with, seen by a hook on this thread.
struct TFormCreation {
  bool Seen = false;
  CREATESTRUCTW Create{};
  std::wstring Name;
};
TFormCreation* form_creation = nullptr;

LRESULT CALLBACK RecordFormCreation(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HCBT_CREATEWND && form_creation != nullptr) {
    const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(LParam)->lpcs;
    wchar_t class_name[64] = {};
    GetClassNameW(reinterpret_cast<HWND>(WParam), class_name, 64);
    if (std::wcscmp(class_name, L"PumprateForm") == 0) {
      form_creation->Seen = true;
      form_creation->Create = create;
      form_creation->Name = create.lpszName != nullptr ? create.lpszName : L"";
    }
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

TEST_F(Win32Window, AFormMadeFromItsLayoutHasItsWindowMadeThereWithItsTitle) {
  TFormCreation creation;
  form_creation = &creation;
  const HHOOK hook = SetWindowsHookExW(WH_CBT, RecordFormCreation, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  TDesignedForm* form = nullptr;
  App().CreateForm(form);
  UnhookWindowsHookEx(hook);
  form_creation = nullptr;
  ASSERT_TRUE(creation.Seen);
  EXPECT_EQ(creation.Name, L"设计 Form");
  EXPECT_EQ(creation.Create.x, 140);
  EXPECT_EQ(creation.Create.y, 120);
  EXPECT_EQ(creation.Create.cx, 300);
  EXPECT_EQ(creation.Create.cy, 200);
  RECT outer{};
  GetWindowRect(Handle(*form), &outer);
  EXPECT_EQ(outer.left, 140);
  EXPECT_EQ(outer.top, 120);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  EXPECT_EQ(form->Caption(), "设计 Form");
  form->Close();
}

TEST_F(Win32Window, WindowsDestroyedUnderTheirObjectsLeaveThemWithoutWindowsAndTheirHandlesFree) {
  TThreeControls* form = nullptr;
  App().CreateForm(form);
  form->Show();
  // The box's tip is made; it subclasses the box on top of the toolkit's own procedure.
  form->Second->SetWholeTextHint(true);
  ASSERT_NE(NativeOf(form->Second).WholeTextTip(), nullptr) << "the tip could not be made";
  const HWND box = Handle(form->Second);
  // The window goes from under the form's objects, as when its owner is destroyed.
  DestroyWindow(Handle(*form));
  for (toolkit::TControl* control : {static_cast<toolkit::TControl*>(form->First),
                                     static_cast<toolkit::TControl*>(form->Second),
                                     static_cast<toolkit::TControl*>(form->Third)}) {
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(Handle(control), nullptr);
  }
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(toolkit::win32::TWindow::FromHandle(box), nullptr);
  // The objects go later without touching the windows, nor whatever window gets their handles.
}

TEST_F(Win32Window, AMoveToAScreenOfAnotherDensityLaysTheWindowOutAgain) {
  const int dpi = static_cast<TWin32Form&>(Form().Native()).ScreenDpi();
  const int line = Form().Scale().Line;
  for (const int to : {192, 120, dpi}) {
    SCOPED_TRACE(testing::Message() << "to " << to << " dpi");
    const toolkit::TLayoutScale scale = toolkit::LayoutScale(to, line, Form().Scale().DesignLine);
    // The rectangle Windows suggests for the new screen, which the window takes as it is.
    RECT suggested{40, 30, 40 + scale.Window(370), 30 + scale.Window(469)};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Form().Scale().Dpi, to);
    RECT outer{};
    GetWindowRect(Window(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    const RECT r = ClientRect(Handle(Form().Button1));
    EXPECT_EQ(r.left, scale.Control(136));
    EXPECT_EQ(r.top, scale.Control(248));
    EXPECT_EQ(r.right - r.left, scale.Control(81));
    EXPECT_EQ(r.bottom - r.top, scale.Control(33));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Handle(Form().Button1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -scale.Control(19));
    // Labels are fitted again to their captions in the new fonts.
    const HWND label = Handle(Form().Label12);
    const auto label_font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    EXPECT_GE(ClientRect(label).right - ClientRect(label).left,
              toolkit::win32::TextExtent(label_font, L" (ns=20~300)").cx);
  }
}

TEST_F(Win32Window, ScrollBarsAppearWhenTheClientAreaIsSmallerThanTheControls) {
  const auto style = [&] { return GetWindowLongPtrW(Window(), GWL_STYLE); };
  EXPECT_FALSE(style() & (WS_HSCROLL | WS_VSCROLL));
  SetWindowPos(Window(), nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER);
  Pump(std::chrono::milliseconds(100));
  EXPECT_TRUE(style() & WS_HSCROLL);
  EXPECT_TRUE(style() & WS_VSCROLL);
  // Scrolling moves the controls, not their bounds.
  const toolkit::TBounds before = Form().Button2->Bounds();
  SendMessageW(Window(), WM_VSCROLL, SB_BOTTOM, 0);
  RECT r{};
  GetWindowRect(Handle(Form().Button2), &r);
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_LT(r.top, before.Top);
  EXPECT_EQ(Form().Button2->Bounds(), before);
  SetWindowPos(Window(), nullptr, 0, 0, 370, 469, SWP_NOMOVE | SWP_NOZORDER);
  Pump(std::chrono::milliseconds(100));
  EXPECT_FALSE(style() & (WS_HSCROLL | WS_VSCROLL));
  GetWindowRect(Handle(Form().Button2), &r);
  MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, before.Top);
}

// ---- Keys ------------------------------------------------------------------------------------

TEST_F(Win32Window, TabAndShiftTabFollowTheTabOrderAndSelectTheBoxEntered) {
  const std::vector<const toolkit::TControl*> order = {Form().Edit1, Form().Edit2, Form().Edit3, Form().Button1,
                                                       Form().Edit4, Form().Edit5, Form().Button2};
  for (const toolkit::TEdit* edit : {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5})
    const_cast<toolkit::TEdit*>(edit)->SetText("12.5");
  for (std::size_t i = 1; i <= order.size(); ++i) {
    SCOPED_TRACE("Tab to " + std::to_string(i % order.size()));
    Keys({VK_TAB});
    ASSERT_EQ(Focus(), Handle(order[i % order.size()]));
    if (order[i % order.size()] != Form().Button1 && order[i % order.size()] != Form().Button2) {
      EXPECT_EQ(Selection(Focus()), (std::pair<DWORD, DWORD>{0, 4}));
    }
  }
  for (std::size_t i = order.size(); i-- > 0;) {
    SCOPED_TRACE("Shift+Tab to " + std::to_string(i));
    Keys({VK_TAB}, VK_SHIFT);
    ASSERT_EQ(Focus(), Handle(order[i]));
  }
}

// Whether an edit box shows the first character of its text at its left edge.
bool ShowsBeginning(HWND edit) {
  const LRESULT first = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(3, 3));
  return LOWORD(first) == 0;
}

class Win32Keyboard final : public keyboard_rules::TKeyboard {
 public:
  void Press(keyboard_rules::TKey Key) override {
    using keyboard_rules::TKey;
    switch (Key) {
      case TKey::Tab: Keys({VK_TAB}); break;
      case TKey::ShiftTab: Keys({VK_TAB}, VK_SHIFT); break;
      case TKey::Enter: Keys({VK_RETURN}); break;
      case TKey::Space: Keys({VK_SPACE}); break;
      case TKey::Esc: Keys({VK_ESCAPE}); break;
    }
  }
  // EM_GETSEL gives the selection's ends in order; the caret, at one of them, tells the anchor.
  keyboard_rules::TSelection Selection(const toolkit::TEdit& Edit) override {
    const HWND edit = Handle(&Edit);
    const auto [start, end] = win32_test::Selection(edit);
    POINT caret{};
    GetCaretPos(&caret);
    const LRESULT at_start = SendMessageW(edit, EM_POSFROMCHAR, start, 0);
    const bool caret_at_start = static_cast<short>(LOWORD(at_start)) == caret.x;
    return caret_at_start ? keyboard_rules::TSelection{end, start} : keyboard_rules::TSelection{start, end};
  }
  bool ShowsBeginning(const toolkit::TEdit& Edit) override { return ::ShowsBeginning(Handle(&Edit)); }
};

TEST_F(Win32Window, TheKeysKeepTheFormsKeyboardRules) {
  keyboard_rules::TKeyForm form;
  form.Show();
  SetForegroundWindow(Handle(form));
  Pump(std::chrono::seconds(5), [&] { return GetForegroundWindow() == Handle(form) && form.First->Focused(); });
  ASSERT_EQ(GetForegroundWindow(), Handle(form));
  Win32Keyboard keys;
  keyboard_rules::ExpectKeyboardRules(form, keys);
}

TEST_F(Win32Window, TabbingThroughTheResultsLeavesBothShowingTheirBeginning) {
  SCOPED_TRACE(testing::Message() << static_cast<TWin32Form&>(Form().Native()).ScreenDpi() << " dpi");
  Form().Edit1->SetText("50");
  Form().Edit2->SetText("20");
  Form().Edit3->SetText("2900");
  Keys({VK_TAB, VK_TAB, VK_TAB, VK_RETURN});  // to "确定", pressed
  ASSERT_EQ(Form().Edit4->Text(), "131.902223743555");
  Keys({VK_TAB, VK_TAB, VK_TAB});  // through Edit4 and Edit5 to "退出"
  ASSERT_EQ(Focus(), Handle(Form().Button2));
  for (const toolkit::TEdit* edit : {Form().Edit4, Form().Edit5}) {
    SCOPED_TRACE(edit->Name());
    EXPECT_TRUE(ShowsBeginning(Handle(edit)));
  }
}

TEST_F(Win32Window, AClickIntoABoxDoesNotSelectItsText) {
  Form().Edit2->SetText("12.5");
  const HWND edit = Handle(Form().Edit2);
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 4));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 4));
  Pump(std::chrono::milliseconds(50));
  EXPECT_EQ(Focus(), edit);
  const auto [start, end] = Selection(edit);
  EXPECT_EQ(start, end);
}

TEST_F(Win32Window, EnterAndEscInABoxDoNothingAndOnAButtonEnterOrSpacePressesIt) {
  TDialogScript dialogs;
  Form().Edit1->SetText("50");
  Form().Edit2->SetText("20");
  Form().Edit3->SetText("2900");
  Keys({VK_RETURN, VK_ESCAPE});
  EXPECT_EQ(Form().Edit4->Text(), "");
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_TRUE(IsWindowVisible(Window()));
  EXPECT_EQ(Form().Edit1->Text(), "50");  // no character reached the box

  for (WORD key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Space");
    Form().Edit4->SetText("");
    Form().Button1->SetFocus();
    Keys({key});
    EXPECT_EQ(Form().Edit4->Text(), test_support::ExampleDuty().SpecificSpeed);
    EXPECT_EQ(Form().Edit5->Text(), test_support::ExampleDuty().Efficiency);
  }
  Keys({VK_ESCAPE});
  EXPECT_TRUE(dialogs.Shown().empty());
}

// ---- Closing ---------------------------------------------------------------------------------

TEST_F(Win32Window, EveryClosePathAsksAndCancelKeepsTheWindowAndItsTexts) {
  Form().Edit1->SetText("50");
  const struct {
    const char* name;
    std::function<void()> request;
  } paths[] = {
      {"close box, system menu (SC_CLOSE)", [&] { SendMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"WM_CLOSE", [&] { SendMessageW(Window(), WM_CLOSE, 0, 0); }},
      {"Alt+F4", [&] { Keys({VK_F4}, VK_MENU); }},
      {"task-bar button's Close", [&] { SendMessageW(toolkit::win32::ApplicationWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Button2", [&] { Form().Button2->Click(); }},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    TDialogScript dialogs({TModalResult::mrCancel});
    path.request();
    Pump(std::chrono::milliseconds(50));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0], kConfirmation);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(Form().Edit1->Text(), "50");
  }
  // OK closes the main form, which ends the program's loop with exit code 0.
  TDialogScript dialogs({TModalResult::mrOk});
  PostMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(App().Run(), 0);
  EXPECT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_FALSE(IsWindowVisible(Window()));
}

TEST_F(Win32Window, ASessionEndAsksAndIsRefusedOnCancel) {
  const HWND application = toolkit::win32::ApplicationWindow();
  {
    TDialogScript dialogs({TModalResult::mrCancel});
    EXPECT_EQ(SendMessageW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0], kConfirmation);
    EXPECT_TRUE(IsWindowVisible(Window()));
    // Windows tells every window asked how the session end came out.
    SendMessageW(application, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  }
  {
    // Agreed, then cancelled by another program: the next close asks again.
    TDialogScript dialogs({TModalResult::mrOk, TModalResult::mrCancel});
    EXPECT_EQ(SendMessageW(application, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(application, WM_ENDSESSION, FALSE, 0);
    SendMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_TRUE(IsWindowVisible(Window()));
  }
  {
    // Agreed and ended: the window closes without asking again and the program ends with 0.
    TDialogScript dialogs({TModalResult::mrOk});
    EXPECT_EQ(SendMessageW(application, WM_QUERYENDSESSION, 0, 0), TRUE);
    PostMessageW(application, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(App().Run(), 0);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(IsWindowVisible(Window()));
  }
}

TEST_F(Win32Window, ACriticalSessionEndAsksNothing) {
  TDialogScript dialogs;
  EXPECT_EQ(SendMessageW(toolkit::win32::ApplicationWindow(), WM_QUERYENDSESSION, 0, ENDSESSION_CRITICAL), TRUE);
  PostMessageW(toolkit::win32::ApplicationWindow(), WM_ENDSESSION, TRUE, ENDSESSION_CRITICAL);
  EXPECT_EQ(App().Run(), 0);
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_FALSE(IsWindowVisible(Window()));
}

TEST_F(Win32Window, FormAndApplicationWindowAreAskedOnceForOneSessionEndInEitherOrder) {
  const HWND application = toolkit::win32::ApplicationWindow();
  const struct {
    const char* name;
    HWND first, second;
  } orders[] = {{"Form1 first", Window(), application}, {"the application's window first", application, Window()}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    {
      // Cancel: the log-off is refused by both windows, asked once.
      TDialogScript dialogs({TModalResult::mrCancel});
      EXPECT_EQ(SendMessageW(order.first, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
      EXPECT_EQ(SendMessageW(order.second, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
      EXPECT_EQ(dialogs.Shown(), std::vector<TDialogRequest>{kConfirmation});
      SendMessageW(order.first, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
      SendMessageW(order.second, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
      EXPECT_TRUE(IsWindowVisible(Window()));
    }
    {
      // OK, then the log-off cancelled by another program: the next close asks again.
      TDialogScript dialogs({TModalResult::mrOk, TModalResult::mrCancel});
      EXPECT_EQ(SendMessageW(order.first, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
      EXPECT_EQ(SendMessageW(order.second, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
      EXPECT_EQ(dialogs.Shown().size(), 1u);
      SendMessageW(order.second, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
      SendMessageW(Window(), WM_CLOSE, 0, 0);
      EXPECT_EQ(dialogs.Shown().size(), 2u);
      EXPECT_TRUE(IsWindowVisible(Window()));
    }
  }
  // OK asked through Form1, and the session ending there: the window closes unasked and the
  // program ends with 0.
  TDialogScript dialogs({TModalResult::mrOk});
  EXPECT_EQ(SendMessageW(Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(SendMessageW(application, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  PostMessageW(Window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  PostMessageW(application, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(App().Run(), 0);
  EXPECT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_FALSE(IsWindowVisible(Window()));
}

// ---- The application's window ----------------------------------------------------------------

TEST_F(Win32Window, TheApplicationWindowOwnsTheFormAndCarriesTheTitle) {
  const HWND application = toolkit::win32::ApplicationWindow();
  EXPECT_EQ(Utf8(WindowText(application)), App().Title());
  EXPECT_EQ(App().Title(), "win32_window_tests");
  EXPECT_EQ(Form().Caption(), "Form1");
  EXPECT_EQ(GetWindow(Window(), GW_OWNER), application);
  EXPECT_FALSE(GetWindowLongPtrW(Window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_TRUE(IsWindowVisible(application));
}

// Run on a display without a window manager (see the CMake file): here only the Win32 messages
// decide, as on Windows.
using Win32Minimising = Win32Window;

TEST_F(Win32Minimising, MinimisingHidesTheFormsBehindTheApplicationsButtonAndRestoringBringsThemBack) {
  const HWND application = toolkit::win32::ApplicationWindow();
  const struct {
    const char* name;
    std::function<void()> minimise;
  } minimisings[] = {
      {"the form's minimise box", [&] { SendMessageW(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
      {"the task-bar button's Minimize", [&] { SendMessageW(application, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
  };
  const struct {
    const char* name;
    std::function<void()> restore;
  } restorings[] = {
      {"the task-bar button", [&] { SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"ShowWindow", [&] { ShowWindow(application, SW_RESTORE); }},
  };
  for (const auto& minimising : minimisings) {
    for (const auto& restoring : restorings) {
      SCOPED_TRACE(std::string(minimising.name) + ", restored by " + restoring.name);
      minimising.minimise();
      Pump(std::chrono::milliseconds(50));
      EXPECT_TRUE(IsIconic(application));
      EXPECT_FALSE(IsWindowVisible(Window()));
      // The form still counts as showing: it is only waiting behind the button.
      EXPECT_TRUE(Form().Visible());
      restoring.restore();
      Pump(std::chrono::milliseconds(50));
      EXPECT_FALSE(IsIconic(application));
      EXPECT_TRUE(IsWindowVisible(Window()));
      EXPECT_FALSE(IsIconic(Window()));
    }
  }
}

// Sets the user's decimal separator in this process, as the control panel does, and announces the
// change to the application as Windows does; puts "." back when it goes, whatever happened.
class TSeparatorChange {
 public:
  explicit TSeparatorChange(const wchar_t* Separator) { Set(Separator); }
  ~TSeparatorChange() { Set(L"."); }

 private:
  static void Set(const wchar_t* separator) {
    EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
    SendMessageW(toolkit::win32::ApplicationWindow(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  }
};

TEST_F(Win32Window, ASettingsChangeIsPassedOnAndTheSeparatorReadAgain) {
  TDialogScript dialogs;
  // As the program does: the separator is read again on every settings notice.
  App().OnSettingChange = [](toolkit::TObject&) { rtl::ReadLocaleDecimalSeparator(); };
  Form().Edit1->SetText("12,5");
  Form().Edit2->SetText("20");
  Form().Edit3->SetText("2900");
  {
    TSeparatorChange comma(L",");
    Form().Button1->Click();
    EXPECT_EQ(Form().Edit4->Text(), "65,9511118717776");
    EXPECT_EQ(Form().Edit5->Text(), "59,8796353949022");
  }
  Form().Button1->Click();  // "12,5" is no number now
  EXPECT_EQ(Form().Edit4->Text(), "65,9511118717776");
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].Text, "'12,5' is not a valid floating point value.");
}

TEST_F(Win32Window, AnErrorReachingAWindowProcedureIsShownAndGoesNoFurther) {
  TDialogScript dialogs;
  auto& native = static_cast<TWin32Form&>(Form().Native());
  const auto thrower = native.CreateButton("Thrower", 0, [] { throw std::runtime_error("Broken"); });
  const HWND button = dynamic_cast<TWin32Control&>(*thrower).Handle();
  SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].Text, "Broken.");
  EXPECT_EQ(dialogs.Shown()[0].Title, App().Title());
}

TEST_F(Win32Window, BoxesSitRightBehindTheirLabelsInZOrder) {
  // Screen readers name a standard control after the static just before it.
  const std::pair<toolkit::TLabel*, toolkit::TEdit*> pairs[] = {{Form().Label2, Form().Edit1},
                                                                {Form().Label4, Form().Edit2},
                                                                {Form().Label6, Form().Edit3},
                                                                {Form().Label9, Form().Edit4},
                                                                {Form().Label10, Form().Edit5}};
  for (const auto& [label, edit] : pairs) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(GetWindow(Handle(edit), GW_HWNDPREV), Handle(label));
  }
}

// ---- The message dialog ----------------------------------------------------------------------

struct TDialogSeen {
  std::wstring title;
  std::vector<std::wstring> buttons;  // left to right
  RECT outer{};
  std::wstring focused;
  LOGFONTW text_font{};
};

// Shows the confirmation with the real dialog; Act runs inside its modal loop once it is up and
// gets it, then the dialog's answer is returned.
TModalResult WithDialog(const std::function<void(HWND, TDialogSeen&)>& Act, TDialogSeen& seen) {
  return win32_test::WithConfirm([&](HWND dialog) { Act(dialog, seen); });
}

void Describe(HWND dialog, TDialogSeen& seen) {
  seen.title = WindowText(dialog);
  GetWindowRect(dialog, &seen.outer);
  std::vector<std::pair<LONG, std::wstring>> buttons;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[32] = {};
    GetClassNameW(child, class_name, 32);
    RECT r{};
    GetWindowRect(child, &r);
    if (_wcsicmp(class_name, L"Button") == 0) {
      buttons.emplace_back(r.left, WindowText(child));
    } else if (WindowText(child) == L"确实要退出程序吗？") {
      const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
      GetObjectW(font, sizeof seen.text_font, &seen.text_font);
    }
  }
  std::sort(buttons.begin(), buttons.end());
  for (const auto& b : buttons) seen.buttons.push_back(b.second);
  seen.focused = WindowText(GetFocus());
}

TEST_F(Win32Window, TheConfirmDialogIsDrawnCentredWithOkThenCancelInTheMessageFont) {
  TDialogSeen seen;
  const HWND form = Window();
  bool form_disabled = false;
  const TModalResult answer = WithDialog(
      [&](HWND dialog, TDialogSeen& s) {
        Describe(dialog, s);
        form_disabled = !IsWindowEnabled(form);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
      },
      seen);
  EXPECT_EQ(answer, TModalResult::mrCancel);
  EXPECT_EQ(seen.title, L"Confirm");
  EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{L"OK", L"Cancel"}));
  EXPECT_EQ(seen.focused, L"OK");
  EXPECT_TRUE(form_disabled);
  const int centre_x = (seen.outer.left + seen.outer.right) / 2;
  const int centre_y = (seen.outer.top + seen.outer.bottom) / 2;
  EXPECT_NEAR(centre_x, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR(centre_y, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  EXPECT_STREQ(seen.text_font.lfFaceName, metrics.lfMessageFont.lfFaceName);
  EXPECT_EQ(seen.text_font.lfHeight, metrics.lfMessageFont.lfHeight);
  // Afterwards the window is usable and the focus back where it was.
  EXPECT_TRUE(IsWindowEnabled(form));
  EXPECT_TRUE(Form().Edit1->Focused());
}

// Where a message box's icon and text stand in its client area.
struct TBoxLayout {
  RECT client{};
  RECT icon{};
  RECT text{};
  int IconCentre() const { return static_cast<int>(icon.top + icon.bottom) / 2; }
  int TextCentre() const { return static_cast<int>(text.top + text.bottom) / 2; }
};

TBoxLayout LayoutOf(HWND dialog, const std::wstring& text) {
  TBoxLayout layout;
  GetClientRect(dialog, &layout.client);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && WindowText(child).empty()) {
      wchar_t class_name[32] = {};
      GetClassNameW(child, class_name, 32);
      if (_wcsicmp(class_name, L"Static") == 0) layout.icon = r;
    } else if (WindowText(child) == text) {
      layout.text = r;
    }
  }
  return layout;
}

// Run by the DPI end-to-end test at every density: the Confirm dialog's text stands centred on
// its icon as in the system's own message box with the same icon, text and buttons.
TEST_F(Win32Window, TheConfirmDialogCentresItsTextOnItsIconAsTheSystemsBoxDoes) {
  const int dpi = static_cast<TWin32Form&>(Form().Native()).ScreenDpi();
  SCOPED_TRACE(testing::Message() << dpi << " dpi");
  const std::wstring text = L"确实要退出程序吗？";
  static TBoxLayout system;
  system = {};
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND box = FindWindowW(L"#32770", L"System Confirm");
    if (box == nullptr || !IsWindowVisible(box)) return;
    KillTimer(nullptr, id);
    system = LayoutOf(box, L"确实要退出程序吗？");
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  MessageBoxW(Window(), text.c_str(), L"System Confirm", MB_OKCANCEL | MB_ICONQUESTION);
  TBoxLayout ours;
  win32_test::WithConfirm([&](HWND dialog) {
    ours = LayoutOf(dialog, text);
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ASSERT_GT(system.icon.bottom, 0);
  ASSERT_GT(ours.icon.bottom, 0);
  EXPECT_NEAR(ours.TextCentre() - ours.IconCentre(), system.TextCentre() - system.IconCentre(), 3)
      << "the system's text at " << system.text.top << "-" << system.text.bottom << " beside its icon at "
      << system.icon.top << "-" << system.icon.bottom << ", ours at " << ours.text.top << "-" << ours.text.bottom
      << " beside " << ours.icon.top << "-" << ours.icon.bottom;
}

TEST_F(Win32Window, WhileALogOffWaitsOnTheConfirmDialogWindowsIsToldTheQuestion) {
  static std::wstring reason_while_up;
  static bool dialog_seen = false;
  reason_while_up.clear();
  dialog_seen = false;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    const HWND dialog = FindWindowW(L"#32770", L"Confirm");
    if (dialog == nullptr || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, id);
    dialog_seen = true;
    reason_while_up = toolkit::win32::TWin32Application::Instance()->SessionEndReason();
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(SendMessageW(Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
  EXPECT_TRUE(dialog_seen);
  EXPECT_EQ(reason_while_up, L"确实要退出程序吗？");
  // Taken back once the question is answered.
  EXPECT_EQ(toolkit::win32::TWin32Application::Instance()->SessionEndReason(), L"");
  SendMessageW(Window(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
}

TEST_F(Win32Window, TheConfirmDialogAnswersByKeyAndCloseBox) {
  const struct {
    const char* name;
    std::function<void(HWND)> act;
    TModalResult expected;
  } cases[] = {
      {"Enter on OK", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); }, TModalResult::mrOk},
      {"Tab, Enter on Cancel",
       [](HWND dialog) {
         PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
         PostMessageW(dialog, WM_APP, 0, 0);  // lets the Tab land first
         SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
           KillTimer(nullptr, id);
           PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
         });
       },
       TModalResult::mrCancel},
      {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, TModalResult::mrCancel},
      {"Esc", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }, TModalResult::mrCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDialogSeen seen;
    EXPECT_EQ(WithDialog([&](HWND dialog, TDialogSeen&) { c.act(dialog); }, seen), c.expected);
  }
}

}  // namespace
