// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window tests reach a control by its object name, the name the layout
// table gives it. A missing control is a broken layout, not a failed check,
// so the test program stops at once with the name.

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace testing_support {

template <typename T>
T* findControl(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromUtf8(name));
    if (found == nullptr)
        qFatal("no control named %s", name);
    return found;
}

} // namespace testing_support
