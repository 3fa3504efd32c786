// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The page's status line, where it says why it cannot convert: English
// source texts marked for translation in the layout table's spoken context,
// so that their Greek comes from translations/dmsconv_el.ts as the spoken
// names' does (spokenText). The page carries both languages, and page.js
// shows the one the browser asks for.

#include "layout/Form1Layout.h" // QT_TRANSLATE_NOOP

namespace spoken {

// The browser runs no WebAssembly.
inline constexpr const char* kUnsupportedStatus = QT_TRANSLATE_NOOP(
    "Form1", "This browser runs no WebAssembly (it may be switched off), so the buttons cannot convert.");
// The module did not load.
inline constexpr const char* kFailedStatus =
    QT_TRANSLATE_NOOP("Form1", "The converter did not load, so the buttons cannot convert: reload the page.");

} // namespace spoken
