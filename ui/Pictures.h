// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures the window shows, decoded from assets/ when the program is
// built (tools/embed-picture.cpp). Each QImage refers to read-only data in the
// program: nothing is decoded at run time (so Qt's image readers are never
// looked for), and only the rows painted are ever read into memory.

#include "layout/Form1Layout.h"

#include <QImage>

namespace ui {

QImage camouflagePicture(); // the window's background
QImage gpsBadgePicture();   // the picture boxes' badge
QImage icon16Picture();     // the window icon, 16 x 16
QImage icon32Picture();     // the window icon, 32 x 32

// The picture the layout table names.
inline QImage picture(layout::Picture which)
{
    switch (which) {
    case layout::Picture::Camouflage: return camouflagePicture();
    case layout::Picture::GpsBadge: return gpsBadgePicture();
    }
    return {};
}

} // namespace ui
