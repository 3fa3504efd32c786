// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's text boxes and buttons are the system's EDIT and BUTTON
// controls under window classes of their own (superclasses), registered once
// per process: the procedure given for each class (AdmittingEdit's for the
// text boxes) sees every message of its controls first and passes on what it
// leaves to the system class's own procedure. What that procedure needs of a
// control is its creation parameter, kept in its GWLP_USERDATA when it is
// made: nothing is done to a control afterwards, and no message costs a
// lookup by window property (the per-control subclassing of
// SetWindowSubclass looks its data up with GetProp on every message, under
// Wine a round trip to the Wine server each).

#include <windows.h>

namespace win32 {

inline constexpr wchar_t kEditClass[] = L"dmsconv.Edit";
inline constexpr wchar_t kButtonClass[] = L"dmsconv.Button";

// Registers both classes, with the given procedures, on the first call; later
// calls change nothing. False when either class is not registered.
bool registerControlClasses(HINSTANCE instance, WNDPROC editProc, WNDPROC buttonProc);

// Where a control of the window goes: its parent, its ID, and its rectangle
// in the parent's client area, in pixels.
struct ControlPlace {
    HINSTANCE instance;
    HWND parent;
    int id;
    int x, y, width, height;
};

// Makes a visible child control of `windowClass` at its place, clipped by
// its siblings; `parameter` is its creation parameter (lpCreateParams).
HWND createControl(const ControlPlace& place, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                   DWORD exStyle = 0, void* parameter = nullptr);

// The system classes' own procedures. The window's own writes to a text box
// go to the EDIT's directly, past the checks of the window's procedure.
LRESULT callSystemEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT callSystemButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win32
