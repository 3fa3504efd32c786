// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/AdmittingEdit.h"

#include "logic/TextAdmission.h"
#include "win32/EditFields.h"

#include <string>

namespace win32 {

namespace {
// The native limit an insertion that the admission rule has let through
// must never stop.
constexpr WPARAM kNoNativeLimit = 0x7FFFFFFE;
} // namespace

HWND AdmittingEdit::create(const ControlPlace& place, std::u16string_view text)
{
    const HWND edit = createControl(place, kEditClass, wideText(text).c_str(), WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                    WS_EX_CLIENTEDGE, this);
    if (edit != nullptr)
        syncNativeLimit(text);
    return edit;
}

void AdmittingEdit::textChanged()
{
    // The EDIT tells of a change halfway through an insertion too, after the
    // first half of a pair: the insertion sets the limit itself once it is
    // all in, where a limit set now would keep the second half out.
    if (!m_inserting)
        syncNativeLimit(windowText(m_edit));
}

void AdmittingEdit::syncNativeLimit(std::u16string_view text)
{
    // The EDIT's own limit counts UTF-16 units; the box's limit counts
    // characters. Set to the limit plus one unit for each character of two
    // units already in the box, the EDIT's own count agrees with the
    // characters' for any text it holds, so that a way in that bypasses the
    // admission rule (an input method) still cannot pass the limit.
    if (m_limit <= 0) {
        SendMessageW(m_edit, EM_SETLIMITTEXT, 0, 0); // no limit of its own
        return;
    }
    const std::size_t pairs = text.size() - logic::characterCount(text);
    SendMessageW(m_edit, EM_SETLIMITTEXT, static_cast<WPARAM>(m_limit) + pairs, 0);
}

std::u16string_view AdmittingEdit::admittedAtSelection(std::u16string_view insertion) const
{
    DWORD start = 0, end = 0;
    SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return logic::admitted(windowText(m_edit), start, end, insertion, m_limit);
}

template <typename Insert>
void AdmittingEdit::pastNativeLimit(Insert insert)
{
    SendMessageW(m_edit, EM_SETLIMITTEXT, kNoNativeLimit, 0);
    m_inserting = true;
    insert();
    m_inserting = false;
    textChanged();
}

void AdmittingEdit::replaceSelection(std::u16string_view insertion, WPARAM canUndo)
{
    // An empty insertion deletes the selection; one of which nothing goes in
    // changes nothing.
    const std::u16string_view admitted = admittedAtSelection(insertion);
    if (admitted.empty() && !insertion.empty())
        return;
    const std::wstring text = wideText(admitted);
    pastNativeLimit([&] { callSystemEdit(m_edit, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text.c_str())); });
}

LRESULT AdmittingEdit::setTextFromOutside(std::u16string_view text)
{
    // As a user's replacement of the whole text: the first line, cut to the
    // limit. A text of which nothing goes in (a line break first) changes
    // nothing; an empty one empties the box.
    const std::u16string current = windowText(m_edit);
    const std::u16string_view admitted = logic::admitted(current, 0, current.size(), text, m_limit);
    if (admitted.empty() && !text.empty())
        return FALSE;
    // WM_SETTEXT passes the EDIT's own limit by: the admission has set it.
    return callSystemEdit(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideText(admitted).c_str()));
}

LRESULT AdmittingEdit::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        const auto unit = static_cast<char16_t>(wParam);
        if (unit < 0x20 || unit == 0x7F) // editing keys: Backspace, Ctrl+A, Ctrl+V, ...
            return callSystemEdit(m_edit, message, wParam, lParam);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_pendingHighSurrogate = unit; // the character is whole with its second half
            return 0;
        }
        std::u16string character;
        if (unit >= 0xDC00 && unit <= 0xDFFF && m_pendingHighSurrogate != 0)
            character.push_back(m_pendingHighSurrogate);
        m_pendingHighSurrogate = 0;
        character.push_back(unit);
        // A typed character goes in whole or not at all, as the EDIT types it.
        if (admittedAtSelection(character).size() == character.size()) {
            pastNativeLimit([&] {
                for (char16_t half : character)
                    callSystemEdit(m_edit, WM_CHAR, half, lParam);
            });
        }
        return 0;
    }
    case WM_PASTE: {
        // Every paste (Ctrl+V, Shift+Insert, the context menu) arrives here.
        std::u16string pasted;
        if (OpenClipboard(m_edit)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
                    pasted = text;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        if (!pasted.empty()) // nothing to paste: the selection stays
            replaceSelection(pasted, TRUE);
        return 0;
    }
    // The window's own writes go to the EDIT's procedure directly
    // (EditFields), whole; these come from outside its code: another
    // program, an assistive technology's "set value", a test tool.
    case WM_SETTEXT:
        return setTextFromOutside(lParam == 0 ? u"" : reinterpret_cast<const char16_t*>(lParam));
    case EM_REPLACESEL:
        replaceSelection(lParam == 0 ? u"" : reinterpret_cast<const char16_t*>(lParam), wParam);
        return 0;
    case WM_GETOBJECT:
        m_names.applyOnce();
        break;
    default:
        break;
    }
    return callSystemEdit(m_edit, message, wParam, lParam);
}

LRESULT CALLBACK AdmittingEdit::procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The box's object comes with its creation.
    if (message == WM_NCCREATE) {
        auto* box = static_cast<AdmittingEdit*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (box != nullptr)
            box->m_edit = edit;
        SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box));
    }
    auto* box = reinterpret_cast<AdmittingEdit*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (box == nullptr)
        return callSystemEdit(edit, message, wParam, lParam);
    return box->handle(message, wParam, lParam);
}

} // namespace win32
