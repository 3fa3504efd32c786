// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two conversion clicks as a Qt programmer would write them straight into
// a window: the field texts as QStrings, read with QLocale::toDouble and
// written with QLocale::toString. Same steps, checks and arithmetic as
// logic::Form1, so that the benchmark compares only the text handling.

#include "logic/Fields.h"

#include <QLocale>
#include <QString>

#include <array>

namespace bench {

class QLocaleForm {
public:
    explicit QLocaleForm(const QLocale& locale);

    QString& text(logic::Field field) { return m_texts[static_cast<std::size_t>(field)]; }

    void command1();
    void command2();

private:
    QLocale m_locale;
    std::array<QString, logic::kFieldCount> m_texts;
};

} // namespace bench
