// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures the window shows, decoded from assets/ when the program is
// built (tools/embed-picture.cpp --dib) into read-only data in the program:
// rows of blue, green and red bytes, top row first, each row padded to four
// bytes, ready for StretchDIBits.

#include "layout/Form1Layout.h"

#include <windows.h>

namespace win32 {

struct Picture {
    const unsigned char* pixels;
    int width, height;   // pixels at 96 dpi
    int bytesPerRow;
};

Picture camouflagePicture(); // the window's background
Picture gpsBadgePicture();   // the picture boxes' badge

// The picture the layout table names.
inline Picture pictureFor(layout::Picture which)
{
    switch (which) {
    case layout::Picture::Camouflage: return camouflagePicture();
    case layout::Picture::GpsBadge: return gpsBadgePicture();
    }
    return {};
}

// Draws a picture at the given DPI with its top-left corner at (x, y).
void drawPicture(HDC dc, const Picture& picture, int x, int y, UINT dpi);

} // namespace win32
