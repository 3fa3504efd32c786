// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Page.h"

#include "layout/Form1Layout.h"
#include "layout/Presentation.h"
#include "logic/Fields.h"
#include "logic/Form1.h"
#include "spoken/SpokenTexts.h"
#include "spoken/StatusTexts.h"
#include "web/site/Markup.h"

#include <sstream>
#include <vector>

namespace site {

namespace {

using layout::ControlRow;
using layout::Kind;
using layout::kControls;
using layout::kForm1;
using layout::kLine1;

const char* classOf(Kind kind)
{
    switch (kind) {
    case Kind::Label: return "label";
    case Kind::TextBox: return "box";
    case Kind::Button: return "button";
    case Kind::Picture: return "picture";
    }
    return "";
}

// The document order: the controls that take the focus in the table's tab
// order, which so is the Tab order with no tabindex of their own, then the
// labels, which never take it.
std::vector<const ControlRow*> inDocumentOrder()
{
    std::vector<const ControlRow*> rows;
    for (std::size_t row : layout::kTabOrder)
        rows.push_back(&kControls[row]);
    for (std::size_t row : layout::kStackingOrder) {
        if (!layout::isTabStop(kControls[row]))
            rows.push_back(&kControls[row]);
    }
    return rows;
}

// The spoken name and description in English, with the Greek beside them for
// page.js to put in their place when the browser's language asks for it. A
// button's name begins with its caption, so that a user who sees
// "ΜΕΤΑΤΡΟΠΗ  1 >>" can name it by voice.
std::string spokenAttributes(const ControlRow& row)
{
    const std::string id = utf8(row.name);
    const std::string caption = row.kind == Kind::Button ? utf8(row.caption) + ", " : "";
    return " lang=\"en\" aria-label=\"" + html(caption + row.accessibleName) + "\" data-label-el=\""
        + html(caption + utf8(spoken::spokenText(row.accessibleName, true))) + "\" aria-describedby=\"" + html(id)
        + "-description\"";
}

std::string description(const ControlRow& row)
{
    return "<span id=\"" + html(utf8(row.name)) + "-description\" hidden lang=\"en\" data-el=\""
        + html(spoken::spokenText(row.accessibleDescription, true)) + "\">"
        + html(std::string_view(row.accessibleDescription)) + "</span>\n";
}

// The last text box in the tab order.
std::size_t lastTextBox()
{
    std::size_t last = layout::kTabOrder.front();
    for (std::size_t row : layout::kTabOrder) {
        if (kControls[row].kind == Kind::TextBox)
            last = row;
    }
    return last;
}

std::string textBoxHtml(const ControlRow& row, const std::string& attributes)
{
    const logic::FieldInfo& field = logic::info(layout::fieldOf(row));
    // The first box in the tab order has the focus when the page opens.
    const bool first = &row == &kControls[layout::kTabOrder.front()];
    // A phone keyboard's Enter key moves on to the next box (page.js), and
    // from the last one closes the keyboard.
    const bool last = &row == &kControls[lastTextBox()];
    return "<input" + attributes + " type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" "
        "spellcheck=\"false\" autocapitalize=\"off\" enterkeyhint=\""
        + std::string(last ? "done" : "next") + "\" data-field=\""
        + std::to_string(static_cast<std::size_t>(field.field)) + "\" value=\"" + html(field.initialText) + "\""
        // The limit until the module's rule, which counts characters, takes
        // over: the only one where the module cannot run.
        + (field.maxLength > 0 ? " maxlength=\"" + std::to_string(field.maxLength) + "\"" : "")
        + spokenAttributes(row) + (first ? " autofocus" : "") + ">\n" + description(row);
}

std::string controlHtml(const ControlRow& row)
{
    // The id and the class.
    const std::string attributes = " id=\"" + html(row.name) + "\" class=\"" + classOf(row.kind) + "\"";
    switch (row.kind) {
    case Kind::Label:
        return "<div" + attributes + ">" + html(row.caption) + "</div>\n";
    case Kind::TextBox:
        return textBoxHtml(row, attributes);
    case Kind::Button:
        return "<button" + attributes + " type=\"button\" data-handler=\""
            + std::to_string(static_cast<std::size_t>(layout::handlerOf(row))) + "\"" + spokenAttributes(row) + ">"
            + html(row.caption) + "</button>\n" + description(row);
    case Kind::Picture:
        return "<div" + attributes + " role=\"img\" tabindex=\"0\"" + spokenAttributes(row) + "></div>\n"
            + description(row);
    }
    return {};
}

// Where the page says why it cannot convert (no WebAssembly, or the module
// did not load): in both languages, for page.js to choose as it chooses the
// spoken texts.
std::string statusLine()
{
    std::string line = "<p id=\"dmsconv-status\" role=\"status\"";
    for (const auto& [name, text] : {std::pair{"unsupported", spoken::kUnsupportedStatus},
                                     std::pair{"failed", spoken::kFailedStatus}}) {
        line += std::string(" data-") + name + "-en=\"" + html(std::string_view(text)) + "\" data-" + name
            + "-el=\"" + html(spoken::spokenText(text, true)) + "\"";
    }
    return line + "></p>\n";
}

} // namespace

std::string page(const PageForm& form)
{
    std::ostringstream out;
    const std::string caption = html(kForm1.caption);
    out << "<!DOCTYPE html>\n"
           "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
           "<!-- Printed by web/MakePage.cpp from layout/Form1Layout.h; do not edit. -->\n"
           "<html lang=\"el\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\""
        << form.policy << "\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"theme-color\" content=\"" << rgb(kForm1.background) << "\">\n"
        << "<title>" << caption << "</title>\n"
        << form.links << form.beforeStyle << form.style << "</head>\n<body>\n" << form.bodyStart
        << "<main id=\"Form1\" aria-labelledby=\"Form1-caption\">\n"
        << "<h1 id=\"Form1-caption\" class=\"offscreen\">" << caption << "</h1>\n"
        << "<div id=\"" << html(kLine1.name) << "\" aria-hidden=\"true\"></div>\n";
    for (const ControlRow* row : inDocumentOrder())
        out << controlHtml(*row);
    // The status line comes before the scripts that follow the window, so
    // that the wiring finds it when it runs.
    out << "</main>\n" << statusLine() << form.afterMain << "</body>\n</html>\n";
    return out.str();
}

} // namespace site
