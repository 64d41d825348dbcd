// SPDX-License-Identifier: MIT
// The keys a form keeps on every backend (native.h's contract), as one list of steps that the fake
// backend, Qt and Win32 are each run through: Tab and Shift+Tab through the tab order, round at
// both ends, selecting the whole text of a box entered with its beginning in view; Enter or Space
// on a focused button pressing it; Enter and Esc in a box doing nothing. Each backend's test
// gives the keys and reads the boxes its own way (TKeyboard).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/toolkit/forms.h"

namespace keyboard_rules {

enum class TKey { Tab, ShiftTab, Enter, Space, Esc };

// Where a box's selection starts (the anchor) and where its caret is, in characters.
struct TSelection {
  std::size_t Anchor = 0;
  std::size_t Caret = 0;
  friend bool operator==(const TSelection&, const TSelection&) = default;
};

inline std::ostream& operator<<(std::ostream& Out, const TSelection& Selection) {
  return Out << "anchor " << Selection.Anchor << ", caret " << Selection.Caret;
}

// How a backend's test presses keys in the form and reads a box.
class TKeyboard {
 public:
  // Presses Key with the focus where it is, and lets the window handle it.
  virtual void Press(TKey Key) = 0;
  virtual TSelection Selection(const toolkit::TEdit& Edit) = 0;
  // Whether the box shows the first character of its text at its left edge.
  virtual bool ShowsBeginning(const toolkit::TEdit& Edit) = 0;

 protected:
  ~TKeyboard() = default;
};

// Two boxes, a button and a box, in that tab order, each box narrower than its text, as the
// rating window's result boxes are.
class TKeyForm : public toolkit::TForm {
 public:
  static constexpr const char* kText = "131.902223743555";

  TKeyForm() {
    SetCaption("Keys");
    SetBounds({100, 100, 300, 240});
    SetFont({"MS Sans Serif", 13, false});
    First = CreateControl<toolkit::TEdit>("First");
    First->SetBounds({10, 10, 65, 24});
    Second = CreateControl<toolkit::TEdit>("Second");
    Second->SetBounds({10, 50, 65, 24});
    Button = CreateControl<toolkit::TButton>("Button");
    Button->SetBounds({10, 90, 80, 30});
    Button->SetCaption("Go");
    Last = CreateControl<toolkit::TEdit>("Last");
    Last->SetBounds({10, 140, 65, 24});
    for (toolkit::TEdit* edit : {First, Second, Last}) edit->SetText(kText);
    Button->OnClick = [this](toolkit::TObject&) { ++Presses; };
    OnCloseQuery = [this](toolkit::TObject&, bool& CanClose) {
      ++CloseQueries;
      CanClose = false;
    };
    toolkit::TControl* const order[] = {First, Second, Button, Last};
    SetTabOrder(order);
    SetActiveControl(*First);
  }

  toolkit::TEdit* First;
  toolkit::TEdit* Second;
  toolkit::TButton* Button;
  toolkit::TEdit* Last;
  int Presses = 0;
  int CloseQueries = 0;
};

// Runs Keys through the list on Form, shown with the focus in its first box.
inline void ExpectKeyboardRules(TKeyForm& Form, TKeyboard& Keys) {
  enum TAt { First, Second, Button, Last };
  struct TStep {
    const char* What;
    TKey Key;
    TAt Focus;
    int Presses;
  };
  const TStep steps[] = {
      {"Tab into the second box", TKey::Tab, Second, 0},
      {"Enter in a box", TKey::Enter, Second, 0},
      {"Esc in a box", TKey::Esc, Second, 0},
      {"Tab onto the button", TKey::Tab, Button, 0},
      {"Enter on the button", TKey::Enter, Button, 1},
      {"Space on the button", TKey::Space, Button, 2},
      {"Esc on the button", TKey::Esc, Button, 2},
      {"Tab into the last box", TKey::Tab, Last, 2},
      {"Tab round to the first box", TKey::Tab, First, 2},
      {"Shift+Tab round to the last box", TKey::ShiftTab, Last, 2},
      {"Shift+Tab back onto the button", TKey::ShiftTab, Button, 2},
      {"Shift+Tab into the second box", TKey::ShiftTab, Second, 2},
      {"Enter in a box entered by Shift+Tab", TKey::Enter, Second, 2},
  };
  toolkit::TControl* const controls[] = {Form.First, Form.Second, Form.Button, Form.Last};
  const std::string text = TKeyForm::kText;
  const TSelection whole{text.size(), 0};
  ASSERT_TRUE(Form.First->Focused());
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    Keys.Press(step.Key);
    ASSERT_TRUE(controls[step.Focus]->Focused());
    EXPECT_EQ(Form.Presses, step.Presses);
    EXPECT_EQ(Form.CloseQueries, 0);
    EXPECT_TRUE(Form.Visible());
    for (const toolkit::TEdit* edit : {Form.First, Form.Second, Form.Last}) EXPECT_EQ(edit->Text(), text);
    if (step.Focus == Button) continue;
    // A box entered by Tab or Shift+Tab, and one that Enter or Esc left alone: the whole text
    // selected from its end back to its start, the beginning in view.
    const auto* edit = static_cast<const toolkit::TEdit*>(controls[step.Focus]);
    EXPECT_EQ(Keys.Selection(*edit), whole);
    EXPECT_TRUE(Keys.ShowsBeginning(*edit));
  }
}

}  // namespace keyboard_rules
