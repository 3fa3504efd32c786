// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the window-less Form1: random sequences of field writes
// (what a user types or pastes) and clicks, over logic::MemoryFields.
//
// Input: the first byte's lowest bit picks the decimal separator (0: ',',
// 1: '.'); then operations, one byte each plus their operands:
//   op % 4 == 0  click Command1 ... Command8, by (op >> 2) % 8
//   op % 4 == 1  write a text into field (op >> 2) % 22: a length byte, then
//                characters from a small alphabet of digits, separators,
//                signs, exponent marks, blanks and look-alikes (kAlphabet)
//   op % 4 == 2  write a number-like text into field (op >> 2) % 22: whole
//                part, fraction digits, sign and blanks from the next bytes
//   op % 4 == 3  click Command1 or Command2, by (op >> 2) & 1
//
// After each click the fields are compared with those before it, and these
// must hold (the run aborts otherwise):
//  - a click changes no field outside its panel, no handler fails, and a
//    clear command empties exactly its fields and changes no other;
//  - upper panel: a non-numeric or empty input now shows "0", a numeric one
//    out of its range is empty, any other input is unchanged; e and w are
//    written only when every input passed, then with numbers from 0 to 361
//    that agree with the degrees, minutes and seconds, and are unchanged
//    otherwise;
//  - lower panel: an empty input counts as "0"; a non-numeric input is
//    emptied, and only when both are numeric is one out of 0 ... 360 emptied;
//    the outputs are written only when both inputs passed, then as whole
//    degrees, whole minutes and seconds from 0 to 59 and a fraction from 0
//    to below 1 (written "1" when 15 digits round it up), none negative,
//    that add up to the input; unchanged otherwise.

#include "fuzz/FuzzSupport.h"
#include "logic/Failure.h"
#include "logic/Fields.h"
#include "logic/Form1.h"
#include "logic/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

using fuzzing::shown;
using logic::Field;

namespace {

using State = std::array<std::u16string, logic::kFieldCount>;

std::size_t slot(Field field) { return static_cast<std::size_t>(field); }
std::string name(Field field)
{
    const auto n = logic::info(field).name;
    return std::string(n.begin(), n.end());
}

State snapshot(const logic::FieldModel& fields)
{
    State state;
    for (const auto& entry : logic::kFields)
        state[slot(entry.field)] = fields.text(entry.field);
    return state;
}

std::string describe(const State& before, const State& after)
{
    std::string out;
    for (const auto& entry : logic::kFields) {
        const std::size_t n = slot(entry.field);
        out += "  " + name(entry.field) + ": " + shown(before[n]);
        if (after[n] != before[n])
            out += " -> " + shown(after[n]);
        out += "\n";
    }
    return out;
}

constexpr char16_t kAlphabet[] = {
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'0', u'1', u'5', u'9',
    u',', u'.', u'-', u'+', u'e', u'E', u' ', u'\t', u'x', u'i', u'n',
    u'\u0395',        // Greek capital epsilon, looks like E
    u'\u00A0',        // no-break space
    u'\u0663',        // Arabic-Indic digit three
    u'\u2212',        // minus sign
    u'\uFF11',        // fullwidth digit one
};

std::u16string alphabetText(fuzzing::Bytes& bytes)
{
    const std::uint8_t n = bytes.byte();
    // Mostly field-sized texts, now and then a pasted one of up to ~1000.
    const std::size_t length = n < 240 ? n % 24 : 24 + static_cast<std::size_t>(n - 240) * 64;
    std::u16string text;
    for (std::size_t k = 0; k < length && !bytes.empty(); ++k) {
        const std::uint8_t b = bytes.byte();
        text.push_back(b < 0xF0 ? kAlphabet[b % std::size(kAlphabet)] : bytes.character());
    }
    return text;
}

std::u16string numberText(fuzzing::Bytes& bytes, char16_t sep)
{
    const unsigned low = bytes.byte();
    const unsigned high = bytes.byte();
    const unsigned whole = (low | (high << 8)) % 400;
    const std::uint8_t form = bytes.byte();
    std::u16string text;
    if (form & 0x80)
        text += u' ';
    if (form & 0x40)
        text += u'-';
    for (char ch : std::to_string(whole))
        text.push_back(static_cast<char16_t>(ch));
    const unsigned fractionDigits = form & 0x1F; // up to 31, more than a double holds
    if (fractionDigits > 0) {
        text.push_back(sep);
        for (unsigned k = 1; k < fractionDigits; ++k)
            text.push_back(static_cast<char16_t>(u'0' + bytes.byte() % 10));
    }
    if (form & 0x20)
        text += u'\t';
    return text;
}

std::optional<double> number(const std::u16string& text, char16_t sep) { return logic::ParseNumber(text, sep); }

// Everything the checks need to know about one click.
struct Click {
    int handler;
    const State& before;
    const State& after;
    char16_t sep;

    std::string context() const
    {
        return "after Command" + std::to_string(handler) + "_Click, separator '" +
               static_cast<char>(sep) + "':\n" + describe(before, after);
    }
    bool unchanged(Field field) const { return after[slot(field)] == before[slot(field)]; }
};

void requireOnlyTheseChanged(const Click& click, std::initializer_list<Field> allowed)
{
    for (const auto& entry : logic::kFields) {
        if (std::find(allowed.begin(), allowed.end(), entry.field) == allowed.end())
            FUZZ_REQUIRE(click.unchanged(entry.field), name(entry.field) + " changed " + click.context());
    }
}

constexpr Field kUpperInputs[] = {Field::a, Field::b, Field::c, Field::d,
                                  Field::a2, Field::b2, Field::c2, Field::d2};

double upperLimit(Field field)
{
    switch (field) {
    case Field::a:
    case Field::a2:
        return 360.0;
    case Field::d:
    case Field::d2:
        return 1.0;
    default:
        return 59.0;
    }
}

void checkDmsToDecimal(const Click& click)
{
    requireOnlyTheseChanged(click, {Field::a, Field::b, Field::c, Field::d, Field::a2, Field::b2,
                                    Field::c2, Field::d2, Field::e, Field::w});
    bool allPassed = true;
    std::array<double, logic::kFieldCount> value{};
    for (Field field : kUpperInputs) {
        const auto v = number(click.before[slot(field)], click.sep);
        const std::u16string& now = click.after[slot(field)];
        if (!v) {
            FUZZ_REQUIRE(now == u"0", name(field) + " not shown as 0 " + click.context());
            allPassed = false;
        } else if (*v < 0.0 || *v > upperLimit(field)) {
            FUZZ_REQUIRE(now.empty(), name(field) + " not emptied " + click.context());
            allPassed = false;
        } else {
            FUZZ_REQUIRE(click.unchanged(field), name(field) + " changed " + click.context());
            value[slot(field)] = *v;
        }
    }
    if (!allPassed) {
        FUZZ_REQUIRE(click.unchanged(Field::e) && click.unchanged(Field::w), "result written " + click.context());
        return;
    }
    const struct {
        Field result, degrees, minutes, seconds, fraction;
    } rows[] = {{Field::e, Field::a, Field::b, Field::c, Field::d},
                {Field::w, Field::a2, Field::b2, Field::c2, Field::d2}};
    for (const auto& row : rows) {
        const std::u16string& text = click.after[slot(row.result)];
        const auto result = number(text, click.sep);
        FUZZ_REQUIRE(result && *result >= 0.0 && *result <= 361.0 && !text.starts_with(u'-'),
                     name(row.result) + " is not a number from 0 to 361 " + click.context());
        const double expected = value[slot(row.degrees)] + value[slot(row.minutes)] / 60.0 +
                                (value[slot(row.seconds)] + value[slot(row.fraction)]) / 3600.0;
        FUZZ_REQUIRE(std::fabs(*result - expected) <= 1e-11,
                     name(row.result) + " does not agree with its row " + click.context());
    }
}

void checkDecimalToDms(const Click& click)
{
    constexpr Field kOutputs[] = {Field::g, Field::h, Field::i, Field::j,
                                  Field::g2, Field::h2, Field::i2, Field::j2};
    requireOnlyTheseChanged(click, {Field::f, Field::f2, Field::g, Field::h, Field::i, Field::j,
                                    Field::g2, Field::h2, Field::i2, Field::j2});

    // An empty input is filled with "0" before anything is tested.
    auto filled = [&click](Field field) {
        const std::u16string& text = click.before[slot(field)];
        return text.empty() ? std::u16string(u"0") : text;
    };
    const std::u16string fText = filled(Field::f);
    const std::u16string f2Text = filled(Field::f2);
    const auto x = number(fText, click.sep);
    const auto y = number(f2Text, click.sep);
    auto inRange = [](double v) { return v >= 0.0 && v <= 360.0; };

    bool converted = false;
    if (!x || !y) {
        FUZZ_REQUIRE(click.after[slot(Field::f)] == (x ? fText : u""), "f " + click.context());
        FUZZ_REQUIRE(click.after[slot(Field::f2)] == (y ? f2Text : u""), "f2 " + click.context());
    } else {
        FUZZ_REQUIRE(click.after[slot(Field::f)] == (inRange(*x) ? fText : u""), "f " + click.context());
        FUZZ_REQUIRE(click.after[slot(Field::f2)] == (inRange(*y) ? f2Text : u""), "f2 " + click.context());
        converted = inRange(*x) && inRange(*y);
    }
    if (!converted) {
        for (Field field : kOutputs)
            FUZZ_REQUIRE(click.unchanged(field), name(field) + " written " + click.context());
        return;
    }

    const struct {
        double input;
        Field degrees, minutes, seconds, fraction;
    } rows[] = {{*x, Field::g, Field::h, Field::i, Field::j},
                {*y, Field::g2, Field::h2, Field::i2, Field::j2}};
    for (const auto& row : rows) {
        auto read = [&click](Field field) {
            const std::u16string& text = click.after[slot(field)];
            const auto v = number(text, click.sep);
            FUZZ_REQUIRE(v && *v >= 0.0 && !text.starts_with(u'-'),
                         name(field) + " is not a number of at least 0 " + click.context());
            return *v;
        };
        const double degrees = read(row.degrees);
        const double minutes = read(row.minutes);
        const double seconds = read(row.seconds);
        const double fraction = read(row.fraction);
        auto whole = [](double v, double highest) { return v == std::floor(v) && v <= highest; };
        FUZZ_REQUIRE(whole(degrees, 360.0), name(row.degrees) + " " + click.context());
        FUZZ_REQUIRE(whole(minutes, 59.0), name(row.minutes) + " " + click.context());
        FUZZ_REQUIRE(whole(seconds, 59.0), name(row.seconds) + " " + click.context());
        // The fraction itself is below 1, but written to 15 significant digits
        // one within 5E-16 of 1 reads "1": an input such as 0,00027777777777777772
        // leaves 0,9999999999999998 seconds. The sum below still holds for it.
        FUZZ_REQUIRE(fraction <= 1.0, name(row.fraction) + " " + click.context());
        // Together they are the input, to well within a millionth of a second.
        const double total = degrees * 3600.0 + minutes * 60.0 + seconds + fraction;
        FUZZ_REQUIRE(std::fabs(total - row.input * 3600.0) <= 1e-6,
                     "outputs do not add up to the input " + click.context());
    }
}

void checkClear(const Click& click, std::initializer_list<Field> emptied)
{
    requireOnlyTheseChanged(click, emptied);
    for (Field field : emptied)
        FUZZ_REQUIRE(click.after[slot(field)].empty(), name(field) + " not emptied " + click.context());
}

void clickAndCheck(logic::Form1& form, logic::MemoryFields& fields, int handler)
{
    const State before = snapshot(fields);
    try {
        switch (handler) {
        case 1: form.Command1_Click(); break;
        case 2: form.Command2_Click(); break;
        case 3: form.Command3_Click(); break;
        case 4: form.Command4_Click(); break;
        case 5: form.Command5_Click(); break;
        case 6: form.Command6_Click(); break;
        case 7: form.Command7_Click(); break;
        default: form.Command8_Click(); break;
        }
    } catch (const logic::Failure& failure) {
        fuzzing::violated("no handler fails", std::string("Command") + std::to_string(handler) +
                                                  "_Click failed: " + failure.what() + "\n" +
                                                  describe(before, before));
    }
    const State after = snapshot(fields);
    const Click click{handler, before, after, form.decimalSeparator()};
    switch (handler) {
    case 1: checkDmsToDecimal(click); break;
    case 2: checkDecimalToDms(click); break;
    case 3: checkClear(click, {Field::f}); break;
    case 4: checkClear(click, {Field::f2}); break;
    case 5:
        checkClear(click, {Field::f, Field::f2, Field::g, Field::h, Field::i, Field::j,
                           Field::g2, Field::h2, Field::i2, Field::j2});
        break;
    case 6:
        checkClear(click, {Field::a, Field::b, Field::c, Field::d, Field::a2, Field::b2,
                           Field::c2, Field::d2, Field::e, Field::w});
        break;
    case 7: checkClear(click, {Field::a, Field::b, Field::c, Field::d}); break;
    default: checkClear(click, {Field::a2, Field::b2, Field::c2, Field::d2}); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::Bytes bytes(data, size);
    const char16_t sep = (bytes.byte() & 1) ? u'.' : u',';
    logic::MemoryFields fields;
    logic::Form1 form(fields, sep);

    // Enough steps for any path through the handlers; more only slow a run.
    for (int step = 0; step < 200 && !bytes.empty(); ++step) {
        const std::uint8_t op = bytes.byte();
        const Field field = static_cast<Field>((op >> 2) % logic::kFieldCount);
        switch (op % 4) {
        case 0:
            clickAndCheck(form, fields, 1 + (op >> 2) % 8);
            break;
        case 1:
        case 2: {
            const std::u16string text = op % 4 == 1 ? alphabetText(bytes) : numberText(bytes, sep);
            fields.setText(field, text);
            FUZZ_REQUIRE(fields.text(field) == text, "a read right after a write of " + shown(text) +
                                                         " into " + name(field) + " gave " +
                                                         shown(fields.text(field)));
            break;
        }
        default:
            clickAndCheck(form, fields, (op >> 2) & 1 ? 2 : 1);
            break;
        }
    }
    return 0;
}
