// SPDX-License-Identifier: MIT
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/toolkit/application.h"
#include "platform/toolkit/qt_widgets.h"

namespace toolkit {

namespace {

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

std::unique_ptr<TNative> NativeFor(QWidget* widget) {
  auto native = std::make_unique<TNative>();
  native->Widget = widget;
  return native;
}

template <class TWidget>
TWidget* WidgetOf(const TControl& control) {
  return static_cast<TWidget*>(NativeWidget(control));
}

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

class TNativeLabel final : public QLabel {
 public:
  explicit TNativeLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
  }
};

class TNativeEdit final : public QLineEdit {
 public:
  explicit TNativeEdit(QWidget* parent) : QLineEdit(parent) { setMaxLength(INT_MAX); }
};

class TNativeButton final : public QPushButton {
 public:
  explicit TNativeButton(QWidget* parent) : QPushButton(parent) {
    // Outside a dialog Qt presses a focused button on Enter only when it is auto-default; as
    // this window is no dialog, that makes no button the window's default.
    setAutoDefault(true);
  }
};

}  // namespace

int MulDiv(int a, int b, int c) noexcept {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const long long p = std::llabs(product);
  const long long q = std::llabs(static_cast<long long>(c));
  const long long rounded = (2 * p + q) / (2 * q);
  return static_cast<int>(negative ? -rounded : rounded);
}

void WhenFramed(QWidget* Window, std::function<void(QMargins Frame)> Placed) {
  new TFrameWatch(Window, std::move(Placed));
}

// ---- TControl --------------------------------------------------------------------------------

TControl::TControl(std::string Name, std::unique_ptr<TNative> Native)
    : name_(std::move(Name)), native_(std::move(Native)) {
  native_->Widget->setObjectName(Utf8(name_));
}

TControl::~TControl() = default;

TBounds TControl::Bounds() const {
  const QRect r = native_->Widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void TControl::SetBounds(const TBounds& Bounds) {
  requested_ = Bounds;
  native_->Widget->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
  AdjustSize();
}

void TControl::SetFont(const TFont& Font) {
  font_ = Font;
  native_->Widget->setFont(QtFont(Font));
  AdjustSize();
}

bool TControl::Focused() const { return native_->Widget->hasFocus(); }

void TControl::SetFocus() { native_->Widget->setFocus(Qt::OtherFocusReason); }

void TControl::SetAccessibleName(std::string_view Name) { native_->Widget->setAccessibleName(Utf8(Name)); }

void TControl::SetAccessibleDescription(std::string_view Description) {
  native_->Widget->setAccessibleDescription(Utf8(Description));
}

// ---- TLabel ----------------------------------------------------------------------------------

TLabel::TLabel(TForm& Owner, std::string Name)
    : TControl(std::move(Name), NativeFor(new TNativeLabel(NativeWindow(Owner)->Client()))) {}

std::string TLabel::Caption() const { return WidgetOf<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(std::string_view Caption) {
  WidgetOf<QLabel>(*this)->setText(Utf8(Caption));
  AdjustSize();
}

void TLabel::SetFocusControl(TControl& Control) { WidgetOf<QLabel>(*this)->setBuddy(NativeWidget(Control)); }

void TLabel::AdjustSize() {
  // The designed size fits the caption in the designed font; a substituted font may run wider,
  // so widen the label to its last visible character rather than cut the caption short.
  QLabel* label = WidgetOf<QLabel>(*this);
  QString visible = label->text();
  while (!visible.isEmpty() && visible.back() == u' ') visible.chop(1);
  const int needed = static_cast<int>(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(visible)));
  label->resize(std::max(RequestedBounds().Width, needed), RequestedBounds().Height);
}

// ---- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(TForm& Owner, std::string Name)
    : TControl(std::move(Name), NativeFor(new TNativeEdit(NativeWindow(Owner)->Client()))) {}

std::string TEdit::Text() const { return WidgetOf<QLineEdit>(*this)->text().toStdString(); }

void TEdit::SetText(std::string_view Text) {
  QLineEdit* edit = WidgetOf<QLineEdit>(*this);
  edit->setText(Utf8(Text));
  // A text longer than the box shows its beginning; the rest is reached by moving the caret.
  edit->setCursorPosition(0);
}

// ---- TButton ---------------------------------------------------------------------------------

TButton::TButton(TForm& Owner, std::string Name)
    : TControl(std::move(Name), NativeFor(new TNativeButton(NativeWindow(Owner)->Client()))) {
  QPushButton* button = WidgetOf<QPushButton>(*this);
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    if (!OnClick) return;
    const TNotifyEvent handler = OnClick;  // the handler may replace OnClick while it runs
    RunGuarded([&] { handler(*this); });
  });
}

std::string TButton::Caption() const { return WidgetOf<QPushButton>(*this)->text().toStdString(); }

void TButton::SetCaption(std::string_view Caption) { WidgetOf<QPushButton>(*this)->setText(Utf8(Caption)); }

void TButton::Click() { WidgetOf<QPushButton>(*this)->click(); }

// ---- TFormWindow -----------------------------------------------------------------------------

TFormWindow::TFormWindow(TForm& Form) : form_(&Form) {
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

void TFormWindow::closeEvent(QCloseEvent* event) {
  if (form_ == nullptr) return QMainWindow::closeEvent(event);
  if (!form_->QueryClose()) {
    event->ignore();
    return;
  }
  event->accept();
  if (TApplication* application = Application()) application->FormClosed(*form_);
}

// ---- TForm -----------------------------------------------------------------------------------

TForm::TForm() : native_(std::make_unique<TNative>()) {
  auto* window = new TFormWindow(*this);
  native_->Owned.reset(window);
  native_->Widget = window;
  // Until the window manager's frame is known the outer size is taken as the client size; once it
  // is known the client area shrinks so that frame and client make the designed outer size, and
  // the window goes back to its designed place in case the manager moved the larger one to fit.
  WhenFramed(window, [this, window](QMargins frame) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    window->resize(std::max(1, outer_.Width - frame.left() - frame.right()),
                   std::max(1, outer_.Height - frame.top() - frame.bottom()));
    window->move(outer_.Left, outer_.Top);
  });
}

TForm::~TForm() {
  NativeWindow(*this)->Detach();
  native_.reset();
}

std::string TForm::Caption() const { return native_->Widget->windowTitle().toStdString(); }

void TForm::SetCaption(std::string_view Caption) { native_->Widget->setWindowTitle(Utf8(Caption)); }

void TForm::SetBounds(const TBounds& Outer) {
  outer_ = Outer;
  QWidget* window = native_->Widget;
  window->move(Outer.Left, Outer.Top);  // a window's position is its frame's
  window->resize(Outer.Width, Outer.Height);
}

void TForm::SetFont(const TFont& Font) {
  font_ = Font;
  native_->Widget->setFont(QtFont(Font));
  for (const auto& control : controls_) control->AdjustSize();
}

void TForm::Adopt(std::unique_ptr<TControl> Control) {
  NativeWidget(*Control)->show();
  controls_.push_back(std::move(Control));
}

void TForm::SetTabOrder(std::span<TControl* const> Order) {
  for (std::size_t i = 1; i < Order.size(); ++i)
    QWidget::setTabOrder(NativeWidget(*Order[i - 1]), NativeWidget(*Order[i]));
}

void TForm::SetActiveControl(TControl& Control) { Control.SetFocus(); }

void TForm::Show() {
  UpdateClientExtent();
  native_->Widget->show();
}

bool TForm::Visible() const { return native_->Widget->isVisible(); }

bool TForm::Close() { return native_->Widget->close(); }

bool TForm::ConfirmClose(bool MayAsk) {
  if (!MayAsk) close_confirmed_ = true;
  if (!close_confirmed_) close_confirmed_ = QueryClose();
  return close_confirmed_;
}

bool TForm::QueryClose() {
  if (close_confirmed_) return true;
  if (!OnCloseQuery) return true;
  // A second request while the first is still asking (the session ending under an open
  // confirmation) is refused; the first one's answer decides.
  if (querying_) return false;
  querying_ = true;
  bool CanClose = true;
  bool completed = false;
  const TCloseQueryEvent handler = OnCloseQuery;
  RunGuarded([&] {
    handler(*this, CanClose);
    completed = true;
  });
  querying_ = false;
  // A query that failed has not agreed to the close.
  return completed && CanClose;
}

void TForm::ScaleForScreen(int DesignTextHeight) {
  QWidget* window = native_->Widget;
  const QScreen* screen = window->screen();
  const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
  TFont font = font_;
  font.Height = MulDiv(font.Height, dpi, 96);
  const int measured = QFontMetrics(QtFont(font)).height();
  if (measured > 0 && measured != DesignTextHeight) {
    for (const auto& control : controls_) {
      TBounds b = control->RequestedBounds();
      control->SetBounds({MulDiv(b.Left, measured, DesignTextHeight), MulDiv(b.Top, measured, DesignTextHeight),
                          MulDiv(b.Width, measured, DesignTextHeight), MulDiv(b.Height, measured, DesignTextHeight)});
      if (control->font_) {
        TFont own = *control->font_;
        own.Height = MulDiv(own.Height, measured, DesignTextHeight);
        control->SetFont(own);
      }
    }
    font.Height = MulDiv(font.Height, measured, DesignTextHeight);
  }
  SetFont(font);
  UpdateClientExtent();
}

void TForm::UpdateClientExtent() {
  int right = 0;
  int bottom = 0;
  for (const auto& control : controls_) {
    const QRect r = NativeWidget(*control)->geometry();
    right = std::max(right, r.x() + r.width());
    bottom = std::max(bottom, r.y() + r.height());
  }
  NativeWindow(*this)->Client()->setFixedSize(right, bottom);
}

}  // namespace toolkit
