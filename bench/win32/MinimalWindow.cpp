// SPDX-License-Identifier: GPL-3.0-or-later
// The least a static Win32 program can do to show what dmsconv.exe shows at
// start: a fixed-frame window of the same client size (696 x 548 at 96 dpi)
// that paints the same camouflage picture, unscaled from the top-left corner,
// and one line of Greek text in a bold face, as a STATIC control like the
// window's labels. It is built the same way as dmsconv.exe (the same cross
// compiler and flags, -static, GUI subsystem), and the start-up benchmark
// measures dmsconv.exe against it: what dmsconv.exe spends beyond it is the
// cost of its own controls, fonts and logic.
//
// The picture is the one dmsconv.exe paints, decoded the same way when the
// program is built (tools/embed-picture.cpp --dib) into read-only data, and
// drawn the same way, with StretchDIBits.

#include "win32/Pictures.h"

#include <windows.h>

namespace {

constexpr int kClientWidth = 696;
constexpr int kClientHeight = 548;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HFONT g_font = nullptr;

void drawPicture(HDC dc, const win32::Picture& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height, picture.pixels,
                  &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        drawPicture(dc, win32::camouflagePicture());
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(128, 128, 0));
        SetBkColor(dc, RGB(192, 255, 192));
        SetDCBrushColor(dc, RGB(192, 255, 192));
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = L"MinimalWindow";
    if (!RegisterClassExW(&windowClass))
        return 1;

    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"ΒΕΡΤΙΜΟΣ - GPS", kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        return 1;

    g_font = CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    HWND label = CreateWindowExW(0, L"STATIC", L"Υπολογισμοί βερτίμησης", WS_CHILD | WS_VISIBLE | SS_LEFT, 320,
                                 32, 337, 25, window, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);

    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(g_font);
    return static_cast<int>(message.wParam);
}
