// SPDX-License-Identifier: MIT
// Names and descriptions for screen readers on the system's own controls, through Active
// Accessibility's dynamic annotation: the standard control keeps its accessible object and only
// the annotated property is replaced.
#pragma once

#include <windows.h>

#include <string_view>

namespace toolkit::win32 {

enum class TAccessibleProperty { Name, Description };

// Returns whether the system took the annotation; where Active Accessibility lacks dynamic
// annotation the control keeps what the system derives (a control's name from the label before
// it in z-order).
bool AnnotateAccessible(HWND Control, TAccessibleProperty Property, std::wstring_view Text);

}  // namespace toolkit::win32
