// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text boxes of the window, as the conversion handlers see them.
//
// Every piece of data the program has lives in the texts of these boxes; the
// handlers keep nothing between clicks. Texts are std::u16string (UTF-16, the
// same encoding as the window toolkit), so every character a user can type,
// Greek letters included, is held as typed. A maximum length counts
// characters (Unicode code points), not UTF-16 code units: a character outside
// the Basic Multilingual Plane, such as an emoji, is two units but one
// character, and the text box never cuts one in half (ui/FieldEdit.h).

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace logic {

// One entry per text box. The order is that of kFields below.
enum class Field : std::size_t {
    a, b, c, d,          // longitude input row: degrees, minutes, seconds, fraction of a second
    a2, b2, c2, d2,      // latitude input row
    e, w,                // decimal results: longitude, latitude
    f, f2,               // decimal inputs: longitude, latitude
    g, h, i, j,          // longitude output row: degrees, minutes, seconds, fraction of a second
    g2, h2, i2, j2,      // latitude output row
    e2_0, e2_1,          // panel numbers: lower panel, upper panel
};

enum class Group {
    LongitudeInputRow,
    LatitudeInputRow,
    DecimalResults,
    DecimalInputs,
    LongitudeOutputRow,
    LatitudeOutputRow,
    PanelNumbers,
};

struct FieldInfo {
    Field field;
    std::u16string_view name;        // the control's name; array members as "e2(0)"
    Group group;
    int maxLength;                   // what a user may type or paste; 0 = no limit
    std::u16string_view initialText;
};

inline constexpr std::size_t kFieldCount = 22;

// The limits bind only what the user types. A handler's write keeps its whole
// text: a result such as "5,6843418860808E-12" (19 characters) in a field of
// 17 would be a different number if it were cut.
inline constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {Field::a,    u"a",     Group::LongitudeInputRow,  3,  u""},
    {Field::b,    u"b",     Group::LongitudeInputRow,  2,  u""},
    {Field::c,    u"c",     Group::LongitudeInputRow,  2,  u""},
    {Field::d,    u"d",     Group::LongitudeInputRow,  17, u""},
    {Field::a2,   u"a2",    Group::LatitudeInputRow,   3,  u""},
    {Field::b2,   u"b2",    Group::LatitudeInputRow,   2,  u""},
    {Field::c2,   u"c2",    Group::LatitudeInputRow,   2,  u""},
    {Field::d2,   u"d2",    Group::LatitudeInputRow,   17, u""},
    {Field::e,    u"e",     Group::DecimalResults,     17, u""},
    {Field::w,    u"w",     Group::DecimalResults,     0,  u""},
    {Field::f,    u"f",     Group::DecimalInputs,      17, u""},
    {Field::f2,   u"f2",    Group::DecimalInputs,      17, u""},
    {Field::g,    u"g",     Group::LongitudeOutputRow, 3,  u""},
    {Field::h,    u"h",     Group::LongitudeOutputRow, 2,  u""},
    {Field::i,    u"i",     Group::LongitudeOutputRow, 2,  u""},
    {Field::j,    u"j",     Group::LongitudeOutputRow, 17, u""},
    {Field::g2,   u"g2",    Group::LatitudeOutputRow,  3,  u""},
    {Field::h2,   u"h2",    Group::LatitudeOutputRow,  2,  u""},
    {Field::i2,   u"i2",    Group::LatitudeOutputRow,  2,  u""},
    {Field::j2,   u"j2",    Group::LatitudeOutputRow,  17, u""},
    {Field::e2_0, u"e2(0)", Group::PanelNumbers,       17, u"2"},
    {Field::e2_1, u"e2(1)", Group::PanelNumbers,       17, u"1`"},
}};

constexpr const FieldInfo& info(Field field) { return kFields[static_cast<std::size_t>(field)]; }

// The two operations the handlers use on a text box. An implementation keeps no
// copy of its own: a read sees the latest write or typing. Either operation may
// throw; a handler does not catch, so its earlier writes stay.
class FieldModel {
public:
    virtual ~FieldModel() = default;
    virtual std::u16string text(Field field) const = 0;
    virtual void setText(Field field, std::u16string text) = 0;
};

// Stands in for the window where there is none: tests, benchmarks, fuzzing.
class MemoryFields final : public FieldModel {
public:
    MemoryFields();
    std::u16string text(Field field) const override;
    void setText(Field field, std::u16string text) override;

private:
    std::array<std::u16string, kFieldCount> m_texts;
};

} // namespace logic
