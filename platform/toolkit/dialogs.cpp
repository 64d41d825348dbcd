// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/qt_widgets.h"

namespace toolkit {

namespace {

testing::TDialogScript* active_script = nullptr;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
  if (TApplication* application = Application(); application && application->MainForm())
    return NativeWindow(*application->MainForm());
  return nullptr;
}

}  // namespace

std::string_view ButtonCaption(TMsgDlgBtn Button) noexcept {
  return Button == TMsgDlgBtn::mbOK ? "OK" : "Cancel";
}

TModalResult ButtonResult(TMsgDlgBtn Button) noexcept {
  return Button == TMsgDlgBtn::mbOK ? TModalResult::mrOk : TModalResult::mrCancel;
}

TDialogRequest MessageDlgRequest(std::string_view Msg, TMsgDlgType DlgType,
                                 std::initializer_list<TMsgDlgBtn> Buttons) {
  TDialogRequest request;
  switch (DlgType) {
    case TMsgDlgType::mtWarning: request.Title = "Warning"; request.Icon = TDialogIcon::Warning; break;
    case TMsgDlgType::mtError: request.Title = "Error"; request.Icon = TDialogIcon::Stop; break;
    case TMsgDlgType::mtInformation: request.Title = "Information"; request.Icon = TDialogIcon::Information; break;
    case TMsgDlgType::mtConfirmation: request.Title = "Confirm"; request.Icon = TDialogIcon::Question; break;
  }
  request.Text = std::string(Msg);
  // The buttons stand in one fixed order, whatever order the caller lists them in.
  for (TMsgDlgBtn button : {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel})
    if (std::find(Buttons.begin(), Buttons.end(), button) != Buttons.end()) request.Buttons.push_back(button);
  if (request.Buttons.empty()) request.Buttons.push_back(TMsgDlgBtn::mbOK);
  const bool has_cancel =
      std::find(request.Buttons.begin(), request.Buttons.end(), TMsgDlgBtn::mbCancel) != request.Buttons.end();
  request.EscapeResult = has_cancel ? TModalResult::mrCancel : ButtonResult(request.Buttons.front());
  return request;
}

TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType, std::initializer_list<TMsgDlgBtn> Buttons) {
  return ShowDialog(MessageDlgRequest(Msg, DlgType, Buttons));
}

std::unique_ptr<QDialog> BuildMessageDialog(const TDialogRequest& Request, QWidget* Parent) {
  auto dialog = std::make_unique<TMessageDialog>(Parent, Request.EscapeResult);
  dialog->setWindowTitle(Utf8(Request.Title));
  dialog->setWindowModality(Qt::ApplicationModal);
  QStyle* style = dialog->style();
  QScreen* screen = ScreenFor(Parent);

  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("Icon"));
  const int icon_size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog.get());
  icon->setPixmap(style->standardIcon(PixmapOf(Request.Icon), nullptr, dialog.get()).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);

  auto* text = new QLabel;
  text->setObjectName(QStringLiteral("Text"));
  text->setTextFormat(Qt::PlainText);
  text->setFont(QApplication::font("QMessageBoxLabel"));
  text->setText(Utf8(Request.Text));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Long messages wrap at half the screen's width.
  const int wrap_width = screen != nullptr ? screen->availableGeometry().width() / 2 : 400;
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

TModalResult ShowDialog(const TDialogRequest& Request) {
  if (active_script != nullptr) return active_script->Take(Request);

  QPointer<QWidget> focus = QApplication::focusWidget();
  int result = static_cast<int>(Request.EscapeResult);
  {
    std::unique_ptr<QDialog> dialog = BuildMessageDialog(Request, DialogParent());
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

namespace testing {

TDialogScript::TDialogScript(std::vector<TModalResult> Answers)
    : answers_(std::move(Answers)), previous_(active_script) {
  active_script = this;
}

TDialogScript::~TDialogScript() { active_script = previous_; }

TModalResult TDialogScript::Take(const TDialogRequest& Request) {
  shown_.push_back(Request);
  if (next_ < answers_.size()) return answers_[next_++];
  ++unanswered_;
  return Request.EscapeResult;
}

}  // namespace testing

}  // namespace toolkit
