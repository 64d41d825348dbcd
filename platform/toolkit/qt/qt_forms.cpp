// SPDX-License-Identifier: MIT
// Forms and controls on Qt Widgets: a main window with a scroll area around the client area, and
// QLabel, QLineEdit and QPushButton as the controls.
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/toolkit/qt/qt_accessibility.h"
#include "platform/toolkit/qt/qt_forms.h"

namespace toolkit::qt {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont QtFont(const TFont& font) {
  QFont result(Utf8(font.Name));
  result.setStyleHint(QFont::SansSerif);
  result.setPixelSize(std::max(1, font.Height));
  result.setBold(font.Bold);
  return result;
}

namespace {

// Watches a window from when it is first shown until the window manager's frame around it is
// known, then reports the frame once. Some managers set the frame's extents after the window is
// first exposed, so moves and resizes are watched too. Where no frame ever comes (no window
// manager, the offscreen platform), it reports zero margins at the first exposure.
class TFrameWatch final : public QObject {
 public:
  TFrameWatch(QWidget* window, std::function<void(QMargins)> placed)
      : QObject(window), window_(window), placed_(std::move(placed)) {
    window_->installEventFilter(this);
    WatchHandle();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      WatchHandle();
    } else if (watched == handle_ && placed_) {
      const QEvent::Type type = event->type();
      if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
        const QMargins frame = handle_->frameMargins();
        if (!frame.isNull()) {
          Report(frame);
        } else if (type == QEvent::Expose && handle_->isExposed() && !exposed_) {
          exposed_ = true;
          placed_(frame);  // for now; reported again once a frame turns up
        }
      }
    }
    return false;
  }

 private:
  void WatchHandle() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle == handle_) return;
    handle_ = handle;
    handle_->installEventFilter(this);
  }

  void Report(QMargins frame) {
    auto placed = std::move(placed_);
    placed_ = nullptr;
    handle_->removeEventFilter(this);
    window_->removeEventFilter(this);
    deleteLater();
    placed(frame);
  }

  QWidget* window_;
  QPointer<QWindow> handle_;
  std::function<void(QMargins)> placed_;
  bool exposed_ = false;
};

}  // namespace

void WhenFramed(QWidget* Window, std::function<void(QMargins Frame)> Placed) {
  new TFrameWatch(Window, std::move(Placed));
}

// ---- Controls --------------------------------------------------------------------------------

TQtControl::TQtControl(QWidget* Widget, std::string_view Name) : widget_(Widget) {
  widget_->setObjectName(Utf8(Name));
  // A control made while its window is hidden is shown with the window. Showing it on its own now
  // would make Qt size it to its contents first, measuring text before the window is even up.
  if (widget_->parentWidget()->isVisible()) widget_->show();
}

TQtControl::~TQtControl() { delete widget_.data(); }

TBounds TQtControl::Bounds() const {
  const QRect r = widget_->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void TQtControl::SetBounds(const TBounds& Bounds) {
  widget_->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
}

void TQtControl::SetFont(const TFont& Font) { widget_->setFont(QtFont(Font)); }

bool TQtControl::Focused() const { return widget_->hasFocus(); }

void TQtControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }

void TQtControl::SetAccessibleName(std::string_view Name) { widget_->setAccessibleName(Utf8(Name)); }

void TQtControl::SetAccessibleDescription(std::string_view Description) {
  widget_->setAccessibleDescription(Utf8(Description));
}

namespace {

QLabel* NewLabel(QWidget* client) {
  auto* label = new QLabel(client);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(false);
  return label;
}

// A line edit that tells of the focus coming by Tab or Shift+Tab after its own handling, which
// selects the whole text with the caret at its end.
class TTabbedLineEdit final : public QLineEdit {
 public:
  TTabbedLineEdit(QWidget* client, std::function<void()> entered_by_tab)
      : QLineEdit(client), entered_by_tab_(std::move(entered_by_tab)) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) && entered_by_tab_)
      entered_by_tab_();
  }

 private:
  std::function<void()> entered_by_tab_;
};

QLineEdit* NewEdit(QWidget* client, std::function<void()> entered_by_tab) {
  auto* edit = new TTabbedLineEdit(client, std::move(entered_by_tab));
  edit->setMaxLength(INT_MAX);
  return edit;
}

QPushButton* NewButton(QWidget* client) {
  auto* button = new QPushButton(client);
  // Outside a dialog Qt presses a focused button on Enter only when it is auto-default; as this
  // window is no dialog, that makes no button the window's default.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TQtLabel::TQtLabel(QWidget* Client, std::string_view Name) : TQtLabel(NewLabel(Client), Name) {}

TQtLabel::TQtLabel(QLabel* Label, std::string_view Name) : TQtControl(Label, Name), label_(Label) {}

std::string TQtLabel::Text() const { return label_->text().toStdString(); }

void TQtLabel::SetText(std::string_view Text) { label_->setText(Utf8(Text)); }

int TQtLabel::TextWidth(std::string_view Text) const {
  return static_cast<int>(std::ceil(QFontMetricsF(label_->font()).horizontalAdvance(Utf8(Text))));
}

void TQtLabel::SetLabelFor(native::TNativeControl& Control) {
  label_->setBuddy(dynamic_cast<TQtControl&>(Control).Widget());
}

void TQtLabel::SetDecorative() { SetAccessibleRole(label_, QAccessible::Separator); }

TQtEdit::TQtEdit(QWidget* Client, std::string_view Name, std::function<void()> EnteredByTab)
    : TQtEdit(NewEdit(Client, std::move(EnteredByTab)), Name) {}

TQtEdit::TQtEdit(QLineEdit* Edit, std::string_view Name) : TQtControl(Edit, Name), edit_(Edit) {}

std::string TQtEdit::Text() const { return edit_->text().toStdString(); }

void TQtEdit::SetText(std::string_view Text) {
  edit_->setText(Utf8(Text));
  // A text longer than the box shows its beginning; the rest is reached by moving the caret.
  edit_->setCursorPosition(0);
}

void TQtEdit::SelectWholeText() {
  // A negative length selects backwards: from the end to the start, where the caret stays.
  const auto length = static_cast<int>(edit_->text().size());
  edit_->setSelection(length, -length);
}

void TQtEdit::SetWholeTextHint(bool Show) { ShowWholeTextHint(edit_, Show); }

TQtButton::TQtButton(QWidget* Client, std::string_view Name, std::function<void()> Pressed)
    : TQtButton(NewButton(Client), Name, std::move(Pressed)) {}

TQtButton::TQtButton(QPushButton* Button, std::string_view Name, std::function<void()> Pressed)
    : TQtControl(Button, Name), button_(Button) {
  QObject::connect(button_, &QPushButton::clicked, button_, [pressed = std::move(Pressed)] { pressed(); });
}

std::string TQtButton::Text() const { return button_->text().toStdString(); }

void TQtButton::SetText(std::string_view Text) { button_->setText(Utf8(Text)); }

void TQtButton::Click() { button_->click(); }

// ---- TFormMainWindow -----------------------------------------------------------------------------

TFormMainWindow::TFormMainWindow(native::TFormEvents Events) : events_(std::move(Events)) {
  // The window and its client area show the button-face colour, as dialogs and panels do.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("ScrollArea"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setWidgetResizable(false);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->viewport()->setBackgroundRole(QPalette::Button);
  scroll_->viewport()->setAutoFillBackground(true);

  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("Client"));
  client_->setBackgroundRole(QPalette::Button);
  scroll_->setWidget(client_);
  setCentralWidget(scroll_);
}

void TFormMainWindow::closeEvent(QCloseEvent* event) {
  // The face decides, and on agreement has hidden the window already.
  if (events_.CloseRequested && events_.CloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- TQtForm ---------------------------------------------------------------------------------

TQtForm::TQtForm(native::TFormEvents Events, const native::TFormDesign& Design)
    : window_(std::make_unique<TFormMainWindow>(std::move(Events))) {
  // Until the window manager's frame is known the outer size is taken as the client size; once it
  // is known the client area shrinks so that frame and client make the designed outer size, and
  // the window goes back to its designed place in case the manager moved the larger one to fit.
  TFormMainWindow* window = window_.get();
  WhenFramed(window, [this, window](QMargins frame) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    window->resize(std::max(1, outer_.Width - frame.left() - frame.right()),
                   std::max(1, outer_.Height - frame.top() - frame.bottom()));
    window->move(outer_.Left, outer_.Top);
  });
  if (!Design.Caption.empty()) SetCaption(Design.Caption);
  if (Design.Outer.Width > 0 && Design.Outer.Height > 0) SetBounds(Design.Outer);
}

TQtForm::~TQtForm() = default;

// Qt finds a control by its object name; the number is not used.
std::unique_ptr<native::TNativeLabel> TQtForm::CreateLabel(std::string_view Name, int) {
  return std::make_unique<TQtLabel>(window_->Client(), Name);
}

std::unique_ptr<native::TNativeEdit> TQtForm::CreateEdit(std::string_view Name, int,
                                                         std::function<void()> EnteredByTab) {
  return std::make_unique<TQtEdit>(window_->Client(), Name, std::move(EnteredByTab));
}

std::unique_ptr<native::TNativeButton> TQtForm::CreateButton(std::string_view Name, int,
                                                             std::function<void()> Pressed) {
  return std::make_unique<TQtButton>(window_->Client(), Name, std::move(Pressed));
}

std::string TQtForm::Caption() const { return window_->windowTitle().toStdString(); }

void TQtForm::SetCaption(std::string_view Caption) { window_->setWindowTitle(Utf8(Caption)); }

void TQtForm::SetBounds(const TBounds& Outer) {
  outer_ = Outer;
  window_->move(Outer.Left, Outer.Top);  // a window's position is its frame's
  window_->resize(Outer.Width, Outer.Height);
}

void TQtForm::SetFont(const TFont& Font) { window_->setFont(QtFont(Font)); }

int TQtForm::ScreenDpi() const {
  const QScreen* screen = window_->screen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

int TQtForm::LineHeight(const TFont& Font) const { return QFontMetrics(QtFont(Font)).height(); }

// The window manager's frame is fitted around the outer size once it is known (WhenFramed).
TFrame TQtForm::Frame(int) const { return {}; }

TBounds TQtForm::WorkArea(const TBounds& Outer) const {
  const QPoint centre(Outer.Left + Outer.Width / 2, Outer.Top + Outer.Height / 2);
  const QScreen* screen = QGuiApplication::screenAt(centre);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

void TQtForm::SetClientExtent(int Width, int Height) { window_->Client()->setFixedSize(Width, Height); }

void TQtForm::SetTabOrder(std::span<native::TNativeControl* const> Order) {
  for (std::size_t i = 1; i < Order.size(); ++i)
    QWidget::setTabOrder(dynamic_cast<TQtControl&>(*Order[i - 1]).Widget(), dynamic_cast<TQtControl&>(*Order[i]).Widget());
}

void TQtForm::Announce(std::string_view Message) { qt::Announce(window_.get(), Utf8(Message)); }

void TQtForm::Show() {
  window_->show();
  // On X11 the map request goes to the server now, not at the message loop's first turn: the
  // window appears while the caller finishes its first-show work, and nothing in it is drawn
  // before the loop runs.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
  }
}

bool TQtForm::Visible() const { return window_->isVisible(); }

void TQtForm::Hide() { window_->hide(); }

}  // namespace toolkit::qt

namespace toolkit::native {

std::unique_ptr<TNativeForm> CreateForm(TFormEvents Events, const TFormDesign& Design) {
  return std::make_unique<qt::TQtForm>(std::move(Events), Design);
}

}  // namespace toolkit::native
