// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureBox.h"

namespace ui {

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken); // two pixels on each side
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setPixmap(picture);
    // No text interaction (which would also reset the focus policy).
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::TabFocus);
}

} // namespace ui
