// SPDX-License-Identifier: MIT
// The empty window of empty_window.cpp plus chosen pieces of the rating program's own start-up,
// so that the window-start measurement can say what each piece costs over the toolkit's floor:
//
//   --locale     read the user's decimal separator, as the application object does
//   --icon=PATH  set the application icon from a PNG file
//   --font       give the window the program's font and measure a line of it, as the window's
//                scaling for the screen does (font matching and loading)
//   --cjk-label  one label with the window's Chinese title in its font (loads a CJK font)
//   --controls   the program's window structure: a main window with a scrolled client area and
//                its nineteen labels, edit boxes and buttons with their captions and fonts
//   --scaling    with --controls: measure a line of the window's font and, when it is not the
//                16 pixels the layout was drawn for, scale every control's bounds and font by
//                the measured height over 16, as the program's window does
//
// With no option it is the same as empty_window.
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/runtime/float_text.h"

namespace {

QFont ProgramFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

enum TKind { Label, Edit, Button };

struct TControl {
  TKind Kind;
  int Left, Top, Width, Height;
  const char* Caption;
  int FontHeight;  // 0: the window's font
  bool Bold;
};

// The rating window's controls, in the order the program creates them.
constexpr TControl kControls[] = {
    {Label, 0, 8, 347, 24, "  单级离心清水泵效率(国家标准)          ", 19, true},
    {Label, 112, 40, 82, 16, " (ns=20~300)  ", 0, false},
    {Label, 16, 72, 160, 20, " 请输入泵的流量：       ", 16, false},
    {Edit, 192, 72, 65, 24, "", 0, false},
    {Label, 280, 72, 55, 20, "  m3/h   ", 16, false},
    {Label, 16, 120, 164, 20, " 请输入泵的扬程：不同", 16, false},
    {Edit, 192, 120, 65, 24, "", 0, false},
    {Label, 288, 120, 21, 20, " m ", 16, false},
    {Label, 16, 168, 164, 20, " 请输入泵的转速：        ", 16, false},
    {Edit, 192, 168, 65, 24, "", 0, false},
    {Label, 280, 168, 50, 20, "  r/min  ", 16, false},
    {Label, 8, 208, 343, 16, "_________________________________________________", 0, false},
    {Button, 136, 248, 81, 33, "确定", 19, false},
    {Label, 16, 304, 160, 20, " 该泵的比转速为：       ", 16, false},
    {Edit, 192, 304, 65, 24, "", 0, false},
    {Label, 16, 352, 220, 20, " 该泵的国家标准效率为：          ", 16, false},
    {Edit, 240, 352, 65, 24, "", 0, false},
    {Label, 312, 352, 22, 20, " % ", 16, false},
    {Button, 136, 392, 81, 33, "退出", 19, false},
};

// The window's font is 13 px and the layout was drawn for a 16 px line of it.
constexpr int kWindowFontHeight = 13;
constexpr int kDesignTextHeight = 16;

int Scaled(int value, int measured) {
  return (value * measured + kDesignTextHeight / 2) / kDesignTextHeight;
}

void SizeLabel(QWidget* label, const QString& caption, int width, int height) {
  // Labels are widened to their caption in their font, as the program's labels are.
  const int needed = QFontMetrics(label->font()).horizontalAdvance(caption.trimmed());
  label->resize(std::max(width, needed), height);
}

// The window with its controls; window_font_height becomes the scaled height when it scales.
std::unique_ptr<QWidget> WindowWithControls(bool scaling, int& window_font_height) {
  auto window = std::make_unique<QMainWindow>();
  auto* scroll = new QScrollArea(window.get());
  scroll->setFrameShape(QFrame::NoFrame);
  auto* client = new QWidget;
  for (const TControl& c : kControls) {
    QWidget* widget = nullptr;
    const QString caption = QString::fromUtf8(c.Caption);
    switch (c.Kind) {
      case Label:
        widget = new QLabel(caption, client);
        break;
      case Edit:
        widget = new QLineEdit(client);
        break;
      case Button:
        widget = new QPushButton(caption, client);
        break;
    }
    widget->setGeometry(c.Left, c.Top, c.Width, c.Height);
    if (c.FontHeight != 0) widget->setFont(ProgramFont(c.FontHeight, c.Bold));
    if (c.Kind == Label) SizeLabel(widget, caption, c.Width, c.Height);
  }
  const int measured = QFontMetrics(ProgramFont(kWindowFontHeight)).height();
  if (scaling && measured > 0 && measured != kDesignTextHeight) {
    const QList<QWidget*> widgets = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < widgets.size(); ++i) {
      const TControl& c = kControls[i];
      QWidget* widget = widgets[i];
      widget->setGeometry(Scaled(c.Left, measured), Scaled(c.Top, measured),
                          Scaled(c.Width, measured), Scaled(c.Height, measured));
      if (c.FontHeight != 0) widget->setFont(ProgramFont(Scaled(c.FontHeight, measured), c.Bold));
      if (c.Kind == Label) {
        SizeLabel(widget, QString::fromUtf8(c.Caption), Scaled(c.Width, measured),
                  Scaled(c.Height, measured));
      }
    }
    window_font_height = Scaled(kWindowFontHeight, measured);
  }
  client->setFixedSize(351, 425);
  scroll->setWidget(client);
  window->setCentralWidget(scroll);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool font = false;
  bool cjk_label = false;
  bool controls = false;
  bool scaling = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--locale") {
      rtl::ReadLocaleDecimalSeparator();
    } else if (option.starts_with("--icon=")) {
      QApplication::setWindowIcon(QIcon(QString::fromUtf8(option.substr(7).data())));
    } else if (option == "--font") {
      font = true;
    } else if (option == "--cjk-label") {
      cjk_label = true;
    } else if (option == "--controls") {
      controls = true;
    } else if (option == "--scaling") {
      scaling = true;
    } else {
      return 2;
    }
  }

  int window_font_height = kWindowFontHeight;
  std::unique_ptr<QWidget> window =
      controls ? WindowWithControls(scaling, window_font_height) : std::make_unique<QWidget>();
  window->setWindowTitle("Empty");
  window->resize(370, 469);
  if (font) {
    const QFont window_font = ProgramFont(window_font_height);
    window->setFont(window_font);
    volatile int height = QFontMetrics(window_font).height();
    (void)height;
  }
  if (cjk_label) {
    auto* label = new QLabel(QString::fromUtf8(kControls[0].Caption), window.get());
    label->setFont(ProgramFont(kControls[0].FontHeight, kControls[0].Bold));
    label->setGeometry(0, 8, 347, 24);
  }
  window->show();
  return app.exec();
}
