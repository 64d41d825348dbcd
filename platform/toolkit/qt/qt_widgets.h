// SPDX-License-Identifier: MIT
// The Qt backend's own classes: the widgets behind forms and controls, and the message dialog.
// For the backend's sources and for tests that drive the widgets; ui/ and app/ never include it.
#pragma once

#include <QAccessible>
#include <QDialog>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/toolkit/native.h"

class QLineEdit;
class QScrollArea;

namespace toolkit::qt {

// The widget behind a label, edit box or button. The widget is a child of its form's client area
// and goes with this object.
class TQtControl final : public native::TNativeControl {
 public:
  explicit TQtControl(QWidget* Widget) : widget_(Widget) {}
  ~TQtControl() override;
  QWidget* Widget() const noexcept { return widget_; }

  TBounds Bounds() const override;
  void SetBounds(const TBounds& Bounds) override;
  void SetFont(const TFont& Font) override;
  std::string Text() const override;
  void SetText(std::string_view Text) override;
  int TextWidth(std::string_view Text) const override;
  bool Focused() const override;
  void SetFocus() override;
  void SetAccessibleName(std::string_view Name) override;
  void SetAccessibleDescription(std::string_view Description) override;
  void SetLabelFor(TNativeControl& Control) override;
  void SetDecorative() override;
  void SetWholeTextHint(bool Show) override;
  void Click() override;

 private:
  QPointer<QWidget> widget_;
};

// The top-level window of a form: a main window whose central widget is a scroll area around the
// client area the controls sit in.
class TFormWindow final : public QMainWindow {
 public:
  explicit TFormWindow(native::TFormEvents Events);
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
  explicit TQtForm(native::TFormEvents Events);
  ~TQtForm() override;
  TFormWindow* Window() const noexcept { return window_.get(); }

  std::unique_ptr<native::TNativeControl> CreateLabel(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeControl> CreateEdit(std::string_view Name, int Id) override;
  std::unique_ptr<native::TNativeControl> CreateButton(std::string_view Name, int Id,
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
  bool Visible() const override;
  bool RequestClose() override;

 private:
  std::unique_ptr<TFormWindow> window_;
  TBounds outer_;
};

// The Qt font for a toolkit font: the family with a sans-serif fallback, the pixel height.
QFont QtFont(const TFont& Font);
QString Utf8(std::string_view Text);

// Calls Placed with the frame's margins once the window manager's frame around the window is known;
// until then (and for good where no frame comes) with zero margins when it is first exposed.
void WhenFramed(QWidget* Window, std::function<void(QMargins Frame)> Placed);

// Gives a widget the role screen readers know it by in place of its class's own.
void SetAccessibleRole(QWidget* Widget, QAccessible::Role Role);
// Tells a screen reader Message once as news about Window, without moving the focus.
void Announce(QWidget* Window, const QString& Message);
// While the edit's text is wider than the box, a tooltip shows the whole text on hover.
void ShowWholeTextHint(QLineEdit* Edit, bool Show);

// The modal message dialog of a request: its icon and text above, its buttons below in the order
// given, centred, the default one focused; Esc and the close box give the request's escape answer.
// exec() returns a TModalResult.
std::unique_ptr<QDialog> BuildMessageDialog(const TDialogRequest& Request, QWidget* Parent);

}  // namespace toolkit::qt
