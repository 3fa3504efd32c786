// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/QLocaleForm.h"

#include <cmath>

namespace bench {

using logic::Field;

namespace {
constexpr std::array<Field, 8> kInputs{Field::a, Field::b, Field::c, Field::d,
                                       Field::a2, Field::b2, Field::c2, Field::d2};
constexpr std::array<double, 4> kHighest{360.0, 59.0, 59.0, 1.0};
constexpr int kDigits = 15;
} // namespace

QLocaleForm::QLocaleForm(const QLocale& locale)
    : m_locale(locale)
{
    // Grouping separators are not part of a coordinate.
    m_locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
}

// Reads the eight degree/minute/second/fraction texts and, only if every one parses and lies in
// its column's range, writes row a–d as decimal degrees to e and row a2–d2 to w. Each failed field
// is cleared, so nothing is written.
void QLocaleForm::command1()
{
    std::array<double, 8> value{};
    bool rejected = false;
    // A text that fails to parse is cleared here and then set to "0" by the next loop; an
    // out-of-range text is cleared after that loop, so it stays empty.
    for (std::size_t n = 0; n < kInputs.size(); ++n) {
        bool ok = false;
        value[n] = m_locale.toDouble(text(kInputs[n]), &ok);
        if (!ok) {
            text(kInputs[n]).clear();
            rejected = true;
        }
    }
    for (Field field : kInputs) {
        if (text(field).isEmpty())
            text(field) = QStringLiteral("0");
    }
    for (std::size_t n = 0; n < kInputs.size(); ++n) {
        // n % 4 picks the column, so d and d2 must lie in 0 to 1.
        if (value[n] < 0.0 || value[n] > kHighest[n % 4]) {
            text(kInputs[n]).clear();
            rejected = true;
        }
    }
    if (rejected)
        return;
    auto toDecimal = [&value](std::size_t row) {
        const double* r = &value[row * 4];
        // For example, 12, 30, 15, 0.5 gives 12 + (1800 + 15 + 0.5) / 3600 = 12.5043055…
        return r[0] + ((r[1] * 60.0 + r[2]) + r[3]) / 3600.0;
    };
    text(Field::e) = m_locale.toString(toDecimal(0), 'g', kDigits);
    text(Field::w) = m_locale.toString(toDecimal(1), 'g', kDigits);
}

// Splits decimal degrees f and f2 into whole degrees, minutes, whole seconds and the seconds'
// fraction. Empty inputs count as "0" because they are filled before parsing.
void QLocaleForm::command2()
{
    for (Field field : {Field::f, Field::f2}) {
        if (text(field).isEmpty())
            text(field) = QStringLiteral("0");
    }
    bool okX = false;
    bool okY = false;
    const double x = m_locale.toDouble(text(Field::f), &okX);
    const double y = m_locale.toDouble(text(Field::f2), &okY);
    if (!okX)
        text(Field::f).clear();
    if (!okY)
        text(Field::f2).clear();
    if (!okX || !okY)
        return;
    const bool xInRange = x >= 0.0 && x <= 360.0;
    const bool yInRange = y >= 0.0 && y <= 360.0;
    // Both values must be in 0 to 360 before either row is written.
    if (xInRange && yInRange) {
        auto split = [this](double v, Field degrees, Field minutes, Field seconds, Field fraction) {
            const double whole = std::floor(v);
            // For example, 12.5043055… gives a remainder of 1815.5 seconds, then 30 minutes, 15
            // seconds and a fraction of 0.5.
            const double remainder = (v - whole) * 3600.0;
            const double m = std::floor(remainder / 60);
            const double s = remainder - m * 60;
            text(degrees) = m_locale.toString(whole, 'g', kDigits);
            text(minutes) = m_locale.toString(m, 'g', kDigits);
            text(seconds) = m_locale.toString(std::floor(s), 'g', kDigits);
            text(fraction) = m_locale.toString(s - std::floor(s), 'g', kDigits);
        };
        split(x, Field::g, Field::h, Field::i, Field::j);
        split(y, Field::g2, Field::h2, Field::i2, Field::j2);
    }
    if (!xInRange)
        text(Field::f).clear();
    if (!yInRange)
        text(Field::f2).clear();
}

} // namespace bench
