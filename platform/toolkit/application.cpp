// SPDX-License-Identifier: MIT
#include "platform/toolkit/application.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QSessionManager>

#include <stdexcept>

#include "platform/runtime/errors.h"
#include "platform/runtime/float_text.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/qt_widgets.h"
#include "platform/toolkit/text_rules.h"

namespace toolkit {

namespace {

TApplication* the_application = nullptr;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt's application object, with the two things the toolkit adds: the last-resort catch around
// event delivery and the locale notice.
class TQtApplication final : public QApplication {
 public:
  TQtApplication(int& argc, char** argv, TApplication& owner) : QApplication(argc, argv), owner_(owner) {}

  bool notify(QObject* receiver, QEvent* event) override {
    // Handlers run guarded, so nothing should arrive here; should an error get past them anyway,
    // it is shown like any other and the loop goes on.
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      owner_.HandleException(std::current_exception());
      return false;
    }
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LocaleChange) RunGuarded([] { rtl::ReadLocaleDecimalSeparator(); });
    return QApplication::event(event);
  }

 private:
  TApplication& owner_;
};

struct TApplication::TImpl {
  std::unique_ptr<TQtApplication> Qt;
};

TApplication* Application() noexcept { return the_application; }

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<TImpl>()) {
  if (the_application != nullptr) throw std::logic_error("only one TApplication may exist at a time");
  impl_->Qt = std::make_unique<TQtApplication>(argc, argv, *this);
  the_application = this;
  title_ = ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
  // The loop ends when the main form closes, not when the last window happens to go.
  QApplication::setQuitOnLastWindowClosed(false);

  QObject::connect(impl_->Qt.get(), &QGuiApplication::commitDataRequest, impl_->Qt.get(),
                   [this](QSessionManager& manager) {
                     RunGuarded([&] {
                       const bool interaction = manager.allowsInteraction();
                       const bool agreed = QueryEndSession(interaction);
                       if (interaction) manager.release();
                       if (!agreed) manager.cancel();
                     });
                   });
}

TApplication::~TApplication() {
  main_form_ = nullptr;
  forms_.clear();
  impl_->Qt.reset();
  the_application = nullptr;
}

void TApplication::Initialize() { rtl::ReadLocaleDecimalSeparator(); }

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
  if (main_form_ == nullptr) main_form_ = Form.get();
  forms_.push_back(std::move(Form));
}

int TApplication::Run() {
  if (main_form_ == nullptr) return 0;
  main_form_->Show();
  return QApplication::exec();
}

void TApplication::FormClosed(TForm& Form) {
  if (&Form == main_form_) QCoreApplication::exit(0);
}

void TApplication::SetIcon(std::string_view ResourcePath) { QApplication::setWindowIcon(QIcon(Utf8(ResourcePath))); }

void TApplication::SetDesktopFileName(std::string_view Name) { QGuiApplication::setDesktopFileName(Utf8(Name)); }

void TApplication::ShowException(std::string_view Message) {
  TDialogRequest request;
  request.Title = title_;
  request.Icon = TDialogIcon::Stop;
  request.Text = ErrorBoxText(Message);
  request.Buttons = {TMsgDlgBtn::mbOK};
  request.EscapeResult = TModalResult::mrOk;
  ShowDialog(request);
}

void TApplication::HandleException(std::exception_ptr Error) noexcept {
  try {
    std::string message;
    try {
      std::rethrow_exception(Error);
    } catch (const rtl::Exception& e) {
      message = e.Message();
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      message = "Unknown error";
    }
    ShowException(message);
  } catch (...) {
    // Nothing is left to show the error with (memory exhausted, say); the loop goes on.
  }
}

bool TApplication::QueryEndSession(bool InteractionAllowed) {
  if (main_form_ == nullptr) return true;
  return main_form_->ConfirmClose(InteractionAllowed);
}

}  // namespace toolkit
