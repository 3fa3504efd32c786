// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textmodel/PieceText.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace textmodel {

// What the text box without a limit (LongTextEdit) edits, with no widget in
// it: the text in pieces, the cursor and the selection, the undo history and
// where character and word moves stop. It uses nothing of Qt but its strings,
// so tests and the fuzz target drive it without a display.
//
// Positions are UTF-16 units. Every insertion a user makes (typing, paste,
// drop, an input method's commit, assistive technology, a text this box
// copied coming back) goes through insert(), under the admission rules of
// logic/TextAdmission.h: the first line only, within the limit when there is
// one. Nothing here depends on the length of the text:
//  - an edit splits and joins pieces (PieceText) and copies no character;
//    typed characters go into a string of their own;
//  - each step of the history keeps, for each edit, the pieces it replaced
//    and those it put in: references, never copies of the text; typing
//    merges into one step, and so does deleting one character after
//    another, until the cursor moves;
//  - a move looks at the units around the cursor only (kCharacterReach,
//    kWordReach): in a run of letters or digits longer than kWordReach a
//    word move stops after kWordReach units.
class TextModel {
public:
    // Told of every change, for the widget to show it.
    class Observer {
    public:
        // The units [at, at + length of removed) were replaced by `inserted`.
        virtual void textEdited(int at, const PieceText::Pieces& removed, const PieceText::Pieces& inserted) = 0;
        // The cursor or the anchor moved, or an edit put them back.
        virtual void cursorMoved() = 0;

    protected:
        ~Observer() = default;
    };

    // Where a move stops: the cursor stop after (forward) or before `index`
    // in `window`, a part of the text around the cursor, by characters
    // (grapheme clusters) or by words. The widget gives the rule its line
    // edits move by (QTextLayout's).
    enum class Unit { Character, Word };
    using StopRule = int (*)(const QString& window, int index, Unit unit, bool forward);

    // How far around the cursor a character move looks (more than any
    // character is long), and how far a word move goes at most.
    static constexpr int kCharacterReach = 64;
    static constexpr int kWordReach = 1024;

    // How an insertion joins the history: a step of its own, or merged into
    // the step before while the user keeps typing or deleting.
    enum class Merge { None, Typing, Deleting };

    TextModel(int userLimit, StopRule stops);

    void setObserver(Observer* observer) { m_observer = observer; }

    int userLimit() const { return m_userLimit; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The text.
    const PieceText& text() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }
    QString mid(int start, int length) const { return m_text.mid(start, length); }
    // Counts edits, undone and redone ones too: a view of the text is current
    // while this stays the same.
    std::size_t version() const { return m_version; }

    // A handler's write: the whole text replaced, kept whole however long,
    // the cursor at the start, the history started afresh.
    void write(const QString& text);

    // What of `offered` the admission rules let in over the units
    // [start, end): the first line, within the limit; and whether that is
    // all of `offered`.
    struct Admission {
        PieceText::Pieces pieces;
        bool whole = true;
    };
    Admission admit(int start, int end, const PieceText::Pieces& offered) const;
    // The one way in for a user's insertion: what admit() lets in replaces
    // the units [start, end), as a step of the history. Returns false,
    // changing nothing, when the box is read-only or none of a non-empty
    // `offered` goes in; an empty `offered` deletes the range.
    bool insert(int start, int end, const PieceText::Pieces& offered, Merge merge = Merge::None);
    bool insert(int start, int end, const QString& offered, Merge merge = Merge::None);
    // Typing: over the selection, or else at the cursor.
    void type(const QString& typed);
    // A user's deletion of [start, end), as a step of the history.
    void remove(int start, int end, Merge merge = Merge::None);
    // Deletes the selection, or else the units between `from` and `to`.
    void removeSelectionOr(int from, int to, Merge merge);

    // Several edits (a drag moving text within the box) as one step.
    void beginStep();
    void endStep();

    void undo();
    void redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Ends the typing or deleting step that the next edit would merge into.
    void closeStep() { m_mergeOpen = false; }

    // The cursor and the selection, from the anchor to the cursor.
    int cursor() const { return m_cursor; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_anchor != m_cursor; }
    int selectionStart() const; // -1 without a selection
    int selectionEnd() const;   // -1 without a selection
    QString selectedText() const;
    PieceText::Pieces selectedPieces() const;

    // Moves the cursor, taking the anchor along unless `select`; closes the
    // typing step.
    void moveCursor(int position, bool select);
    // Selects `length` units from `start` (backwards when negative); a start
    // outside the text changes nothing.
    void setSelection(int start, int length);
    void selectAll();
    void deselect() { moveCursor(m_cursor, false); }

    // Where a move from `position` stops.
    int nextStop(int position, Unit unit) const;
    int previousStop(int position, Unit unit) const;
    // One code point back: Backspace takes an accent typed last alone.
    int previousCodePoint(int position) const;
    // The word a double click at `position` selects: back to the word's
    // start, on to the next word stop, without the blanks before it.
    std::pair<int, int> wordAt(int position) const;
    // [from, to) widened by `reach` units either side of `position`, and
    // further so as not to split a surrogate pair.
    std::pair<int, int> around(int position, int reach) const;

private:
    // One edit: at `at`, `removed` replaced by `inserted`.
    struct Edit {
        int at = 0;
        PieceText::Pieces removed;
        PieceText::Pieces inserted;
    };
    // One step of the history, and the cursor and anchor before it.
    struct Step {
        std::vector<Edit> edits;
        int anchorBefore = 0;
        int cursorBefore = 0;
        Merge merge = Merge::None;
    };

    // Applies an admitted insertion as an edit of the history.
    void replace(int start, int end, PieceText::Pieces inserted, Merge merge);
    // Merges `edit` into the last step when the user goes on typing or
    // deleting there.
    bool mergeIntoLast(const Edit& edit, Merge merge);
    PieceText::Pieces splice(int at, int length, const PieceText::Pieces& inserted);
    void cursorMoved();

    PieceText m_text;
    // What the user types goes on here, and pieces of it into the text.
    std::shared_ptr<QString> m_typed;
    int m_userLimit;
    StopRule m_stops;
    Observer* m_observer = nullptr;
    bool m_readOnly = false;
    int m_cursor = 0;
    int m_anchor = 0;
    std::size_t m_version = 0;

    std::vector<Step> m_steps;
    std::size_t m_done = 0; // the steps [0, m_done) are done, the rest undone
    bool m_mergeOpen = false;
    int m_openSteps = 0; // beginStep() calls not yet ended
};

} // namespace textmodel
