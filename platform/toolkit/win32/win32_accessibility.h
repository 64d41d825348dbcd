// SPDX-License-Identifier: MIT
// What screen readers get beyond what the system's controls give on their own: Active
// Accessibility's dynamic annotation (the standard control keeps its accessible object and only
// the annotated properties are replaced) and UI Automation's notifications. These are comforts:
// where the system lacks a service or a call fails, nothing reaches the user and the control keeps
// what the system derives (a control's name from the label before it in z-order).
#pragma once

#include <windows.h>

#include <string_view>

namespace toolkit::win32 {

enum class TAccessibleProperty { Name, Description };

// Each returns whether the system took the annotation.
bool AnnotateAccessible(HWND Control, TAccessibleProperty Property, std::wstring_view Text);
// A separator without a name, which screen readers pass over; the control looks the same.
bool AnnotateSeparator(HWND Control);
// The role screen readers give the window (ROLE_SYSTEM_...) in place of the one its class gives.
bool AnnotateRole(HWND Window, LONG Role);
// A polite live region: when EVENT_OBJECT_LIVEREGIONCHANGED reports a change, its text is read
// once the reader has finished what it is saying.
bool AnnotatePoliteLiveRegion(HWND Control);
// Tells screen readers that the text of the live region Control has changed (Windows 8 on; older
// systems pass the event by).
void NotifyLiveRegionChanged(HWND Control) noexcept;
// Annotations of the controls of the top-level window Root, Root's own included, wait until
// ApplyHeldAnnotations: the annotation service starts COM and loads the accessibility library,
// which need not hold up the window's first appearance. Applied right after the window is shown,
// before the thread reads its next message, they are in place before any screen reader's request
// to the window is answered. An annotation held reports that it was taken.
void HoldAnnotationsUntilShown(HWND Root);
void ApplyHeldAnnotations(HWND Root) noexcept;
// Forgets Root's held annotations, for a window destroyed before it was shown.
void DropHeldAnnotations(HWND Root) noexcept;
// Takes back every annotation of Control; called while its window still exists.
void ClearAnnotations(HWND Control) noexcept;

// UI Automation's notification, raised on Window as an action completed: Text is read once when
// the reader is free, and a newer one supersedes it. False where the system has none (before
// Windows 10 version 1709) or the call failed.
bool RaiseNotification(HWND Window, std::wstring_view Text) noexcept;

}  // namespace toolkit::win32
