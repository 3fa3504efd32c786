// SPDX-License-Identifier: GPL-3.0-or-later
// Differential fuzz target for what the text box without a limit edits
// (textmodel/TextModel.h): random sequences of a user's edits, moves, selections,
// undo and redo run both on the model, which holds its text in pieces and
// its history as references to them, and on a reference that holds one plain
// std::u16string and keeps whole copies of the text for its history. Both
// apply the same rules: the admission rules of logic/TextAdmission.h, the
// merging of typing and of deleting, and moves that look at most a reach
// around the cursor.
//
// Input: the first byte picks the box's limit, byte % 8 characters (0 and
// above 5: no limit, the box the window has); then operations, one byte each
// (op % 16) plus their operands. Texts are a length byte, then characters:
// bytes 1-6 stand for a surrogate pair, CR, LF, LINE SEPARATOR, a lone high
// surrogate and a combining accent, so that every input mixes them; every
// other byte is what FuzzSupport.h makes of it.
//
// After every operation the text, the cursor, the anchor, whether undo and
// redo are available, and what each undo and redo gave back must be the same
// in both, and the edits the model reported must add up to its text.

#include "fuzz/FuzzSupport.h"
#include "logic/TextAdmission.h"
#include "textmodel/TextModel.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using fuzzing::shown;
using textmodel::PieceText;
using textmodel::TextModel;
using Merge = TextModel::Merge;
using Unit = TextModel::Unit;

namespace {

std::u16string unitsOf(const QString& text)
{
    return text.toStdU16String();
}

// Unit for unit (QString::fromUtf16 would drop a leading BOM).
QString stringOf(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Stops at grapheme clusters and at word boundaries, as Qt's text boundary
// finder sees them in the window.
int boundaryStop(const QString& window, int index, Unit unit, bool forward)
{
    QTextBoundaryFinder finder(unit == Unit::Word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               window);
    finder.setPosition(index);
    const qsizetype stop = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (stop < 0)
        return forward ? static_cast<int>(window.size()) : 0;
    return static_cast<int>(stop);
}

std::u16string textFrom(fuzzing::Bytes& bytes)
{
    const std::size_t length = bytes.byte() % 24;
    std::u16string text;
    for (std::size_t i = 0; i < length && !bytes.empty(); ++i) {
        const char16_t ch = bytes.character();
        switch (ch) {
        case 1:
            text += u"\U0001F600";
            break;
        case 2:
            text += u'\r';
            break;
        case 3:
            text += u'\n';
            break;
        case 4:
            text += u'\u2028';
            break;
        case 5:
            text += u'\xD83D';
            break;
        case 6:
            text += u'\u0301';
            break;
        default:
            text += ch;
        }
    }
    return text;
}

// The same box as one plain string; its history keeps whole copies.
class Reference {
public:
    explicit Reference(int limit) : m_limit(limit) {}

    std::u16string text;
    int cursor = 0;
    int anchor = 0;
    bool readOnly = false;

    int length() const { return static_cast<int>(text.size()); }
    bool hasSelection() const { return anchor != cursor; }
    int selectionStart() const { return std::min(anchor, cursor); }
    int selectionEnd() const { return std::max(anchor, cursor); }
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }

    void write(const std::u16string& written)
    {
        text = written;
        cursor = anchor = 0;
        m_steps.clear();
        m_done = 0;
        m_mergeOpen = false;
        m_grouping = false;
    }

    bool insert(int start, int end, std::u16string_view offered, Merge merge = Merge::None)
    {
        if (readOnly)
            return false;
        start = std::clamp(start, 0, length());
        end = std::clamp(end, start, length());
        const std::u16string_view admitted = logic::admitted(text, static_cast<std::size_t>(start),
                                                             static_cast<std::size_t>(end), offered, m_limit);
        if (admitted.empty() && !offered.empty())
            return false;
        if (admitted.empty() && start == end)
            return true;
        edit(start, end, std::u16string(admitted), merge);
        return true;
    }

    void remove(int start, int end, Merge merge = Merge::None)
    {
        start = std::clamp(start, 0, length());
        end = std::clamp(end, start, length());
        if (!readOnly && start < end)
            edit(start, end, {}, merge);
    }

    void removeSelectionOr(int from, int to, Merge merge)
    {
        if (hasSelection())
            remove(selectionStart(), selectionEnd());
        else
            remove(std::min(from, to), std::max(from, to), merge);
    }

    void beginStep()
    {
        m_mergeOpen = false;
        m_steps.resize(m_done);
        m_steps.push_back({text, text, anchor, cursor, 0, Merge::None, 0, 0, 0});
        m_done = m_steps.size();
        m_grouping = true;
    }

    void endStep()
    {
        m_grouping = false;
        m_mergeOpen = false;
        if (m_steps.back().edits == 0) {
            m_steps.pop_back();
            m_done = m_steps.size();
        }
    }

    void undo()
    {
        m_mergeOpen = false;
        if (!canUndo())
            return;
        const Step& step = m_steps[--m_done];
        text = step.before;
        anchor = step.anchorBefore;
        cursor = step.cursorBefore;
    }

    void redo()
    {
        m_mergeOpen = false;
        if (!canRedo())
            return;
        const Step& step = m_steps[m_done++];
        text = step.after;
        anchor = cursor = step.cursorAfter;
    }

    void closeStep() { m_mergeOpen = false; }

    void moveCursor(int position, bool select)
    {
        cursor = std::clamp(position, 0, length());
        if (!select)
            anchor = cursor;
        m_mergeOpen = false;
    }

    void setSelection(int start, int length)
    {
        if (start < 0 || start > this->length())
            return;
        anchor = start;
        moveCursor(start + length, true);
    }

    // A move looks at most a reach around the cursor.
    int nextStop(int position, Unit unit) const
    {
        if (position >= length())
            return length();
        position = std::max(position, 0);
        const int from = std::max(0, position - TextModel::kCharacterReach);
        const int to = std::min(length(), position + (unit == Unit::Word ? TextModel::kWordReach
                                                                          : TextModel::kCharacterReach));
        const int next = boundaryStop(window(from, to), position - from, unit, true);
        return std::clamp(from + next, position, to);
    }

    int previousStop(int position, Unit unit) const
    {
        if (position <= 0)
            return 0;
        position = std::min(position, length());
        const int from = std::max(0, position - (unit == Unit::Word ? TextModel::kWordReach
                                                                    : TextModel::kCharacterReach));
        const int to = std::min(length(), position + TextModel::kCharacterReach);
        const int previous = boundaryStop(window(from, to), position - from, unit, false);
        return std::clamp(from + previous, from, position);
    }

    int previousCodePoint(int position) const
    {
        const std::size_t before = static_cast<std::size_t>(std::clamp(position, 0, length()));
        const std::u16string_view head = std::u16string_view(text).substr(0, before);
        const std::size_t count = logic::characterCount(head);
        return count == 0 ? 0 : static_cast<int>(logic::firstCharacters(head, count - 1).size());
    }

private:
    // One step: the text before and after, the cursor and anchor before it,
    // and for merging, the last edit's place and sizes.
    struct Step {
        std::u16string before;
        std::u16string after;
        int anchorBefore = 0;
        int cursorBefore = 0;
        int cursorAfter = 0;
        Merge merge = Merge::None;
        int at = 0;
        int removed = 0;
        int inserted = 0;
        int edits = 0;
    };

    QString window(int from, int to) const
    {
        return stringOf(std::u16string_view(text).substr(static_cast<std::size_t>(from),
                                                         static_cast<std::size_t>(to - from)));
    }

    void edit(int start, int end, const std::u16string& inserted, Merge merge)
    {
        const std::u16string before = text;
        const int anchorBefore = anchor;
        const int cursorBefore = cursor;
        const int removed = end - start;
        const int put = static_cast<int>(inserted.size());
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), inserted);
        anchor = cursor = start + put;
        if (m_grouping) {
            Step& group = m_steps.back();
            group.after = text;
            group.cursorAfter = cursor;
            ++group.edits;
        } else {
            m_steps.resize(m_done);
            if (!(m_mergeOpen && merge != Merge::None && merged(start, removed, put, merge)))
                m_steps.push_back({before, text, anchorBefore, cursorBefore, cursor, merge, start, removed, put, 1});
            m_done = m_steps.size();
        }
        m_mergeOpen = merge != Merge::None;
    }

    // Typing goes on where it stopped; deleting goes on backwards or
    // forwards from where it was.
    bool merged(int at, int removed, int inserted, Merge merge)
    {
        if (m_steps.empty() || m_steps.back().merge != merge)
            return false;
        Step& last = m_steps.back();
        if (merge == Merge::Typing) {
            if (at != last.at + last.inserted || removed != 0)
                return false;
            last.inserted += inserted;
        } else {
            if (last.inserted != 0 || inserted != 0)
                return false;
            if (at + removed == last.at)
                last.at = at;
            else if (at != last.at)
                return false;
            last.removed += removed;
        }
        last.after = text;
        last.cursorAfter = cursor;
        return true;
    }

    int m_limit;
    std::vector<Step> m_steps;
    std::size_t m_done = 0;
    bool m_mergeOpen = false;
    bool m_grouping = false;
};

// Applies the model's reports to a plain string.
class Mirror final : public TextModel::Observer {
public:
    void textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted) override
    {
        text.replace(at, PieceText::lengthOf(removed), PieceText::join(inserted));
    }
    void cursorMoved() override {}

    QString text;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes bytes(data, size);
    const int limitByte = bytes.byte() % 8;
    const int limit = limitByte > 5 ? 0 : limitByte;
    TextModel model(limit, boundaryStop);
    Mirror mirror;
    model.setObserver(&mirror);
    Reference reference(limit);
    std::string log = "limit " + std::to_string(limit);

    const auto position = [&] { return static_cast<int>(bytes.byte() % (reference.length() + 2)) - 1; };
    const auto check = [&](const char* what) {
        log += std::string("\n") + what + " -> " + shown(reference.text) + " cursor "
               + std::to_string(reference.cursor) + " anchor " + std::to_string(reference.anchor);
        FUZZ_REQUIRE(unitsOf(model.text().toString()) == reference.text,
                     log + "\nmodel: " + shown(unitsOf(model.text().toString())));
        FUZZ_REQUIRE(mirror.text == model.text().toString(), log + "\nreported: " + shown(unitsOf(mirror.text)));
        FUZZ_REQUIRE(model.cursor() == reference.cursor && model.anchor() == reference.anchor,
                     log + "\nmodel cursor " + std::to_string(model.cursor()) + " anchor "
                         + std::to_string(model.anchor()));
        FUZZ_REQUIRE(model.canUndo() == reference.canUndo() && model.canRedo() == reference.canRedo(), log);
        FUZZ_REQUIRE(unitsOf(model.selectedText()) == std::u16string_view(reference.text).substr(
                         static_cast<std::size_t>(std::min(reference.anchor, reference.cursor)),
                         static_cast<std::size_t>(std::abs(reference.anchor - reference.cursor))),
                     log);
    };

    for (int steps = 0; !bytes.empty() && steps < 200; ++steps) {
        switch (bytes.byte() % 16) {
        case 0: { // a handler's write (a box keeps it whole, line breaks too)
            const std::u16string text = textFrom(bytes);
            model.write(stringOf(text));
            reference.write(text);
            check("write");
            break;
        }
        case 1: { // typing
            const std::u16string typed = textFrom(bytes);
            model.type(stringOf(typed));
            const int start = reference.hasSelection() ? reference.selectionStart() : reference.cursor;
            const int end = reference.hasSelection() ? reference.selectionEnd() : reference.cursor;
            if (!typed.empty())
                reference.insert(start, end, typed, Merge::Typing);
            check("type");
            break;
        }
        case 2: { // a paste, drop, commit or assistive insert over a range
            const int start = position();
            const int end = position();
            const std::u16string offered = textFrom(bytes);
            const bool closes = bytes.byte() & 1; // a paste ends typing first
            if (closes) {
                model.closeStep();
                reference.closeStep();
            }
            const bool accepted = model.insert(start, end, stringOf(offered));
            FUZZ_REQUIRE(accepted == reference.insert(start, end, offered), log + "\ninsert refused in one only");
            check("insert");
            break;
        }
        case 3: { // the box's own copy coming back elsewhere
            const PieceText::Pieces copied = model.selectedPieces();
            const std::u16string copiedText = unitsOf(PieceText::join(copied));
            const int at = position();
            model.closeStep();
            reference.closeStep();
            const TextModel::Admission admission = model.admit(at, at, copied);
            const bool accepted = model.insert(at, at, copied);
            FUZZ_REQUIRE(accepted == reference.insert(at, at, copiedText), log + "\nown copy refused in one only");
            if (limit == 0)
                FUZZ_REQUIRE(admission.whole == (logic::admitted({}, 0, 0, copiedText, 0).size() == copiedText.size()),
                             log);
            check("own copy");
            break;
        }
        case 4: { // Backspace
            const int cursor = reference.cursor;
            model.removeSelectionOr(model.previousCodePoint(model.cursor()), model.cursor(), Merge::Deleting);
            reference.removeSelectionOr(reference.previousCodePoint(cursor), cursor, Merge::Deleting);
            check("backspace");
            break;
        }
        case 5: { // Delete
            const int cursor = reference.cursor;
            model.removeSelectionOr(model.cursor(), model.nextStop(model.cursor(), Unit::Character),
                                    Merge::Deleting);
            reference.removeSelectionOr(cursor, reference.nextStop(cursor, Unit::Character), Merge::Deleting);
            check("delete");
            break;
        }
        case 6: { // Ctrl+Backspace or Ctrl+Delete
            const bool back = bytes.byte() & 1;
            const int cursor = reference.cursor;
            const int stop = back ? reference.previousStop(cursor, Unit::Word) : reference.nextStop(cursor, Unit::Word);
            const int modelStop = back ? model.previousStop(model.cursor(), Unit::Word)
                                       : model.nextStop(model.cursor(), Unit::Word);
            FUZZ_REQUIRE(stop == modelStop, log + "\nword stops differ");
            model.removeSelectionOr(modelStop, model.cursor(), Merge::None);
            reference.removeSelectionOr(stop, cursor, Merge::None);
            check("delete word");
            break;
        }
        case 7: { // a character or word move, with or without Shift
            const std::uint8_t how = bytes.byte();
            const Unit unit = how & 1 ? Unit::Word : Unit::Character;
            const bool forward = how & 2;
            const bool select = how & 4;
            const int stop = forward ? reference.nextStop(reference.cursor, unit)
                                     : reference.previousStop(reference.cursor, unit);
            const int modelStop = forward ? model.nextStop(model.cursor(), unit)
                                          : model.previousStop(model.cursor(), unit);
            FUZZ_REQUIRE(stop == modelStop, log + "\nstops differ");
            model.moveCursor(modelStop, select);
            reference.moveCursor(stop, select);
            check("move");
            break;
        }
        case 8: { // a click, or Shift+click
            const int at = position();
            const bool select = bytes.byte() & 1;
            model.moveCursor(at, select);
            reference.moveCursor(at, select);
            check("click");
            break;
        }
        case 9: { // a selection from either end, select all, deselect
            const int start = position();
            const int length = static_cast<int>(bytes.byte() % 9) - 4;
            const std::uint8_t how = bytes.byte() % 3;
            if (how == 0) {
                model.setSelection(start, length);
                reference.setSelection(start, length);
            } else if (how == 1) {
                model.selectAll();
                reference.setSelection(0, reference.length());
            } else {
                model.deselect();
                reference.moveCursor(reference.cursor, false);
            }
            check("select");
            break;
        }
        case 10:
            model.undo();
            reference.undo();
            check("undo");
            break;
        case 11:
            model.redo();
            reference.redo();
            check("redo");
            break;
        case 12: { // the selection dragged elsewhere within the box
            if (!reference.hasSelection())
                break;
            int at = position();
            const int start = reference.selectionStart();
            const int end = reference.selectionEnd();
            if (at >= start && at <= end)
                break;
            const std::u16string moved = reference.text.substr(static_cast<std::size_t>(start),
                                                               static_cast<std::size_t>(end - start));
            const PieceText::Pieces movedPieces = model.selectedPieces();
            model.beginStep();
            reference.beginStep();
            model.remove(start, end);
            reference.remove(start, end);
            if (at > end)
                at -= end - start;
            model.insert(at, at, movedPieces);
            reference.insert(at, at, moved);
            model.endStep();
            reference.endStep();
            check("move within");
            break;
        }
        case 13: // cut
            if (reference.hasSelection()) {
                const int start = reference.selectionStart();
                const int end = reference.selectionEnd();
                model.remove(start, end);
                reference.remove(start, end);
            }
            check("cut");
            break;
        case 14:
            reference.readOnly = !reference.readOnly;
            model.setReadOnly(reference.readOnly);
            check(reference.readOnly ? "read-only" : "editable");
            break;
        default:
            model.closeStep();
            reference.closeStep();
            check("focus out");
            break;
        }
    }
    return 0;
}
