// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window as the window tests open it, and their ways to reach its
// controls: by object name (the name the layout table gives them), a text box
// through ui::TextBox whichever widget it is. A missing control is a broken
// layout, not a failed check: the test program stops at once with the name.

#include "tests/ui/FindControl.h"
#include "ui/Form1Window.h"
#include "ui/TextBox.h"

#include <QGuiApplication>
#include <QList>
#include <QTest>
#include <QtGlobal>

#include <memory>

namespace testing_support {

inline bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The text box named `name` in `window`.
inline ui::TextBox* findTextBox(const QWidget& window, const char* name)
{
    ui::TextBox* box = ui::textBoxOf(findControl<QWidget>(window, name));
    if (box == nullptr)
        qFatal("control %s is no text box", name);
    return box;
}

// Every text box of `window`.
inline QList<ui::TextBox*> textBoxes(const QWidget& window)
{
    QList<ui::TextBox*> boxes;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (ui::TextBox* box = ui::textBoxOf(widget))
            boxes.append(box);
    }
    return boxes;
}

// Opens the window, shown and exposed, for one test function; the test
// class's cleanup() calls closeWindow().
class WindowFixture {
protected:
    void open(char16_t separator = u',')
    {
        m_window = std::make_unique<ui::Form1Window>(separator);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void closeWindow() { m_window.reset(); }

    template <typename T = QWidget>
    T* control(const char* name) const { return findControl<T>(*m_window, name); }
    ui::TextBox* field(const char* name) const { return findTextBox(*m_window, name); }

    std::unique_ptr<ui::Form1Window> m_window;
};

} // namespace testing_support
