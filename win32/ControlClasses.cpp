// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/ControlClasses.h"

namespace win32 {

namespace {
// Filled when the classes are registered; callSystemEdit and callSystemButton pass messages
// through them, so registration must come before any control is made.
WNDPROC g_systemEdit = nullptr;
WNDPROC g_systemButton = nullptr;

// A class like the system's `base`, under `name` and with `procedure`;
// the base's procedure is kept in `baseProcedure`.
bool registerSuperclass(HINSTANCE instance, const wchar_t* base, const wchar_t* name, WNDPROC procedure,
                        WNDPROC& baseProcedure)
{
    WNDCLASSEXW superclass{};
    superclass.cbSize = sizeof(superclass);
    // A null instance reads the system's own class, so its style, cursor and extra bytes are
    // copied as they stand.
    if (!GetClassInfoExW(nullptr, base, &superclass))
        return false;
    // The base's procedure is kept before it is replaced, because the new procedure passes every
    // message it leaves to it.
    baseProcedure = superclass.lpfnWndProc;
    superclass.lpfnWndProc = procedure;
    // The copy is registered under this module's instance and the new name, so the system class
    // itself is unchanged.
    superclass.hInstance = instance;
    superclass.lpszClassName = name;
    return RegisterClassExW(&superclass) != 0;
}
} // namespace

bool registerControlClasses(HINSTANCE instance, WNDPROC editProc, WNDPROC buttonProc)
{
    // The static is set once per process, on the first call. Later calls return that first result
    // whatever procedures they pass. The BUTTON superclass is registered only if the EDIT one was.
    static const bool registered = registerSuperclass(instance, L"EDIT", kEditClass, editProc, g_systemEdit)
                                   && registerSuperclass(instance, L"BUTTON", kButtonClass, buttonProc, g_systemButton);
    return registered;
}

HWND createControl(const ControlPlace& place, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                   DWORD exStyle, void* parameter)
{
    // Every control is made a visible child that is clipped by its siblings. The ID goes in the
    // menu argument, which is where a child window takes its ID.
    return CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.x,
                           place.y, place.width, place.height, place.parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), place.instance, parameter);
}

LRESULT callSystemEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_systemEdit, edit, message, wParam, lParam);
}

LRESULT callSystemButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_systemButton, button, message, wParam, lParam);
}

} // namespace win32
