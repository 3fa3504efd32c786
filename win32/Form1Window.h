// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Form1 as a native Windows window, built from the layout table: the frame,
// and the controls made and placed in it, with their fonts, at the window's
// DPI (text boxes of AdmittingEdit, BUTTON and STATIC controls, picture
// boxes of PictureBox). A click runs the logic's handler through the field
// model over the EDITs; the window itself converts nothing.

#include "logic/Form1.h"
#include "win32/AdmittingEdit.h"
#include "win32/EditFields.h"
#include "win32/Gdi.h"
#include "win32/AccessibleNames.h"
#include "layout/Form1Layout.h"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

namespace win32 {

class Form1Window {
public:
    // greekSpoken: tell screen readers the Greek names and descriptions.
    Form1Window(HINSTANCE instance, char16_t decimalSeparator, bool greekSpoken);
    ~Form1Window();
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND hwnd() const { return m_hwnd; }
    void show(int showCommand);

    // The keys that the window handles before the dialog manager and the
    // controls see them (the keypad's decimal key, Enter on a button). True
    // when the message is used up.
    bool preTranslate(const MSG& message);

    // Whether screen readers have been given the controls' names and
    // descriptions, which happens when one first asks (WM_GETOBJECT).
    bool accessibleNamesApplied() const { return m_names.applied(); }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void makeFonts();
    void applyFont(std::size_t control, BOOL redraw);
    void placeControls();
    void paint();
    void click(logic::Handler handler);
    int scaled(int twips) const;
    HBRUSH brushFor(layout::Rgb colour) const;
    // The table row of one of the window's controls, from its ID;
    // layout::kControlCount for any other window.
    std::size_t rowOf(HWND window) const;

    HWND m_hwnd = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    EditFields m_fields;
    logic::Form1 m_form;
    std::array<HWND, layout::kControlCount> m_controls{};
    // By table row: each text box's own state, and the handler each button
    // runs, found once when it is made.
    std::array<std::optional<AdmittingEdit>, layout::kControlCount> m_edits;
    std::array<std::optional<logic::Handler>, layout::kControlCount> m_handlers{};
    HWND m_lastFocus = nullptr;
    AccessibleNames m_names;

    // One brush per distinct colour of the table, made once and deleted after
    // the controls are gone.
    std::vector<std::pair<COLORREF, Brush>> m_brushes;
    // One font per distinct font of the table at the current DPI; the index
    // of each control's font in m_fonts.
    std::vector<Font> m_fonts;
    std::array<std::size_t, layout::kControlCount> m_fontOf{};
};

} // namespace win32
