// SPDX-License-Identifier: MIT
// The message dialog on Qt Widgets. It is built by hand rather than as a QMessageBox, which puts
// its buttons in the desktop's order and wraps its text at widths of its own: here the buttons
// stand in the order asked on every desktop and the text wraps at the toolkit's width. To
// screen readers it is an alert, as a QMessageBox is, with its message as its description and an
// icon that says what it is.
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/toolkit/qt/qt_accessibility.h"
#include "platform/toolkit/qt/qt_dialogs.h"
#include "platform/toolkit/qt/qt_forms.h"

namespace toolkit::qt {

namespace {

QStyle::StandardPixmap PixmapOf(TDialogIcon icon) {
  switch (icon) {
    case TDialogIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case TDialogIcon::Stop: return QStyle::SP_MessageBoxCritical;
    case TDialogIcon::Information: return QStyle::SP_MessageBoxInformation;
    case TDialogIcon::Question: return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

class TMessageDialog final : public QDialog {
 public:
  TMessageDialog(QWidget* parent, TModalResult escape) : QDialog(parent), escape_(escape) {}

  // Esc, the close box and Alt+F4 all come here.
  void reject() override { done(static_cast<int>(escape_)); }

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }

 private:
  TModalResult escape_;
};

QScreen* ScreenFor(const QWidget* parent) {
  if (parent != nullptr && parent->screen() != nullptr) return parent->screen();
  return QGuiApplication::primaryScreen();
}

QWidget* DialogParent() {
  if (QWidget* active = QApplication::activeModalWidget()) return active;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // No window of the program is active: the first form window that is showing.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (dynamic_cast<TFormMainWindow*>(window) != nullptr && window->isVisible()) return window;
  return nullptr;
}

}  // namespace

std::unique_ptr<QDialog> BuildMessageDialog(const TDialogRequest& Request, QWidget* Parent) {
  auto dialog = std::make_unique<TMessageDialog>(Parent, Request.EscapeResult);
  dialog->setWindowTitle(Utf8(Request.Title));
  dialog->setWindowModality(Qt::ApplicationModal);
  SetAccessibleRole(dialog.get(), QAccessible::AlertMessage);
  dialog->setAccessibleDescription(Utf8(Request.Text));
  QStyle* style = dialog->style();
  QScreen* screen = ScreenFor(Parent);

  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("Icon"));
  const int icon_size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog.get());
  icon->setPixmap(style->standardIcon(PixmapOf(Request.Icon), nullptr, dialog.get()).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);
  icon->setAccessibleName(Utf8(DialogIconName(Request.Icon)));

  auto* text = new QLabel;
  text->setObjectName(QStringLiteral("Text"));
  text->setTextFormat(Qt::PlainText);
  text->setFont(QApplication::font("QMessageBoxLabel"));
  text->setText(Utf8(Request.Text));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The message is the alert's description and, in the tree, the alert's paragraph of text rather
  // than a loose label, which screen readers would read out a second time after the description.
  SetAccessibleRole(text, QAccessible::Paragraph);
  text->setAccessibleName(text->text());
  const int wrap_width = screen != nullptr ? DialogTextWrapWidth(screen->availableGeometry().width()) : 400;
  if (text->sizeHint().width() > wrap_width) {
    text->setWordWrap(true);
    text->setFixedWidth(wrap_width);
  }

  auto* message = new QHBoxLayout;
  message->setSpacing(16);
  message->addWidget(icon);
  message->addWidget(text, 1);

  // The buttons are laid out here rather than by a dialog button box, whose order follows the
  // desktop theme (GNOME's puts Cancel first): these stand as listed on every desktop.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* first = nullptr;
  for (TMsgDlgBtn button : Request.Buttons) {
    auto* push = new QPushButton(Utf8(ButtonCaption(button)));
    push->setObjectName(push->text());
    push->setAutoDefault(true);
    push->setMinimumWidth(75);
    const int result = static_cast<int>(ButtonResult(button));
    QObject::connect(push, &QPushButton::clicked, dialog.get(), [d = dialog.get(), result] { d->done(result); });
    buttons->addWidget(push);
    if (first == nullptr) first = push;
  }
  buttons->addStretch(1);
  if (first != nullptr) {
    first->setDefault(true);
    first->setFocus(Qt::OtherFocusReason);
  }

  auto* layout = new QVBoxLayout(dialog.get());
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setSpacing(16);
  layout->addLayout(message);
  layout->addLayout(buttons);

  // Centred on the screen, not on the window: first by the dialog's own size, then once more with
  // the window manager's frame taken in.
  dialog->adjustSize();
  auto centre = [d = dialog.get(), screen](QMargins frame) {
    if (screen == nullptr) return;
    const QSize outer = d->size().grownBy(frame);
    const QPoint top_left = screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    d->move(top_left);
  };
  centre(QMargins());
  WhenFramed(dialog.get(), centre);
  return dialog;
}

}  // namespace toolkit::qt

namespace toolkit::native {

TModalResult ShowDialog(const TDialogRequest& Request) {
  QPointer<QWidget> focus = QApplication::focusWidget();
  int result = static_cast<int>(Request.EscapeResult);
  {
    std::unique_ptr<QDialog> dialog = qt::BuildMessageDialog(Request, qt::DialogParent());
    QPointer<QDialog> guard = dialog.get();
    result = dialog->exec();
    if (guard == nullptr) dialog.release();  // deleted while it was up, by the application ending
  }
  if (focus != nullptr) {
    focus->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
  }
  if (result != static_cast<int>(TModalResult::mrOk) && result != static_cast<int>(TModalResult::mrCancel))
    return Request.EscapeResult;
  return static_cast<TModalResult>(result);
}

}  // namespace toolkit::native
