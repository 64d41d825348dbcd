// SPDX-License-Identifier: MIT
// What the toolkit's face tests share: an application on the fake backend for every test, with the
// fake system cleared before and after, and ways to reach the fake objects behind the face's.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/toolkit/application.h"
#include "platform/toolkit/forms.h"
#include "tests/toolkit/fake_backend.h"

namespace face_test {

inline fake::TFakeForm& FakeOf(const toolkit::TForm& Form) { return static_cast<fake::TFakeForm&>(Form.Native()); }
inline fake::TFakeLabel& FakeOf(const toolkit::TLabel* Label) { return dynamic_cast<fake::TFakeLabel&>(Label->Native()); }
inline fake::TFakeEdit& FakeOf(const toolkit::TEdit* Edit) { return dynamic_cast<fake::TFakeEdit&>(Edit->Native()); }
inline fake::TFakeButton& FakeOf(const toolkit::TButton* Button) {
  return dynamic_cast<fake::TFakeButton&>(Button->Native());
}

// A window drawn at 96 dpi for a 16-pixel line, as the rating window is: a label, a box and a
// button.
class TTestForm : public toolkit::TForm {
 public:
  TTestForm() {
    SetCaption("Test");
    SetBounds({421, 248, 370, 469});
    SetFont({"MS Sans Serif", 13, false});
    Label = CreateControl<toolkit::TLabel>("Label");
    Label->SetBounds({16, 72, 20, 20});
    Label->SetCaption(" 流量：   ");
    Edit = CreateControl<toolkit::TEdit>("Edit");
    Edit->SetBounds({192, 72, 65, 24});
    Button = CreateControl<toolkit::TButton>("Button");
    Button->SetBounds({136, 248, 81, 33});
    Button->SetCaption("确定");
  }
  // Lays the window out for the fake screen, as a form does once its controls are in place.
  void FitToScreen() { ScaleForScreen(16); }

  toolkit::TLabel* Label;
  toolkit::TEdit* Edit;
  toolkit::TButton* Button;
};

class FakeApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::System() = {};
    application_ = std::make_unique<toolkit::TApplication>(argc_, argv_);
  }
  void TearDown() override {
    application_.reset();
    fake::System() = {};
  }

  toolkit::TApplication& App() { return *application_; }
  static fake::TFakeApplication& FakeApp() { return *fake::System().Application; }
  static const std::vector<toolkit::TDialogRequest>& Dialogs() { return fake::System().Dialogs; }

 private:
  int argc_ = 1;
  char arg0_[16] = "face_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<toolkit::TApplication> application_;
};

}  // namespace face_test
