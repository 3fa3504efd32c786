// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/Form1Window.h"

#include "layout/Presentation.h"
#include "logic/ClickDispatch.h"
#include "logic/TextAdmission.h"
#include "win32/Com.h"
#include "win32/ControlClasses.h"
#include "win32/ControlIds.h"
#include "win32/Pictures.h"
#include "spoken/SpokenTexts.h"
#include "win32/resource.h"

#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <span>
#include <string>

namespace win32 {

namespace {

constexpr wchar_t kPictureClass[] = L"dmsconv.PictureBox";
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = 0;
// The native limit an insertion that the admission rule has let through
// must never stop.
constexpr WPARAM kNoNativeLimit = 0x7FFFFFFE;

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

COLORREF toColorRef(layout::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

Form1Window* windowOf(HWND hwnd) { return reinterpret_cast<Form1Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The table row of a control, from its ID; kControlCount when it has none.
std::size_t rowIndexOf(HWND control)
{
    const int id = GetDlgCtrlID(control);
    return id >= kFirstControlId && id < controlId(layout::kControlCount)
               ? static_cast<std::size_t>(id - kFirstControlId)
               : layout::kControlCount;
}

// Draws a picture at the given DPI with its top-left corner at (x, y).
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
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, MulDiv(picture.width, dpiValue, USER_DEFAULT_SCREEN_DPI),
                  MulDiv(picture.height, dpiValue, USER_DEFAULT_SCREEN_DPI), 0, 0, picture.width, picture.height,
                  picture.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void registerClasses(HINSTANCE instance, WNDPROC formProc, WNDPROC pictureProc, WNDPROC editProc,
                     WNDPROC buttonProc)
{
    static const bool registered = [=] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = formProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_DMSCONV), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_DMSCONV), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        form.lpszClassName = kForm1Class;
        WNDCLASSEXW picture = form;
        picture.lpfnWndProc = pictureProc;
        picture.hIcon = picture.hIconSm = nullptr;
        picture.lpszClassName = kPictureClass;
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&picture) != 0
               && registerControlClasses(instance, editProc, buttonProc);
    }();
    (void)registered;
}

} // namespace

Form1Window::Form1Window(HINSTANCE instance, char16_t decimalSeparator, bool greekSpoken)
    : m_form(m_fields, decimalSeparator), m_greekSpoken(greekSpoken)
{
    registerClasses(instance, &Form1Window::windowProc, &Form1Window::pictureProc, &Form1Window::editProc,
                    &Form1Window::buttonProc);
    // One brush per distinct colour that the window paints with.
    auto addBrush = [this](layout::Rgb rgb) {
        const COLORREF colour = toColorRef(rgb);
        if (std::none_of(m_brushes.begin(), m_brushes.end(), [colour](const auto& b) { return b.first == colour; }))
            m_brushes.emplace_back(colour, Brush(CreateSolidBrush(colour)));
    };
    addBrush(layout::kForm1.background);
    addBrush(layout::kLine1.colour);
    for (const layout::ControlRow& row : layout::kControls) {
        if (row.background)
            addBrush(*row.background);
    }

    m_hwnd = CreateWindowExW(kFrameExStyle, kForm1Class, wide(layout::kForm1.caption).c_str(), kFrameStyle,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance,
                             this);
    if (m_hwnd == nullptr)
        return;
    m_dpi = GetDpiForWindow(m_hwnd);

    // The client area at the window's DPI, the frame around it, the whole
    // centred on the work area of its monitor and kept on it.
    RECT frame{0, 0, scaled(layout::kForm1.clientWidth), scaled(layout::kForm1.clientHeight)};
    AdjustWindowRectExForDpi(&frame, kFrameStyle, FALSE, kFrameExStyle, m_dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = std::max<int>(work.left, work.left + (work.right - work.left - width) / 2);
    const int y = std::max<int>(work.top, work.top + (work.bottom - work.top - height) / 2);
    SetWindowPos(m_hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    // Each control is made where it goes, with its font: nothing moves and
    // nothing is drawn twice before the window first shows.
    makeFonts();
    createControls();
}

Form1Window::~Form1Window()
{
    // The controls go with the window, before the brushes and fonts they use.
    if (m_hwnd != nullptr && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
    // Then the thread leaves the COM apartment it entered, if it did (m_com).
}

void Form1Window::show(int showCommand)
{
    ShowWindow(m_hwnd, showCommand);
    UpdateWindow(m_hwnd);
    SetFocus(m_lastFocus);
}

int Form1Window::scaled(int twips) const
{
    return MulDiv(layout::toPixels(twips), static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
}

HBRUSH Form1Window::brushFor(layout::Rgb colour) const
{
    const COLORREF wanted = toColorRef(colour);
    for (const auto& [value, brush] : m_brushes) {
        if (value == wanted)
            return brush.get();
    }
    return nullptr;
}

const layout::ControlRow* Form1Window::rowOf(HWND control) const
{
    const auto found = std::find(m_controls.begin(), m_controls.end(), control);
    return found == m_controls.end() ? nullptr : &layout::kControls[static_cast<std::size_t>(found - m_controls.begin())];
}

void Form1Window::createControls()
{
    // Each new child goes beneath the ones before it, and the dialog
    // manager's Tab order is the z-order from the top: the controls that
    // take the focus are created first, in the table's focus order, so that
    // Tab and Shift+Tab follow it. The labels come after them, beneath every
    // one of them, from the top of their layer down. Among the controls that
    // take the focus, the z-order can thus not also be the stacking order:
    // where a text box and a picture box overlap (one pixel column at e and
    // w), the one first in the Tab order is drawn above.
    std::vector<std::size_t> order(layout::kTabOrder.begin(), layout::kTabOrder.end());
    const auto labelsUpwards = std::span(layout::kStackingOrder).first(layout::kControlCount - layout::kTabStopCount);
    order.insert(order.end(), labelsUpwards.rbegin(), labelsUpwards.rend());

    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_hwnd, GWLP_HINSTANCE));
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    for (std::size_t index : order) {
        const layout::ControlRow& row = layout::kControls[index];
        const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(index)));
        const int x = scaled(row.left), y = scaled(row.top), width = scaled(row.width), height = scaled(row.height);
        HWND control = nullptr;
        switch (row.kind) {
        case layout::Kind::TextBox: {
            const logic::Field field = layout::fieldOf(row);
            control = CreateWindowExW(WS_EX_CLIENTEDGE, kEditClass, wide(logic::info(field).initialText).c_str(),
                                      kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, x, y, width, height, m_hwnd,
                                      id, instance, nullptr);
            m_fields.bind(field, control);
            syncNativeLimit(control, row, logic::info(field).initialText);
            break;
        }
        case layout::Kind::Button:
            control = CreateWindowExW(0, kButtonClass, wide(row.caption).c_str(), kChild | WS_TABSTOP | BS_PUSHBUTTON,
                                      x, y, width, height, m_hwnd, id, instance, nullptr);
            break;
        case layout::Kind::Picture:
            control = CreateWindowExW(0, kPictureClass, L"", kChild | WS_TABSTOP, x, y, width, height, m_hwnd, id,
                                      instance, nullptr);
            break;
        case layout::Kind::Label:
            // No caption defines an access key: '&' would be shown as it is.
            control = CreateWindowExW(0, L"STATIC", wide(row.caption).c_str(), kChild | SS_LEFT | SS_NOPREFIX, x,
                                      y, width, height, m_hwnd, id, instance, nullptr);
            break;
        }
        m_controls[index] = control;
        applyFont(index, FALSE); // hidden still: nothing to redraw
        if (row.tabIndex == 0)
            m_lastFocus = control; // the focus is in the first tab stop when the window opens
    }
    m_controlsCreated = true;
}

void Form1Window::makeFonts()
{
    m_fonts.clear();
    std::vector<const layout::FontDesign*> designs;
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::FontDesign& design = layout::effectiveFont(layout::kControls[n]);
        auto found = std::find_if(designs.begin(), designs.end(), [&](const auto* known) { return *known == design; });
        if (found == designs.end()) {
            // Sizes in pixels at 96 dpi, as the Qt window sets them, then
            // scaled to the window's DPI; every face asks for Greek letters.
            const int pixels = layout::pointsToPixels(design.points);
            const bool monospace = layout::isMonospace(design);
            m_fonts.emplace_back(CreateFontW(-MulDiv(pixels, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI), 0, 0, 0,
                                             design.weight == layout::Weight::Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                             FALSE, GREEK_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                             DEFAULT_QUALITY, (monospace ? FF_MODERN : FF_SWISS) | DEFAULT_PITCH,
                                             wide(design.face).c_str()));
            designs.push_back(&design);
            found = designs.end() - 1;
        }
        m_fontOf[n] = static_cast<std::size_t>(found - designs.begin());
    }
}

void Form1Window::applyFont(std::size_t n, BOOL redraw)
{
    SendMessageW(m_controls[n], WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts[m_fontOf[n]].get()), redraw);
    // A new font brings the EDIT's own margins back: set them after it. Its
    // default, taken from the font, is wider than the boxes' shared margin
    // and would hide the first digit of a full two-digit box.
    if (layout::kControls[n].kind == layout::Kind::TextBox) {
        const int margin = MulDiv(layout::kTextMarginPixels, static_cast<int>(m_dpi), USER_DEFAULT_SCREEN_DPI);
        SendMessageW(m_controls[n], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
    }
}

void Form1Window::placeControls()
{
    HDWP batch = BeginDeferWindowPos(static_cast<int>(layout::kControlCount));
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::ControlRow& row = layout::kControls[n];
        if (batch != nullptr)
            batch = DeferWindowPos(batch, m_controls[n], nullptr, scaled(row.left), scaled(row.top), scaled(row.width),
                                   scaled(row.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
}

void Form1Window::applySpokenTexts()
{
    // Dynamic annotation: a screen reader asks the control and is answered
    // from these properties. Where the service is missing or unimplemented
    // (Wine), the controls keep their plain names.
    //
    // Done once, when the window or a control first receives WM_GETOBJECT,
    // before that message is answered: every accessibility client (MSAA,
    // and UI Automation through its MSAA proxy for these standard controls)
    // sends it to a window before it reads anything of it, the names
    // included, so the names are in place whenever one is read. A start with
    // no screen reader does not load the COM runtime or the accessibility
    // service at all. The service is a COM object of a single-threaded
    // apartment, which this, the window's thread, enters here. A question
    // that comes while the window is being made, before its controls are,
    // leaves the names to the first question to a control.
    if (m_spokenTextsApplied || !m_controlsCreated)
        return;
    m_spokenTextsApplied = true;
    m_com.emplace(COINIT_APARTMENTTHREADED);
    const auto services = createInstance<IAccPropServices>(CLSID_AccPropServices, IID_IAccPropServices);
    if (!services)
        return;
    for (std::size_t n = 0; n < layout::kControls.size(); ++n) {
        const layout::ControlRow& row = layout::kControls[n];
        if (row.accessibleName == nullptr)
            continue; // a label speaks its caption
        const std::wstring name = wide(spoken::spokenText(row.accessibleName, m_greekSpoken));
        const std::wstring description = wide(spoken::spokenText(row.accessibleDescription, m_greekSpoken));
        services->SetHwndPropStr(m_controls[n], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
        services->SetHwndPropStr(m_controls[n], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                 description.c_str());
    }
}

bool Form1Window::preTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const layout::ControlRow* row = rowOf(message.hwnd);
    if (row == nullptr)
        return false;
    // The numeric keypad's decimal key types the locale's decimal separator,
    // through the same admission as any typed character.
    if (message.wParam == VK_DECIMAL && row->kind == layout::Kind::TextBox) {
        SendMessageW(message.hwnd, WM_CHAR, m_form.decimalSeparator(), message.lParam);
        return true;
    }
    // Enter presses the focused button, as Space does.
    if (message.wParam == VK_RETURN && row->kind == layout::Kind::Button) {
        click(*row);
        return true;
    }
    return false;
}

void Form1Window::click(const layout::ControlRow& row)
{
    // A failure costs one line on the debug output; the window goes on.
    if (const auto report = logic::dispatchClick(m_form, layout::handlerOf(row)))
        OutputDebugStringW(fromUtf8(*report).c_str());
}

void Form1Window::syncNativeLimit(HWND edit, const layout::ControlRow& row)
{
    syncNativeLimit(edit, row, windowText(edit));
}

void Form1Window::syncNativeLimit(HWND edit, const layout::ControlRow& row, std::u16string_view text)
{
    // The EDIT's own limit counts UTF-16 units; the box's limit counts
    // characters. Set to the limit plus one unit for each character of two
    // units already in the box, the EDIT's own count agrees with the
    // characters' for any text it holds, so that a way in that bypasses the
    // admission rule (an input method) still cannot pass the limit.
    const int limit = logic::info(layout::fieldOf(row)).maxLength;
    if (limit <= 0) {
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0); // no limit of its own
        return;
    }
    const std::size_t pairs = text.size() - logic::characterCount(text);
    SendMessageW(edit, EM_SETLIMITTEXT, static_cast<WPARAM>(limit) + pairs, 0);
}

std::u16string_view Form1Window::admittedAtSelection(HWND edit, const layout::ControlRow& row,
                                                    std::u16string_view insertion) const
{
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return logic::admitted(windowText(edit), start, end, insertion, logic::info(layout::fieldOf(row)).maxLength);
}

template <typename Insert>
void Form1Window::pastNativeLimit(HWND edit, const layout::ControlRow& row, Insert insert)
{
    SendMessageW(edit, EM_SETLIMITTEXT, kNoNativeLimit, 0);
    insert();
    syncNativeLimit(edit, row);
}

void Form1Window::replaceSelection(HWND edit, const layout::ControlRow& row, std::u16string_view insertion,
                                   WPARAM canUndo)
{
    // An empty insertion deletes the selection; one of which nothing goes in
    // changes nothing.
    const std::u16string_view admitted = admittedAtSelection(edit, row, insertion);
    if (admitted.empty() && !insertion.empty())
        return;
    const std::wstring text(admitted.begin(), admitted.end());
    pastNativeLimit(edit, row,
                    [&] { callSystemEdit(edit, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text.c_str())); });
}

LRESULT Form1Window::setTextFromOutside(HWND edit, const layout::ControlRow& row, std::u16string_view text)
{
    // As a user's replacement of the whole text: the first line, cut to the
    // limit. A text of which nothing goes in (a line break first) changes
    // nothing; an empty one empties the box.
    const std::u16string current = windowText(edit);
    const std::u16string_view admitted =
        logic::admitted(current, 0, current.size(), text, logic::info(layout::fieldOf(row)).maxLength);
    if (admitted.empty() && !text.empty())
        return FALSE;
    // WM_SETTEXT passes the EDIT's own limit by: the admission has set it.
    const std::wstring whole(admitted.begin(), admitted.end());
    return callSystemEdit(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(whole.c_str()));
}

LRESULT Form1Window::handleEdit(HWND edit, const layout::ControlRow& row, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: {
        const auto unit = static_cast<char16_t>(wParam);
        if (unit < 0x20 || unit == 0x7F) // editing keys: Backspace, Ctrl+A, Ctrl+V, ...
            return callSystemEdit(edit, message, wParam, lParam);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_pendingHighSurrogate = unit; // the character is whole with its second half
            return 0;
        }
        std::u16string character;
        if (unit >= 0xDC00 && unit <= 0xDFFF && m_pendingHighSurrogate != 0)
            character.push_back(m_pendingHighSurrogate);
        m_pendingHighSurrogate = 0;
        character.push_back(unit);
        // A typed character goes in whole or not at all, as the EDIT types it.
        if (admittedAtSelection(edit, row, character).size() == character.size()) {
            pastNativeLimit(edit, row, [&] {
                for (char16_t half : character)
                    callSystemEdit(edit, WM_CHAR, half, lParam);
            });
        }
        return 0;
    }
    case WM_PASTE: {
        // Every paste (Ctrl+V, Shift+Insert, the context menu) arrives here.
        std::u16string pasted;
        if (OpenClipboard(edit)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
                    pasted = text;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        if (!pasted.empty()) // nothing to paste: the selection stays
            replaceSelection(edit, row, pasted, TRUE);
        return 0;
    }
    // The window's own writes go to the EDIT's procedure directly
    // (EditFields), whole; these come from outside its code: another
    // program, an assistive technology's "set value", a test tool.
    case WM_SETTEXT:
        return setTextFromOutside(edit, row, lParam == 0 ? u"" : reinterpret_cast<const char16_t*>(lParam));
    case EM_REPLACESEL:
        replaceSelection(edit, row, lParam == 0 ? u"" : reinterpret_cast<const char16_t*>(lParam), wParam);
        return 0;
    case WM_GETOBJECT:
        applySpokenTexts();
        break;
    default:
        break;
    }
    return callSystemEdit(edit, message, wParam, lParam);
}

LRESULT CALLBACK Form1Window::editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    Form1Window* window = windowOf(GetParent(edit));
    const std::size_t row = rowIndexOf(edit);
    if (window == nullptr || row == layout::kControlCount)
        return callSystemEdit(edit, message, wParam, lParam);
    return window->handleEdit(edit, layout::kControls[row], message, wParam, lParam);
}

LRESULT CALLBACK Form1Window::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT) {
        if (Form1Window* window = windowOf(GetParent(button)))
            window->applySpokenTexts();
    }
    return callSystemButton(button, message, wParam, lParam);
}

LRESULT CALLBACK Form1Window::pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        if (Form1Window* window = windowOf(GetParent(hwnd)))
            window->applySpokenTexts();
        return DefWindowProcW(hwnd, message, wParam, lParam);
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

LRESULT CALLBACK Form1Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window object comes with the creation and stays until the end.
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* window = static_cast<Form1Window*>(created->lpCreateParams);
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    Form1Window* window = windowOf(hwnd);
    if (window == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handle(message, wParam, lParam);
}

void Form1Window::paint()
{
    // Beneath every control: the window colour, the camouflage from the
    // top-left corner, then the dividing line, cut at the right edge.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client;
    GetClientRect(m_hwnd, &client);
    FillRect(dc, &client, brushFor(layout::kForm1.background));
    drawPicture(dc, camouflagePicture(), 0, 0, m_dpi);
    const layout::PixelRect rect = layout::lineRect(static_cast<int>(m_dpi));
    const RECT line{rect.left, rect.top, std::min<LONG>(rect.right(), client.right), rect.bottom()};
    FillRect(dc, &line, brushFor(layout::kLine1.colour));
    EndPaint(m_hwnd, &paint);
}

LRESULT Form1Window::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        applySpokenTexts();
        break;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers the whole client area
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // A control whose background the table fixes keeps the text colour
        // it was designed with, whatever the desktop's scheme (high contrast
        // included): the design's black on bright green stays legible.
        const layout::ControlRow* row = rowOf(reinterpret_cast<HWND>(lParam));
        if (row == nullptr || !row->background)
            break;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, toColorRef(*row->background));
        SetTextColor(dc, toColorRef(layout::textColour(*row).value_or(layout::kDesignControlText)));
        return reinterpret_cast<LRESULT>(brushFor(*row->background));
    }
    case WM_COMMAND: {
        const layout::ControlRow* row = rowOf(reinterpret_cast<HWND>(lParam));
        if (row == nullptr)
            break;
        if (row->kind == layout::Kind::Button && HIWORD(wParam) == BN_CLICKED)
            click(*row);
        else if (row->kind == layout::Kind::TextBox && HIWORD(wParam) == EN_CHANGE)
            syncNativeLimit(reinterpret_cast<HWND>(lParam), *row);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus != nullptr && IsChild(m_hwnd, focus))
                m_lastFocus = focus;
        } else if (m_lastFocus != nullptr) {
            SetFocus(m_lastFocus);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (m_lastFocus != nullptr)
            SetFocus(m_lastFocus);
        return 0;
    case WM_DPICHANGED: {
        // The suggested rectangle, the controls moved in one batch, the new
        // fonts sent, and only then the old fonts deleted.
        m_dpi = HIWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        std::vector<Font> old = std::move(m_fonts);
        placeControls();
        makeFonts();
        for (std::size_t n = 0; n < m_controls.size(); ++n)
            applyFont(n, TRUE);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        m_hwnd = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

} // namespace win32
