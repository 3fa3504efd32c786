// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/PictureBox.h"

#include "win32/Pictures.h"

namespace win32 {

namespace {

// The box's window extra bytes hold the layout::Picture it shows (its
// GWLP_USERDATA belongs to the accessible names).
constexpr int kPictureSlot = 0;

LRESULT CALLBACK pictureBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AccessibleNames::seeControlMessage(hwnd, message, lParam);
    switch (message) {
    case WM_PAINT: {
        // A sunken border two pixels wide; inside it the box's picture,
        // unscaled at 96 dpi, cut off by the interior. The focus leaves no
        // mark.
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        RECT box;
        GetClientRect(hwnd, &box);
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        const auto shown = static_cast<layout::Picture>(GetWindowLongPtrW(hwnd, kPictureSlot));
        drawPicture(dc, pictureFor(shown), box.left, box.top, GetDpiForWindow(hwnd));
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the picture covers the interior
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
        picture.cbWndExtra = sizeof(LONG_PTR);
        picture.hInstance = instance;
        picture.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        picture.lpszClassName = kPictureBoxClass;
        return RegisterClassExW(&picture) != 0;
    }();
    return registered;
}

HWND createPictureBox(const ControlPlace& place, layout::Picture picture, AccessibleNames& names)
{
    const HWND box = createControl(place, kPictureBoxClass, L"", WS_TABSTOP, 0, &names);
    if (box != nullptr)
        SetWindowLongPtrW(box, kPictureSlot, static_cast<LONG_PTR>(picture));
    return box;
}

} // namespace win32
