// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PiecesMimeData.h"

namespace ui {

using textmodel::PieceText;

namespace {
const QString kPlainText = QStringLiteral("text/plain");
} // namespace

std::optional<PieceText::Pieces> PiecesMimeData::offered(const QMimeData* data)
{
    if (data == nullptr)
        return std::nullopt;
    if (const auto* own = qobject_cast<const PiecesMimeData*>(data))
        return own->pieces();
    const QString text = data->text();
    if (text.isNull())
        return std::nullopt;
    return PieceText::piecesOf(text);
}

QStringList PiecesMimeData::formats() const
{
    return {kPlainText};
}

bool PiecesMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == kPlainText;
}

QVariant PiecesMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    // Plain text, in whichever form is asked for ("text/plain;charset=utf-8"
    // too); Qt converts the string to bytes where bytes are wanted.
    Q_UNUSED(type);
    if (mimeType != kPlainText && !mimeType.startsWith(kPlainText + u';'))
        return {};
    if (m_joined.isNull())
        m_joined = PieceText::join(m_pieces);
    return m_joined;
}

} // namespace ui
