// SPDX-License-Identifier: MIT
// The rating window: the duty's three input boxes, the "确定" button that rates the pump, the two
// result boxes, and the "退出" button; closing asks for confirmation first.
#pragma once

#include "platform/toolkit/forms.h"

class TForm1 : public toolkit::TForm {
 public:
  TForm1();
  ~TForm1() override;

  // The controls, in the order the window creates them.
  toolkit::TLabel* Label1 = nullptr;
  toolkit::TLabel* Label12 = nullptr;
  toolkit::TLabel* Label2 = nullptr;
  toolkit::TEdit* Edit1 = nullptr;
  toolkit::TLabel* Label3 = nullptr;
  toolkit::TLabel* Label4 = nullptr;
  toolkit::TEdit* Edit2 = nullptr;
  toolkit::TLabel* Label5 = nullptr;
  toolkit::TLabel* Label6 = nullptr;
  toolkit::TEdit* Edit3 = nullptr;
  toolkit::TLabel* Label7 = nullptr;
  toolkit::TLabel* Label8 = nullptr;
  toolkit::TButton* Button1 = nullptr;
  toolkit::TLabel* Label9 = nullptr;
  toolkit::TEdit* Edit4 = nullptr;
  toolkit::TLabel* Label10 = nullptr;
  toolkit::TEdit* Edit5 = nullptr;
  toolkit::TLabel* Label11 = nullptr;
  toolkit::TButton* Button2 = nullptr;

  // Rates the duty typed into Edit1..Edit3, writes the results into Edit4 and Edit5 and tells a
  // screen reader both. A text that is not a number or a rating that fails raises an error;
  // nothing is written then.
  void Button1Click(toolkit::TObject& Sender);
  // Asks the window to close, as its close box does.
  void Button2Click(toolkit::TObject& Sender);
  // The exit confirmation: CanClose turns false only when the answer is Cancel.
  void FormCloseQuery(toolkit::TObject& Sender, bool& CanClose);
};

// The rating window while it exists.
extern TForm1* Form1;
