// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Form1 as a native Windows window, built from the layout table: EDIT,
// BUTTON and STATIC controls and self-drawn picture boxes, positioned in
// twips converted at the window's DPI. A click runs the logic's handler
// through the field model over the EDITs; the window itself converts
// nothing.

#include "logic/Form1.h"
#include "win32/Com.h"
#include "win32/EditFields.h"
#include "win32/Gdi.h"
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
    bool spokenTextsApplied() const { return m_spokenTextsApplied; }

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleEdit(HWND edit, const layout::ControlRow& row, UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void makeFonts();
    void applyFont(std::size_t control, BOOL redraw);
    void placeControls();
    void applySpokenTexts();
    void paint();
    void click(const layout::ControlRow& row);
    // What the admission rule lets through of an insertion at the selection.
    std::u16string_view admittedAtSelection(HWND edit, const layout::ControlRow& row,
                                            std::u16string_view insertion) const;
    // Runs an insertion that the rule has let through with the EDIT's own
    // limit lifted, then sets that limit again for the new text.
    template <typename Insert>
    void pastNativeLimit(HWND edit, const layout::ControlRow& row, Insert insert);
    // A paste or an outside EM_REPLACESEL, through the admission rule.
    void replaceSelection(HWND edit, const layout::ControlRow& row, std::u16string_view insertion, WPARAM canUndo);
    // An outside WM_SETTEXT, through the admission rule.
    LRESULT setTextFromOutside(HWND edit, const layout::ControlRow& row, std::u16string_view text);
    void syncNativeLimit(HWND edit, const layout::ControlRow& row);
    void syncNativeLimit(HWND edit, const layout::ControlRow& row, std::u16string_view text);
    int scaled(int twips) const;
    HBRUSH brushFor(layout::Rgb colour) const;
    const layout::ControlRow* rowOf(HWND control) const;

    HWND m_hwnd = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    EditFields m_fields;
    logic::Form1 m_form;
    std::array<HWND, layout::kControlCount> m_controls{};
    HWND m_lastFocus = nullptr;
    char16_t m_pendingHighSurrogate = 0;
    bool m_greekSpoken;
    bool m_controlsCreated = false;
    bool m_spokenTextsApplied = false;
    std::optional<ComApartment> m_com; // entered for the spoken texts, when a screen reader first asks

    // One brush per distinct colour of the table, made once and deleted after
    // the controls are gone.
    std::vector<std::pair<COLORREF, Brush>> m_brushes;
    // One font per distinct font of the table at the current DPI; the index
    // of each control's font in m_fonts.
    std::vector<Font> m_fonts;
    std::array<std::size_t, layout::kControlCount> m_fontOf{};
};

} // namespace win32
