// SPDX-License-Identifier: GPL-3.0-or-later
#include "textmodel/PieceText.h"

#include "logic/TextAdmission.h"

#include <QStringView>

#include <algorithm>
#include <string_view>

namespace textmodel {

// Finds the piece that holds the position and moves to its offset in that piece's buffer. The
// position is not clamped, so it must lie within 0 to the size minus one.
QChar PieceText::at(qsizetype position) const
{
    const std::size_t index = pieceAt(position);
    const Piece& piece = m_pieces[index];
    return piece.buffer->at(piece.start + position - m_starts[index]);
}

// upper_bound finds the first piece starting after the position, and the piece before it holds the
// position. For example, with starts {0, 3, 7} and position 3 it finds index 2 and returns 1. This
// needs the starts strictly ascending, which holds because append never keeps an empty piece.
std::size_t PieceText::pieceAt(qsizetype position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<std::size_t>(after - m_starts.begin()) - 1;
}

QString PieceText::mid(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, m_size);
    length = std::clamp<qsizetype>(length, 0, m_size - position);
    if (length == 0)
        return {};
    std::size_t index = pieceAt(position);
    qsizetype offset = position - m_starts[index];
    const Piece& first = m_pieces[index];
    // A range inside one piece is one slice of its buffer, with no copying across pieces.
    if (offset + length <= first.length)
        return first.buffer->mid(first.start + offset, length); // shared when it is the whole string
    // A range spanning several pieces that covers the whole text reuses the cached join.
    if (length == m_size)
        return joined();
    QString range;
    range.reserve(length);
    // After the first piece the offset is 0, so each later piece is read from its start until the
    // length is used up.
    for (; length > 0; ++index, offset = 0) {
        const Piece& piece = m_pieces[index];
        const qsizetype taken = std::min(length, piece.length - offset);
        range.append(QStringView(*piece.buffer).sliced(piece.start + offset, taken));
        length -= taken;
    }
    return range;
}

// The join is rebuilt only after replace has cleared m_joinedCurrent. Otherwise the cached string
// is returned.
QString PieceText::joined() const
{
    if (!m_joinedCurrent) {
        // Keeps the memory of the last join unless a reader still holds it.
        m_joined.resize(m_size);
        QChar* out = m_joined.data();
        for (const Piece& piece : m_pieces)
            out = std::copy_n(piece.buffer->constData() + piece.start, piece.length, out);
        m_joinedCurrent = true;
    }
    return m_joined;
}

// Each piece is split into the part before the range, the part inside it (collected into removed)
// and the part after it. The inserted pieces go in just before the first after-part. For example,
// with pieces "abc" and "def", replace(2, 2, X) keeps "ab", removes "c" and "d", and gives "ab",
// X, "ef".
PieceText::Pieces PieceText::replace(qsizetype position, qsizetype length, const Pieces& inserted)
{
    position = std::clamp<qsizetype>(position, 0, m_size);
    const qsizetype end = position + std::clamp<qsizetype>(length, 0, m_size - position);
    Pieces kept;
    Pieces removed;
    // One piece may split into both a before-part and an after-part, hence the extra slot.
    kept.reserve(m_pieces.size() + inserted.size() + 1);
    const auto insertAll = [&] {
        for (const Piece& piece : inserted)
            append(kept, piece);
    };
    bool insertedYet = false;
    qsizetype pieceStart = 0;
    for (const Piece& piece : m_pieces) {
        const qsizetype pieceEnd = pieceStart + piece.length;
        if (pieceStart < position) // the part before the range
            append(kept, {piece.buffer, piece.start, std::min(pieceEnd, position) - pieceStart});
        const qsizetype from = std::max(pieceStart, position);
        const qsizetype to = std::min(pieceEnd, end);
        if (from < to)
            append(removed, {piece.buffer, piece.start + from - pieceStart, to - from});
        if (pieceEnd > end) { // the part after it
            if (!insertedYet) {
                insertAll();
                insertedYet = true;
            }
            const qsizetype after = std::max(pieceStart, end);
            append(kept, {piece.buffer, piece.start + after - pieceStart, pieceEnd - after});
        }
        pieceStart = pieceEnd;
    }
    // If the range reaches the end there is no after-part, so the insertion goes last.
    if (!insertedYet)
        insertAll();
    m_pieces = std::move(kept);
    m_joinedCurrent = false;
    // Starts and size are rebuilt from scratch, since every piece after the change has moved.
    m_starts.resize(m_pieces.size());
    m_size = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        m_starts[i] = m_size;
        m_size += m_pieces[i].length;
    }
    return removed;
}

// Walks the range like mid, but returns views of the shared buffers instead of copying the text.
PieceText::Pieces PieceText::pieces(qsizetype position, qsizetype length) const
{
    position = std::clamp<qsizetype>(position, 0, m_size);
    length = std::clamp<qsizetype>(length, 0, m_size - position);
    Pieces taken;
    if (length == 0)
        return taken;
    std::size_t index = pieceAt(position);
    for (qsizetype offset = position - m_starts[index]; length > 0; ++index, offset = 0) {
        const Piece& piece = m_pieces[index];
        const qsizetype count = std::min(length, piece.length - offset);
        taken.push_back({piece.buffer, piece.start + offset, count});
        length -= count;
    }
    return taken;
}

// Empty text gives no pieces, so no piece ever has zero length.
PieceText::Pieces PieceText::piecesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    return {{std::make_shared<const QString>(text), 0, text.size()}};
}

qsizetype PieceText::lengthOf(const Pieces& pieces)
{
    qsizetype length = 0;
    for (const Piece& piece : pieces)
        length += piece.length;
    return length;
}

// A single piece is returned as a mid of its buffer, and several are copied into one string. An
// empty list gives an empty string.
QString PieceText::join(const Pieces& pieces)
{
    if (pieces.size() == 1)
        return pieces.front().buffer->mid(pieces.front().start, pieces.front().length);
    QString joined;
    joined.reserve(lengthOf(pieces));
    for (const Piece& piece : pieces)
        joined.append(QStringView(*piece.buffer).sliced(piece.start, piece.length));
    return joined;
}

// Each piece is cut by logic::firstLine, and the walk stops at the first piece that was cut,
// because the line ended there.
PieceText::Pieces PieceText::firstLine(const Pieces& pieces)
{
    Pieces line;
    for (const Piece& piece : pieces) {
        const std::u16string_view units(reinterpret_cast<const char16_t*>(piece.buffer->constData()) + piece.start,
                                        static_cast<std::size_t>(piece.length));
        const auto kept = static_cast<qsizetype>(logic::firstLine(units).size());
        append(line, {piece.buffer, piece.start, kept});
        if (kept < piece.length)
            break;
    }
    return line;
}

// Keeps the pieces up to the first place where logic::wholeCharacters cuts. The exception is a
// piece that loses only a final high surrogate whose low partner begins the next piece. That pair
// counts as whole, and taken skips the partner so the next piece does not see it as a lone
// surrogate.
PieceText::Pieces PieceText::wholeCharacters(const Pieces& pieces)
{
    qsizetype before = 0; // units in the pieces before the one at hand
    qsizetype taken = 0;  // its first units, the partner of a pair begun in the last piece
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
        const std::u16string_view units(
            reinterpret_cast<const char16_t*>(piece->buffer->constData()) + piece->start + taken,
            static_cast<std::size_t>(piece->length - taken));
        const auto whole = static_cast<qsizetype>(logic::wholeCharacters(units).size());
        const auto size = static_cast<qsizetype>(units.size());
        // A high surrogate that ends the piece is whole when the next piece
        // begins with its partner.
        const auto next = std::next(piece);
        const bool pairAcross = whole == size - 1 && QChar::isHighSurrogate(units.back()) && next != pieces.end()
            && next->length > 0 && QChar::isLowSurrogate(next->buffer->at(next->start).unicode());
        if (whole < size && !pairAcross)
            return prefix(pieces, before + taken + whole);
        before += piece->length;
        taken = pairAcross ? 1 : 0;
    }
    return pieces;
}

// Takes the first length units. A length beyond the total returns all the pieces.
PieceText::Pieces PieceText::prefix(const Pieces& pieces, qsizetype length)
{
    Pieces taken;
    for (auto piece = pieces.begin(); piece != pieces.end() && length > 0; ++piece) {
        append(taken, {piece->buffer, piece->start, std::min(length, piece->length)});
        length -= piece->length;
    }
    return taken;
}

// Drops empty pieces and merges a piece that continues the last one in the same buffer, so
// adjacent slices stay a single piece.
void PieceText::append(Pieces& pieces, const Piece& next)
{
    if (next.length <= 0)
        return;
    if (!pieces.empty()) {
        Piece& last = pieces.back();
        if (last.buffer == next.buffer && last.start + last.length == next.start) {
            last.length += next.length;
            return;
        }
    }
    pieces.push_back(next);
}

} // namespace textmodel
