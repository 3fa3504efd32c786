// SPDX-License-Identifier: GPL-3.0-or-later
// The window in this process: what it does before and when a screen reader
// first turns to it, when it is moved to a monitor of another DPI, and
// under a high-contrast colour scheme.

#include "win32/Com.h"
#include "win32/ControlIds.h"
#include "win32/EditFields.h"
#include "win32/Form1Window.h"
#include "layout/Form1Layout.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first row of the table of a kind of control.
std::size_t firstRowOf(layout::Kind kind)
{
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        if (layout::kControls[n].kind == kind)
            return n;
    }
    return layout::kControlCount;
}

struct AskedWindow {
    const char* name;
    std::optional<layout::Kind> control; // none: the window itself
};

class AccessibleNamesOnFirstQuestion : public testing::TestWithParam<AskedWindow> {};

// A screen reader asks a window for its accessible object (WM_GETOBJECT)
// before it reads any name, whichever window it starts from: the window
// itself, or the control with the focus or under the pointer. Whichever is
// asked first, the names of every control are in place before it answers;
// before that the start does no accessibility work at all.
TEST_P(AccessibleNamesOnFirstQuestion, NamesAreGivenBeforeTheAnswer)
{
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    window.show(SW_SHOWNOACTIVATE);
    EXPECT_FALSE(window.accessibleNamesApplied()) << "the names were given at start, with no screen reader asking";

    HWND asked = window.hwnd();
    if (const auto kind = GetParam().control) {
        const std::size_t row = firstRowOf(*kind);
        ASSERT_LT(row, layout::kControlCount);
        asked = GetDlgItem(window.hwnd(), win32::controlId(row));
        ASSERT_NE(asked, nullptr);
    }
    SendMessageW(asked, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_TRUE(window.accessibleNamesApplied());
}

INSTANTIATE_TEST_SUITE_P(Form1Window, AccessibleNamesOnFirstQuestion,
                         testing::Values(AskedWindow{"Window", std::nullopt},
                                         AskedWindow{"TextBox", layout::Kind::TextBox},
                                         AskedWindow{"Button", layout::Kind::Button},
                                         AskedWindow{"Picture", layout::Kind::Picture}),
                         [](const testing::TestParamInfo<AskedWindow>& info) { return info.param.name; });

// Windows sends WM_DPICHANGED when the window is moved to a monitor of
// another DPI, or the monitor's scale is changed, with the frame it suggests
// at the new DPI; Wine never sends it, so the test does. Every control goes
// where the table puts it at the new DPI, with its font made for that DPI,
// and a text box keeps its narrow text margins; moved back, the window is
// as it was.
TEST(Form1Window, LaysItselfOutAgainAtAnotherDpi)
{
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    const HWND form = window.hwnd();
    ASSERT_NE(form, nullptr);
    window.show(SW_SHOWNOACTIVATE);
    const int startDpi = static_cast<int>(GetDpiForWindow(form));

    for (const int dpi : {startDpi * 3 / 2, startDpi * 2, startDpi}) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        auto scaled = [dpi](int twips) { return MulDiv(layout::toPixels(twips), dpi, USER_DEFAULT_SCREEN_DPI); };
        RECT suggested{0, 0, scaled(layout::kForm1.clientWidth), scaled(layout::kForm1.clientHeight)};
        AdjustWindowRectExForDpi(&suggested, static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(GetWindowLongPtrW(form, GWL_EXSTYLE)), static_cast<UINT>(dpi));
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

        for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
            const layout::ControlRow& row = layout::kControls[n];
            const std::string name(row.name.begin(), row.name.end()); // the names are ASCII
            const HWND control = GetDlgItem(form, win32::controlId(n));
            ASSERT_NE(control, nullptr) << name;
            RECT box;
            GetWindowRect(control, &box);
            MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&box), 2);
            const RECT expected{scaled(row.left), scaled(row.top), scaled(row.left) + scaled(row.width),
                                scaled(row.top) + scaled(row.height)};
            EXPECT_TRUE(EqualRect(&box, &expected)) << name << " is at (" << box.left << ", " << box.top << ")-("
                                                    << box.right << ", " << box.bottom << ")";

            if (row.kind == layout::Kind::Picture)
                continue; // no text, no font
            // The font's size in pixels at 96 dpi, as the design's points
            // give it, scaled to the new DPI.
            const layout::FontDesign& design = row.font.face.empty() ? layout::kForm1.font : row.font;
            const int pixels = static_cast<int>(std::lround(design.points * USER_DEFAULT_SCREEN_DPI / 72));
            LOGFONTW font{};
            const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
            ASSERT_EQ(GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font))
                << name << " has no font, or one that was deleted";
            EXPECT_EQ(font.lfHeight, -MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI)) << name;

            if (row.kind == layout::Kind::TextBox) {
                const auto margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
                EXPECT_EQ(LOWORD(margins), MulDiv(2, dpi, USER_DEFAULT_SCREEN_DPI)) << name;
                EXPECT_EQ(HIWORD(margins), MulDiv(2, dpi, USER_DEFAULT_SCREEN_DPI)) << name;
            }
        }
    }
}

// A high-contrast colour scheme, white text on black, for as long as it
// lives; the colours before it come back when it ends.
class HighContrastScheme {
public:
    HighContrastScheme()
    {
        for (std::size_t n = 0; n < kElements.size(); ++n)
            m_before[n] = GetSysColor(kElements[n]);
        std::array<COLORREF, kElements.size()> scheme{};
        for (std::size_t n = 0; n < kElements.size(); ++n)
            scheme[n] = kElements[n] == COLOR_WINDOWTEXT || kElements[n] == COLOR_BTNTEXT ? kText : RGB(0, 0, 0);
        SetSysColors(static_cast<int>(kElements.size()), kElements.data(), scheme.data());
    }
    ~HighContrastScheme() { SetSysColors(static_cast<int>(kElements.size()), kElements.data(), m_before.data()); }
    HighContrastScheme(const HighContrastScheme&) = delete;
    HighContrastScheme& operator=(const HighContrastScheme&) = delete;

    static constexpr COLORREF kText = RGB(255, 255, 255);

private:
    static constexpr std::array<int, 4> kElements{COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT};
    std::array<COLORREF, kElements.size()> m_before{};
};

// The pixels of a control's client area as it paints itself.
std::vector<COLORREF> pixelsOf(HWND control)
{
    RECT client;
    GetClientRect(control, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    if (bitmap != nullptr) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        PrintWindow(control, memory, PW_CLIENTONLY);
        GdiFlush();
        const auto* data = static_cast<const std::uint32_t*>(bits);
        for (LONG n = 0; n < client.right * client.bottom; ++n) // 0x00RRGGBB
            pixels.push_back(RGB((data[n] >> 16) & 0xFF, (data[n] >> 8) & 0xFF, data[n] & 0xFF));
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    return pixels;
}

// A label or text box whose background the table fixes keeps the text
// colour it was designed with when the desktop's scheme turns to white text
// on black: the scheme's text colour on the design's bright or light green
// would be unreadable. The background stays the design's too.
TEST(Form1Window, FixedBackgroundsKeepTheirTextColourUnderAHighContrastScheme)
{
    const HighContrastScheme scheme;
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    window.show(SW_SHOWNOACTIVATE);

    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::ControlRow& row = layout::kControls[n];
        if (!row.background)
            continue;
        const std::string name(row.name.begin(), row.name.end()); // the names are ASCII
        const HWND control = GetDlgItem(window.hwnd(), win32::controlId(n));
        ASSERT_NE(control, nullptr) << name;
        const std::vector<COLORREF> pixels = pixelsOf(control);
        ASSERT_FALSE(pixels.empty()) << name;
        auto count = [&pixels](layout::Rgb rgb) {
            return std::count(pixels.begin(), pixels.end(), RGB(rgb.red, rgb.green, rgb.blue));
        };
        EXPECT_GT(count(*row.background) * 2, static_cast<long long>(pixels.size()))
            << name << ": the design's background is not most of it";
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), HighContrastScheme::kText), 0)
            << name << ": painted in the scheme's text colour";
        const bool hasText = row.kind == layout::Kind::Label
                             || !logic::info(layout::fieldOf(row)).initialText.empty();
        if (hasText) {
            EXPECT_GT(count(row.foreground.value_or(layout::kDesignControlText)), 0)
                << name << ": its text is not in the colour it was designed with";
        }
    }
}

// A text box of the window by its name in the table.
HWND textBox(const win32::Form1Window& window, std::u16string_view name)
{
    const auto row = std::find_if(layout::kControls.begin(), layout::kControls.end(),
                                  [name](const layout::ControlRow& control) { return control.name == name; });
    return GetDlgItem(window.hwnd(), win32::controlId(static_cast<std::size_t>(row - layout::kControls.begin())));
}

void typeUnits(HWND edit, std::u16string_view units)
{
    for (char16_t unit : units)
        SendMessageW(edit, WM_CHAR, unit, 1);
}

// A character of two UTF-16 units, typed as two WM_CHARs.
const std::u16string kPair = u"\U0001F600";

// The first half of a pair waits in the box it was typed into for the
// second, whatever is typed into another box meanwhile.
TEST(Form1Window, TypedHalvesJoinInTheirOwnBox)
{
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    const HWND d = textBox(window, u"d"), f = textBox(window, u"f");

    typeUnits(d, kPair.substr(0, 1));
    EXPECT_EQ(win32::windowText(d), u"") << "the first half went in alone";
    typeUnits(f, kPair.substr(1));
    EXPECT_EQ(win32::windowText(f).find(kPair[0]), std::u16string::npos) << "d's first half went into f";
    typeUnits(d, kPair.substr(1));
    EXPECT_EQ(win32::windowText(d), kPair) << "d's first half was lost";
}

// A pair counts once against a box's limit, in the EDIT's own limit too:
// a pair that fills the box goes in whole, and nothing more after it.
TEST(Form1Window, TypedPairCountsOnceAgainstTheLimit)
{
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    const HWND b = textBox(window, u"b"); // two characters

    typeUnits(b, u"1" + kPair);
    EXPECT_EQ(win32::windowText(b), u"1" + kPair) << "the pair that fills the box did not go in whole";
    typeUnits(b, u"2" + kPair);
    EXPECT_EQ(win32::windowText(b), u"1" + kPair) << "typing went past the limit";
}

} // namespace

namespace {

// The role an accessibility client finds in a window's client area.
long accessibleRole(HWND window)
{
    void* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, &object)))
        return -1;
    const win32::ComPtr<IAccessible> accessible(static_cast<IAccessible*>(object));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    return SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

// The text boxes and buttons are the system's EDIT and BUTTON under window
// classes of the program's own; to an accessibility client they are what a
// plain EDIT and BUTTON are. Windows's accessibility proxies find the system
// class through a superclass (RealGetWindowClass); Wine's (8.0) do not, and
// announce a superclassed EDIT as a plain client area.
TEST(Form1Window, ControlsKeepTheRolesOfTheSystemClasses)
{
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr)
        GTEST_SKIP() << "Wine's RealGetWindowClass gives a superclass's own name";
    win32::ComApartment apartment(COINIT_APARTMENTTHREADED);
    win32::Form1Window window(GetModuleHandleW(nullptr), u'.', false);
    ASSERT_NE(window.hwnd(), nullptr);
    const std::pair<layout::Kind, const wchar_t*> kinds[] = {{layout::Kind::TextBox, L"EDIT"},
                                                             {layout::Kind::Button, L"BUTTON"}};
    for (const auto& [kind, systemClass] : kinds) {
        const HWND control = GetDlgItem(window.hwnd(), win32::controlId(firstRowOf(kind)));
        const HWND plain = CreateWindowExW(0, systemClass, L"", WS_CHILD, 0, 0, 10, 10, window.hwnd(), nullptr,
                                           GetModuleHandleW(nullptr), nullptr);
        EXPECT_EQ(accessibleRole(control), accessibleRole(plain)) << "row " << firstRowOf(kind);
        EXPECT_NE(accessibleRole(control), -1);
        DestroyWindow(plain);
    }
}

// A failed click's report reaches the debug output with its Greek intact.
TEST(ClickReport, IsDecodedFromUtf8ForTheDebugOutput)
{
    EXPECT_EQ(win32::fromUtf8("dmsconv: Command2_Click failed: σφάλμα\n"),
              L"dmsconv: Command2_Click failed: σφάλμα\n");
    EXPECT_EQ(win32::fromUtf8(""), L"");
}

} // namespace
