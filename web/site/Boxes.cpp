// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Boxes.h"

#include "layout/Form1Layout.h"
#include "web/site/Encoding.h"
#include "web/site/Markup.h"

#include <sstream>

namespace site {

// Emits {"client": [w, h], "controls": {name: [left, top, width, height], ...}}, every number
// converted by toPixels, in the table's row order.
std::string boxes()
{
    using layout::toPixels;
    std::ostringstream out;
    out << "{\"client\": [" << toPixels(layout::kForm1.clientWidth) << ", " << toPixels(layout::kForm1.clientHeight)
        << "], \"controls\": {";
    // Empty before the first control and "," after it, so the object never ends in a trailing
    // comma.
    const char* comma = "";
    for (const layout::ControlRow& row : layout::kControls) {
        out << comma << "\n  " << jsonString(utf8(row.name)) << ": [" << toPixels(row.left) << ", "
            << toPixels(row.top) << ", " << toPixels(row.width) << ", " << toPixels(row.height) << "]";
        comma = ",";
    }
    out << "}}\n";
    return out.str();
}

} // namespace site
