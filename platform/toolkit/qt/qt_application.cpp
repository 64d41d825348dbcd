// SPDX-License-Identifier: MIT
// The application on Qt: QApplication with a last-resort catch around event delivery, the locale
// notice, and the session manager's questions before a log-off or shutdown.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSessionManager>

#include <string>

#include "platform/toolkit/qt/qt_forms.h"

namespace toolkit::qt {

namespace {

// The application's icon as the program embeds it: 32 x 32 pixels, four bytes each (red, green,
// blue, alpha), rows from the top. Pixels in memory, not an image file: reading a file of any
// format makes Qt's image reader load every image-format plugin before it decodes the file.
constexpr const char* kIconResource = ":/icons/application.rgba";
constexpr int kIconSize = 32;

// The icon, or none when the program embeds no icon (the toolkit's own tests).
QIcon ApplicationIcon() {
  const QResource resource(QString::fromLatin1(kIconResource));
  if (!resource.isValid()) return {};
  const QByteArray pixels = resource.uncompressedData();
  if (pixels.size() != kIconSize * kIconSize * 4) return {};
  const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), kIconSize, kIconSize, QImage::Format_RGBA8888);
  // The conversion copies the pixels into the form the window system takes.
  return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

// The QApplication that reports to the face: the locale notice, the user's return after agreeing
// to a session end, and an error that got past every guarded handler.
class TReportingQApplication final : public QApplication {
 public:
  TReportingQApplication(int& argc, char** argv, native::TApplicationEvents& events)
      : QApplication(argc, argv), events_(events) {}

  bool notify(QObject* receiver, QEvent* event) override {
    if (session_agreed_ && IsUserInput(event->type())) {
      // The user is working in the program again after agreeing to a session end: that end was
      // cancelled, so the next close must ask again. Qt reports no cancel of its own.
      session_agreed_ = false;
      if (events_.EndSessionCancelled) events_.EndSessionCancelled();
    }
    // Handlers run guarded, so nothing should arrive here; should an error get past them anyway,
    // it is shown like any other and the loop goes on.
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      ReportError(std::current_exception());
      return false;
    }
  }

  void SessionAgreed() { session_agreed_ = true; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LocaleChange && events_.SettingChange) events_.SettingChange();
    return QApplication::event(event);
  }

 private:
  static bool IsUserInput(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
  }

  native::TApplicationEvents& events_;
  bool session_agreed_ = false;
};

class TQtApplication final : public native::TNativeApplication {
 public:
  TQtApplication(int& argc, char** argv, native::TApplicationEvents events)
      : events_(std::move(events)), qt_(argc, argv, events_) {
    // The loop ends when the main form closes, not when the last window happens to go.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QIcon icon = ApplicationIcon(); !icon.isNull()) QApplication::setWindowIcon(icon);

    QObject::connect(&qt_, &QGuiApplication::commitDataRequest, &qt_, [this](QSessionManager& manager) {
      const bool interaction = manager.allowsInteraction();
      const bool agreed = events_.QueryEndSession ? events_.QueryEndSession(interaction) : true;
      if (interaction) manager.release();
      if (agreed) {
        qt_.SessionAgreed();
      } else {
        manager.cancel();
        // Refused here, the session end is over: the next one asks again.
        if (events_.EndSessionCancelled) events_.EndSessionCancelled();
      }
    });
  }

  // Dialogs belong to the active window or the first form window showing; a session end closes
  // the main form through the face.
  void SetMainForm(native::TNativeForm&) override {}
  // Qt shows the window's own title on the task bar; the application's title is the error box's.
  void SetTitle(std::string_view) override {}
  void SetDesktopFileName(std::string_view Name) override { QGuiApplication::setDesktopFileName(Utf8(Name)); }
  // The session manager's protocol carries no reason.
  void SetSessionEndReason(std::string_view) override {}
  int Run() override { return QApplication::exec(); }
  void Terminate(int ExitCode) override { QCoreApplication::exit(ExitCode); }

 private:
  native::TApplicationEvents events_;  // before qt_, which keeps a reference to it
  TReportingQApplication qt_;
};

}  // namespace

}  // namespace toolkit::qt

namespace toolkit::native {

std::unique_ptr<TNativeApplication> CreateApplication(int& argc, char** argv, TApplicationEvents Events) {
  return std::make_unique<qt::TQtApplication>(argc, argv, std::move(Events));
}

std::string ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }

std::string LowerCase(std::string_view Text) {
  // Character by character, so every character keeps its place.
  std::u32string chars = qt::Utf8(Text).toStdU32String();
  for (char32_t& c : chars) c = QChar::toLower(c);
  return QString::fromStdU32String(chars).toStdString();
}

}  // namespace toolkit::native
