// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/Pictures.h"

namespace win32 {

// Each pixel is stretched by dpi/96. At 144 dpi, a picture 32 pixels wide is drawn MulDiv(32, 144,
// 96) = 48 pixels wide.
void drawPicture(HDC dc, const Picture& picture, int x, int y, UINT dpi)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const int dpiValue = static_cast<int>(dpi);
    // COLORONCOLOR drops whole rows and columns when shrinking rather than blending them, so no
    // colours are mixed.
    SetStretchBltMode(dc, COLORONCOLOR);
    // The source is always the whole picture, from (0, 0).
    StretchDIBits(dc, x, y, MulDiv(picture.width, dpiValue, USER_DEFAULT_SCREEN_DPI),
                  MulDiv(picture.height, dpiValue, USER_DEFAULT_SCREEN_DPI), 0, 0, picture.width, picture.height,
                  picture.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace win32
