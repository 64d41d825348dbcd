// SPDX-License-Identifier: MIT
// What screen readers and the pointer get from the windows beyond what Qt's widgets give on their
// own: roles chosen by the toolkit (a rule label as a separator, the message dialog as an alert),
// announcements, and tooltips that show an edit box's whole text.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <cmath>

#include "platform/toolkit/qt/qt_accessibility.h"

namespace toolkit::qt {

namespace {

// The dynamic property that carries a role chosen by the toolkit.
constexpr const char* kRoleProperty = "toolkitAccessibleRole";

QAccessibleInterface* RoleFactory(const QString& /*ClassName*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant role = widget->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

// The object that carries a window's announcements: a notification that takes no room and no
// focus. It is made on the first announcement, so nothing is announced when the window shows.
constexpr const char* kNoticeName = "Announcement";

QWidget* NoticeOf(QWidget* window) {
  if (auto* notice = window->findChild<QWidget*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly))
    return notice;
  auto* notice = new QWidget(window);
  notice->setObjectName(QLatin1String(kNoticeName));
  notice->setFocusPolicy(Qt::NoFocus);
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setGeometry(0, 0, 0, 0);
  SetAccessibleRole(notice, QAccessible::Notification);
  return notice;
}

// Whether a line edit shows the whole of its text: the text's width against the room its box
// leaves for text, measured as QLineEdit measures it before it scrolls the text.
bool ShowsWholeText(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.contentsRect();
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
  constexpr int kHorizontalMargin = 2;  // QLineEdit's margin on each side of the text
  const QRect contents =
      edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).marginsRemoved(edit.textMargins());
  const int room = contents.width() - 2 * kHorizontalMargin;
  const int cursor = edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &edit);
  const int used = static_cast<int>(std::ceil(QFontMetricsF(edit.font()).horizontalAdvance(edit.text()))) + 1 + cursor;
  return used <= room;
}

// Shows a line edit's whole text as its tooltip while the box is too narrow for it. The edit's
// toolTip property stays empty, so its accessible description stays its own.
class TWholeTextHint final : public QObject {
 public:
  explicit TWholeTextHint(QLineEdit* edit) : QObject(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    if (edit->text().isEmpty() || ShowsWholeText(*edit)) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), edit->text(), edit, edit->rect());
    }
    return true;
  }
};

}  // namespace

void SetAccessibleRole(QWidget* Widget, QAccessible::Role Role) {
  // Qt forgets its factories with each application object; adding ours again is harmless.
  QAccessible::installFactory(&RoleFactory);
  Widget->setProperty(kRoleProperty, static_cast<int>(Role));
  // A widget makes its interface while it is being built; one made before the role was chosen is
  // dropped, so the next one asked for is made with the role.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(Widget);
  if (made != nullptr && made->role() != Role) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void Announce(QWidget* Window, const QString& Message) {
  // Neither Qt 6.4 nor AT-SPI 2.46 has an announcement of its own, and the new value Qt 6.4 sends
  // with a name or description change is the object, not the text, which screen readers cannot
  // speak. What Orca presents of its own accord, wherever the focus is, is a notification that
  // appears: it reads the notification's name. So the message becomes the name of the window's
  // notice, which shows for that one event and hides again at once.
  QWidget* notice = NoticeOf(Window);
  notice->setAccessibleName(Message);
  notice->show();
  notice->hide();
}

void ShowWholeTextHint(QLineEdit* Edit, bool Show) {
  TWholeTextHint* hint = nullptr;
  for (QObject* child : Edit->children())
    if (auto* found = dynamic_cast<TWholeTextHint*>(child)) hint = found;
  if (Show && hint == nullptr) {
    Edit->installEventFilter(new TWholeTextHint(Edit));
  } else if (!Show && hint != nullptr) {
    delete hint;
  }
}

}  // namespace toolkit::qt
