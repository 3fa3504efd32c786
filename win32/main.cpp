// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: Form1 built, shown, and the event loop run until it is
// closed. Nothing else happens at start-up.

#include "win32/Form1Window.h"

#include <windows.h>

namespace {

// The decimal separator of the user's regional settings; a full stop when
// they give none that is one character.
char16_t userDecimalSeparator()
{
    wchar_t separator[8]{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return length == 2 ? static_cast<char16_t>(separator[0]) : u'.';
}

// What screen readers are told follows the user's interface language: Greek
// or English. The captions are Greek in every language.
bool greekInterface() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GREEK; }

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // No COM here: the window enters an apartment only when a screen reader
    // first asks it for its controls' names (AccessibleNames::applyOnce).
    int status = 1;
    {
        win32::Form1Window window(instance, userDecimalSeparator(), greekInterface());
        if (window.hwnd() != nullptr) {
            window.show(showCommand);
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (window.preTranslate(message) || (window.hwnd() != nullptr && IsDialogMessageW(window.hwnd(), &message)))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            status = static_cast<int>(message.wParam);
        }
    }
    return status;
}
