// SPDX-License-Identifier: MIT
// What the Qt backend adds to the toolkit's face (whose rules tests/toolkit tests on a fake
// backend), on a small form of its own: the executable's name and the platform's lower-casing,
// clicks and the close box reaching the face, an error past every handler caught in the event
// delivery, and what screen readers and the pointer get beyond the widgets themselves.
#include <QAccessible>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/text_rules.h"
#include "tests/toolkit/keyboard_rules.h"
#include "tests/window/window_test_support.h"

namespace {

using toolkit::TButton;
using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TEdit;
using toolkit::TLabel;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::testing::TDialogScript;
using window_test::Widget;

class TTestForm : public toolkit::TForm {
 public:
  TTestForm() {
    SetCaption("Test");
    SetBounds({100, 100, 300, 200});
    SetFont({"MS Sans Serif", 13, false});
    Edit = CreateControl<TEdit>("Edit");
    Edit->SetBounds({10, 10, 100, 24});
    Button = CreateControl<TButton>("Button");
    Button->SetBounds({10, 50, 80, 30});
    Button->SetCaption("Go");
  }
  TEdit* Edit;
  TButton* Button;
};

class Toolkit : public window_test::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    form_ = std::make_unique<TTestForm>();
    ShowActive(*form_);
  }
  void TearDown() override {
    form_.reset();
    ApplicationTest::TearDown();
  }
  TTestForm& Form() { return *form_; }
  void ClickButton() { QTest::mouseClick(Widget<QPushButton>(Form().Button), Qt::LeftButton); }

  TDialogRequest ErrorBox(const std::string& text) {
    return {App().Title(), TDialogIcon::Stop, text, {TMsgDlgBtn::mbOK}, TModalResult::mrOk,
            toolkit::TDialogStyle::SystemBox};
  }

 private:
  std::unique_ptr<TTestForm> form_;
};

TEST_F(Toolkit, TheApplicationTitleComesFromTheExecutable) { EXPECT_EQ(App().Title(), "toolkit_tests"); }

TEST_F(Toolkit, TheTitleIsLowerCasedPastAscii) {
  EXPECT_EQ(toolkit::ApplicationTitle("/usr/bin/ÉCLAIR"), "Éclair");
  EXPECT_EQ(toolkit::ApplicationTitle("/usr/bin/ÅÅ"), "Åå");
}

TEST_F(Toolkit, AClickOnTheButtonRunsItsHandler) {
  int clicks = 0;
  Form().Button->OnClick = [&](toolkit::TObject&) { ++clicks; };
  ClickButton();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Toolkit, TheCloseBoxAndCloseAskTheCloseQueryAndAnAgreedCloseHidesTheWindow) {
  int asked = 0;
  bool agree = false;
  Form().OnCloseQuery = [&](toolkit::TObject&, bool& CanClose) {
    ++asked;
    CanClose = agree;
  };
  EXPECT_FALSE(Form().Close());
  // The window manager's close box reaches the window as a close event on its native window.
  QCloseEvent close_box;
  QCoreApplication::sendEvent(window_test::NativeWindow(Form())->windowHandle(), &close_box);
  EXPECT_FALSE(close_box.isAccepted());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Form().Visible());

  agree = true;
  EXPECT_TRUE(Form().Close());
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(Form().Visible());
}

// An object whose event handler lets an error escape straight into the toolkit's event delivery.
class TThrowingObject : public QObject {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("escaped from an event");
    return QObject::event(event);
  }
};

TEST_F(Toolkit, TheApplicationCatchesWhatNoHandlerGuardCaught) {
  TDialogScript script({TModalResult::mrOk});
  TThrowingObject object;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0], ErrorBox("escaped from an event."));
}

TEST_F(Toolkit, EditTextRoundTripsUtf8WithoutALengthLimit) {
  const std::string long_text(40000, '7');
  for (const std::string& text : {std::string("泵 50,5 m³/h"), long_text, std::string()}) {
    SCOPED_TRACE(text.substr(0, 20));
    Form().Edit->SetText(text);
    EXPECT_EQ(Form().Edit->Text(), text);
  }
  // Typing goes on past the 32767 characters where a box would stop by default.
  QLineEdit* edit = Widget<QLineEdit>(Form().Edit);
  Form().Edit->SetText(std::string(32767, '1'));
  edit->end(false);
  QTest::keyClicks(edit, "234");
  EXPECT_EQ(Form().Edit->Text(), std::string(32767, '1') + "234");
}

TEST_F(Toolkit, ALongTextShowsItsBeginning) {
  QLineEdit* edit = Widget<QLineEdit>(Form().Edit);
  Form().Edit->SetText("131.902223743555131.902223743555");
  EXPECT_EQ(edit->cursorPosition(), 0);
}

// ---- Keys ------------------------------------------------------------------------------------

class QtKeyboard final : public keyboard_rules::TKeyboard {
 public:
  void Press(keyboard_rules::TKey Key) override {
    using keyboard_rules::TKey;
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    switch (Key) {
      case TKey::Tab: QTest::keyClick(focus, Qt::Key_Tab); break;
      case TKey::ShiftTab: QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case TKey::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
      case TKey::Space: QTest::keyClick(focus, Qt::Key_Space); break;
      case TKey::Esc: QTest::keyClick(focus, Qt::Key_Escape); break;
    }
  }
  keyboard_rules::TSelection Selection(const toolkit::TEdit& Edit) override {
    const QLineEdit* edit = Widget<QLineEdit>(&Edit);
    const auto caret = static_cast<std::size_t>(edit->cursorPosition());
    if (!edit->hasSelectedText()) return {caret, caret};
    const auto start = static_cast<std::size_t>(edit->selectionStart());
    const auto end = static_cast<std::size_t>(edit->selectionEnd());
    return {caret == start ? end : start, caret};
  }
  bool ShowsBeginning(const toolkit::TEdit& Edit) override {
    return window_test::ShowsBeginning(Widget<QLineEdit>(&Edit));
  }
};

class Keys : public window_test::ApplicationTest {};

TEST_F(Keys, TheWindowKeepsTheFormsKeyboardRules) {
  keyboard_rules::TKeyForm form;
  ShowActive(form);
  QtKeyboard keys;
  keyboard_rules::ExpectKeyboardRules(form, keys);
}

// ---- What screen readers and the pointer get -------------------------------------------------

TEST_F(Toolkit, ADecorativeLabelIsAnUnnamedSeparatorAndLooksTheSame) {
  auto* rule = Form().CreateControl<toolkit::TLabel>("Rule");
  auto* caption = Form().CreateControl<toolkit::TLabel>("Caption");
  for (toolkit::TLabel* label : {rule, caption}) label->SetCaption("__________");
  rule->SetDecorative();

  QAccessibleInterface* decorative = QAccessible::queryAccessibleInterface(Widget<QLabel>(rule));
  EXPECT_EQ(decorative->role(), QAccessible::Separator);
  EXPECT_EQ(decorative->text(QAccessible::Name), "");
  QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(Widget<QLabel>(caption));
  EXPECT_EQ(plain->role(), QAccessible::StaticText);
  EXPECT_EQ(plain->text(QAccessible::Name), "__________");
  EXPECT_EQ(rule->Caption(), "__________");
  EXPECT_EQ(Widget<QLabel>(rule)->text(), "__________");
}

TEST_F(Toolkit, AWholeTextHintShowsTheTextOnlyWhileTheBoxIsTooNarrowForIt) {
  struct Case {
    const char* What;
    bool Hint;
    const char* Text;
    const char* Tooltip;
  };
  const Case cases[] = {
      {"fifteen digits in a 65-pixel box", true, "131.902223743555", "131.902223743555"},
      {"a text that fits", true, "0", ""},
      {"an empty box", true, "", ""},
      {"a long text in a box without the hint", false, "131.902223743555", ""},
  };
  QLineEdit* edit = Widget<QLineEdit>(Form().Edit);
  Form().Edit->SetBounds({10, 10, 65, 24});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Form().Edit->SetWholeTextHint(c.Hint);
    Form().Edit->SetText(c.Text);
    EXPECT_EQ(window_test::TooltipOnRest(edit), QString::fromUtf8(c.Tooltip));
    // The box itself stays as it is, and its own tooltip, which a screen reader would take for its
    // description, stays empty.
    EXPECT_EQ(edit->width(), 65);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(edit->toolTip(), "");
  }
  // Whether the text fits is decided by the box's width at the time.
  Form().Edit->SetWholeTextHint(true);
  Form().Edit->SetText("131.902223743555");
  Form().Edit->SetBounds({10, 10, 250, 24});
  EXPECT_EQ(window_test::TooltipOnRest(edit), "");
}

TEST_F(Toolkit, RestingThePointerOnATooNarrowBoxShowsItsWholeText) {
  QLineEdit* edit = Widget<QLineEdit>(Form().Edit);
  Form().Edit->SetBounds({10, 10, 65, 24});
  Form().Edit->SetWholeTextHint(true);
  Form().Edit->SetText("74.8959607052133");
  QTest::mouseMove(edit, edit->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
  EXPECT_EQ(QToolTip::text(), "74.8959607052133");
  QToolTip::hideText();
}

TEST_F(Toolkit, AnAnnouncementIsOneNotificationAndTheFocusStaysWhereItWas) {
  QPushButton* button = Widget<QPushButton>(Form().Button);
  button->setFocus(Qt::TabFocusReason);
  window_test::TNotificationWatch notifications;
  // The same message twice is told twice: each announcement is news of its own.
  for (const char* message : {"比转速 131.902223743555", "比转速 131.902223743555", "another"}) {
    SCOPED_TRACE(message);
    notifications.Clear();
    Form().Announce(message);
    EXPECT_EQ(notifications.Shown().size(), 1u);
    if (notifications.Shown().empty()) continue;
    EXPECT_EQ(notifications.Shown().back().Name, QString::fromUtf8(message));
    EXPECT_EQ(QApplication::focusWidget(), button);
    // It takes no room and no input, stands outside the controls' client area and does not stay
    // showing.
    QWidget* notice = notifications.Shown()[0].Widget;
    EXPECT_TRUE(notice->size().isEmpty());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(window_test::NativeWindow(Form())->Client()->isAncestorOf(notice));
    EXPECT_EQ(notice->window(), window_test::NativeWindow(Form()));
  }
}

// ---- The first show ------------------------------------------------------------------------

// Records a widget's width the first time it is drawn.
class TFirstPaintWidth final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && Width < 0) Width = static_cast<QWidget*>(watched)->width();
    return false;
  }
  int Width = -1;
};

class FirstShow : public window_test::ApplicationTest {};

// Labels are fitted to their captions on the window's first show, after the window itself is
// shown; the user must still never see one unfitted: its first drawing has the fitted width.
TEST_F(FirstShow, ALabelIsFirstDrawnFittedToItsCaption) {
  TTestForm form;
  TLabel* label = form.CreateControl<TLabel>("Label");
  label->SetBounds({10, 100, 5, 20});
  label->SetCaption("A caption far wider than five pixels");
  TFirstPaintWidth first_paint;
  window_test::NativeWidget(*label)->installEventFilter(&first_paint);
  ShowActive(form);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first_paint.Width >= 0; }));
  EXPECT_GT(label->Bounds().Width, 5);
  EXPECT_EQ(first_paint.Width, label->Bounds().Width);
}

}  // namespace
