// SPDX-License-Identifier: MIT
// What the window tests share: a fresh application object for every test, and ways to reach the
// widgets behind the toolkit's objects.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/runtime/float_text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/qt/qt_forms.h"

namespace window_test {

// The Qt widgets behind the toolkit's objects.
inline toolkit::qt::TFormMainWindow* NativeWindow(const toolkit::TForm& Form) {
  return static_cast<toolkit::qt::TQtForm&>(Form.Native()).Window();
}
inline QWidget* NativeWidget(const toolkit::TControl& Control) {
  return dynamic_cast<toolkit::qt::TQtControl&>(Control.Native()).Widget();
}

// Every test gets its own application object, as the program has, with "." as the decimal
// separator whatever the machine's locale.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application_ = std::make_unique<toolkit::TApplication>(argc_, argv_);
    rtl::SetDecimalSeparator(rtl::TDecimalSeparator(U'.'));
  }
  void TearDown() override { application_.reset(); }

  toolkit::TApplication& App() { return *application_; }

  // Shows the form and waits until its window is the active one, as it is after start-up.
  static void ShowActive(toolkit::TForm& form) {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(NativeWindow(form)));
  }

 private:
  int argc_ = 1;
  char arg0_[16] = "window_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<toolkit::TApplication> application_;
};

// Runs Act on the next modal dialog from inside its modal loop, once the dialog is up and active.
inline void WhenModalIsUp(std::function<void(QWidget*)> Act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isActiveWindow()) return;
    timer->stop();
    timer->deleteLater();
    Act(modal);
  });
  timer->start();
}

// Records every notification a screen reader would be told of while it lives: each time a widget
// whose accessible role is Notification shows, with its accessible name then. (Accessibility
// events themselves cannot be watched here: the offscreen platform has no accessibility bridge,
// so Qt sends none. The end-to-end accessibility test reads them on the real bus.)
class TNotificationWatch final : public QObject {
 public:
  struct Notification {
    QWidget* Widget;
    QString Name;
  };

  TNotificationWatch() { qApp->installEventFilter(this); }
  ~TNotificationWatch() override { qApp->removeEventFilter(this); }

  const std::vector<Notification>& Shown() const noexcept { return shown_; }
  void Clear() { shown_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
    if (iface != nullptr && iface->role() == QAccessible::Notification)
      shown_.push_back({static_cast<QWidget*>(watched), iface->text(QAccessible::Name)});
    return false;
  }

 private:
  std::vector<Notification> shown_;
};

// The tooltip a widget gives when the pointer rests on it, asked for as Qt asks: with a help event
// at its centre. Empty when it shows none.
inline QString TooltipOnRest(QWidget* widget) {
  if (QToolTip::isVisible()) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  }
  const QPoint centre = widget->rect().center();
  QHelpEvent rest(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
  QCoreApplication::sendEvent(widget, &rest);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Whether a line edit shows the first character of its text at its left edge. Qt scrolls a line
// edit's view as it paints it, so it is painted first.
inline bool ShowsBeginning(QLineEdit* edit) {
  edit->repaint();
  return edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)) == 0;
}

template <class TWidget>
TWidget* Widget(const toolkit::TControl* control) {
  return qobject_cast<TWidget*>(NativeWidget(*control));
}

}  // namespace window_test
