// SPDX-License-Identifier: MIT
// The yardstick for the window-start measurement: the rating window written directly against Qt 6
// Widgets, with nothing but what the user sees. The same widget classes in the same structure (a
// main window whose central widget is a frameless scroll area around the client area), the same
// nineteen controls with the same captions, fonts, places and sizes, the same title, place and
// outer size, and the focus in the first box. Nothing is measured at run time, no toolkit layer
// stands between, and no icon is set.
//
// Two options add back, one at a time, work that the program once did before its window
// appeared, so that the measurement shows what each cost:
//   --png-icon=PATH     set the application icon from a PNG file (Qt's image reader loads every
//                       image-format plugin to find the one for it)
//   --fit-labels-first  measure every label's caption in its font before the window is shown and
//                       widen the label to it (here the widths already fit, so nothing moves)
//
// The places, sizes and fonts are those the program ends up with on this project's machines,
// written out as numbers: a line of the 13 px window font in DejaVu Sans (what "MS Sans Serif"
// falls back to) is 15 px high, not the 16 px the layout was drawn for, so the program scales the
// layout by 15/16, and it widens three labels (Label12, Label4, Label7) to their captions.
#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

constexpr int kWindowFontHeight = 12;

enum TKind { Label, Edit, Button };

struct TControl {
  TKind Kind;
  int Left, Top, Width, Height;
  const char* Caption;
  int FontHeight;  // 0: the window's font
  bool Bold;
};

constexpr TControl kControls[] = {
    {Label, 0, 8, 325, 23, "  单级离心清水泵效率(国家标准)          ", 18, true},
    {Label, 105, 38, 86, 15, " (ns=20~300)  ", 0, false},
    {Label, 15, 68, 150, 19, " 请输入泵的流量：       ", 15, false},
    {Edit, 180, 68, 61, 23, "", 0, false},
    {Label, 263, 68, 52, 19, "  m3/h   ", 15, false},
    {Label, 15, 113, 155, 19, " 请输入泵的扬程：不同", 15, false},
    {Edit, 180, 113, 61, 23, "", 0, false},
    {Label, 270, 113, 20, 19, " m ", 15, false},
    {Label, 15, 158, 154, 19, " 请输入泵的转速：        ", 15, false},
    {Edit, 180, 158, 61, 23, "", 0, false},
    {Label, 263, 158, 49, 19, "  r/min  ", 15, false},
    {Label, 8, 195, 322, 15, "_________________________________________________", 0, false},
    {Button, 128, 233, 76, 31, "确定", 18, false},
    {Label, 15, 285, 150, 19, " 该泵的比转速为：       ", 15, false},
    {Edit, 180, 285, 61, 23, "", 0, false},
    {Label, 15, 330, 206, 19, " 该泵的国家标准效率为：          ", 15, false},
    {Edit, 225, 330, 61, 23, "", 0, false},
    {Label, 293, 330, 21, 19, " % ", 15, false},
    {Button, 128, 368, 76, 31, "退出", 18, false},
};

QFont Font(int pixels, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool fit_labels_first = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option.starts_with("--png-icon=")) {
      QApplication::setWindowIcon(QIcon(QString::fromUtf8(option.substr(11).data())));
    } else if (option == "--fit-labels-first") {
      fit_labels_first = true;
    } else {
      return 2;
    }
  }

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.setBackgroundRole(QPalette::Button);
  window.setAutoFillBackground(true);
  window.setFont(Font(kWindowFontHeight, false));

  auto* scroll = new QScrollArea(&window);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->viewport()->setBackgroundRole(QPalette::Button);
  scroll->viewport()->setAutoFillBackground(true);
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Button);

  QWidget* widgets[std::size(kControls)];
  int right = 0;
  int bottom = 0;
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const TControl& c = kControls[i];
    const QString caption = QString::fromUtf8(c.Caption);
    QWidget* widget = nullptr;
    if (c.Kind == Label) {
      auto* label = new QLabel(caption, client);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
    } else if (c.Kind == Edit) {
      auto* edit = new QLineEdit(client);
      edit->setMaxLength(INT_MAX);
      widget = edit;
    } else {
      auto* button = new QPushButton(caption, client);
      button->setAutoDefault(true);
      widget = button;
    }
    widget->setGeometry(c.Left, c.Top, c.Width, c.Height);
    if (c.FontHeight != 0) widget->setFont(Font(c.FontHeight, c.Bold));
    if (fit_labels_first && c.Kind == Label) {
      QString shown = caption;
      while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
      const QFont font = Font(c.FontHeight != 0 ? c.FontHeight : kWindowFontHeight, c.Bold);
      const int needed = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(shown)));
      widget->resize(std::max(c.Width, needed), c.Height);
    }
    right = std::max(right, c.Left + c.Width);
    bottom = std::max(bottom, c.Top + c.Height);
    widgets[i] = widget;
  }
  client->setFixedSize(right, bottom);
  scroll->setWidget(client);
  window.setCentralWidget(scroll);

  // Edit1, Edit2, Edit3, Button1, Edit4, Edit5, Button2.
  constexpr int kTabOrder[] = {3, 6, 9, 12, 14, 16, 18};
  for (std::size_t i = 1; i < std::size(kTabOrder); ++i)
    QWidget::setTabOrder(widgets[kTabOrder[i - 1]], widgets[kTabOrder[i]]);

  window.move(421, 248);
  window.resize(370, 469);
  window.show();
  widgets[kTabOrder[0]]->setFocus();
  return app.exec();
}
