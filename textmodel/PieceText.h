// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace textmodel {

// A text held as a sequence of pieces, each a range of a string that is never
// changed in place once a piece refers to it (a pasted text, the text a
// handler wrote, the characters typed so far). An edit splits and joins
// pieces and copies no character: replacing a range costs in proportion to
// the number of pieces, however long the text. What an edit removes is
// handed back as pieces, so an undo history keeps references to what was
// replaced rather than copies of it.
//
// Reading a range that lies in one piece shares that piece's string (a
// text pasted whole comes back without a copy); a range over several pieces
// is joined into a new string, except the whole text: that is joined into a
// string the text keeps until the next edit, and the next join writes into
// the same memory when no reader still holds the last one. (A fresh string
// of millions of characters costs about 50 times more to touch for the first
// time than to fill again, and a screen reader may ask for the whole text
// after every edit.)
class PieceText {
public:
    struct Piece {
        std::shared_ptr<const QString> buffer;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    using Pieces = std::vector<Piece>;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QChar at(qsizetype position) const;
    QString mid(qsizetype position, qsizetype length) const;
    QString toString() const { return mid(0, m_size); }

    // Replaces the units [position, position + length) by `inserted` and
    // returns what was there. Both are clamped to the text.
    Pieces replace(qsizetype position, qsizetype length, const Pieces& inserted);

    // One piece sharing `text`, or none for an empty text.
    static Pieces piecesOf(const QString& text);
    static qsizetype lengthOf(const Pieces& pieces);
    static QString join(const Pieces& pieces);
    // The pieces up to the first line break in them (see logic/TextAdmission.h).
    static Pieces firstLine(const Pieces& pieces);
    // The pieces up to their first surrogate without its partner (see
    // logic/TextAdmission.h); a pair may straddle two pieces.
    static Pieces wholeCharacters(const Pieces& pieces);
    // The pieces of the first `length` units of `pieces`.
    static Pieces prefix(const Pieces& pieces, qsizetype length);
    // Appends `next` to `pieces`, joining neighbouring ranges of one string.
    static void append(Pieces& pieces, const Piece& next);

    // The pieces of the units [position, position + length), sharing their
    // strings.
    Pieces pieces(qsizetype position, qsizetype length) const;

private:
    // The index of the piece that holds `position` (< size()).
    std::size_t pieceAt(qsizetype position) const;

    // The whole text, over several pieces, joined.
    QString joined() const;

    Pieces m_pieces;
    std::vector<qsizetype> m_starts; // where each piece starts in the text
    qsizetype m_size = 0;
    mutable QString m_joined;          // the last whole text joined
    mutable bool m_joinedCurrent = false; // m_joined is the text as it stands
};

} // namespace textmodel
