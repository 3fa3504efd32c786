// SPDX-License-Identifier: GPL-3.0-or-later
// The real dmsconv.exe driven from outside, as a user drives it: started as
// its own process, its controls found by their IDs, typed into with real
// keyboard input and clicked with the mouse (SendInput), and read back with
// WM_GETTEXT.
//
//   window_test DMSCONV.EXE [--dpi N] [GoogleTest options]
//
// The decimal separator is the one of the locale the test runs under (Wine
// follows LC_ALL); the case tables are written for the comma and turned for
// a full stop. --dpi names the DPI that the run was set up with (the user's
// LogPixels setting, tests/win32/run-in-wine.sh), which both programs read
// when they start.

#include "win32/ControlIds.h"
#include "layout/Form1Layout.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellscalingapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::wstring g_program;
int g_dpi = USER_DEFAULT_SCREEN_DPI;
PROCESS_INFORMATION g_process{};
HWND g_form = nullptr;
wchar_t g_separator = L'.';

using namespace std::chrono_literals;

std::string utf8(std::wstring_view text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
    return out;
}

std::size_t rowNamed(std::u16string_view name)
{
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        if (layout::kControls[n].name == name)
            return n;
    }
    ADD_FAILURE() << "no control in the table is named so";
    return 0;
}

HWND control(std::u16string_view name) { return GetDlgItem(g_form, win32::controlId(rowNamed(name))); }

std::wstring text(HWND window)
{
    wchar_t buffer[4096]{};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &length);
    return std::wstring(buffer, length);
}

std::wstring text(std::u16string_view name) { return text(control(name)); }

// Table texts are written with ',' as the separator; '.' stands for the
// other one. Under a full-stop locale both are swapped.
std::wstring localised(std::u16string_view commaText)
{
    std::wstring out;
    for (char16_t unit : commaText) {
        if (g_separator == L'.' && (unit == u',' || unit == u'.'))
            out.push_back(unit == u',' ? L'.' : L',');
        else
            out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

void send(std::vector<INPUT> inputs)
{
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    std::this_thread::sleep_for(20ms);
}

INPUT key(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void press(WORD virtualKey, WORD modifier = 0)
{
    std::vector<INPUT> inputs;
    if (modifier != 0)
        inputs.push_back(key(modifier, false));
    inputs.push_back(key(virtualKey, false));
    inputs.push_back(key(virtualKey, true));
    if (modifier != 0)
        inputs.push_back(key(modifier, true));
    send(inputs);
}

// Characters as a keyboard without them types them: one Unicode key each.
void type(std::wstring_view characters)
{
    for (wchar_t character : characters) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wScan = character;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        INPUT up = down;
        up.ki.dwFlags |= KEYEVENTF_KEYUP;
        send({down, up});
    }
}

void clickAt(HWND target)
{
    // The pointer is placed first and the button pressed where it is, so
    // that the press cannot be taken for one at the pointer's old place.
    // Two clicks on one spot in quick succession would make a double click.
    static HWND lastTarget = nullptr;
    if (target == lastTarget)
        std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 50));
    lastTarget = target;
    RECT box;
    GetWindowRect(target, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    std::this_thread::sleep_for(30ms);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send({down, up});
}

void click(std::u16string_view name) { clickAt(control(name)); }

HWND focused()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(g_process.dwThreadId, &info);
    return info.hwndFocus;
}

// Polls until the condition holds or a few seconds have passed: input goes
// through the program's message queue, which nothing outside can wait on.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int n = 0; n < 250; ++n) {
        if (condition())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

bool focusIs(HWND target)
{
    return eventually([target] { return focused() == target; });
}

void typeInto(std::u16string_view name, std::wstring_view characters)
{
    click(name);
    ASSERT_TRUE(focusIs(control(name))) << "the click did not focus " << utf8(std::wstring(name.begin(), name.end()))
                                        << ", the focus is on control " << GetDlgCtrlID(focused());
    const std::wstring before = text(name);
    type(characters);
    ASSERT_TRUE(eventually([&] { return text(name) == before + std::wstring(characters); }))
        << "typed \"" << utf8(characters) << "\" into a box that now holds \"" << utf8(text(name)) << '"';
}


std::vector<std::pair<std::u16string_view, std::wstring>> allFields()
{
    std::vector<std::pair<std::u16string_view, std::wstring>> fields;
    for (const logic::FieldInfo& field : logic::kFields)
        fields.emplace_back(field.name, text(field.name));
    return fields;
}

void emptyBothPanels()
{
    click(u"Command6");
    click(u"Command5");
    auto notEmptied = [] {
        std::string boxes;
        for (const logic::FieldInfo& field : logic::kFields) {
            if (text(field.name) != std::wstring(field.initialText.begin(), field.initialText.end()))
                boxes += ' ' + utf8(std::wstring(field.name.begin(), field.name.end())) + "=\"" + utf8(text(field.name)) + '"';
        }
        return boxes;
    };
    ASSERT_TRUE(eventually([&] { return notEmptied().empty(); })) << "AC did not empty" << notEmptied();
}

void startProgram()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = L"\"" + g_program + L"\"";
    ASSERT_TRUE(CreateProcessW(g_program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &g_process))
        << "cannot start the program, error " << GetLastError();
    WaitForInputIdle(g_process.hProcess, 20000);
    ASSERT_TRUE(eventually([] {
        g_form = FindWindowW(win32::kForm1Class, nullptr);
        return g_form != nullptr && IsWindowVisible(g_form);
    })) << "the window did not appear";
    SetForegroundWindow(g_form);
    wchar_t separator[8]{};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    g_separator = separator[0];
}

void stopProgram()
{
    if (g_form != nullptr) {
        PostMessageW(g_form, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(g_process.hProcess, 10000) != WAIT_OBJECT_0)
            ADD_FAILURE() << "the program did not end when its window was closed";
    }
    if (g_process.hProcess != nullptr) {
        TerminateProcess(g_process.hProcess, 1);
        CloseHandle(g_process.hProcess);
        CloseHandle(g_process.hThread);
    }
}

class Program : public testing::Environment {
public:
    void SetUp() override { startProgram(); }
    void TearDown() override { stopProgram(); }
};

// ---------------------------------------------------------------- geometry

TEST(Geometry, EveryControlWhereTheTableSaysAtTheWindowsDpi)
{
    ASSERT_NE(g_form, nullptr);
    // Wine answers GetDpiForWindow for another process's window with the
    // caller's DPI; both programs read the same setting at start.
    ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(g_dpi)) << "the run is not set up at the DPI it names";
    // A per-monitor aware window takes its monitor's DPI. Wine 8 gives every
    // monitor the DPI of the user's setting; later Wine gives the monitor the
    // X screen's own, whatever the setting says, so no run here can put the
    // window at another DPI than 96.
    UINT monitorDpi = 0;
    UINT unusedDpi = 0;
    if (SUCCEEDED(GetDpiForMonitor(MonitorFromWindow(g_form, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI,
                                   &monitorDpi, &unusedDpi))
        && monitorDpi != static_cast<UINT>(g_dpi))
        GTEST_SKIP() << "the window's monitor is at " << monitorDpi << " dpi, not at the " << g_dpi
                     << " dpi of the user's setting: this Wine cannot run the window at that DPI";
    auto scaled = [](int twips) { return MulDiv(layout::toPixels(twips), g_dpi, USER_DEFAULT_SCREEN_DPI); };
    RECT client;
    GetClientRect(g_form, &client);
    EXPECT_EQ(client.right, scaled(layout::kForm1.clientWidth));
    EXPECT_EQ(client.bottom, scaled(layout::kForm1.clientHeight));
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::ControlRow& row = layout::kControls[n];
        const HWND window = GetDlgItem(g_form, win32::controlId(n));
        ASSERT_NE(window, nullptr) << utf8(std::wstring(row.name.begin(), row.name.end()));
        RECT box;
        GetWindowRect(window, &box);
        MapWindowPoints(HWND_DESKTOP, g_form, reinterpret_cast<POINT*>(&box), 2);
        const RECT expected{scaled(row.left), scaled(row.top), scaled(row.left) + scaled(row.width),
                            scaled(row.top) + scaled(row.height)};
        EXPECT_TRUE(EqualRect(&box, &expected))
            << utf8(std::wstring(row.name.begin(), row.name.end())) << " is at (" << box.left << ", " << box.top
            << ")-(" << box.right << ", " << box.bottom << "), the table says (" << expected.left << ", "
            << expected.top << ")-(" << expected.right << ", " << expected.bottom << ")";
    }
}

TEST(Geometry, FixedFrameWithCaptionAndCloseBoxOnly)
{
    const LONG_PTR style = GetWindowLongPtrW(g_form, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(text(g_form), L"ΒΕΡΤΙΜΟΣ - GPS");
}

TEST(Program, VersionResourceNamesTheProduct)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(g_program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(g_program.c_str(), 0, size, data.data()));
    auto value = [&data](const wchar_t* name) {
        wchar_t* text = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040804B0\\") + name;
        if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || length == 0)
            return std::wstring();
        return std::wstring(text, length - 1);
    };
    EXPECT_EQ(value(L"ProductName"), L"ΒΕΡΤΙΜΟΣ - GPS");
    EXPECT_EQ(value(L"ProductVersion"), L"1.0.0");
    EXPECT_FALSE(value(L"FileDescription").empty());
    EXPECT_NE(value(L"LegalCopyright").find(L"GNU General Public License"), std::wstring::npos);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
}

// ------------------------------------------------------------ start-up

TEST(StartUp, FocusInAAndPanelNumbersShown)
{
    // Checked before any other test moves the focus: GoogleTest runs the
    // suites in the order they are defined.
    EXPECT_TRUE(focusIs(control(u"a")));
    EXPECT_EQ(text(u"e2(0)"), L"2");
    EXPECT_EQ(text(u"e2(1)"), L"1`");
}

// ------------------------------------------------------------ focus

// The full cycle of the Tab key, from a back to a.
const std::u16string_view kTabCycle[] = {
    u"a",  u"b",  u"c",  u"d",  u"e",  u"Command1", u"f", u"Command2", u"g", u"h", u"i",
    u"j",  u"g2", u"h2", u"i2", u"j2", u"f2", u"Command3", u"Command4", u"Command5", u"a2", u"b2",
    u"c2", u"d2", u"Command6", u"Command7", u"Command8", u"e2(0)", u"Picture1", u"Picture2", u"e2(1)", u"w",
};

TEST(Focus, TabRunsTheFullCycleAndWraps)
{
    click(u"a");
    ASSERT_TRUE(focusIs(control(u"a")));
    for (std::size_t n = 1; n <= std::size(kTabCycle); ++n) {
        press(VK_TAB);
        const std::u16string_view expected = kTabCycle[n % std::size(kTabCycle)];
        EXPECT_TRUE(focusIs(control(expected)))
            << "Tab number " << n << " should reach " << utf8(std::wstring(expected.begin(), expected.end()));
    }
    press(VK_TAB, VK_SHIFT);
    EXPECT_TRUE(focusIs(control(u"w"))) << "Shift+Tab from a should reach w";
    press(VK_TAB, VK_SHIFT);
    EXPECT_TRUE(focusIs(control(u"e2(1)")));
}

TEST(Focus, PictureBoxTakesNoFocusByClick)
{
    click(u"f");
    ASSERT_TRUE(focusIs(control(u"f")));
    click(u"Picture1");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(focused(), control(u"f"));
}

// ------------------------------------------------------------ conversions and clears

struct ClickCase {
    const char* name;
    std::vector<std::pair<std::u16string_view, std::u16string_view>> typed; // comma texts
    std::u16string_view button;
    std::vector<std::pair<std::u16string_view, std::u16string_view>> changed; // every field that changes
};

const ClickCase kClickCases[] = {
    {"UpperPanelConverts",
     {{u"a", u"23"}, {u"b", u"30"}, {u"c", u"15"}, {u"d", u"0,5"}, {u"a2", u"38"}, {u"b2", u"0"}, {u"c2", u"0"},
      {u"d2", u"0"}},
     u"Command1",
     {{u"e", u"23,5043055555556"}, {u"w", u"38"}}},
    {"UpperPanelEmptyBoxesBecomeZero", {{u"a", u"23"}}, u"Command1",
     {{u"b", u"0"}, {u"c", u"0"}, {u"d", u"0"}, {u"a2", u"0"}, {u"b2", u"0"}, {u"c2", u"0"}, {u"d2", u"0"}}},
    {"UpperPanelOtherSeparatorIsNoNumber",
     {{u"a", u"1"}, {u"b", u"0"}, {u"c", u"0"}, {u"d", u"0.5"}, {u"a2", u"0"}, {u"b2", u"0"}, {u"c2", u"0"},
      {u"d2", u"0"}},
     u"Command1",
     {{u"d", u"0"}}},
    {"UpperPanelOutOfRangeEmptied",
     {{u"a", u"361"}, {u"b", u"0"}, {u"c", u"0"}, {u"d", u"0"}, {u"a2", u"0"}, {u"b2", u"0"}, {u"c2", u"0"},
      {u"d2", u"0"}},
     u"Command1",
     {{u"a", u""}}},
    {"LowerPanelConvertsAndKeepsLongResultsWhole", {{u"f", u"180,2"}, {u"f2", u"23,51"}}, u"Command2",
     {{u"g", u"180"}, {u"h", u"11"}, {u"i", u"59"}, {u"j", u"0,999999999959073"}, {u"g2", u"23"}, {u"h2", u"30"},
      {u"i2", u"36"}, {u"j2", u"5,6843418860808E-12"}}},
    {"LowerPanelEmptyBoxCountsAsZero", {{u"f", u"1,5"}}, u"Command2",
     {{u"f2", u"0"}, {u"g", u"1"}, {u"h", u"30"}, {u"i", u"0"}, {u"j", u"0"}, {u"g2", u"0"}, {u"h2", u"0"},
      {u"i2", u"0"}, {u"j2", u"0"}}},
    {"LowerPanelOtherSeparatorEmptied", {{u"f", u"23.51"}, {u"f2", u"1"}}, u"Command2", {{u"f", u""}}},
    {"ClearLongitudeRow", {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}, {u"d", u"4"}, {u"a2", u"5"}}, u"Command7",
     {{u"a", u""}, {u"b", u""}, {u"c", u""}, {u"d", u""}, {u"a2", u"5"}}},
    {"ClearLatitudeRow", {{u"a2", u"1"}, {u"b2", u"2"}, {u"c2", u"3"}, {u"d2", u"4"}, {u"a", u"5"}}, u"Command8",
     {{u"a", u"5"}}},
    {"ClearDecimalLongitude", {{u"f", u"1"}, {u"f2", u"2"}}, u"Command3", {{u"f2", u"2"}}},
    {"ClearDecimalLatitude", {{u"f", u"1"}, {u"f2", u"2"}}, u"Command4", {{u"f", u"1"}}},
    {"ClearUpperPanel", {{u"a", u"1"}, {u"e", u"2"}, {u"w", u"3"}, {u"f", u"4"}}, u"Command6", {{u"f", u"4"}}},
    {"ClearLowerPanel", {{u"f", u"1"}, {u"g", u"2"}, {u"j2", u"3"}, {u"a", u"4"}}, u"Command5", {{u"a", u"4"}}},
};

class Click : public testing::TestWithParam<ClickCase> {};

TEST_P(Click, WritesWhatItShouldAndNothingElse)
{
    const ClickCase& c = GetParam();
    emptyBothPanels();
    for (const auto& [field, commaText] : c.typed)
        typeInto(field, localised(commaText));
    auto expected = allFields();
    // A clear empties what it clears; what it keeps is listed among the
    // changes above as its typed text, so every typed box not listed is
    // expected empty after a clear and unchanged after a conversion.
    const bool clears = c.button != u"Command1" && c.button != u"Command2";
    for (auto& [field, value] : expected) {
        for (const auto& [typedField, typedText] : c.typed) {
            if (clears && typedField == field)
                value.clear();
        }
        for (const auto& [changedField, changedText] : c.changed) {
            if (changedField == field)
                value = localised(changedText);
        }
    }
    click(c.button);
    EXPECT_TRUE(eventually([&] { return allFields() == expected; })) << [&] {
        std::string message;
        const auto actual = allFields();
        for (std::size_t n = 0; n < actual.size(); ++n) {
            if (actual[n].second != expected[n].second)
                message += utf8(std::wstring(actual[n].first.begin(), actual[n].first.end())) + " holds \"" +
                           utf8(actual[n].second) + "\", expected \"" + utf8(expected[n].second) + "\"\n";
        }
        return message;
    }();
}

INSTANTIATE_TEST_SUITE_P(Cases, Click, testing::ValuesIn(kClickCases),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ keys and paste

// Types a sentinel into another box: once it shows, every key sent before it
// has been handled.
void settle()
{
    typeInto(u"w", L"7");
}

TEST(Keys, TypingStopsAtTheLimit)
{
    emptyBothPanels();
    click(u"a");
    ASSERT_TRUE(focusIs(control(u"a")));
    type(L"12345");
    settle();
    EXPECT_EQ(text(u"a"), L"123");
    click(u"d");
    type(L"0123456789012345678");
    settle();
    EXPECT_EQ(text(u"d"), L"01234567890123456");
}

TEST(Keys, ResultLongerThanTheLimitTakesNoMoreTyping)
{
    emptyBothPanels();
    typeInto(u"f2", localised(u"23,51"));
    click(u"Command2");
    const std::wstring result = localised(u"5,6843418860808E-12");
    ASSERT_TRUE(eventually([&] { return text(u"j2") == result; }));
    click(u"j2");
    press(VK_END);
    type(L"9");
    settle();
    EXPECT_EQ(text(u"j2"), result);
    click(u"j2");
    press(VK_END);
    press(VK_BACK);
    EXPECT_TRUE(eventually([&] { return text(u"j2") == result.substr(0, result.size() - 1); }));
}

TEST(Keys, KeypadDecimalTypesTheLocalesSeparator)
{
    emptyBothPanels();
    typeInto(u"f", L"23");
    press(VK_DECIMAL);
    type(L"51");
    EXPECT_TRUE(eventually([] { return text(u"f") == std::wstring(L"23") + g_separator + L"51"; }))
        << "f holds \"" << utf8(text(u"f")) << '"';
}

TEST(Keys, MainKeyboardFullStopAndCommaTypeWhatTheyShow)
{
    emptyBothPanels();
    click(u"d");
    press(VK_OEM_PERIOD);
    press(VK_OEM_COMMA);
    EXPECT_TRUE(eventually([] { return text(u"d") == L".,"; })) << "d holds \"" << utf8(text(u"d")) << '"';
}

// Presses Tab until the control has the focus, each press once the one
// before it has moved the focus.
void tabTo(std::u16string_view name)
{
    for (std::size_t n = 0; n <= std::size(kTabCycle) && focused() != control(name); ++n) {
        const HWND before = focused();
        press(VK_TAB);
        ASSERT_TRUE(eventually([before] { return focused() != before; })) << "Tab did not move the focus";
    }
    ASSERT_EQ(focused(), control(name));
}

TEST(Keys, EnterAndSpacePressTheFocusedButton)
{
    emptyBothPanels();
    typeInto(u"a", L"5");
    // Reach Command7 through the Tab order and press it with Enter.
    tabTo(u"Command7");
    press(VK_RETURN);
    EXPECT_TRUE(eventually([] { return text(u"a").empty(); })) << "Enter did not press Command7";
    typeInto(u"f", L"6");
    tabTo(u"Command3");
    press(VK_SPACE);
    EXPECT_TRUE(eventually([] { return text(u"f").empty(); })) << "Space did not press Command3";
}

bool setClipboard(const std::wstring& content)
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    const std::size_t bytes = (content.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), content.c_str(), bytes);
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set;
}

TEST(Paste, KeepsTheFirstLineOnly)
{
    emptyBothPanels();
    ASSERT_TRUE(setClipboard(localised(u"12,5\r\n")));
    click(u"f");
    ASSERT_TRUE(focusIs(control(u"f")));
    press('V', VK_CONTROL);
    EXPECT_TRUE(eventually([] { return text(u"f") == localised(u"12,5"); })) << "f holds \"" << utf8(text(u"f")) << '"';
}

TEST(Paste, StopsAtTheLimit)
{
    emptyBothPanels();
    ASSERT_TRUE(setClipboard(L"123456\r\n7"));
    click(u"b");
    ASSERT_TRUE(focusIs(control(u"b")));
    press('V', VK_CONTROL);
    settle();
    EXPECT_EQ(text(u"b"), L"12");
}

// ------------------------------------------------------------ writes from outside

// Another program's WM_SETTEXT or EM_REPLACESEL (an assistive technology's
// "set value", a test tool) goes in as a user's insertion does: its first
// line, cut to the room the box's limit leaves. The window's own writes are
// not bound by this (see the conversion below and the click cases above).
enum class Outside { SetText, ReplaceSelection };

LRESULT sendText(std::u16string_view name, UINT message, WPARAM wParam, const std::wstring& text)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control(name), message, wParam, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        5000, &result);
    return static_cast<LRESULT>(result);
}

// Writes `text` over the box's whole text: set, or selected and replaced.
void writeFromOutside(Outside how, std::u16string_view name, const std::wstring& text)
{
    if (how == Outside::SetText) {
        sendText(name, WM_SETTEXT, 0, text);
        return;
    }
    SendMessageTimeoutW(control(name), EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, nullptr);
    sendText(name, EM_REPLACESEL, TRUE, text);
}

struct OutsideCase {
    const char* name;
    std::u16string_view box;
    std::u16string_view before;  // the box's text first (comma text)
    std::u16string_view written; // comma text
    std::u16string_view after;
};

const OutsideCase kOutsideCases[] = {
    {"OverLongIntoATwoCharacterBox", u"b", u"", u"12345", u"12"},
    {"LineBreakIntoALimitedBox", u"b", u"", u"7\r\n8", u"7"},
    {"OverLongDecimalCutToTheLimit", u"d", u"", u"0,123456789012345678", u"0,123456789012345"},
    {"OnlyALineBreakChangesNothing", u"b", u"5", u"\n8", u"5"},
    {"EmptyTextEmptiesTheBox", u"b", u"5", u"", u""},
    {"OverLongIntoTheBoxWithoutALimit", u"w", u"", u"12,3456789012345678901234567890",
     u"12,3456789012345678901234567890"},
    {"LineBreakIntoTheBoxWithoutALimit", u"w", u"", u"7\n8", u"7"},
};

void PrintTo(Outside how, std::ostream* out) { *out << (how == Outside::SetText ? "WM_SETTEXT" : "EM_REPLACESEL"); }
void PrintTo(const OutsideCase& c, std::ostream* out) { *out << c.name; }

class OutsideWrite : public testing::TestWithParam<std::tuple<Outside, OutsideCase>> {};

TEST_P(OutsideWrite, GoesThroughTheRuleOfTyping)
{
    const auto& [how, c] = GetParam();
    emptyBothPanels();
    sendText(c.box, WM_SETTEXT, 0, localised(c.before));
    ASSERT_EQ(text(c.box), localised(c.before));
    writeFromOutside(how, c.box, localised(c.written));
    EXPECT_EQ(text(c.box), localised(c.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideWrite,
                         testing::Combine(testing::Values(Outside::SetText, Outside::ReplaceSelection),
                                          testing::ValuesIn(kOutsideCases)),
                         [](const testing::TestParamInfo<std::tuple<Outside, OutsideCase>>& info) {
                             return std::string(std::get<0>(info.param) == Outside::SetText ? "WM_SETTEXT_"
                                                                                            : "EM_REPLACESEL_")
                                    + std::get<1>(info.param).name;
                         });

// A selection replaced from outside takes only the room that the text
// around it leaves.
TEST(OutsideWrite, ReplacedSelectionKeepsTheTextAroundIt)
{
    emptyBothPanels();
    sendText(u"a", WM_SETTEXT, 0, L"19");
    SendMessageTimeoutW(control(u"a"), EM_SETSEL, 1, 1, SMTO_ABORTIFHUNG, 5000, nullptr);
    sendText(u"a", EM_REPLACESEL, TRUE, L"2345");
    EXPECT_EQ(text(u"a"), L"129");
}

// The inputs set from outside, the handler's result longer than its box's
// limit is still written whole, and the box then takes no more from outside.
TEST(OutsideWrite, ConversionResultStaysWhole)
{
    emptyBothPanels();
    sendText(u"f2", WM_SETTEXT, 0, localised(u"23,51"));
    click(u"Command2");
    const std::wstring result = localised(u"5,6843418860808E-12");
    ASSERT_TRUE(eventually([&] { return text(u"j2") == result; })) << "j2 holds \"" << utf8(text(u"j2")) << '"';
    SendMessageTimeoutW(control(u"j2"), EM_SETSEL, result.size(), result.size(), SMTO_ABORTIFHUNG, 5000, nullptr);
    sendText(u"j2", EM_REPLACESEL, TRUE, L"9");
    EXPECT_EQ(text(u"j2"), result);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    for (int n = 1; n < argc; ++n) {
        const std::string argument = argv[n];
        if (argument == "--dpi" && n + 1 < argc)
            g_dpi = std::stoi(argv[++n]);
        else
            g_program = std::wstring(argument.begin(), argument.end());
    }
    if (g_program.empty()) {
        std::fprintf(stderr, "usage: window_test DMSCONV.EXE [--dpi N] [GoogleTest options]\n");
        return 2;
    }
    testing::AddGlobalTestEnvironment(new Program);
    return RUN_ALL_TESTS();
}
