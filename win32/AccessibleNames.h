// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told of each control: the table's spoken name and
// description, in English or Greek (spoken/), given to the controls through
// the accessibility annotation service when the first question comes, not
// at start.

#include "layout/Form1Layout.h"
#include "win32/Com.h"

#include <windows.h>

#include <array>
#include <optional>

namespace win32 {

class AccessibleNames {
public:
    using Controls = std::array<HWND, layout::kControlCount>; // by table row

    // greek: the Greek names and descriptions, else the English.
    explicit AccessibleNames(bool greek) : m_greek(greek) {}
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // The controls, once every one is made. A question that comes before
    // leaves the texts to the next one.
    void controlsMade(const Controls& controls) { m_controls = &controls; }

    // Gives the controls their texts on the first call after controlsMade;
    // later calls change nothing. To be called before a WM_GETOBJECT to the
    // window or any control is answered.
    void applyOnce();

    bool applied() const { return m_applied; }

    // For the procedure of a control made with an AccessibleNames as its creation
    // parameter: keeps it with the control on WM_NCCREATE (GWLP_USERDATA)
    // and applies it before a WM_GETOBJECT is answered.
    static void seeControlMessage(HWND control, UINT message, LPARAM lParam);

private:
    bool m_greek;
    const Controls* m_controls = nullptr;
    bool m_applied = false;
    std::optional<ComApartment> m_com; // entered when the first question comes
};

} // namespace win32
