// SPDX-License-Identifier: MIT
// The rating window through its widgets: the layout as drawn, keys and focus, calculations and
// their errors, the exit confirmation on every close request, and what a screen reader reads.
#include <QAccessible>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/toolkit/dialogs.h"
#include "tests/support/reference_duties.h"
#include "tests/window/window_test_support.h"
#include "ui/rating_window.h"

namespace {

using toolkit::TControl;
using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::testing::TDialogScript;
using window_test::Widget;

// The duty the window is typed most, with the texts it must show.
const test_support::TReferenceDuty& kExample = test_support::ExampleDuty();

// Every close path has to produce exactly this request. The tests compare whole requests with ==,
// so changing the title, icon, text, buttons, Cancel result or style here or in the program fails
// all the closing and log-off tests at once.
const TDialogRequest kConfirmation = {"Confirm", TDialogIcon::Question, "确实要退出程序吗？",
                                      {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, TModalResult::mrCancel,
                                      toolkit::TDialogStyle::Toolkit};

// The request expected from a failed calculation; the failures differ in their text alone. The
// title is also the one the real box shows in TheRealErrorBoxGivesTheFocusBackToTheButton, so the
// two have to change together.
TDialogRequest ErrorBox(const std::string& text) {
  return {"rating_window_tests", TDialogIcon::Stop, text, {TMsgDlgBtn::mbOK}, TModalResult::mrOk,
          toolkit::TDialogStyle::SystemBox};
}

// Gives each test a fresh, active TForm1 and two ways to reach it: through the toolkit's controls,
// to set and read texts, and through the Qt widgets beneath them, to send mouse and key events as
// a user would.
class RatingWindow : public window_test::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    form_ = std::make_unique<TForm1>();
    // The tests read QApplication::focusWidget(), which is null while no window of the program is
    // active, so the form is activated here and not merely shown.
    ShowActive(*form_);
  }
  void TearDown() override {
    // The form goes before the base class tears down. Left to the fixture's destructor, it would
    // outlive whatever ApplicationTest::TearDown() takes away.
    form_.reset();
    ApplicationTest::TearDown();
  }

  TForm1& Form() { return *form_; }
  QWidget* Window() { return window_test::NativeWindow(Form()); }
  // Edit and Button turn a toolkit control into its Qt widget. They are static because the control
  // alone determines the widget; the form is not consulted.
  static QLineEdit* Edit(toolkit::TEdit* edit) { return Widget<QLineEdit>(edit); }
  static QPushButton* Button(toolkit::TButton* button) { return Widget<QPushButton>(button); }
  static QWidget* Focused() { return QApplication::focusWidget(); }

  // Types into the boxes as a user does: a click into each, then the keys.
  void Type(const char* flow, const char* head, const char* speed) {
    const std::pair<toolkit::TEdit*, const char*> boxes[] = {{Form().Edit1, flow}, {Form().Edit2, head},
                                                             {Form().Edit3, speed}};
    for (const auto& [box, text] : boxes) {
      QTest::mouseClick(Edit(box), Qt::LeftButton);
      // Selecting all and deleting makes typing replace the old text instead of adding to it: "50"
      // typed over "abc" leaves "50". An empty text sends no keys after the Delete, so Type("",
      // "", "") leaves all three boxes empty.
      Edit(box)->selectAll();
      QTest::keyClick(Edit(box), Qt::Key_Delete);
      QTest::keyClicks(Edit(box), QString::fromUtf8(text));
    }
  }
  // The click is handled before this returns, so the results can be read on the next line. A duty
  // that fails opens its modal box inside this call, so a TDialogScript or a WhenModalIsUp handler
  // has to be in place beforehand.
  void Calculate() { QTest::mouseClick(Button(Form().Button1), Qt::LeftButton); }

 private:
  std::unique_ptr<TForm1> form_;
};

// ---- The layout ------------------------------------------------------------------------------

// The window as drawn, at 96 dots per inch for a window font whose line of text is 16 pixels.
struct DrawnControl {
  // Compared with the widget's objectName(), and used as the trace text when a check on this row
  // fails.
  const char* Name;
  const char* Class;
  // In pixels of the original drawing, relative to the client area. They pass through Scaled()
  // before being compared with real geometry.
  int Left, Top, Width, Height;
  const char* Caption;  // a label's or button's text; edit boxes start empty
  int FontHeight;       // 0: the window's font
  bool Bold;
};

// The rows stand in the order the form creates its controls, because the layout test pairs row i
// with child i; a control added to the form needs its row at the same place. Leading and trailing
// spaces belong to the captions and are compared exactly, though trailing ones do not count
// towards a label's needed width.
const DrawnControl kDrawn[] = {
    {"Label1", "QLabel", 0, 8, 347, 24, "  单级离心清水泵效率(国家标准)          ", 19, true},
    {"Label12", "QLabel", 112, 40, 82, 16, " (ns=20~300)  ", 0, false},
    {"Label2", "QLabel", 16, 72, 160, 20, " 请输入泵的流量：       ", 16, false},
    {"Edit1", "QLineEdit", 192, 72, 65, 24, "", 0, false},
    {"Label3", "QLabel", 280, 72, 55, 20, "  m3/h   ", 16, false},
    {"Label4", "QLabel", 16, 120, 164, 20, " 请输入泵的扬程：不同", 16, false},
    {"Edit2", "QLineEdit", 192, 120, 65, 24, "", 0, false},
    {"Label5", "QLabel", 288, 120, 21, 20, " m ", 16, false},
    {"Label6", "QLabel", 16, 168, 164, 20, " 请输入泵的转速：        ", 16, false},
    {"Edit3", "QLineEdit", 192, 168, 65, 24, "", 0, false},
    {"Label7", "QLabel", 280, 168, 50, 20, "  r/min  ", 16, false},
    {"Label8", "QLabel", 8, 208, 343, 16, "_________________________________________________", 0, false},
    {"Button1", "QPushButton", 136, 248, 81, 33, "确定", 19, false},
    {"Label9", "QLabel", 16, 304, 160, 20, " 该泵的比转速为：       ", 16, false},
    {"Edit4", "QLineEdit", 192, 304, 65, 24, "", 0, false},
    {"Label10", "QLabel", 16, 352, 220, 20, " 该泵的国家标准效率为：          ", 16, false},
    {"Edit5", "QLineEdit", 240, 352, 65, 24, "", 0, false},
    {"Label11", "QLabel", 312, 352, 22, 20, " % ", 16, false},
    {"Button2", "QPushButton", 136, 392, 81, 33, "退出", 19, false},
};

// Builds the font the form is expected to ask for. Where the family is not installed Qt
// substitutes another, guided by the style hint, and asking in the same way here makes Scaled()
// measure the same substitute. A size in pixels keeps the screen's dots per inch out of the
// result.
QFont RequestedFont(int pixels, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The layout is scaled by the height of a line in the window's font over 16, the height it was
// drawn for; the offscreen screen has 96 dots per inch, so the font itself is not scaled first.
int Scaled(int value) {
  // 13 is the window font's pixel size, the one the layout test also uses for rows whose
  // FontHeight is 0. If a line of it is 20 pixels high, a drawn Left of 192 becomes 192 * 20 / 16
  // = 240; at 16 pixels the drawn numbers hold unchanged.
  const int line = QFontMetrics(RequestedFont(13, false)).height();
  return toolkit::MulDiv(value, line, 16);
}

// Removes spaces at the end and keeps those in front, which shift the visible text to the right
// and so count towards its width: "  m3/h   " becomes "  m3/h". A text of spaces alone becomes
// empty, which ends the loop.
QString WithoutTrailingSpaces(QString text) {
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

// The caption is read differently from each kind of widget, so the kinds are tried in turn. The
// argument has to be a label, a push button or a line edit: whatever is neither of the first two
// is taken for a line edit.
QString CaptionOf(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<const QPushButton*>(widget)) return button->text();
  return qobject_cast<const QLineEdit*>(widget)->text();
}

TEST_F(RatingWindow, ControlsStandAsDrawnWithTheirCaptionsAndFonts) {
  // Direct children are the controls themselves; a deeper search would add the widgets Qt creates
  // inside them and upset the count and the pairing by index.
  const QList<QWidget*> widgets = window_test::NativeWindow(Form())->Client()->findChildren<QWidget*>(
      QString(), Qt::FindDirectChildrenOnly);
  // An ASSERT, not an EXPECT, because the loop below indexes the list up to 18 and would read past
  // the end of a shorter one.
  ASSERT_EQ(widgets.size(), 19);
  for (int i = 0; i < 19; ++i) {
    const DrawnControl& drawn = kDrawn[i];
    SCOPED_TRACE(drawn.Name);
    QWidget* widget = widgets[i];  // created in the order drawn
    EXPECT_EQ(widget->objectName(), drawn.Name);
    EXPECT_TRUE(widget->inherits(drawn.Class)) << widget->metaObject()->className();
    EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(drawn.Caption));

    const QRect r = widget->geometry();
    EXPECT_EQ(r.x(), Scaled(drawn.Left));
    EXPECT_EQ(r.y(), Scaled(drawn.Top));
    EXPECT_EQ(r.height(), Scaled(drawn.Height));
    if (widget->inherits("QLabel")) {
      // A label is as drawn, or wider where the substituted font needs it to show the whole caption.
      const int needed =
          static_cast<int>(std::ceil(QFontMetricsF(widget->font()).horizontalAdvance(WithoutTrailingSpaces(CaptionOf(widget)))));
      // The advance is rounded up so that no fraction of a pixel is cut. With a scaled width of
      // 160, an advance of 171.2 expects 172, while an advance of 150 leaves the label at 160.
      EXPECT_EQ(r.width(), std::max(Scaled(drawn.Width), needed));
    } else {
      EXPECT_EQ(r.width(), Scaled(drawn.Width));
    }

    const QFont font = widget->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_EQ(font.pixelSize(), Scaled(drawn.FontHeight != 0 ? drawn.FontHeight : 13));
    EXPECT_EQ(font.bold(), drawn.Bold);
    EXPECT_TRUE(widget->isVisible());
  }
}

TEST_F(RatingWindow, FieldsAreBoundToTheirControls) {
  const std::pair<const TControl*, const char*> fields[] = {
      {Form().Label1, "Label1"}, {Form().Label12, "Label12"}, {Form().Label2, "Label2"}, {Form().Edit1, "Edit1"},
      {Form().Label3, "Label3"}, {Form().Label4, "Label4"},   {Form().Edit2, "Edit2"},   {Form().Label5, "Label5"},
      {Form().Label6, "Label6"}, {Form().Edit3, "Edit3"},     {Form().Label7, "Label7"}, {Form().Label8, "Label8"},
      {Form().Button1, "Button1"}, {Form().Label9, "Label9"}, {Form().Edit4, "Edit4"}, {Form().Label10, "Label10"},
      {Form().Edit5, "Edit5"},   {Form().Label11, "Label11"}, {Form().Button2, "Button2"},
  };
  for (const auto& [control, name] : fields) {
    SCOPED_TRACE(name);
    // The null test stands first in the &&, so a field that was not bound fails under its own name
    // instead of being dereferenced.
    EXPECT_TRUE(control != nullptr && control->Name() == name);
  }
}

TEST_F(RatingWindow, WindowIsForm1At421And248WithTheDrawnOuterSizeOnButtonFace) {
  EXPECT_EQ(Window()->windowTitle(), "Form1");
  // The outer rectangle is compared unscaled, unlike the controls inside it: the window keeps its
  // drawn position and size whatever the height of the font's line, and scroll bars make up for
  // any lack of room.
  EXPECT_EQ(Window()->frameGeometry(), QRect(421, 248, 370, 469));
  EXPECT_EQ(Window()->font().family(), "MS Sans Serif");
  EXPECT_EQ(Window()->font().pixelSize(), Scaled(13));
  auto* window = window_test::NativeWindow(Form());
  // These three surfaces lie on top of each other, and each has to paint the button colour itself,
  // or a patch of another colour would show where it is exposed. The cast gives the list's
  // elements one common type, which a braced list in a range-for needs.
  for (QWidget* surface : {static_cast<QWidget*>(window), window->ScrollArea()->viewport(), window->Client()}) {
    EXPECT_EQ(surface->backgroundRole(), QPalette::Button) << surface->objectName().toStdString();
    EXPECT_TRUE(surface->autoFillBackground());
  }
}

TEST_F(RatingWindow, EveryCaptionIsVisibleUpToItsLastCharacter) {
  for (const QLabel* label : window_test::NativeWindow(Form())->Client()->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QString visible = WithoutTrailingSpaces(label->text());
    EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(visible), label->width());
  }
  // The closing characters of Label4 stand between its colon and Edit2.
  const QRect label4 = Widget<QLabel>(Form().Label4)->geometry();
  // Labels may grow to fit the substituted font, and this sets the limit for Label4: x + width is
  // the first pixel past it. As drawn that is 16 + 164 = 180, leaving 12 pixels before Edit2 at
  // 192.
  EXPECT_LE(label4.x() + label4.width(), Edit(Form().Edit2)->x());
}

TEST_F(RatingWindow, ScrollBarsAppearOnlyWhenTheClientAreaIsSmallerThanTheControls) {
  auto* window = window_test::NativeWindow(Form());
  QScrollArea* scroll = window->ScrollArea();
  QRect extent;
  for (QWidget* child : window->Client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    extent |= child->geometry();
  // QRect::right() and bottom() name the last pixel inside the rectangle, so one is added to get a
  // size counted from 0. With nothing scaled or widened, Label8 ends at pixel 350 and Button2 at
  // 424, which makes the needed area 351 x 425.
  const QSize needed(extent.right() + 1, extent.bottom() + 1);
  EXPECT_EQ(window->Client()->size(), needed);

  struct Case {
    QSize Client;
    bool Horizontal, Vertical;
  };
  // The spare 40 pixels have to be more than a scroll bar's thickness. They isolate one direction:
  // a bar along the short side then still leaves enough room for the other side and does not call
  // up the second bar.
  const Case cases[] = {
      {window->size(), false, false},
      {needed, false, false},
      {QSize(needed.width() - 1, needed.height() + 40), true, false},
      {QSize(needed.width() + 40, needed.height() - 1), false, true},
      {needed - QSize(1, 0), true, true},  // the horizontal bar takes the room the controls need below
      {QSize(200, 200), true, true},
  };
  for (const Case& c : cases) {
    window->resize(c.Client);
    // Lets the resize reach the scroll area's layout, which decides on the bars, before their
    // visibility is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.Horizontal) << c.Client.width() << "x" << c.Client.height();
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.Vertical) << c.Client.width() << "x" << c.Client.height();
  }
  // A scroll area that accepted the focus would be an extra stop among the controls when tabbing,
  // and would take the focus on a click beside them.
  EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
}

// ---- Keys and focus --------------------------------------------------------------------------

TEST_F(RatingWindow, TabAndShiftTabFollowTheTabOrderAroundTheWindow) {
  EXPECT_EQ(Focused(), Edit(Form().Edit1));
  // The list starts with the box after Edit1 and ends with Edit1 itself, so the forward loop also
  // proves that Tab wraps from Button2 to the first box.
  const std::vector<QWidget*> order = {Edit(Form().Edit2),   Edit(Form().Edit3), Button(Form().Button1),
                                       Edit(Form().Edit4),   Edit(Form().Edit5), Button(Form().Button2),
                                       Edit(Form().Edit1)};
  for (QWidget* next : order) {
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), next) << next->objectName().toStdString();
  }
  // The focus rests on Edit1, the list's last entry, so the walk back starts one entry earlier, at
  // Button2, and ends at Edit2. The two steps after the loop reach Edit1 and then wrap to Button2
  // again.
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), *it) << (*it)->objectName().toStdString();
  }
  QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), Edit(Form().Edit1));
  QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), Button(Form().Button2));
}

TEST_F(RatingWindow, TabSelectsTheWholeTextOfTheBoxItEntersAndAClickDoesNot) {
  toolkit::TEdit* const boxes[] = {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5};
  // All five boxes get a text, the result boxes included, because an empty box has nothing to
  // select and would hide the difference between Tab and a click. Each text holds its box's name,
  // so a selection in the wrong box is noticed.
  for (toolkit::TEdit* box : boxes) box->SetText(box->Name() + " text");

  QTest::keyClick(Focused(), Qt::Key_Tab);  // Edit1 to Edit2
  EXPECT_EQ(Edit(Form().Edit2)->selectedText(), "Edit2 text");
  QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Edit(Form().Edit1)->selectedText(), "Edit1 text");
  for (int i = 0; i < 5; ++i) QTest::keyClick(Focused(), Qt::Key_Tab);  // to Edit5 past Button1 and Edit4
  EXPECT_EQ(Focused(), Edit(Form().Edit5));
  EXPECT_EQ(Edit(Form().Edit5)->selectedText(), "Edit5 text");

  QLineEdit* edit4 = Edit(Form().Edit4);
  QTest::mouseClick(edit4, Qt::LeftButton, {}, QPoint(5, edit4->height() / 2));
  EXPECT_EQ(Focused(), edit4);
  EXPECT_FALSE(edit4->hasSelectedText());
}

TEST_F(RatingWindow, TabbingThroughTheResultsLeavesBothShowingTheirBeginning) {
  Form().Edit1->SetText("50");
  Form().Edit2->SetText("20");
  Form().Edit3->SetText("2900");
  // The calculation is started from the keyboard so that the focus stands on Button1, from which
  // three Tabs lead through Edit4 and Edit5 to Button2.
  Button(Form().Button1)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Focused(), Qt::Key_Return);
  ASSERT_EQ(Form().Edit4->Text(), "131.902223743555");
  for (int i = 0; i < 3; ++i) QTest::keyClick(Focused(), Qt::Key_Tab);  // through Edit4 and Edit5 to Button2
  EXPECT_EQ(Focused(), Button(Form().Button2));
  // Selecting a whole text puts the cursor at its end, which scrolls a long result so that its
  // first digits leave the box. Here both boxes have been entered and left, and must have returned
  // to their beginning.
  for (QLineEdit* edit : {Edit(Form().Edit4), Edit(Form().Edit5)}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_TRUE(window_test::ShowsBeginning(edit));
  }
  QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Edit(Form().Edit5)->selectedText(), "74.8959607052133");
  // The harder case: Edit5 has the focus and its whole text is selected, and it must still show
  // its first digits.
  EXPECT_TRUE(window_test::ShowsBeginning(Edit(Form().Edit5)));
}

TEST_F(RatingWindow, EnterAndEscInABoxDoNothing) {
  // A script without answers. Any box that comes up is recorded in Shown(), which the test expects
  // to stay empty.
  TDialogScript script;
  // The duty is valid on purpose: a key that wrongly set off the calculation would fill Edit4 and
  // Edit5, which are checked to be empty below.
  Type("50", "20", "2900");
  for (toolkit::TEdit* box : {Form().Edit1, Form().Edit3, Form().Edit5}) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::mouseClick(Edit(box), Qt::LeftButton);
      QTest::keyClick(Edit(box), key);
    }
  }
  EXPECT_EQ(Form().Edit4->Text(), "");
  EXPECT_EQ(Form().Edit5->Text(), "");
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(Form().Visible());
  EXPECT_EQ(Form().Edit1->Text(), "50");
}

TEST_F(RatingWindow, EnterOrSpaceOnAFocusedButtonPressesIt) {
  const std::pair<Qt::Key, const char*> keys[] = {
      {Qt::Key_Return, "Return"}, {Qt::Key_Enter, "Enter"}, {Qt::Key_Space, "Space"}};
  for (const auto& [key, name] : keys) {
    SCOPED_TRACE(name);
    Type("50", "20", "2900");
    // Emptied for each key, as otherwise the result left by the previous key would let this one
    // pass without pressing anything.
    Form().Edit4->SetText("");
    Button(Form().Button1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(Form().Button1), key);
    EXPECT_EQ(Form().Edit4->Text(), kExample.SpecificSpeed);

    // Cancel keeps the window open, which the next key in the list needs.
    TDialogScript script({TModalResult::mrCancel});
    Button(Form().Button2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(Form().Button2), key);
    EXPECT_EQ(script.Shown(), std::vector<TDialogRequest>{kConfirmation});
    EXPECT_TRUE(Form().Visible());
  }
}

TEST_F(RatingWindow, EscInTheWindowDoesNotCloseIt) {
  TDialogScript script;
  for (QWidget* target : {static_cast<QWidget*>(Button(Form().Button1)), Window()})
    QTest::keyClick(target, Qt::Key_Escape);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(Form().Visible());
}

// ---- Calculating -----------------------------------------------------------------------------

TEST_F(RatingWindow, ConfirmButtonWritesBothResultsOfTheTypedDuty) {
  TDialogScript script;
  for (const test_support::TReferenceDuty& d : test_support::ReferenceDuties()) {
    SCOPED_TRACE(test_support::RowName(d));
    // Copied into strings because Type() takes null-terminated texts.
    const std::string flow(d.Flow), head(d.Head), speed(d.Speed);
    // A duty without a standard efficiency is still a successful calculation: Edit4 gets its
    // specific speed and Edit5 gets these words in place of a number, with no error box.
    const std::string efficiency = d.HasEfficiency() ? std::string(d.Efficiency) : "超出范围";
    Type(flow.c_str(), head.c_str(), speed.c_str());
    Calculate();
    EXPECT_EQ(Form().Edit4->Text(), d.SpecificSpeed);
    EXPECT_EQ(Form().Edit5->Text(), efficiency);
    Calculate();  // a second press writes the same again
    EXPECT_EQ(Form().Edit4->Text(), d.SpecificSpeed);
    EXPECT_EQ(Form().Edit5->Text(), efficiency);
    EXPECT_EQ(Form().Edit1->Text(), flow);
  }
  EXPECT_TRUE(script.Shown().empty());
}

struct Failure {
  const char* Flow;
  const char* Head;
  const char* Speed;
  const char* BoxText;
};

TEST_F(RatingWindow, AFailedCalculationShowsTheErrorBoxAndChangesNothing) {
  // The first row has two bad inputs and expects the box to name the flow, so the flow is
  // converted before the head. The third shows that the text is quoted as typed, leading space
  // included. A head of 0 fails because it is a divisor, and 1e400 is beyond the range of a
  // double, about 1.8e308.
  const Failure failures[] = {
      {"abc", "xyz", "2900", "'abc' is not a valid floating point value."},
      {"", "", "", "'' is not a valid floating point value."},
      {" 50 m", "20", "2900", "' 50 m' is not a valid floating point value."},
      {"50", "20", "1,5", "'1,5' is not a valid floating point value."},
      {"50", "0", "2900", "Floating point division by zero."},
      {"1e400", "20", "2900", "Floating point overflow."},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.Flow);
    // A good duty is calculated first in each round, so the result boxes hold known values. Only
    // then can the checks below tell results left alone from results cleared or overwritten by the
    // failure.
    Type("50", "20", "2900");
    Calculate();
    // Made after the good calculation, so Shown() holds just the box of the failing one; its OK
    // dismisses that box.
    TDialogScript script({TModalResult::mrOk});
    Type(f.Flow, f.Head, f.Speed);
    Calculate();
    EXPECT_EQ(script.Shown(), std::vector<TDialogRequest>{ErrorBox(f.BoxText)});
    EXPECT_EQ(Form().Edit4->Text(), kExample.SpecificSpeed);
    EXPECT_EQ(Form().Edit5->Text(), kExample.Efficiency);
    EXPECT_EQ(Form().Edit1->Text(), f.Flow);
    EXPECT_EQ(Form().Edit2->Text(), f.Head);
    EXPECT_EQ(Form().Edit3->Text(), f.Speed);
    EXPECT_TRUE(Form().Visible());
  }
  // Corrected, the same window calculates again.
  Type("12.5", "20", "2900");
  Calculate();
  // The specific speed goes with the square root of the flow: 12.5 is a quarter of 50, so the
  // result is half of the 131.902223743555 that 50 gives.
  EXPECT_EQ(Form().Edit4->Text(), "65.9511118717776");
}

TEST_F(RatingWindow, TheRealErrorBoxGivesTheFocusBackToTheButton) {
  Type("abc", "20", "2900");
  QString title, text;
  // Registered before the click, because Calculate() does not return until the modal box is
  // closed, and it is this handler that closes it. The texts are copied out while the box still
  // exists.
  window_test::WhenModalIsUp([&](QWidget* box) {
    title = box->windowTitle();
    text = box->findChild<QLabel*>("Text")->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  Calculate();
  EXPECT_EQ(title, "rating_window_tests");
  EXPECT_EQ(text, "'abc' is not a valid floating point value.");
  // Waited for rather than checked at once, since the window system may hand activation and focus
  // back some time after the box has closed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == Button(Form().Button1); }));
  EXPECT_TRUE(QTest::qWaitForWindowActive(Window()));
}

TEST_F(RatingWindow, ALocaleChangeIsReadAtTheNextCalculation) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer getenv returned. The null pointer itself is
  // still needed afterwards: it tells a variable that was unset, and must be unset again, from one
  // that was empty.
  const std::string restore = saved ? saved : "";
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  if (rtl::LocaleDecimalSeparator().Char() != U',') {
    saved ? ::setenv("LC_ALL", restore.c_str(), 1) : ::unsetenv("LC_ALL");
    GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/deps.sh test makes it)";
  }
  // As the program does: the separator is read again whenever the settings change.
  App().OnSettingChange = [](toolkit::TObject&) { rtl::ReadLocaleDecimalSeparator(); };
  // Typed before the locale change is announced, so the test shows that text already in the boxes
  // is read with the separator in force when the button is pressed.
  Type("12,5", "20", "2900");
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  // Restored before the calculation, so later tests get their environment back even if a check
  // below fails. The comma in the results therefore comes from the separator read during the
  // event, not from the environment at the time of the click.
  saved ? ::setenv("LC_ALL", restore.c_str(), 1) : ::unsetenv("LC_ALL");

  TDialogScript script;
  Calculate();
  EXPECT_EQ(Form().Edit4->Text(), "65,9511118717776");
  EXPECT_EQ(Form().Edit5->Text(), "59,8796353949022");
  EXPECT_TRUE(script.Shown().empty());
}

// ---- Closing ---------------------------------------------------------------------------------

struct CloseRequest {
  const char* What;
  // A plain function pointer, so the entries of kCloseRequests have to be lambdas without
  // captures; what they act on comes in as the form.
  void (*Make)(TForm1&);
};

// The different ways a close can begin: a click on the button, a close event from the window
// system, and a direct call of the handler. Both tests that walk this table expect the same single
// question from each, so a new way to close belongs here.
const CloseRequest kCloseRequests[] = {
    {"the exit button", [](TForm1& f) { QTest::mouseClick(Widget<QPushButton>(f.Button2), Qt::LeftButton); }},
    {"the close box, Alt+F4 or the system menu",
     [](TForm1& f) {
       // The window manager sends all three to the window as one close request.
       QCloseEvent request;
       // Sent to the QWindow rather than the widget, which is where a close from the platform
       // arrives. The window handle exists once the form has been shown.
       QCoreApplication::sendEvent(window_test::NativeWindow(f)->windowHandle(), &request);
     }},
    {"Button2Click", [](TForm1& f) { f.Button2Click(*f.Button2); }},
};

TEST_F(RatingWindow, EveryCloseRequestAsksAndCancelKeepsTheTypedValues) {
  for (const CloseRequest& request : kCloseRequests) {
    SCOPED_TRACE(request.What);
    Type("50", "20", "2900");
    Calculate();
    TDialogScript script({TModalResult::mrCancel});
    request.Make(Form());
    EXPECT_EQ(script.Shown(), std::vector<TDialogRequest>{kConfirmation});
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().Edit1->Text(), "50");
    EXPECT_EQ(Form().Edit2->Text(), "20");
    EXPECT_EQ(Form().Edit3->Text(), "2900");
    EXPECT_EQ(Form().Edit4->Text(), kExample.SpecificSpeed);
    EXPECT_EQ(Form().Edit5->Text(), kExample.Efficiency);
  }
}

TEST_F(RatingWindow, EveryCloseRequestAnsweredOkClosesTheWindow) {
  for (const CloseRequest& request : kCloseRequests) {
    SCOPED_TRACE(request.What);
    // The previous request closed the window, so it is shown again for the next one. This relies
    // on closing hiding the form without destroying it.
    ShowActive(Form());
    TDialogScript script({TModalResult::mrOk});
    request.Make(Form());
    EXPECT_EQ(script.Shown(), std::vector<TDialogRequest>{kConfirmation});
    EXPECT_FALSE(Form().Visible());
  }
}

// ---- What a screen reader reads --------------------------------------------------------------

TEST_F(RatingWindow, BoxesAndButtonsCarryTheirAccessibleNamesAndLabels) {
  struct Expected {
    const TControl* Control;
    const char* Name;
    const char* Description;
    const TControl* Label;
  };
  // The name gives the quantity and, where there is one, its unit. The description repeats the
  // prompt of the label beside the box without its spaces and colon, and for Label4 also without
  // the characters after the colon. The controls with no label here are the buttons, and a null
  // Label selects the check for the button role below.
  const Expected expected[] = {
      {Form().Edit1, "流量 m3/h", "请输入泵的流量", Form().Label2},
      {Form().Edit2, "扬程 m", "请输入泵的扬程", Form().Label4},
      {Form().Edit3, "转速 r/min", "请输入泵的转速", Form().Label6},
      {Form().Edit4, "比转速", "该泵的比转速为", Form().Label9},
      {Form().Edit5, "国家标准效率 %", "该泵的国家标准效率为", Form().Label10},
      {Form().Button1, "确定", "计算比转速和国家标准效率", nullptr},
      {Form().Button2, "退出", "退出程序", nullptr},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.Control->Name());
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(window_test::NativeWidget(*e.Control));
    // Recorded as a failure and skipped, not asserted, so that the remaining controls are still
    // checked.
    if (control == nullptr) {
      ADD_FAILURE() << "no accessible interface";
      continue;
    }
    EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(e.Name));
    EXPECT_EQ(control->text(QAccessible::Description), QString::fromUtf8(e.Description));
    if (e.Label != nullptr) {
      EXPECT_EQ(control->role(), QAccessible::EditableText);
      bool labelled = false;
      // A control can have several relations, so all of them are searched for the one whose object
      // is the expected label.
      for (const auto& [other, relation] : control->relations(QAccessible::Label))
        labelled = labelled || other->object() == window_test::NativeWidget(*e.Label);
      EXPECT_TRUE(labelled);
    } else {
      EXPECT_EQ(control->role(), QAccessible::Button);
    }
  }
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window());
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Form1");
}

TEST_F(RatingWindow, TheRuleIsASeparatorNotTextToReadOut) {
  for (const QLabel* label : window_test::NativeWindow(Form())->Client()->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label));
    // Label8 is a row of underscores drawn as a line. Without its own role and an empty name, a
    // screen reader would read the underscores out as text.
    if (label == Widget<QLabel>(Form().Label8)) {
      EXPECT_EQ(iface->role(), QAccessible::Separator);
      EXPECT_EQ(iface->text(QAccessible::Name), "");
    } else {
      EXPECT_EQ(iface->role(), QAccessible::StaticText);
      EXPECT_EQ(iface->text(QAccessible::Name), label->text());
    }
  }
}

TEST_F(RatingWindow, ARatingTellsAScreenReaderBothResultsOnceAndTheFocusStaysOnTheButton) {
  struct Case {
    const char* Flow;
    const char* Head;
    const char* Speed;
    std::string Announcement;  // empty: nothing is told
  };
  // Builds the one sentence expected for a duty. The percent sign follows a number only; a duty
  // without an efficiency ends in the same words that Edit5 shows.
  const auto told_of = [](const test_support::TReferenceDuty& duty) {
    return "比转速 " + std::string(duty.SpecificSpeed) + "，国家标准效率 " +
           (duty.HasEfficiency() ? std::string(duty.Efficiency) + " %" : std::string("超出范围"));
  };
  const Case cases[] = {
      {"50", "20", "2900", told_of(kExample)},
      {"50", "20", "2900", told_of(kExample)},  // told again
      {"2", "80", "2900", told_of(test_support::ReferenceDuty("2", "80", "2900"))},
      {"50", "20", "0", told_of(test_support::ReferenceDuty("50", "20", "0"))},
      {"abc", "20", "2900", ""},  // the error box speaks for itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flow + std::string(" ") + c.Speed);
    Type(c.Flow, c.Head, c.Speed);
    Button(Form().Button1)->setFocus(Qt::TabFocusReason);
    TDialogScript script({TModalResult::mrOk});
    // Started after the typing and the focus change, so it collects just what the key press below
    // causes.
    window_test::TNotificationWatch notifications;
    QTest::keyClick(Button(Form().Button1), Qt::Key_Return);
    std::vector<QString> told;
    for (const auto& shown : notifications.Shown()) told.push_back(shown.Name);
    // The whole list is compared, so a result told twice, or told in two parts, fails as surely as
    // one not told.
    EXPECT_EQ(told, !c.Announcement.empty() ? std::vector<QString>{QString::fromStdString(c.Announcement)}
                                            : std::vector<QString>{});
    EXPECT_EQ(Focused(), Button(Form().Button1));
  }
}

TEST_F(RatingWindow, RestingThePointerOnAResultBoxShowsTheWholeResult) {
  TDialogScript script;
  Type("50", "20", "2900");
  Calculate();
  // The input boxes show what was typed, which the user knows; they give no tooltip.
  Form().Edit1->SetText("131.902223743555131.902223743555");
  const std::pair<toolkit::TEdit*, std::string_view> boxes[] = {
      {Form().Edit4, kExample.SpecificSpeed}, {Form().Edit5, kExample.Efficiency}, {Form().Edit1, ""}};
  for (const auto& [box, tooltip] : boxes) {
    SCOPED_TRACE(box->Name());
    EXPECT_EQ(window_test::TooltipOnRest(Edit(box)), QString::fromUtf8(tooltip.data(), tooltip.size()));
    // The boxes keep their drawn width however long the text, which is why the whole result has to
    // be offered in a tooltip.
    EXPECT_EQ(Edit(box)->width(), Scaled(65));
  }
}

// ---- The icon --------------------------------------------------------------------------------

// The window carries the program's 32 x 32 icon as drawn in its PNG: every pixel's colour and
// transparency, whatever form the program keeps the pixels in.
TEST_F(RatingWindow, CarriesTheApplicationIconAsDrawn) {
  // Both images are brought to the same premultiplied format before the comparison. A fully
  // transparent pixel becomes zero there, so a colour stored beneath it makes no difference.
  const QImage drawn = QImage(QStringLiteral(PUMPRATE_ICON_PNG)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A picture that could not be loaded has an empty size and stops the test here, before anything
  // is compared with it.
  ASSERT_EQ(drawn.size(), QSize(32, 32));
  const QIcon icon = Window()->windowIcon();
  // Makes sure the icon really holds this size, so that the pixmap compared below is not one
  // scaled from another size.
  ASSERT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
}

// ---- The application around the window ------------------------------------------------------

class RatingApplication : public window_test::ApplicationTest {
 protected:
  // Runs the program's loop with Form1 as the main form; Script runs once the loop is going. A
  // loop that has not ended after 20 seconds is ended with -1, so a window that fails to close
  // fails the test instead of hanging it.
  int RunWith(std::function<void(TForm1&)> script) {
    App().CreateForm(Form1);
    TForm1* form = Form1;
    // A timer of 0 fires once the loop processes events, so the script runs inside Run() and can
    // close the form as a user would. Before that, a close would come too early to end the loop.
    QTimer::singleShot(0, [form, script] { script(*form); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    watchdog.start(20000);
    return App().Run();
  }

  // After OK at log-off the session ends the program; that asks nothing a second time.
  void ExpectAcceptedLogOffEndsUnaskedWhen(void (*end)(TForm1&)) {
    TDialogScript answers({TModalResult::mrOk});
    bool session_may_end = false;
    const int exit_code = RunWith([&](TForm1& form) {
      session_may_end = App().QueryEndSession(true);
      end(form);
    });
    EXPECT_TRUE(session_may_end);
    EXPECT_EQ(exit_code, 0);
    // One question in all: the one the log-off asked. The script has a single answer, so a second
    // question from the way the session then ends would appear here and as unanswered below.
    EXPECT_EQ(answers.Shown(), std::vector<TDialogRequest>{kConfirmation});
    EXPECT_EQ(answers.Unanswered(), 0u);
  }
};

TEST_F(RatingApplication, CancelKeepsTheValuesAndOkEndsTheProgramWithExitCodeZero) {
  TDialogScript answers({TModalResult::mrCancel, TModalResult::mrOk});
  bool kept = false;
  const int exit_code = RunWith([&](TForm1& form) {
    // An ASSERT inside the lambda leaves just the lambda. The loop then runs on until the watchdog
    // ends it with -1, and the exit code check fails the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_test::NativeWindow(form)));
    QTest::keyClicks(Widget<QLineEdit>(form.Edit1), "50");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "20");
    QTest::mouseClick(Widget<QPushButton>(form.Button2), Qt::LeftButton);  // Cancel
    // Evaluated between the two answers, while the window is still open after Cancel. The result
    // is kept in a variable because the checks run after the loop has ended.
    kept = form.Visible() && form.Edit1->Text() == "50" && form.Edit2->Text() == "20";
    QCloseEvent close_box;
    QCoreApplication::sendEvent(window_test::NativeWindow(form)->windowHandle(), &close_box);  // OK
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(kept);
  EXPECT_EQ(answers.Shown(), (std::vector<TDialogRequest>{kConfirmation, kConfirmation}));
  EXPECT_EQ(answers.Unused(), 0u);
  EXPECT_EQ(Form1, App().MainForm());
}

TEST_F(RatingApplication, ARefusedLogOffIsCancelledAndTheProgramGoesOn) {
  TDialogScript answers({TModalResult::mrCancel, TModalResult::mrOk});
  // Starts with the opposite of the expected answer, so a script that did not run cannot pass; the
  // flags in the other tests here do the same.
  bool session_may_end = true;
  bool still_open = false;
  const int exit_code = RunWith([&](TForm1& form) {
    session_may_end = App().QueryEndSession(true);
    still_open = form.Visible();
    form.Close();  // a later close still asks
  });
  EXPECT_FALSE(session_may_end);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(answers.Shown(), (std::vector<TDialogRequest>{kConfirmation, kConfirmation}));
}

TEST_F(RatingApplication, AnAcceptedLogOffDoesNotAskAgainWhenTheSessionQuitsTheProgram) {
  // The session ends the program through quit() here, without the script closing the window first.
  ExpectAcceptedLogOffEndsUnaskedWhen([](TForm1&) { QCoreApplication::quit(); });
}

TEST_F(RatingApplication, AnAcceptedLogOffDoesNotAskAgainWhenTheSessionClosesTheWindow) {
  ExpectAcceptedLogOffEndsUnaskedWhen([](TForm1& form) {
    QCloseEvent request;
    QCoreApplication::sendEvent(window_test::NativeWindow(form)->windowHandle(), &request);
  });
}

TEST_F(RatingApplication, ALogOffCancelledAfterTheAgreementAsksAgainOnTheNextClose) {
  TDialogScript answers({TModalResult::mrOk, TModalResult::mrCancel, TModalResult::mrOk});
  bool session_may_end = false;
  bool still_open = false;
  const int exit_code = RunWith([&](TForm1& form) {
    session_may_end = App().QueryEndSession(true);  // OK
    // Withdraws the agreement given one line above. Without this call the next close would pass
    // unasked, as the tests of an accepted log-off show.
    App().EndSessionCancelled();                     // another program refused the log-off
    form.Close();                                    // asks again: Cancel
    still_open = form.Visible();
    form.Close();                                    // OK
  });
  EXPECT_TRUE(session_may_end);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(answers.Shown(), (std::vector<TDialogRequest>{kConfirmation, kConfirmation, kConfirmation}));
}

TEST_F(RatingApplication, ALogOffThatAllowsNoQuestionEndsTheProgramUnasked) {
  TDialogScript answers;
  bool session_may_end = false;
  const int exit_code = RunWith([&](TForm1& form) {
    // With false the application may not ask: it has to agree at once, and the agreement also
    // covers the close that follows. The script has no answers, so any question would show up in
    // Shown().
    session_may_end = App().QueryEndSession(false);
    form.Close();
  });
  EXPECT_TRUE(session_may_end);
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(answers.Shown().empty());
}

}  // namespace
