// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's table and its joins with the logic's tables, as the Windows
// window sees them. The table is the Qt window's own (ui/Layout.h), read
// without Qt (win32/qt-free stands in for the one Qt header it includes).

#include "logic/Fields.h"
#include "logic/Form1.h"
#include "ui/Layout.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace layout {
using namespace ui;
} // namespace layout

namespace logic {

enum class Handler { Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8 };

struct HandlerInfo {
    Handler handler;
    std::string_view name;
    void (Form1::*run)();
};

inline constexpr std::array<HandlerInfo, 8> kHandlers{{
    {Handler::Command1, "Command1_Click", &Form1::Command1_Click},
    {Handler::Command2, "Command2_Click", &Form1::Command2_Click},
    {Handler::Command3, "Command3_Click", &Form1::Command3_Click},
    {Handler::Command4, "Command4_Click", &Form1::Command4_Click},
    {Handler::Command5, "Command5_Click", &Form1::Command5_Click},
    {Handler::Command6, "Command6_Click", &Form1::Command6_Click},
    {Handler::Command7, "Command7_Click", &Form1::Command7_Click},
    {Handler::Command8, "Command8_Click", &Form1::Command8_Click},
}};

constexpr const HandlerInfo& info(Handler handler) { return kHandlers[static_cast<std::size_t>(handler)]; }

} // namespace logic

namespace layout {

// The field a text box row shows: the field of the same name.
constexpr logic::Field fieldOf(const ControlSpec& row)
{
    for (const logic::FieldInfo& field : logic::kFields) {
        if (field.name == row.name)
            return field.field;
    }
    throw "a text box row names no field"; // not a constant expression: fails the build
}

// The handler a button row runs: CommandN runs CommandN_Click.
constexpr logic::Handler handlerOf(const ControlSpec& row)
{
    for (const logic::HandlerInfo& handler : logic::kHandlers) {
        const std::string_view button = handler.name.substr(0, handler.name.find('_'));
        bool same = button.size() == row.name.size();
        for (std::size_t n = 0; same && n < button.size(); ++n)
            same = static_cast<char16_t>(button[n]) == row.name[n];
        if (same)
            return handler.handler;
    }
    throw "a button row names no handler"; // not a constant expression: fails the build
}

namespace detail {
// Every text box row shows a field and every button row runs a handler.
constexpr bool joinsAreComplete()
{
    for (const ControlSpec& row : kControls) {
        if (row.kind == Kind::TextBox)
            (void)fieldOf(row);
        if (row.kind == Kind::Button)
            (void)handlerOf(row);
    }
    return true;
}
static_assert(joinsAreComplete());
} // namespace detail

} // namespace layout
