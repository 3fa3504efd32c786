// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace ui {

// A picture box: a sunken border two pixels wide around a picture shown
// unscaled from the interior's top-left corner and cut off by the interior.
// It is a stop of the tab cycle but shows no focus sign, and it does nothing
// with keys or clicks (a label without text interaction ignores them).
class PictureBox final : public QLabel {
    Q_OBJECT

public:
    PictureBox(const QPixmap& picture, QWidget* parent);
};

} // namespace ui
