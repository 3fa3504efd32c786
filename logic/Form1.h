// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's eight click handlers, working on field texts only.
//
// Form1 holds no data of its own beyond a reference to the fields and the
// locale's decimal separator: every click starts from the texts as they stand.
// A handler never catches: a Failure (from a field, a conversion or the
// floating-point check) ends it at the failing step, keeping earlier writes.

#include "logic/Fields.h"

namespace logic {

class Form1 {
public:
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

} // namespace logic
