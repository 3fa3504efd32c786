// SPDX-License-Identifier: GPL-3.0-or-later
#include "win32/Form1Window.h"

#include "layout/Presentation.h"
#include "logic/ClickDispatch.h"
#include "win32/ControlClasses.h"
#include "win32/ControlIds.h"
#include "win32/PictureBox.h"
#include "win32/Pictures.h"
#include "win32/resource.h"

#include <algorithm>
#include <span>
#include <string>

namespace win32 {

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = 0;

COLORREF toColorRef(layout::Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

Form1Window* windowOf(HWND hwnd) { return reinterpret_cast<Form1Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The buttons are the system's, with the spoken texts put in place before
// the first question is answered.
LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    AccessibleNames::seeControlMessage(button, message, lParam);
    return callSystemButton(button, message, wParam, lParam);
}

void registerClasses(HINSTANCE instance, WNDPROC formProc)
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
        return RegisterClassExW(&form) != 0 && registerPictureBoxClass(instance)
               && registerControlClasses(instance, &AdmittingEdit::procedure, &buttonProc);
    }();
    (void)registered;
}

} // namespace

Form1Window::Form1Window(HINSTANCE instance, char16_t decimalSeparator, bool greekSpoken)
    : m_form(m_fields, decimalSeparator), m_names(greekSpoken)
{
    registerClasses(instance, &Form1Window::windowProc);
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

    m_hwnd = CreateWindowExW(kFrameExStyle, kForm1Class, wideText(layout::kForm1.caption).c_str(), kFrameStyle,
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
    // Then the thread leaves the COM apartment it entered, if it did
    // (m_names).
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

std::size_t Form1Window::rowOf(HWND window) const
{
    // A control's ID is numbered from its row (ControlIds.h); the handle made
    // for that row tells the window's own controls from any other window.
    const int id = GetDlgCtrlID(window);
    if (id < kFirstControlId || id >= controlId(layout::kControlCount))
        return layout::kControlCount;
    const auto row = static_cast<std::size_t>(id - kFirstControlId);
    return m_controls[row] == window ? row : layout::kControlCount;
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
    for (std::size_t index : order) {
        const layout::ControlRow& row = layout::kControls[index];
        const ControlPlace place{instance, m_hwnd, controlId(index), scaled(row.left), scaled(row.top),
                                 scaled(row.width), scaled(row.height)};
        HWND control = nullptr;
        switch (row.kind) {
        case layout::Kind::TextBox: {
            const logic::FieldInfo& field = logic::info(layout::fieldOf(row));
            control = m_edits[index].emplace(field.maxLength, m_names).create(place, field.initialText);
            m_fields.bind(field.field, control);
            break;
        }
        case layout::Kind::Button:
            m_handlers[index] = layout::handlerOf(row);
            control = createControl(place, kButtonClass, wideText(row.caption).c_str(), WS_TABSTOP | BS_PUSHBUTTON, 0,
                                    &m_names);
            break;
        case layout::Kind::Picture:
            control = createPictureBox(place, layout::pictureOf(row), m_names);
            break;
        case layout::Kind::Label:
            // No caption defines an access key: '&' would be shown as it is.
            control = createControl(place, L"STATIC", wideText(row.caption).c_str(), SS_LEFT | SS_NOPREFIX);
            break;
        }
        m_controls[index] = control;
        applyFont(index, FALSE); // hidden still: nothing to redraw
        if (row.tabIndex == 0)
            m_lastFocus = control; // the focus is in the first tab stop when the window opens
    }
    // A screen reader's question before now leaves the spoken texts to the
    // first question to a control.
    m_names.controlsMade(m_controls);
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
                                             wideText(design.face).c_str()));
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

bool Form1Window::preTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const std::size_t row = rowOf(message.hwnd);
    if (row == layout::kControlCount)
        return false;
    // The numeric keypad's decimal key types the locale's decimal separator,
    // through the same admission as any typed character.
    if (message.wParam == VK_DECIMAL && m_edits[row]) {
        SendMessageW(message.hwnd, WM_CHAR, m_form.decimalSeparator(), message.lParam);
        return true;
    }
    // Enter presses the focused button, as Space does.
    if (message.wParam == VK_RETURN && m_handlers[row]) {
        click(*m_handlers[row]);
        return true;
    }
    return false;
}

void Form1Window::click(logic::Handler handler)
{
    // A failure costs one line on the debug output; the window goes on.
    if (const auto report = logic::dispatchClick(m_form, handler))
        OutputDebugStringW(fromUtf8(*report).c_str());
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
    // Beneath every control: the window colour, its picture from the
    // top-left corner, then the dividing line, cut at the right edge.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hwnd, &paint);
    RECT client;
    GetClientRect(m_hwnd, &client);
    FillRect(dc, &client, brushFor(layout::kForm1.background));
    drawPicture(dc, pictureFor(layout::kForm1.picture), 0, 0, m_dpi);
    const layout::PixelRect rect = layout::lineRect(static_cast<int>(m_dpi));
    const RECT line{rect.left, rect.top, std::min<LONG>(rect.right(), client.right), rect.bottom()};
    FillRect(dc, &line, brushFor(layout::kLine1.colour));
    EndPaint(m_hwnd, &paint);
}

LRESULT Form1Window::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        m_names.applyOnce();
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
        const std::size_t index = rowOf(reinterpret_cast<HWND>(lParam));
        if (index == layout::kControlCount || !layout::kControls[index].background)
            break;
        const layout::ControlRow& row = layout::kControls[index];
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, toColorRef(*row.background));
        SetTextColor(dc, toColorRef(layout::textColour(row).value_or(layout::kDesignControlText)));
        return reinterpret_cast<LRESULT>(brushFor(*row.background));
    }
    case WM_COMMAND: {
        const std::size_t row = rowOf(reinterpret_cast<HWND>(lParam));
        if (row == layout::kControlCount)
            break;
        if (m_handlers[row] && HIWORD(wParam) == BN_CLICKED)
            click(*m_handlers[row]);
        else if (m_edits[row] && HIWORD(wParam) == EN_CHANGE)
            m_edits[row]->textChanged();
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
