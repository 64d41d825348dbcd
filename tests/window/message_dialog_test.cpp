// SPDX-License-Identifier: MIT
// The real message dialog widget: built, shown and answered by simulated input while its modal
// loop runs, so nothing here waits on a person or a clock.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/qt/qt_dialogs.h"
#include "tests/window/window_test_support.h"

namespace {

using toolkit::qt::BuildMessageDialog;
using toolkit::TDialogIcon;
using toolkit::TDialogRequest;
using toolkit::TModalResult;
using toolkit::TMsgDlgBtn;
using toolkit::TMsgDlgType;

using MessageDialog = window_test::ApplicationTest;

// Two tests lean on this request having exactly two buttons: one counts the push buttons, and the
// accessibility test expects a Cancel entry only when Buttons.size() is 2.
TDialogRequest Confirmation() {
  // The buttons listed Cancel first: the dialog puts them in its own order all the same.
  return toolkit::MessageDlgRequest("确实要退出程序吗？", TMsgDlgType::mtConfirmation,
                                    {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbOK});
}

// The counterpart with a single OK and no Cancel. Its answer cases expect mrOk from Esc as well as
// from Enter, where Confirmation gives mrCancel on Esc.
TDialogRequest ErrorBox() {
  return {"pumprate", TDialogIcon::Stop, "'abc' is not a valid floating point value.", {TMsgDlgBtn::mbOK},
          TModalResult::mrOk, toolkit::TDialogStyle::SystemBox};
}

// Returns the first button whose text() equals the caption exactly, so an accelerator ampersand
// would count as a difference: "&OK" does not match "OK". The result is null when nothing matches.
QPushButton* ButtonWithCaption(const QDialog& dialog, const QString& caption) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

// Both sides of an icon comparison pass through here, because QImage's equality also fails when
// two images of the same picture differ in format.
QImage ImageOf(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// The icon the dialog shows, and the style's standard one it should be, as comparable images.
QImage ShownIcon(const QDialog& dialog) { return ImageOf(dialog.findChild<QLabel*>("Icon")->pixmap()); }
// Asks the dialog's own style for both the size and the picture, so the expected icon follows
// whichever style is in force, TGnomeOrderStyle included.
QImage StandardIcon(const QDialog& dialog, QStyle::StandardPixmap which) {
  const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
  return ImageOf(dialog.style()->standardIcon(which, nullptr, &dialog).pixmap(size, size));
}

// A style asking for GNOME's button order, in which a dialog button box puts Cancel before OK.
class TGnomeOrderStyle final : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of the Fusion style handed to it.
  TGnomeOrderStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // Only this hint is answered here. All others go on to Fusion, so the button order is what
    // this class itself changes.
    if (hint == SH_DialogButtonLayout) return QDialogButtonBox::GnomeLayout;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Runs the same checks under both orders. The default pass has to come first, since setStyle acts
// on the whole application and the loop does not set the earlier style back.
TEST_F(MessageDialog, ShowsOkLeftOfCancelDefaultAndFocusedOnEveryTheme) {
  for (const bool gnome : {false, true}) {
    SCOPED_TRACE(gnome ? "GNOME button order" : "default button order");
    // QApplication takes ownership of the style. It is set before the dialog is built, so the
    // button layout is worked out under it.
    if (gnome) QApplication::setStyle(new TGnomeOrderStyle);
    auto dialog = BuildMessageDialog(Confirmation(), nullptr);
    dialog->show();
    // Waits for an active window, not merely an exposed one, because QApplication::focusWidget()
    // below depends on activation.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

    EXPECT_EQ(dialog->windowTitle(), "Confirm");
    EXPECT_EQ(dialog->findChild<QLabel*>("Text")->text(), "确实要退出程序吗？");
    EXPECT_EQ(ShownIcon(*dialog), StandardIcon(*dialog, QStyle::SP_MessageBoxQuestion));

    EXPECT_EQ(dialog->findChildren<QPushButton*>().size(), 2);
    QPushButton* ok = ButtonWithCaption(*dialog, "OK");
    QPushButton* cancel = ButtonWithCaption(*dialog, "Cancel");
    // Both pointers are used below, so a missing button is recorded as a failure and the pass ends
    // here, while the other button order still gets its turn.
    if (ok == nullptr || cancel == nullptr) {
      ADD_FAILURE() << "the dialog lacks its OK or its Cancel button";
      continue;
    }
    // mapTo gives both corners in the dialog's coordinates; pos() would be relative to each
    // button's own parent.
    EXPECT_LT(ok->mapTo(dialog.get(), QPoint()).x(), cancel->mapTo(dialog.get(), QPoint()).x());
    EXPECT_EQ(ok->mapTo(dialog.get(), QPoint()).y(), cancel->mapTo(dialog.get(), QPoint()).y());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  }
}

TEST_F(MessageDialog, ErrorBoxHasTheStopIconAndOneOkButton) {
  auto dialog = BuildMessageDialog(ErrorBox(), nullptr);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  EXPECT_EQ(dialog->windowTitle(), "pumprate");
  EXPECT_EQ(dialog->findChild<QLabel*>("Text")->text(), "'abc' is not a valid floating point value.");
  EXPECT_EQ(ShownIcon(*dialog), StandardIcon(*dialog, QStyle::SP_MessageBoxCritical));
  ASSERT_EQ(dialog->findChildren<QPushButton*>().size(), 1);
  EXPECT_EQ(QApplication::focusWidget(), ButtonWithCaption(*dialog, "OK"));
}

// Walks the accessibility tree a screen reader would see, for both kinds of dialog. Exposure is
// enough here, as nothing checked depends on focus.
TEST_F(MessageDialog, IsAnAlertToScreenReadersWithItsMessageAsDescriptionAndANamedIcon) {
  struct Case {
    const char* What;
    TDialogRequest Request;
    const char* Title;
    const char* Message;
    const char* Icon;
  };
  const Case cases[] = {
      {"the Confirm dialog", Confirmation(), "Confirm", "确实要退出程序吗？", "询问"},
      {"the error box", ErrorBox(), "pumprate", "'abc' is not a valid floating point value.", "错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto dialog = BuildMessageDialog(c.Request, nullptr);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(dialog.get());
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), c.Title);
    EXPECT_EQ(alert->text(QAccessible::Description), QString::fromUtf8(c.Message));

    // Inside: the icon named for what it says, the message once as the alert's paragraph of text
    // (a loose label would be read out again after the description), the buttons. Nothing unnamed.
    std::vector<std::pair<QAccessible::Role, QString>> inside;
    // The vectors are compared element by element, so the order of the children counts too: icon,
    // message, OK, then Cancel if there is one.
    for (int i = 0; i < alert->childCount(); ++i)
      inside.emplace_back(alert->child(i)->role(), alert->child(i)->text(QAccessible::Name));
    std::vector<std::pair<QAccessible::Role, QString>> expected = {
        {QAccessible::Graphic, QString::fromUtf8(c.Icon)},
        {QAccessible::Paragraph, QString::fromUtf8(c.Message)},
        {QAccessible::Button, "OK"},
    };
    if (c.Request.Buttons.size() == 2) expected.emplace_back(QAccessible::Button, "Cancel");
    EXPECT_EQ(inside, expected);
  }
}

// The parent sits near the top left corner with its centre at about (109, 59), so on a screen of
// ordinary size a dialog centred on it would miss by far more than the one pixel that integer
// halving may cost.
TEST_F(MessageDialog, IsCentredOnTheScreenNotOnItsWindow) {
  QWidget window;
  window.setGeometry(10, 10, 200, 100);
  window.show();
  auto dialog = BuildMessageDialog(Confirmation(), &window);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const QRect screen = dialog->screen()->availableGeometry();
  const QRect frame = dialog->frameGeometry();
  EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x() << "," << frame.y();
  EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.x() << "," << frame.y();
}

// Five characters repeated 60 times make 300, with no spaces between them. The dialog is never
// shown, so the label's width must already be fixed when BuildMessageDialog returns.
TEST_F(MessageDialog, ALongMessageWrapsAtHalfTheScreensWidth) {
  QString text;
  for (int i = 0; i < 60; ++i) text += QStringLiteral("很长的消息");
  auto dialog = BuildMessageDialog(toolkit::MessageDlgRequest(text.toStdString(), TMsgDlgType::mtError,
                                                              {TMsgDlgBtn::mbOK}),
                                   nullptr);
  auto* label = dialog->findChild<QLabel*>("Text");
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->width(), dialog->screen()->availableGeometry().width() / 2);
}

struct AnswerCase {
  const char* What;
  TDialogRequest Request;
  // Runs inside the modal loop and has to end the dialog, or exec() would not return.
  std::function<void(QDialog&)> Act;
  TModalResult Answer;
};

// Looks the focus widget up at each call, so a key goes wherever the one before it moved the
// focus.
void Key(QDialog&, Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

TEST_F(MessageDialog, AnswersByKeyClickAndCloseBox) {
  const AnswerCase cases[] = {
      {"Enter on the focused OK", Confirmation(), [](QDialog& d) { Key(d, Qt::Key_Return); }, TModalResult::mrOk},
      {"Space on the focused OK", Confirmation(), [](QDialog& d) { Key(d, Qt::Key_Space); }, TModalResult::mrOk},
      {"Esc", Confirmation(), [](QDialog& d) { Key(d, Qt::Key_Escape); }, TModalResult::mrCancel},
      {"Tab to Cancel, then Enter", Confirmation(),
       [](QDialog& d) {
         Key(d, Qt::Key_Tab);
         Key(d, Qt::Key_Return);
       },
       TModalResult::mrCancel},
      {"a click on Cancel", Confirmation(),
       [](QDialog& d) { QTest::mouseClick(ButtonWithCaption(d, "Cancel"), Qt::LeftButton); }, TModalResult::mrCancel},
      {"the close box", Confirmation(),
       [](QDialog& d) {
         // Sent to the QWindow, where a close from the window system arrives. That handle exists
         // because the dialog is already showing by then.
         QCloseEvent close_box;
         QCoreApplication::sendEvent(d.windowHandle(), &close_box);
       },
       TModalResult::mrCancel},
      {"Esc on the error box", ErrorBox(), [](QDialog& d) { Key(d, Qt::Key_Escape); }, TModalResult::mrOk},
      {"Enter on the error box", ErrorBox(), [](QDialog& d) { Key(d, Qt::Key_Return); }, TModalResult::mrOk},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto dialog = BuildMessageDialog(c.Request, nullptr);
    QDialog* d = dialog.get();
    QWidget* modal_while_up = nullptr;
    // Queued before exec() and fired by its loop. Capturing locals by reference holds because
    // exec() keeps this frame alive meanwhile.
    QTimer::singleShot(0, d, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));  // and answer all the same, so exec() returns
      // Read before Act closes the dialog, after which it would no longer be the modal widget.
      modal_while_up = QApplication::activeModalWidget();
      c.Act(*d);
    });
    EXPECT_EQ(static_cast<TModalResult>(d->exec()), c.Answer);
    EXPECT_EQ(modal_while_up, d);
  }
}

TEST_F(MessageDialog, OtherWindowsTakeNoInputWhileItIsUp) {
  QPushButton outside(QStringLiteral("outside"));
  outside.setGeometry(10, 10, 120, 40);
  int clicks = 0;
  QObject::connect(&outside, &QPushButton::clicked, [&] { ++clicks; });
  outside.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&outside));

  auto dialog = BuildMessageDialog(Confirmation(), &outside);
  QDialog* d = dialog.get();
  QTimer::singleShot(0, d, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // The point (60, 20) is the middle of the 120 by 40 button. Going through the window handle
    // puts the input on the path where Qt applies modality.
    QTest::mouseClick(outside.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    // Space would press the focused button, so the keyboard is covered as well as the mouse.
    QTest::keyClick(outside.windowHandle(), Qt::Key_Space);
    Key(*d, Qt::Key_Escape);
  });
  d->exec();
  EXPECT_EQ(clicks, 0);

  // Once it is gone the window takes clicks again.
  QTest::mouseClick(outside.windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
  // A count of exactly 1 shows that the same point does hit the button, so the earlier 0 was no
  // miss, and that the blocked input was not delivered late.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
