// SPDX-License-Identifier: GPL-3.0-or-later
// The window in this process: what it does before and when a screen reader
// first turns to it.

#include "win32/ControlIds.h"
#include "win32/Form1Window.h"
#include "layout/Form1Layout.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <optional>

namespace {

// The first row of the table of a kind of control.
std::size_t firstRowOf(layout::Kind kind)
{
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        if (layout::kControls[n].kind == kind)
            return n;
    }
    return layout::kControlCount;
}

struct AskedWindow {
    const char* name;
    std::optional<layout::Kind> control; // none: the window itself
};

class SpokenTextsOnFirstQuestion : public testing::TestWithParam<AskedWindow> {};

// A screen reader asks a window for its accessible object (WM_GETOBJECT)
// before it reads any name, whichever window it starts from: the window
// itself, or the control with the focus or under the pointer. Whichever is
// asked first, the names of every control are in place before it answers;
// before that the start does no accessibility work at all.
TEST_P(SpokenTextsOnFirstQuestion, NamesAreGivenBeforeTheAnswer)
{
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    window.show(SW_SHOWNOACTIVATE);
    EXPECT_FALSE(window.spokenTextsApplied()) << "the names were given at start, with no screen reader asking";

    HWND asked = window.hwnd();
    if (const auto kind = GetParam().control) {
        const std::size_t row = firstRowOf(*kind);
        ASSERT_LT(row, layout::kControlCount);
        asked = GetDlgItem(window.hwnd(), win32::controlId(row));
        ASSERT_NE(asked, nullptr);
    }
    SendMessageW(asked, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_TRUE(window.spokenTextsApplied());
}

INSTANTIATE_TEST_SUITE_P(Form1Window, SpokenTextsOnFirstQuestion,
                         testing::Values(AskedWindow{"Window", std::nullopt},
                                         AskedWindow{"TextBox", layout::Kind::TextBox},
                                         AskedWindow{"Button", layout::Kind::Button},
                                         AskedWindow{"Picture", layout::Kind::Picture}),
                         [](const testing::TestParamInfo<AskedWindow>& info) { return info.param.name; });

} // namespace
