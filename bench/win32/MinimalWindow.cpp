// SPDX-License-Identifier: GPL-3.0-or-later
// The least a static Win32 program can do to show what dmsconv.exe shows at
// start: a fixed-frame window of the same client size (696 x 548 at 96 dpi)
// that paints the same camouflage picture, unscaled from the top-left corner,
// and one line of Greek text in a bold face, as a STATIC control like the
// window's labels. It is built the same way as dmsconv.exe (the same cross
// compiler and flags, -static, GUI subsystem), and the start-up benchmark
// prints dmsconv.exe against it for information: what dmsconv.exe spends
// beyond it is the cost of its controls, fonts and logic.
//
// Built a second time with DMSCONV_BENCH_NATIVE_CONTROLS, and with
// dmsconv.exe's manifest, it shows instead of that one line every control
// of the layout table as the native control dmsconv.exe makes of it, in
// place, with its caption or initial text and its font: EDIT, BUTTON and
// STATIC, and a plain sunken STATIC for each picture box. Nothing else: no
// colours, no subclassing, no logic, no accessibility. The benchmark's goals
// are set against it: what the platform charges for the native controls
// themselves no window made of them avoids, and what dmsconv.exe spends
// beyond it is its own code's.
//
// The picture is the one dmsconv.exe paints, decoded the same way when the
// program is built (tools/embed-picture.cpp --dib) into read-only data, and
// drawn the same way, with StretchDIBits.

#include "win32/Pictures.h"

#include <windows.h>

#ifdef DMSCONV_BENCH_NATIVE_CONTROLS
#include "layout/Form1Layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#endif

namespace {

constexpr int kClientWidth = 696;
constexpr int kClientHeight = 548;
#ifdef DMSCONV_BENCH_NATIVE_CONTROLS
// dmsconv.exe's frame, which clips its controls out of its own painting.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
#else
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
#endif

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

#ifdef DMSCONV_BENCH_NATIVE_CONTROLS
std::vector<HFONT> g_tableFonts;

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Every row of the table as the native control that dmsconv.exe makes of it,
// at the window's DPI, with one font per distinct font of the table.
void createTableControls(HWND window, HINSTANCE instance)
{
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    auto scaled = [dpi](int twips) { return MulDiv(layout::toPixels(twips), dpi, USER_DEFAULT_SCREEN_DPI); };
    std::vector<const layout::FontDesign*> designs;
    for (const layout::ControlRow& row : layout::kControls) {
        const layout::FontDesign& design = row.font.face.empty() ? layout::kForm1.font : row.font;
        auto found = std::find_if(designs.begin(), designs.end(), [&](const layout::FontDesign* known) {
            return known->face == design.face && known->points == design.points && known->weight == design.weight;
        });
        if (found == designs.end()) {
            const int pixels = static_cast<int>(std::lround(design.points * USER_DEFAULT_SCREEN_DPI / 72));
            g_tableFonts.push_back(CreateFontW(-MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI), 0, 0, 0,
                                               design.weight == layout::Weight::Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                               FALSE, FALSE, GREEK_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                               DEFAULT_QUALITY, DEFAULT_PITCH, wide(design.face).c_str()));
            designs.push_back(&design);
            found = designs.end() - 1;
        }
        const HFONT font = g_tableFonts[static_cast<std::size_t>(found - designs.begin())];

        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        const wchar_t* windowClass = L"STATIC";
        std::wstring text = wide(row.caption);
        DWORD style = kChild | SS_LEFT | SS_NOPREFIX;
        DWORD exStyle = 0;
        switch (row.kind) {
        case layout::Kind::TextBox:
            windowClass = L"EDIT";
            text = wide(logic::info(layout::fieldOf(row)).initialText);
            style = kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::Button:
            windowClass = L"BUTTON";
            style = kChild | WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case layout::Kind::Picture:
            style = kChild | WS_TABSTOP;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::Label:
            break;
        }
        const HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(), style, scaled(row.left),
                                             scaled(row.top), scaled(row.width), scaled(row.height), window, nullptr,
                                             instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}
#endif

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

#ifdef DMSCONV_BENCH_NATIVE_CONTROLS
    createTableControls(window, instance);
#else
    g_font = CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    HWND label = CreateWindowExW(0, L"STATIC", L"Υπολογισμοί βερτίμησης", WS_CHILD | WS_VISIBLE | SS_LEFT, 320,
                                 32, 337, 25, window, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
#endif

    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(g_font);
#ifdef DMSCONV_BENCH_NATIVE_CONTROLS
    for (HFONT font : g_tableFonts)
        DeleteObject(font);
#endif
    return static_cast<int>(message.wParam);
}
