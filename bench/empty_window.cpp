// SPDX-License-Identifier: MIT
// The toolkit's floor for the window-start measurement: a Qt Widgets program that shows one
// empty window of the rating window's outer size and does nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Empty");
  window.resize(370, 469);
  window.show();
  return app.exec();
}
