// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's eight click handlers, working on field texts only.
//
// Form1 holds no data of its own beyond a reference to the fields and the
// locale's decimal separator: every click starts from the texts as they stand.
// A handler never catches: a Failure (from a field, a conversion or the
// floating-point check) ends it at the failing step, keeping earlier writes.

#include "logic/Fields.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace logic {

// The separator the window reads and writes numbers with, for the one the
// locale names: a comma stays a comma, and anything else is the full stop.
// The window writes Latin digits, and a locale whose own separator is
// neither (U+066B ARABIC DECIMAL SEPARATOR, which goes with Arabic-Indic
// digits) writes Latin digits with a full stop.
constexpr char16_t windowDecimalSeparator(char16_t localeSeparator)
{
    return localeSeparator == u',' ? u',' : u'.';
}

class Form1 {
public:
    // `decimalSeparator` is the locale's; the window uses
    // windowDecimalSeparator() of it.
    Form1(FieldModel& fields, char16_t decimalSeparator);

    // Upper panel: degrees, minutes, seconds and fraction of a second of the
    // longitude (a, b, c, d) and latitude (a2, b2, c2, d2) to decimal degrees
    // in e and w. Non-numeric or empty inputs are shown as "0", out-of-range
    // inputs are emptied, and then nothing is converted.
    void Command1_Click();

    // Lower panel: decimal degrees in f and f2 to degrees, minutes, whole
    // seconds and fraction of a second in g, h, i, j and g2, h2, i2, j2. Empty
    // inputs count as 0; rejected inputs are emptied through Command3_Click
    // and Command4_Click, and then nothing is converted.
    void Command2_Click();

    void Command3_Click(); // empties f
    void Command4_Click(); // empties f2
    void Command5_Click(); // empties the lower panel: f, f2 and both output rows
    void Command6_Click(); // empties the upper panel: both input rows, e and w
    void Command7_Click(); // empties the longitude input row
    void Command8_Click(); // empties the latitude input row

    char16_t decimalSeparator() const { return m_separator; }

private:
    FieldModel& m_fields;
    char16_t m_separator;
};

// The eight handlers, one per button, in the order of kHandlers below.
enum class Handler : std::size_t {
    Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
};

struct HandlerInfo {
    Handler handler;
    std::u16string_view button; // the button whose click runs it
    std::string_view name;      // the handler's own name, for reports
    void (Form1::*run)();
};

// Exactly these eight handlers; no other event of any control runs logic.
inline constexpr std::array<HandlerInfo, 8> kHandlers{{
    {Handler::Command1, u"Command1", "Command1_Click", &Form1::Command1_Click},
    {Handler::Command2, u"Command2", "Command2_Click", &Form1::Command2_Click},
    {Handler::Command3, u"Command3", "Command3_Click", &Form1::Command3_Click},
    {Handler::Command4, u"Command4", "Command4_Click", &Form1::Command4_Click},
    {Handler::Command5, u"Command5", "Command5_Click", &Form1::Command5_Click},
    {Handler::Command6, u"Command6", "Command6_Click", &Form1::Command6_Click},
    {Handler::Command7, u"Command7", "Command7_Click", &Form1::Command7_Click},
    {Handler::Command8, u"Command8", "Command8_Click", &Form1::Command8_Click},
}};

constexpr const HandlerInfo& info(Handler handler) { return kHandlers[static_cast<std::size_t>(handler)]; }

namespace detail {
constexpr bool handlersInEnumOrder()
{
    for (std::size_t n = 0; n < kHandlers.size(); ++n) {
        if (static_cast<std::size_t>(kHandlers[n].handler) != n)
            return false;
    }
    return true;
}
static_assert(handlersInEnumOrder(), "kHandlers must list the handlers in the order of Handler");
} // namespace detail

} // namespace logic
