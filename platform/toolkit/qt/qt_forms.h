// SPDX-License-Identifier: MIT
// Forms and controls on Qt Widgets: a main window with a scroll area around the client area, and
// QLabel, QLineEdit and QPushButton as the controls, one class for each over what they do alike.
// For the backend's sources and for tests that drive the widgets; ui/ and app/ never include it.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/toolkit/native.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace toolkit::qt {

// What the widget behind a label, edit box or button does alike for each: its bounds, font, focus
// and what screen readers announce. The widget is a child of its form's client area and goes with
// this object.
class TQtControl : public virtual native::TNativeControl {
 public:
  ~TQtControl() override;
  QWidget* Widget() const noexcept { return widget_; }

  TBounds Bounds() const override;
  void SetBounds(const TBounds& Bounds) override;
  void SetFont(const TFont& Font) override;
  bool Focused() const override;
  void SetFocus() override;
  void SetAccessibleName(std::string_view Name) override;
  void SetAccessibleDescription(std::string_view Description) override;

 protected:
  // Widget: made for the control, in its form's client area; Name: its object name, which Qt
  // finds it by.
  TQtControl(QWidget* Widget, std::string_view Name);

 private:
  QPointer<QWidget> widget_;
};

// A label: one line of plain text, as it is.
class TQtLabel final : public TQtControl, public native::TNativeLabel {
 public:
  TQtLabel(QWidget* Client, std::string_view Name);
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  int TextWidth(std::string_view Text) const override;
  void SetLabelFor(native::TNativeControl& Control) override;
  void SetDecorative() override;

 private:
  TQtLabel(QLabel* Label, std::string_view Name);
  QLabel* label_;
};

// An edit box without a length limit. Entering it by Tab or Shift+Tab runs EnteredByTab once Qt's
// own handling of the focus is done.
class TQtEdit final : public TQtControl, public native::TNativeEdit {
 public:
  TQtEdit(QWidget* Client, std::string_view Name, std::function<void()> EnteredByTab);
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  void SelectWholeText() override;
  void SetWholeTextHint(bool Show) override;

 private:
  TQtEdit(QLineEdit* Edit, std::string_view Name);
  QLineEdit* edit_;
};

// A push button that Enter presses while it has the focus.
class TQtButton final : public TQtControl, public native::TNativeButton {
 public:
  TQtButton(QWidget* Client, std::string_view Name, std::function<void()> Pressed);
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  void Click() override;

 private:
  TQtButton(QPushButton* Button, std::string_view Name, std::function<void()> Pressed);
  QPushButton* button_;
};

// The top-level window of a form: a main window whose central widget is a scroll area around the
// client area the controls sit in.
class TFormMainWindow final : public QMainWindow {
 public:
  explicit TFormMainWindow(native::TFormEvents Events);
  QScrollArea* ScrollArea() const noexcept { return scroll_; }
  // The client area the controls sit in, scrolled by ScrollArea().
  QWidget* Client() const noexcept { return client_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  native::TFormEvents events_;
  QScrollArea* scroll_;
  QWidget* client_;
};

class TQtForm final : public native::TNativeForm {
 public:
  TQtForm(native::TFormEvents Events, const native::TFormDesign& Design);
  ~TQtForm() override;
  TFormMainWindow* Window() const noexcept { return window_.get(); }

  std::unique_ptr<native::TNativeLabel> CreateLabel(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeEdit> CreateEdit(std::string_view Name, int Id,
                                                  std::function<void()> EnteredByTab) override;
  std::unique_ptr<native::TNativeButton> CreateButton(std::string_view Name, int Id,
                                                      std::function<void()> Pressed) override;
  std::string Caption() const override;
  void SetCaption(std::string_view Caption) override;
  void SetBounds(const TBounds& Outer) override;
  void SetFont(const TFont& Font) override;
  int ScreenDpi() const override;
  int LineHeight(const TFont& Font) const override;
  TFrame Frame(int Dpi) const override;
  TBounds WorkArea(const TBounds& Outer) const override;
  void SetClientExtent(int Width, int Height) override;
  void SetTabOrder(std::span<native::TNativeControl* const> Order) override;
  void Announce(std::string_view Message) override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;

 private:
  std::unique_ptr<TFormMainWindow> window_;
  TBounds outer_;
};

// The Qt font for a toolkit font: the family with a sans-serif fallback, the pixel height.
QFont QtFont(const TFont& Font);
QString Utf8(std::string_view Text);

// Calls Placed with the frame's margins once the window manager's frame around the window is known;
// until then (and for good where no frame comes) with zero margins when it is first exposed.
void WhenFramed(QWidget* Window, std::function<void(QMargins Frame)> Placed);

}  // namespace toolkit::qt
