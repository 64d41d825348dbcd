// SPDX-License-Identifier: MIT
// The message dialog on Qt Widgets, built for a request; for the backend and for tests that drive
// the dialog.
#pragma once

#include <QDialog>

#include <memory>

#include "platform/toolkit/types.h"

namespace toolkit::qt {

// The modal message dialog of a request: its icon and text above, its buttons below in the order
// given, centred, the default one focused; Esc and the close box give the request's escape answer.
// exec() returns a TModalResult.
std::unique_ptr<QDialog> BuildMessageDialog(const TDialogRequest& Request, QWidget* Parent);

}  // namespace toolkit::qt
