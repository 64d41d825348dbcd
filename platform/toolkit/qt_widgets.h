// SPDX-License-Identifier: MIT
// The Qt side of the toolkit: the native widgets behind forms, controls and dialogs. For the
// toolkit's own sources and for tests that drive the widgets; ui/ and app/ never include it.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/forms.h"

class QScrollArea;

namespace toolkit {

// The widget behind a control or a form. A form's window is owned here and owns its controls'
// widgets in turn.
struct TNative {
  QPointer<QWidget> Widget;
  std::unique_ptr<QWidget> Owned;
};

inline QWidget* NativeWidget(const TControl& Control) { return Control.Native().Widget; }

class TFormWindow final : public QMainWindow {
 public:
  explicit TFormWindow(TForm& Form);
  // Cuts the link back to the form while the form is being destroyed.
  void Detach() noexcept { form_ = nullptr; }
  QScrollArea* ScrollArea() const noexcept { return scroll_; }
  // The client area the controls sit in, scrolled by ScrollArea().
  QWidget* Client() const noexcept { return client_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm* form_;
  QScrollArea* scroll_;
  QWidget* client_;
};

inline TFormWindow* NativeWindow(const TForm& Form) {
  return static_cast<TFormWindow*>(Form.Native().Widget.data());
}

// Calls Placed with the frame's margins once the window manager's frame around the window is known;
// until then (and for good where no frame comes) with zero margins when it is first exposed.
void WhenFramed(QWidget* Window, std::function<void(QMargins Frame)> Placed);

// The modal message dialog of a request: its icon and text above, its buttons below in the order
// given, centred, the default one focused; Esc and the close box give the request's escape answer.
// exec() returns a TModalResult.
std::unique_ptr<QDialog> BuildMessageDialog(const TDialogRequest& Request, QWidget* Parent);

}  // namespace toolkit
