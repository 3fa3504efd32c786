// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the admission rules of a text box (logic/TextAdmission.h):
// random sequences of a user's replacements and a handler's writes on one box.
//
// Input: the first byte picks the box's limit, byte % 20 characters (0: no
// limit); then operations, one byte each plus their operands:
//   op % 4 == 0  a handler writes a text: a length byte, then characters
//                (FuzzSupport.h: 0xFF lo hi is any UTF-16 unit); its line
//                breaks are dropped, since handlers write none
//   otherwise    the user replaces the units [start, end) (two bytes, each
//                taken modulo the text's length + 1, in either order) with a
//                text: a length byte, then characters
//
// After every operation these must hold (the run aborts otherwise):
//  - the box never holds a line break;
//  - a handler's write is kept whole, however long;
//  - a user replacement keeps the text outside its range, puts in a prefix of
//    the insertion's first line, up to its first unpaired surrogate, that
//    ends at a character boundary and holds no half of a character, and is
//    refused (changing nothing) only when none of a non-empty insertion fits;
//  - after a user replacement the box is within its limit, or, when a
//    handler's write had left it over, no longer than before;
//  - what went in is as much as fits: the whole first line, or as many of its
//    characters as the text kept around it leaves room for.

#include "fuzz/FuzzSupport.h"
#include "logic/TextAdmission.h"
#include "tests/support/UserEdit.h"

#include <algorithm>
#include <cstdint>
#include <string>

using fuzzing::shown;

namespace {

bool isHigh(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool isLow(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

std::u16string textFrom(fuzzing::Bytes& bytes)
{
    const std::size_t length = bytes.byte();
    std::u16string text;
    for (std::size_t i = 0; i < length && !bytes.empty(); ++i)
        text.push_back(bytes.character());
    return text;
}

bool hasLineBreak(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(), logic::isLineBreak);
}

// The length of `text` up to its first surrogate that has no partner.
std::size_t wholeLength(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1]))
            ++i;
        else if (isHigh(text[i]) || isLow(text[i]))
            return i;
    }
    return text.size();
}

void checkUserReplacement(const std::u16string& before, std::size_t start, std::size_t end,
                          const std::u16string& inserted, int limit)
{
    std::u16string after = before;
    const bool changed = testing_support::replaceAsUser(after, start, end, inserted, limit);
    const std::string detail = "limit " + std::to_string(limit) + ", [" + std::to_string(start) + ", "
                               + std::to_string(end) + ") of " + shown(before) + " by " + shown(inserted)
                               + " gave " + shown(after);
    std::u16string_view line = logic::firstLine(inserted);
    line = line.substr(0, wholeLength(line));
    if (!changed) {
        FUZZ_REQUIRE(after == before, detail);
        FUZZ_REQUIRE(!inserted.empty(), detail);
        FUZZ_REQUIRE(logic::admitted(before, start, end, inserted, limit).empty(), detail);
        return;
    }
    // The kept parts, then what went in between them.
    const std::size_t tail = before.size() - end;
    FUZZ_REQUIRE(after.size() >= start + tail, detail);
    FUZZ_REQUIRE(after.compare(0, start, before, 0, start) == 0, detail);
    FUZZ_REQUIRE(after.compare(after.size() - tail, std::u16string::npos, before, end) == 0, detail);
    const std::u16string_view put = std::u16string_view(after).substr(start, after.size() - start - tail);
    FUZZ_REQUIRE(line.substr(0, put.size()) == put, detail);
    FUZZ_REQUIRE(wholeLength(put) == put.size(), detail);
    FUZZ_REQUIRE(put.empty() || put.size() == line.size() || !(isHigh(put.back()) && isLow(line[put.size()])),
                 detail);
    FUZZ_REQUIRE(!hasLineBreak(after), detail);
    if (limit > 0) {
        const std::size_t count = logic::characterCount(after);
        const std::size_t countBefore = logic::characterCount(before);
        const auto max = static_cast<std::size_t>(limit);
        FUZZ_REQUIRE(count <= std::max(max, countBefore) && (countBefore > max || count <= max), detail);
        // As much as fits: the whole line, or as many of its characters as
        // the kept parts leave room for (counted apart, since an unpaired
        // surrogate at the seam may pair with an inserted one).
        if (put.size() < line.size()) {
            const std::size_t kept = logic::characterCount(std::u16string_view(before).substr(0, start))
                                     + logic::characterCount(std::u16string_view(before).substr(end));
            FUZZ_REQUIRE(logic::characterCount(put) == (kept < max ? max - kept : 0), detail);
        }
    } else {
        FUZZ_REQUIRE(put.size() == line.size(), detail);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes bytes(data, size);
    const int limit = bytes.byte() % 20;
    std::u16string box;
    while (!bytes.empty()) {
        const std::uint8_t op = bytes.byte();
        if (op % 4 == 0) {
            std::u16string written = textFrom(bytes);
            written.erase(std::remove_if(written.begin(), written.end(), logic::isLineBreak), written.end());
            box = written; // the handler's write: nothing applies to it
            FUZZ_REQUIRE(box == written, shown(written));
            continue;
        }
        std::size_t start = bytes.byte() % (box.size() + 1);
        std::size_t end = bytes.byte() % (box.size() + 1);
        if (end < start)
            std::swap(start, end);
        const std::u16string inserted = textFrom(bytes);
        checkUserReplacement(box, start, end, inserted, limit);
        testing_support::replaceAsUser(box, start, end, inserted, limit);
    }
    return 0;
}
