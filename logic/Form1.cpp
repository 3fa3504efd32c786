// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Form1.h"

#include "logic/Failure.h"
#include "logic/Numeric.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

namespace logic {

namespace {

// A sexagesimal row of one coordinate: its fields of the table, in order.
struct DmsRow {
    Field degrees, minutes, seconds, fraction;
};

constexpr DmsRow rowOf(Group group)
{
    std::array<Field, 4> row{};
    std::size_t n = 0;
    for (const FieldInfo& entry : kFields) {
        if (entry.group == group)
            row.at(n++) = entry.field; // a fifth field fails to compile
    }
    if (n != row.size())
        throw std::logic_error("a row of the table lacks a field"); // fails to compile
    return {row[0], row[1], row[2], row[3]};
}

constexpr DmsRow kLongitudeInput = rowOf(Group::LongitudeInputRow);
constexpr DmsRow kLatitudeInput = rowOf(Group::LatitudeInputRow);
constexpr DmsRow kLongitudeOutput = rowOf(Group::LongitudeOutputRow);
constexpr DmsRow kLatitudeOutput = rowOf(Group::LatitudeOutputRow);

// The order in which the upper panel's inputs are tested for being numeric
// and then filled, the longitude's row and then the latitude's ...
constexpr std::array<Field, 8> kNumericTestOrder{
    kLongitudeInput.degrees, kLongitudeInput.minutes, kLongitudeInput.seconds, kLongitudeInput.fraction,
    kLatitudeInput.degrees,  kLatitudeInput.minutes,  kLatitudeInput.seconds,  kLatitudeInput.fraction};
// ... and the order of the range test, longitude and latitude interleaved.
constexpr std::array<Field, 8> kRangeTestOrder{
    kLongitudeInput.degrees,  kLatitudeInput.degrees,  kLongitudeInput.minutes, kLatitudeInput.minutes,
    kLongitudeInput.seconds, kLatitudeInput.seconds, kLongitudeInput.fraction, kLatitudeInput.fraction};

// Inclusive upper bounds of the upper panel's inputs; the lower bound is 0.
// The latitude's degrees go up to 360 like the longitude's.
double highestAccepted(Field field)
{
    switch (field) {
    case Field::a:
    case Field::a2:
        return 360.0;
    case Field::b:
    case Field::b2:
    case Field::c:
    case Field::c2:
        return 59.0;
    default:
        return 1.0;
    }
}

constexpr double kLowerPanelHighest = 360.0;

// Stands for the processor's check for an invalid operation, a division by
// zero or an overflow after a step. With finite operands a step has raised one
// of those exactly when its result is not finite; underflow and inexact
// results are not of interest.
double checked(double stepResult)
{
    if (!std::isfinite(stepResult))
        throw Failure("floating-point error");
    return stepResult;
}

std::size_t slot(Field field) { return static_cast<std::size_t>(field); }

} // namespace

Form1::Form1(FieldModel& fields, char16_t decimalSeparator)
    : m_fields(fields)
    , m_separator(windowDecimalSeparator(decimalSeparator))
{
}

void Form1::Command1_Click()
{
    // The value each input held when it passed the numeric test. A field
    // that failed it is emptied and then filled with "0", so its value is 0;
    // no field changes otherwise before the conversion, so these are the
    // values of the texts the range test and the conversion read.
    std::array<double, kFieldCount> value{};

    // The fields the numeric test emptied. They are exactly the fields that
    // are empty after the test (a numeric text is never empty, and the test
    // writes no other field), so filling needs no second read.
    std::array<bool, kFieldCount> emptied{};

    bool badEntry = false;
    for (Field field : kNumericTestOrder) {
        if (const auto number = ParseNumber(m_fields.text(field), m_separator)) {
            value[slot(field)] = *number;
        } else {
            m_fields.setText(field, u"");
            emptied[slot(field)] = true;
            badEntry = true;
        }
    }

    // Filling comes after the test, so an empty input costs the user one
    // click: it shows "0" now and converts on the next click.
    for (Field field : kNumericTestOrder) {
        if (emptied[slot(field)])
            m_fields.setText(field, WholeToText(0));
    }

    bool outOfRange = false;
    for (Field field : kRangeTestOrder) {
        const double v = value[slot(field)];
        if (v < 0.0 || v > highestAccepted(field)) {
            outOfRange = true;
            m_fields.setText(field, u"");
        }
    }

    if (badEntry || outOfRange)
        return;

    // Total seconds first, divided once: (B × 60 + C) + D, then A + T / 3600.
    // Adding minutes / 60 and seconds / 3600 separately changes last digits.
    auto toDecimal = [&value](const DmsRow& row) {
        double seconds = checked(value[slot(row.minutes)] * 60.0);
        seconds = checked(seconds + value[slot(row.seconds)]);
        seconds = checked(seconds + value[slot(row.fraction)]);
        return value[slot(row.degrees)] + seconds / 3600.0;
    };
    m_fields.setText(Field::e, NumberToText(toDecimal(kLongitudeInput), m_separator));
    m_fields.setText(Field::w, NumberToText(toDecimal(kLatitudeInput), m_separator));
}

void Form1::Command2_Click()
{
    bool longitudeInvalid = true;
    bool latitudeInvalid = true;

    // Filling comes before any test, so an empty input converts as 0. Only
    // the empty text is filled; blanks are judged like any other text. Each
    // input is read once: after that the handler knows its text, since it
    // writes only "0" and the empty text there.
    auto filled = [this](Field field) {
        std::u16string text = m_fields.text(field);
        if (text.empty()) {
            text = WholeToText(0);
            m_fields.setText(field, text);
        }
        return text;
    };
    const std::u16string longitude = filled(Field::f);
    const std::u16string latitude = filled(Field::f2);

    // An input that is not numeric is emptied, and then nothing else
    // happens, not even the range test of the other input.
    const auto x = ParseNumber(longitude, m_separator);
    if (!x)
        Command3_Click();
    const auto y = ParseNumber(latitude, m_separator);
    if (!y)
        Command4_Click();
    if (!x || !y)
        return;

    if (*x <= kLowerPanelHighest && *x >= 0.0)
        longitudeInvalid = false;
    if (*y <= kLowerPanelHighest && *y >= 0.0)
        latitudeInvalid = false;

    // No rounding and no carry: a value just below a whole minute shows 59
    // seconds and a fraction just under 1, as the double really is.
    auto split = [this](double v, const DmsRow& row) {
        const double degrees = IntPart(v);
        const double remainder = checked((v - IntPart(v)) * 3600.0);
        const double minutes = IntPart(remainder / 60);
        const double seconds = remainder - minutes * 60;
        m_fields.setText(row.degrees, NumberToText(degrees, m_separator));
        m_fields.setText(row.minutes, NumberToText(minutes, m_separator));
        m_fields.setText(row.seconds, NumberToText(IntPart(seconds), m_separator));
        m_fields.setText(row.fraction, NumberToText(seconds - IntPart(seconds), m_separator));
    };
    if (!longitudeInvalid && !latitudeInvalid) {
        split(*x, kLongitudeOutput); // complete before the latitude is split
        split(*y, kLatitudeOutput);
    }

    if (longitudeInvalid)
        Command3_Click();
    if (latitudeInvalid)
        Command4_Click();
}

namespace {
// Empties the fields of `groups`, group by group, each in the table's order.
void empty(FieldModel& fields, std::initializer_list<Group> groups)
{
    for (Group group : groups) {
        for (const FieldInfo& entry : kFields) {
            if (entry.group == group)
                fields.setText(entry.field, u"");
        }
    }
}
} // namespace

// The decimal inputs' own "C" buttons empty one field each.
void Form1::Command3_Click() { m_fields.setText(Field::f, u""); }

void Form1::Command4_Click() { m_fields.setText(Field::f2, u""); }

void Form1::Command5_Click()
{
    empty(m_fields, {Group::DecimalInputs, Group::LongitudeOutputRow, Group::LatitudeOutputRow});
}

void Form1::Command6_Click()
{
    empty(m_fields, {Group::LongitudeInputRow, Group::LatitudeInputRow, Group::DecimalResults});
}

void Form1::Command7_Click() { empty(m_fields, {Group::LongitudeInputRow}); }

void Form1::Command8_Click() { empty(m_fields, {Group::LatitudeInputRow}); }

} // namespace logic
