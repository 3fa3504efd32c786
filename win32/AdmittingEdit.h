// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text box of the window: the system's EDIT (through the dmsconv.Edit
// superclass, ControlClasses.h) letting in only what the admission rule
// (logic::admitted) lets through. A typed character goes in whole or not at
// all; a paste, and a WM_SETTEXT or EM_REPLACESEL from outside the window's
// code, keep their first line, cut to the room the limit leaves. The EDIT's
// own limit, in UTF-16 units, is kept in step with the limit in characters,
// so that an input method, which passes by the rule, still cannot go past
// it. The window's own writes go to the system EDIT's procedure directly
// (EditFields), whole.
//
// Each box has its own object, given to the EDIT when it is made and kept in
// its GWLP_USERDATA: its limit, the first half of a character typed in two
// halves while it waits for the second, and whether an insertion is going in.

#include "win32/ControlClasses.h"
#include "win32/AccessibleNames.h"

#include <windows.h>

#include <string_view>

namespace win32 {

class AdmittingEdit {
public:
    // limit: in characters, none when 0 or less. names: put in place before
    // the box answers a screen reader's first question.
    AdmittingEdit(int limit, AccessibleNames& names) : m_limit(limit), m_names(names) {}
    AdmittingEdit(const AdmittingEdit&) = delete;
    AdmittingEdit& operator=(const AdmittingEdit&) = delete;

    // Makes the EDIT, a Tab stop, with its text (which the limit does not
    // bind); the object must outlive it.
    HWND create(const ControlPlace& place, std::u16string_view text);

    // For the box's EN_CHANGE: the EDIT's own limit follows the new text.
    void textChanged();

    // The procedure of the dmsconv.Edit class.
    static LRESULT CALLBACK procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // What the admission rule lets through of an insertion at the selection.
    std::u16string_view admittedAtSelection(std::u16string_view insertion) const;
    // Runs an insertion that the rule has let through with the EDIT's own
    // limit lifted, then sets that limit again for the new text.
    template <typename Insert>
    void pastNativeLimit(Insert insert);
    // A paste or an outside EM_REPLACESEL, through the admission rule.
    void replaceSelection(std::u16string_view insertion, WPARAM canUndo);
    // An outside WM_SETTEXT, through the admission rule.
    LRESULT setTextFromOutside(std::u16string_view text);
    void syncNativeLimit(std::u16string_view text);

    HWND m_edit = nullptr;
    int m_limit;
    AccessibleNames& m_names;
    char16_t m_pendingHighSurrogate = 0;
    bool m_inserting = false; // an admitted insertion is going in (pastNativeLimit)
};

} // namespace win32
