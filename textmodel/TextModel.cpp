// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmodel/TextModel.h"

#include "logic/TextAdmission.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace textmodel {

namespace {

// Views the string's UTF-16 units in place without copying them; the view holds only while `text`
// lives and stays unchanged.
std::u16string_view unitsOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Positions in the model are int, so piece lengths are narrowed to int here.
int lengthOf(const PieceText::Pieces& pieces)
{
    return static_cast<int>(PieceText::lengthOf(pieces));
}

// Typed characters shorter than this go into the string of typed text;
// longer ones (an input method's long commit) are kept as they came.
constexpr int kTypedPieceMax = 256;
// A new string for typed text once the last one is this long.
constexpr qsizetype kTypedBufferMax = qsizetype(1) << 20;

} // namespace

TextModel::TextModel(int userLimit, StopRule stops)
    : m_userLimit(userLimit)
    , m_stops(stops)
{
}

// The text goes in through splice() rather than insert(), so no admission rule cuts it and no step
// of the history records it. The history is cleared first, so undo cannot reach a text from before
// the write.
void TextModel::write(const QString& text)
{
    m_steps.clear();
    m_done = 0;
    m_openSteps = 0;
    m_mergeOpen = false;
    splice(0, length(), PieceText::piecesOf(text));
    m_anchor = m_cursor = 0;
    cursorMoved();
}

// Clamped here as well as in insert(), since admit() is public and may be asked about any range.
TextModel::Admission TextModel::admit(int start, int end, const PieceText::Pieces& offered) const
{
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    // The first line is cut first and then any surrogate left without its partner is dropped, so a
    // pair split by the cut does not survive.
    Admission admission{PieceText::wholeCharacters(PieceText::firstLine(offered))};
    if (m_userLimit > 0) {
        // Only a box with a limit counts its text, which the limit keeps short.
        const QString current = m_text.toString();
        const QString line = PieceText::join(admission.pieces);
        const std::size_t fitting =
            logic::admitted(unitsOf(current), static_cast<std::size_t>(start), static_cast<std::size_t>(end),
                            unitsOf(line), m_userLimit)
                .size();
        // The first `fitting` units, still as pieces sharing their strings.
        admission.pieces = PieceText::prefix(admission.pieces, static_cast<qsizetype>(fitting));
    }
    // Lengths decide: offering "ab\ncd" (5 units) and admitting "ab" (2 units) gives whole ==
    // false.
    admission.whole = lengthOf(admission.pieces) == lengthOf(offered);
    return admission;
}

bool TextModel::insert(int start, int end, const PieceText::Pieces& offered, Merge merge)
{
    if (m_readOnly)
        return false;
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    Admission admission = admit(start, end, offered);
    // Nothing of a non-empty offer got in, for example "\nabc", whose first line is empty: no
    // change is made and false is returned.
    if (admission.pieces.empty() && lengthOf(offered) > 0)
        return false;
    // An empty offer over an empty range changes nothing and adds no step, yet counts as done.
    if (admission.pieces.empty() && start == end)
        return true;
    replace(start, end, std::move(admission.pieces), merge);
    return true;
}

bool TextModel::insert(int start, int end, const QString& offered, Merge merge)
{
    return insert(start, end, PieceText::piecesOf(offered), merge);
}

void TextModel::type(const QString& typed)
{
    const int start = hasSelection() ? selectionStart() : m_cursor;
    const int end = hasSelection() ? selectionEnd() : m_cursor;
    // A key that gives no text types nothing.
    if (!typed.isEmpty())
        insert(start, end, typed, Merge::Typing);
}

void TextModel::remove(int start, int end, Merge merge)
{
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    // Read-only, or nothing to delete: no step is recorded.
    if (m_readOnly || end <= start)
        return;
    replace(start, end, {}, merge);
}

void TextModel::removeSelectionOr(int from, int to, Merge merge)
{
    // A selection is always deleted as a step of its own (Merge::None), never merged into a run of
    // deletions.
    if (hasSelection())
        remove(selectionStart(), selectionEnd());
    else
        remove(std::min(from, to), std::max(from, to), merge);
}

void TextModel::replace(int start, int end, PieceText::Pieces inserted, Merge merge)
{
    // Typed text under 256 units is copied into m_typed, and the text refers to its range there. A
    // longer commit keeps the pieces it came with.
    if (merge == Merge::Typing && lengthOf(inserted) < kTypedPieceMax) {
        // Typed characters join those typed before, in one string.
        const QString typed = PieceText::join(inserted);
        // Once the typing string grows past 1 Mi units, a new one is started. Earlier pieces keep
        // the old string alive through their shared pointers.
        if (!m_typed || m_typed->size() > kTypedBufferMax)
            m_typed = std::make_shared<QString>();
        // Appending leaves every range already cut from m_typed unchanged, so older pieces stay
        // valid.
        const qsizetype at = m_typed->size();
        m_typed->append(typed);
        inserted = {{m_typed, at, typed.size()}};
    }
    // Recorded for the step, so undo can put the cursor and anchor back.
    const int anchorBefore = m_anchor;
    const int cursorBefore = m_cursor;
    Edit edit{start, {}, std::move(inserted)};
    edit.removed = splice(start, end - start, edit.inserted);
    m_anchor = m_cursor = start + lengthOf(edit.inserted);

    // Between beginStep() and endStep(), every edit goes into the one open step.
    if (m_openSteps > 0) {
        m_steps.back().edits.push_back(std::move(edit));
    } else {
        // A new edit drops the undone steps, so they can no longer be redone.
        m_steps.resize(m_done);
        if (!(m_mergeOpen && merge != Merge::None && mergeIntoLast(edit, merge)))
            m_steps.push_back({{std::move(edit)}, anchorBefore, cursorBefore, merge});
        m_done = m_steps.size();
    }
    // Any typing or deleting edit leaves merging open for the next one. Moving the cursor, undo,
    // redo, closeStep() and beginStep() close it.
    m_mergeOpen = merge != Merge::None;
    cursorMoved();
}

bool TextModel::mergeIntoLast(const Edit& next, Merge merge)
{
    // Only a step made of a single edit of the same kind takes more.
    if (m_steps.empty() || m_steps.back().merge != merge || m_steps.back().edits.size() != 1)
        return false;
    Edit& last = m_steps.back().edits.front();
    if (merge == Merge::Typing) {
        // Typing continues only right after the last insertion and without removing anything. For
        // example, "ab" inserted at 5 takes the next characters at 7.
        if (next.at != last.at + lengthOf(last.inserted) || !next.removed.empty())
            return false;
        for (const PieceText::Piece& piece : next.inserted)
            PieceText::append(last.inserted, piece);
        return true;
    }
    if (!last.inserted.empty() || !next.inserted.empty())
        return false;
    // Backspace: the new removal ends where the last one began. For example, [4,5) after [5,6)
    // gives at = 4, removing the new unit followed by the old.
    if (next.at + lengthOf(next.removed) == last.at) { // backwards
        PieceText::Pieces removed = next.removed;
        for (const PieceText::Piece& piece : last.removed)
            PieceText::append(removed, piece);
        last.removed = std::move(removed);
        last.at = next.at;
        return true;
    }
    // Delete: the text closes up after each removal, so each one starts at the same position and
    // its units go after the last ones.
    if (next.at == last.at) { // forwards
        for (const PieceText::Piece& piece : next.removed)
            PieceText::append(last.removed, piece);
        return true;
    }
    return false;
}

void TextModel::beginStep()
{
    // Calls nest: only the outermost call opens a step.
    if (m_openSteps++ > 0)
        return;
    m_mergeOpen = false;
    m_steps.resize(m_done);
    // The step starts empty and keeps the cursor and anchor from before its first edit.
    m_steps.push_back({{}, m_anchor, m_cursor, Merge::None});
    m_done = m_steps.size();
}

void TextModel::endStep()
{
    // An endStep() without a matching beginStep() is ignored. Only the outermost call closes the
    // step.
    if (m_openSteps == 0 || --m_openSteps > 0)
        return;
    m_mergeOpen = false;
    if (m_steps.back().edits.empty()) { // nothing changed: no step
        m_steps.pop_back();
        m_done = m_steps.size();
    }
}

PieceText::Pieces TextModel::splice(int at, int length, const PieceText::Pieces& inserted)
{
    // Every change to the text passes here, undo and redo included, so the version and the
    // observer see each one.
    PieceText::Pieces removed = m_text.replace(at, length, inserted);
    ++m_version;
    if (m_observer != nullptr)
        m_observer->textEdited(at, removed, inserted);
    return removed;
}

void TextModel::undo()
{
    m_mergeOpen = false;
    // Undo is refused while a step is open.
    if (!canUndo() || m_openSteps > 0)
        return;
    const Step& step = m_steps[--m_done];
    // Edits are taken back in reverse order, since each one's position holds in the text as the
    // edits before it left it.
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        splice(edit->at, lengthOf(edit->inserted), edit->removed);
    m_anchor = step.anchorBefore;
    m_cursor = step.cursorBefore;
    cursorMoved();
}

void TextModel::redo()
{
    m_mergeOpen = false;
    if (!canRedo() || m_openSteps > 0)
        return;
    const Step& step = m_steps[m_done++];
    // Edits are redone in their recorded order; the cursor then goes after the last insertion.
    for (const Edit& edit : step.edits)
        splice(edit.at, lengthOf(edit.removed), edit.inserted);
    const Edit& last = step.edits.back();
    m_anchor = m_cursor = last.at + lengthOf(last.inserted);
    cursorMoved();
}

void TextModel::cursorMoved()
{
    if (m_observer != nullptr)
        m_observer->cursorMoved();
}

int TextModel::selectionStart() const
{
    return hasSelection() ? std::min(m_anchor, m_cursor) : -1;
}

int TextModel::selectionEnd() const
{
    return hasSelection() ? std::max(m_anchor, m_cursor) : -1;
}

QString TextModel::selectedText() const
{
    return hasSelection() ? m_text.mid(selectionStart(), selectionEnd() - selectionStart()) : QString();
}

PieceText::Pieces TextModel::selectedPieces() const
{
    const int start = std::min(m_anchor, m_cursor);
    return m_text.pieces(start, std::max(m_anchor, m_cursor) - start);
}

void TextModel::moveCursor(int position, bool select)
{
    m_cursor = std::clamp(position, 0, length());
    if (!select)
        m_anchor = m_cursor;
    m_mergeOpen = false;
    cursorMoved();
}

void TextModel::setSelection(int start, int length)
{
    // A negative length selects backwards. moveCursor() clamps the far end, so start 3 with length
    // -10 gives anchor 3 and cursor 0.
    if (start < 0 || start > this->length())
        return;
    m_anchor = start;
    moveCursor(start + length, true);
}

void TextModel::selectAll()
{
    m_anchor = 0;
    moveCursor(length(), true);
}

int TextModel::nextStop(int position, Unit unit) const
{
    const int size = length();
    if (position >= size)
        return size;
    position = std::max(position, 0);
    // The stop rule sees only a window around the position. A word move looks up to 1024 units
    // ahead and a character move 64. Clamping to `to` caps the move at the window: from 2000 in a
    // long text, a word move stops by 3024.
    const int from = std::max(0, position - kCharacterReach);
    const int to = std::min(size, position + (unit == Unit::Word ? kWordReach : kCharacterReach));
    const int next = m_stops(m_text.mid(from, to - from), position - from, unit, true);
    return std::clamp(from + next, position, to);
}

int TextModel::previousStop(int position, Unit unit) const
{
    if (position <= 0)
        return 0;
    const int size = length();
    position = std::min(position, size);
    // Mirrors nextStop(), with the long reach behind the position.
    const int from = std::max(0, position - (unit == Unit::Word ? kWordReach : kCharacterReach));
    const int to = std::min(size, position + kCharacterReach);
    const int previous = m_stops(m_text.mid(from, to - from), position - from, unit, false);
    return std::clamp(from + previous, from, position);
}

int TextModel::previousCodePoint(int position) const
{
    int from = std::clamp(position - 1, 0, length());
    // Steps back over a whole surrogate pair, otherwise over one unit, so a combining accent typed
    // last is removed alone.
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        --from;
    return from;
}

std::pair<int, int> TextModel::wordAt(int position) const
{
    // Looking back from one past the click means a click on a word's first unit finds that word's
    // own start.
    const int next = std::min(position + 1, length());
    const int start = previousStop(next, Unit::Word);
    int end = nextStop(start, Unit::Word);
    // Trailing blanks are trimmed only while the end stays past the click, so a click on a blank
    // keeps it.
    while (end > position && end > start && m_text.at(end - 1).isSpace())
        --end;
    return {start, end};
}

std::pair<int, int> TextModel::around(int position, int reach) const
{
    const int size = length();
    int from = std::clamp(position - reach, 0, size);
    // The range is widened so that a low surrogate at either edge stays with its high surrogate.
    if (from > 0 && m_text.at(from).isLowSurrogate())
        --from;
    int to = std::clamp(position + reach, from, size);
    if (to < size && m_text.at(to).isLowSurrogate())
        ++to;
    return {from, to};
}

} // namespace textmodel
