// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures the window paints, decoded from assets/ when the program is
// built (tools/embed-picture.cpp). Each QImage refers to read-only data in the
// program: nothing is decoded at run time, and only the rows painted are ever
// read into memory.

#include <QImage>

namespace ui {

QImage camouflagePicture(); // the window's background
QImage gpsBadgePicture();   // the picture boxes' badge

} // namespace ui
