// SPDX-License-Identifier: MIT
// What screen readers and the pointer get beyond the widgets themselves: roles in place of a
// class's own, announcements, and the whole text of a box too narrow for it.
#pragma once

#include <QAccessible>
#include <QString>

class QLineEdit;
class QWidget;

namespace toolkit::qt {

// Gives a widget the role screen readers know it by in place of its class's own.
void SetAccessibleRole(QWidget* Widget, QAccessible::Role Role);
// Tells a screen reader Message once as news about Window, without moving the focus.
void Announce(QWidget* Window, const QString& Message);
// While the edit's text is wider than the box, a tooltip shows the whole text on hover.
void ShowWholeTextHint(QLineEdit* Edit, bool Show);

}  // namespace toolkit::qt
