// SPDX-License-Identifier: MIT
#include "ui/rating_window.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/toolkit/dialogs.h"
#include "ui/calculate_command.h"

using namespace toolkit;

TForm1* Form1 = nullptr;

namespace {

// The window's layout in pixels at 96 dots per inch. The outer size includes frame and title bar.
constexpr TBounds kForm1Bounds = {421, 248, 370, 469};
constexpr std::string_view kFontName = "MS Sans Serif";
constexpr int kWindowFontHeight = 13;
// The height of a line of text in the window's font that the layout was drawn for.
constexpr int kDesignTextHeight = 16;

using TField = std::variant<TLabel* TForm1::*, TEdit* TForm1::*, TButton* TForm1::*>;

// One control as a form file lists it: the field it is bound to (which gives its kind), its bounds
// in the client area, its caption (a label's or button's text; edit boxes start empty) and its
// own font height, 0 for the window's font. Captions are exact, padding spaces included.
struct TControlRow {
  std::string_view Name;
  TField Field;
  int Left, Top, Width, Height;
  std::string_view Caption;
  int FontHeight;
  bool Bold;
};

constexpr TControlRow kForm1Controls[] = {
    //  name       field            left  top width  h  caption                                        font  bold
    {"Label1",  &TForm1::Label1,    0,   8, 347, 24, "  单级离心清水泵效率(国家标准)          ", 19, true},
    {"Label12", &TForm1::Label12, 112,  40,  82, 16, " (ns=20~300)  ",  0, false},
    {"Label2",  &TForm1::Label2,   16,  72, 160, 20, " 请输入泵的流量：       ", 16, false},
    {"Edit1",   &TForm1::Edit1,   192,  72,  65, 24, "",  0, false},
    {"Label3",  &TForm1::Label3,  280,  72,  55, 20, "  m3/h   ", 16, false},
    {"Label4",  &TForm1::Label4,   16, 120, 164, 20, " 请输入泵的扬程：不同", 16, false},
    {"Edit2",   &TForm1::Edit2,   192, 120,  65, 24, "",  0, false},
    {"Label5",  &TForm1::Label5,  288, 120,  21, 20, " m ", 16, false},
    {"Label6",  &TForm1::Label6,   16, 168, 164, 20, " 请输入泵的转速：        ", 16, false},
    {"Edit3",   &TForm1::Edit3,   192, 168,  65, 24, "",  0, false},
    {"Label7",  &TForm1::Label7,  280, 168,  50, 20, "  r/min  ", 16, false},
    {"Label8",  &TForm1::Label8,    8, 208, 343, 16, "_________________________________________________",  0, false},
    {"Button1", &TForm1::Button1, 136, 248,  81, 33, "确定", 19, false},
    {"Label9",  &TForm1::Label9,   16, 304, 160, 20, " 该泵的比转速为：       ", 16, false},
    {"Edit4",   &TForm1::Edit4,   192, 304,  65, 24, "",  0, false},
    {"Label10", &TForm1::Label10,  16, 352, 220, 20, " 该泵的国家标准效率为：          ", 16, false},
    {"Edit5",   &TForm1::Edit5,   240, 352,  65, 24, "",  0, false},
    {"Label11", &TForm1::Label11, 312, 352,  22, 20, " % ", 16, false},
    {"Button2", &TForm1::Button2, 136, 392,  81, 33, "退出", 19, false},
};

// What a screen reader announces for each box and button. A box is named with its quantity and
// unit, described by its prompt (the caption of the label before it, without the padding, the
// colon that leads to the box, or the stray characters that follow in Label4), and bound to that
// label as its label.
struct TAccessibleRow {
  TField Control;
  TLabel* TForm1::*Label;  // null for a button
  std::string_view Name;   // empty: a button's name is its caption
  std::string_view Description;
};

constexpr TAccessibleRow kForm1Accessibility[] = {
    {&TForm1::Edit1, &TForm1::Label2, "流量 m3/h", "请输入泵的流量"},
    {&TForm1::Edit2, &TForm1::Label4, "扬程 m", "请输入泵的扬程"},
    {&TForm1::Edit3, &TForm1::Label6, "转速 r/min", "请输入泵的转速"},
    {&TForm1::Edit4, &TForm1::Label9, "比转速", "该泵的比转速为"},
    {&TForm1::Edit5, &TForm1::Label10, "国家标准效率 %", "该泵的国家标准效率为"},
    {&TForm1::Button1, nullptr, "", "计算比转速和国家标准效率"},
    {&TForm1::Button2, nullptr, "", "退出程序"},
};

// What a screen reader is told once a rating has written its results: both of them, with their
// quantities and the efficiency's unit.
std::string ResultsAnnouncement(const TRatingTexts& Result) {
  std::string text = "比转速 " + Result.SpecificSpeed + "，国家标准效率 " + Result.Efficiency;
  if (Result.Efficiency != kOutOfRangeText) text += " %";
  return text;
}

template <class TControlClass>
void CreateFromRow(TForm1& form, const TControlRow& row, TControlClass* TForm1::*field) {
  TControlClass* control = form.CreateControl<TControlClass>(std::string(row.Name));
  form.*field = control;
  control->SetBounds({row.Left, row.Top, row.Width, row.Height});
  if (row.FontHeight != 0) control->SetFont({std::string(kFontName), row.FontHeight, row.Bold});
  if constexpr (!std::is_same_v<TControlClass, TEdit>) control->SetCaption(row.Caption);
}

TControl& ControlOf(TForm1& form, const TField& field) {
  return std::visit([&](auto member) -> TControl& { return *(form.*member); }, field);
}

}  // namespace

TForm1::TForm1() : TForm("Form1", kForm1Bounds) {
  SetFont({std::string(kFontName), kWindowFontHeight, false});
  for (const TControlRow& row : kForm1Controls)
    std::visit([&](auto field) { CreateFromRow(*this, row, field); }, row.Field);
  // Fitted to the screen as soon as the layout is read, before anything else is asked of the
  // controls.
  ScaleForScreen(kDesignTextHeight);

  for (const TAccessibleRow& row : kForm1Accessibility) {
    TControl& control = ControlOf(*this, row.Control);
    if (!row.Name.empty()) control.SetAccessibleName(row.Name);
    if (row.Label != nullptr) (this->*row.Label)->SetFocusControl(control);
    control.SetAccessibleDescription(row.Description);
  }
  // The rule of underscores is drawing, not text to read out.
  Label8->SetDecorative();
  // The result boxes are narrower than their fifteen digits: hovering shows the whole result.
  Edit4->SetWholeTextHint(true);
  Edit5->SetWholeTextHint(true);

  Button1->OnClick = [this](TObject& Sender) { Button1Click(Sender); };
  Button2->OnClick = [this](TObject& Sender) { Button2Click(Sender); };
  OnCloseQuery = [this](TObject& Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };

  TControl* const tab_order[] = {Edit1, Edit2, Edit3, Button1, Edit4, Edit5, Button2};
  SetTabOrder(tab_order);
  SetActiveControl(*Edit1);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click(TObject& /*Sender*/) {
  const TRatingTexts result = Calculate(Edit1->Text(), Edit2->Text(), Edit3->Text());
  Edit4->SetText(result.SpecificSpeed);
  Edit5->SetText(result.Efficiency);
  // The results change away from the focus, which stays on the button: tell a screen reader.
  Announce(ResultsAnnouncement(result));
}

void TForm1::Button2Click(TObject& /*Sender*/) { Close(); }

void TForm1::FormCloseQuery(TObject& /*Sender*/, bool& CanClose) {
  if (MessageDlg("确实要退出程序吗？", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) ==
      TModalResult::mrCancel)
    CanClose = false;
}
