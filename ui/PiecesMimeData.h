// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "textmodel/PieceText.h"

#include <QMimeData>

#include <optional>

namespace ui {

// Text on the clipboard or in a drag, joined only when someone asks for it:
// selecting or copying millions of characters costs nothing until they are
// pasted.
class PiecesMimeData final : public QMimeData {
    Q_OBJECT

public:
    explicit PiecesMimeData(textmodel::PieceText::Pieces pieces) : m_pieces(std::move(pieces)) {}

    const textmodel::PieceText::Pieces& pieces() const { return m_pieces; }

    // The text `data` offers for pasting or dropping, as pieces: a text a
    // box copied or dragged as it was copied, so that it goes back in
    // without a character copied however long it is; any other text as one
    // piece. Nothing when `data` holds no text.
    static std::optional<textmodel::PieceText::Pieces> offered(const QMimeData* data);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    textmodel::PieceText::Pieces m_pieces;
    mutable QString m_joined; // joined at the first paste, shared by the next
};

} // namespace ui
