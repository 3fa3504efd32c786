// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/PictureBox.h"

#include "win32/Pictures.h"

namespace win32 {

namespace {

LRESULT CALLBACK pictureBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AccessibleNames::seeControlMessage(hwnd, message, lParam);
    switch (message) {
    case WM_PAINT: {
        // A sunken border two pixels wide; inside it the badge, unscaled at
        // 96 dpi, cut off by the interior. The focus leaves no mark.
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT box;
        GetClientRect(hwnd, &box);
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        drawPicture(dc, gpsBadgePicture(), box.left, box.top, GetDpiForWindow(hwnd));
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the badge covers the interior
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0; // clicks do nothing, and take no focus
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

bool registerPictureBoxClass(HINSTANCE instance)
{
    static const bool registered = [instance] {
        WNDCLASSEXW picture{};
        picture.cbSize = sizeof(picture);
        picture.lpfnWndProc = pictureBoxProc;
        picture.hInstance = instance;
        picture.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        picture.lpszClassName = kPictureBoxClass;
        return RegisterClassExW(&picture) != 0;
    }();
    return registered;
}

HWND createPictureBox(const ControlPlace& place, AccessibleNames& names)
{
    return createControl(place, kPictureBoxClass, L"", WS_TABSTOP, 0, &names);
}

} // namespace win32
