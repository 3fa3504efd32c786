// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window Form1 as data: its frame, its dividing line and one row per
// control. Every front end builds the window from these tables and from
// nothing else, so a position, colour, font, caption or tab stop is changed
// here and only here. Plain data: no toolkit header is included.
//
// Units are those of the window's designer: positions and sizes in twips
// (1/1440 inch; 15 twips make one device-independent pixel), font sizes in
// points. Every position and size is a multiple of 15, checked below.

#include "logic/Fields.h"
#include "logic/Form1.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Marks a text for translation without translating it: the texts stay the
// English source texts here, Qt's lupdate collects them under their context,
// and each front end looks the translation up when it applies them. The same
// definition as Qt's, so that either may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace layout {

struct Rgb {
    int red, green, blue;
};

inline constexpr Rgb kBrightGreen{0, 255, 0};
inline constexpr Rgb kLightGreen{192, 255, 192};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kBlue{0, 0, 192};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kDarkGreen{0, 128, 0};

// No colour of its own: the toolkit's standard colour for the kind of control
// (button face and text, label text).
inline constexpr std::optional<Rgb> kDefault{};

// The standard control-text colour of the scheme the window was designed in:
// what a label with the default text colour shows on the background the table
// fixes for it, whatever the desktop's own scheme.
inline constexpr Rgb kDesignControlText{0, 0, 0};

enum class Kind { Label, TextBox, Button, Picture };

enum class Weight { Regular, Bold };

// A face as the designer named it; a front end maps it onto an installed face
// of the same kind that has Greek letters. An empty face is the window font.
struct FontDesign {
    std::u16string_view face;
    double points;
    Weight weight;

    friend constexpr bool operator==(const FontDesign&, const FontDesign&) = default;
};

inline constexpr FontDesign kWindowFont{u"MS Sans Serif", 24, Weight::Regular};
inline constexpr FontDesign kInherit{u"", 0, Weight::Regular};

inline constexpr FontDesign kSans975Bold{u"MS Sans Serif", 9.75, Weight::Bold};
inline constexpr FontDesign kSans135Bold{u"MS Sans Serif", 13.5, Weight::Bold};
inline constexpr FontDesign kSans18Bold{u"MS Sans Serif", 18, Weight::Bold};
inline constexpr FontDesign kCourierNew72Bold{u"Courier New", 72, Weight::Bold};
inline constexpr FontDesign kCourier15Bold{u"Courier", 15, Weight::Bold};

struct ControlRow {
    Kind kind;
    std::u16string_view name;          // objectName; a control array member as "L(8)"
    int left, top, width, height;      // twips, border included
    // A label's or button's caption. Empty for a text box: its initial text
    // belongs to the field it shows (logic::kFields), which the row names.
    std::u16string_view caption;
    std::optional<Rgb> background;
    std::optional<Rgb> foreground;
    FontDesign font;
    int tabIndex;                      // focus order, and stacking within a layer
    // What a screen reader says, in the user's language: English source
    // texts marked for translation in the context kSpokenContext and
    // translated when the window applies them. Labels speak their caption
    // and have none (nullptr).
    const char* accessibleName;
    const char* accessibleDescription;
};

// The translation context of the accessible names and descriptions.
inline constexpr char kSpokenContext[] = "Form1";

// The pictures the window shows. Each front end holds them its own way
// (decoded into the program, or files beside the page) and looks them up by
// these names; which file each is lives in cmake/DmsconvAssets.cmake.
enum class Picture { Camouflage, GpsBadge };
inline constexpr std::array kPictures{Picture::Camouflage, Picture::GpsBadge};

struct WindowDesign {
    std::u16string_view caption;
    int clientWidth, clientHeight;     // twips
    Rgb background;
    FontDesign font;
    Picture picture;                   // unscaled from the top-left corner, beneath every control
};

inline constexpr WindowDesign kForm1{u"ΒΕΡΤΙΜΟΣ - GPS", 10440, 8220, kBrightGreen, kWindowFont, Picture::Camouflage};

// A straight line drawn on the client area beneath every label. Its right end
// lies beyond the client area, so it runs to the right edge and is cut there.
struct LineDesign {
    std::u16string_view name;
    int x1, y1, x2, y2;                // twips; the line is centred on y1
    int thicknessPixels;
    Rgb colour;
};

inline constexpr LineDesign kLine1{u"Line1", 120, 4680, 10680, 4680, 10, kDarkGreen};

inline constexpr int kControlCount = 58;

// Upper panel first, then the lower panel, each from top to bottom and left to
// right. Captions are quoted exactly, double spaces included; in Label1 and
// Label2 the capitals before the slash are Greek, those after it Latin.
// clang-format off
inline constexpr std::array<ControlRow, kControlCount> kControls{{
//   kind           name          left   top   width height caption                               background    foreground    font               tab  accessible name, accessible description
    {Kind::Label,   u"Label3",    4800,  480,  5055,  375, u"Υπολογισμοί βερτίμησης",             kOlive,       kLightGreen,  kCourier15Bold,     51, nullptr, nullptr},
    {Kind::TextBox, u"e2(1)",      240,  600,   945, 1350, u"",                                   kOlive,       kLightGreen,  kCourierNew72Bold,  56, QT_TRANSLATE_NOOP("Form1", "number of the upper panel"), QT_TRANSLATE_NOOP("Form1", "panel 1, degrees, minutes and seconds to decimal degrees")},
    {Kind::Label,   u"Label2(0)", 1200,  720,  3495,  255, u"γεωγραφικό μήκος Α - Δ / E - W",     kBrightGreen, kDefault,     kSans975Bold,       48, nullptr, nullptr},
    {Kind::Label,   u"L(0)",      3360,  960,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           12, nullptr, nullptr},
    {Kind::Label,   u"L(1)",      4320,  960,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           13, nullptr, nullptr},
    {Kind::Label,   u"L(2)",      5160,  960,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           14, nullptr, nullptr},
    {Kind::Label,   u"L(6)",      9840,  960,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           18, nullptr, nullptr},
    {Kind::Button,  u"Command7",  1680, 1080,   735,  555, u"C",                                  kDefault,     kDefault,     kSans18Bold,        45, QT_TRANSLATE_NOOP("Form1", "clear the longitude row"), QT_TRANSLATE_NOOP("Form1", "empties the degrees, minutes, seconds and fraction of a second of the longitude to convert")},
    {Kind::TextBox, u"a",         2520, 1080,   735,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         0, QT_TRANSLATE_NOOP("Form1", "longitude, degrees"), QT_TRANSLATE_NOOP("Form1", "degrees of the longitude to convert, 0 to 360")},
    {Kind::TextBox, u"b",         3600, 1080,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         1, QT_TRANSLATE_NOOP("Form1", "longitude, minutes"), QT_TRANSLATE_NOOP("Form1", "minutes of the longitude to convert, 0 to 59")},
    {Kind::TextBox, u"c",         4560, 1080,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         2, QT_TRANSLATE_NOOP("Form1", "longitude, seconds"), QT_TRANSLATE_NOOP("Form1", "seconds of the longitude to convert, 0 to 59")},
    {Kind::Label,   u"L(8)",      5520, 1080,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           20, nullptr, nullptr},
    {Kind::TextBox, u"d",         5880, 1080,  3975,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         3, QT_TRANSLATE_NOOP("Form1", "longitude, fraction of a second"), QT_TRANSLATE_NOOP("Form1", "fraction of a second of the longitude to convert, 0 to 1")},
    {Kind::Label,   u"Label1(0)", 1200, 1680,  3495,  255, u"γεωγραφικό πλάτος Β -  Ν / N - S",   kBrightGreen, kDefault,     kSans975Bold,       47, nullptr, nullptr},
    {Kind::Label,   u"Label5",    6240, 1680,  2535,  375, u"0,αβγδεζηθικ.......",                kBrightGreen, kDefault,     kSans135Bold,       55, nullptr, nullptr},
    {Kind::Label,   u"L(19)",     3360, 1920,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           44, nullptr, nullptr},
    {Kind::Label,   u"L(18)",     4320, 1920,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           43, nullptr, nullptr},
    {Kind::Label,   u"L(16)",     5280, 1920,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           41, nullptr, nullptr},
    {Kind::Label,   u"L(17)",     9840, 1920,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           42, nullptr, nullptr},
    {Kind::Button,  u"Command8",  1680, 2040,   735,  555, u"C",                                  kDefault,     kDefault,     kSans18Bold,        46, QT_TRANSLATE_NOOP("Form1", "clear the latitude row"), QT_TRANSLATE_NOOP("Form1", "empties the degrees, minutes, seconds and fraction of a second of the latitude to convert")},
    {Kind::TextBox, u"a2",        2520, 2040,   735,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        35, QT_TRANSLATE_NOOP("Form1", "latitude, degrees"), QT_TRANSLATE_NOOP("Form1", "degrees of the latitude to convert, 0 to 360")},
    {Kind::TextBox, u"b2",        3600, 2040,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        36, QT_TRANSLATE_NOOP("Form1", "latitude, minutes"), QT_TRANSLATE_NOOP("Form1", "minutes of the latitude to convert, 0 to 59")},
    {Kind::TextBox, u"c2",        4560, 2040,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        37, QT_TRANSLATE_NOOP("Form1", "latitude, seconds"), QT_TRANSLATE_NOOP("Form1", "seconds of the latitude to convert, 0 to 59")},
    {Kind::Label,   u"L(15)",     5520, 2040,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           40, nullptr, nullptr},
    {Kind::TextBox, u"d2",        5880, 2040,  3975,  555, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        38, QT_TRANSLATE_NOOP("Form1", "latitude, fraction of a second"), QT_TRANSLATE_NOOP("Form1", "fraction of a second of the latitude to convert, 0 to 1")},
    {Kind::Button,  u"Command6",  1680, 2760,   975,  555, u"AC",                                 kDefault,     kDefault,     kSans18Bold,        39, QT_TRANSLATE_NOOP("Form1", "clear the upper panel"), QT_TRANSLATE_NOOP("Form1", "empties both rows to convert and both decimal degree results")},
    {Kind::Button,  u"Command1",  2760, 2760,  3375,  495, u"ΜΕΤΑΤΡΟΠΗ  1 >>",                    kDefault,     kDefault,     kSans135Bold,        5, QT_TRANSLATE_NOOP("Form1", "convert to decimal degrees"), QT_TRANSLATE_NOOP("Form1", "converts the longitude and latitude in degrees, minutes and seconds into decimal degrees")},
    {Kind::Picture, u"Picture2",  9000, 3360,   735, 1215, u"",                                   kDefault,     kDefault,     kInherit,           54, QT_TRANSLATE_NOOP("Form1", "GPS badge of the upper panel"), QT_TRANSLATE_NOOP("Form1", "decorative picture of the letters GPS")},
    {Kind::TextBox, u"e",         5160, 3480,  3855,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         4, QT_TRANSLATE_NOOP("Form1", "converted longitude, decimal degrees"), QT_TRANSLATE_NOOP("Form1", "result, the longitude in decimal degrees")},
    {Kind::TextBox, u"w",         5160, 4080,  3855,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        57, QT_TRANSLATE_NOOP("Form1", "converted latitude, decimal degrees"), QT_TRANSLATE_NOOP("Form1", "result, the latitude in decimal degrees")},
    {Kind::Label,   u"Label2(1)", 2400, 4800,  3495,  255, u"γεωγραφικό μήκος Α - Δ / E - W",     kBrightGreen, kDefault,     kSans975Bold,       49, nullptr, nullptr},
    {Kind::Picture, u"Picture1",  6600, 4920,   735, 1335, u"",                                   kDefault,     kDefault,     kInherit,           53, QT_TRANSLATE_NOOP("Form1", "GPS badge of the lower panel"), QT_TRANSLATE_NOOP("Form1", "decorative picture of the letters GPS")},
    {Kind::Button,  u"Command3",  1680, 5040,   615,  495, u"C",                                  kDefault,     kDefault,     kSans18Bold,        32, QT_TRANSLATE_NOOP("Form1", "clear the decimal longitude"), QT_TRANSLATE_NOOP("Form1", "empties the longitude in decimal degrees to convert")},
    {Kind::TextBox, u"f",         2400, 5040,  3855,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         6, QT_TRANSLATE_NOOP("Form1", "longitude, decimal degrees"), QT_TRANSLATE_NOOP("Form1", "longitude to convert, in decimal degrees, 0 to 360")},
    {Kind::TextBox, u"e2(0)",      240, 5160,   945, 1350, u"",                                   kOlive,       kLightGreen,  kCourierNew72Bold,  52, QT_TRANSLATE_NOOP("Form1", "number of the lower panel"), QT_TRANSLATE_NOOP("Form1", "panel 2, decimal degrees to degrees, minutes and seconds")},
    {Kind::Label,   u"Label1(1)", 2400, 5520,  3495,  255, u"γεωγραφικό πλάτος Β -  Ν / N - S",   kBrightGreen, kDefault,     kSans975Bold,       50, nullptr, nullptr},
    {Kind::Button,  u"Command4",  1680, 5760,   615,  495, u"C",                                  kDefault,     kDefault,     kSans18Bold,        33, QT_TRANSLATE_NOOP("Form1", "clear the decimal latitude"), QT_TRANSLATE_NOOP("Form1", "empties the latitude in decimal degrees to convert")},
    {Kind::TextBox, u"f2",        2400, 5760,  3855,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        26, QT_TRANSLATE_NOOP("Form1", "latitude, decimal degrees"), QT_TRANSLATE_NOOP("Form1", "latitude to convert, in decimal degrees, 0 to 360")},
    {Kind::Button,  u"Command5",  1680, 6360,  1215,  495, u"AC",                                 kDefault,     kDefault,     kSans18Bold,        34, QT_TRANSLATE_NOOP("Form1", "clear the lower panel"), QT_TRANSLATE_NOOP("Form1", "empties both decimal degree inputs and both converted rows")},
    {Kind::Button,  u"Command2",  3000, 6360,  3375,  495, u"ΜΕΤΑΤΡΟΠΗ 2 >>",                     kDefault,     kDefault,     kSans135Bold,        7, QT_TRANSLATE_NOOP("Form1", "convert to degrees, minutes and seconds"), QT_TRANSLATE_NOOP("Form1", "splits the longitude and latitude in decimal degrees into degrees, minutes, seconds and fraction of a second")},
    {Kind::Label,   u"L(3)",      2520, 6840,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           15, nullptr, nullptr},
    {Kind::Label,   u"L(4)",      3480, 6840,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           16, nullptr, nullptr},
    {Kind::Label,   u"L(5)",      4440, 6840,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           17, nullptr, nullptr},
    {Kind::Label,   u"L(7)",      9360, 6840,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           19, nullptr, nullptr},
    {Kind::TextBox, u"g",         1680, 6960,   735,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         8, QT_TRANSLATE_NOOP("Form1", "converted longitude, degrees"), QT_TRANSLATE_NOOP("Form1", "result, whole degrees of the longitude")},
    {Kind::TextBox, u"h",         2760, 6960,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         9, QT_TRANSLATE_NOOP("Form1", "converted longitude, minutes"), QT_TRANSLATE_NOOP("Form1", "result, whole minutes of the longitude")},
    {Kind::TextBox, u"i",         3720, 6960,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,        10, QT_TRANSLATE_NOOP("Form1", "converted longitude, seconds"), QT_TRANSLATE_NOOP("Form1", "result, whole seconds of the longitude")},
    {Kind::Label,   u"L(9)",      4800, 6960,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           21, nullptr, nullptr},
    {Kind::TextBox, u"j",         5160, 6960,  4095,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,        11, QT_TRANSLATE_NOOP("Form1", "converted longitude, fraction of a second"), QT_TRANSLATE_NOOP("Form1", "result, fraction of a second of the longitude")},
    {Kind::Label,   u"L(10)",     2520, 7440,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           27, nullptr, nullptr},
    {Kind::Label,   u"L(11)",     3480, 7440,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           28, nullptr, nullptr},
    {Kind::Label,   u"L(12)",     4440, 7440,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           29, nullptr, nullptr},
    {Kind::TextBox, u"g2",        1680, 7560,   735,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        22, QT_TRANSLATE_NOOP("Form1", "converted latitude, degrees"), QT_TRANSLATE_NOOP("Form1", "result, whole degrees of the latitude")},
    {Kind::TextBox, u"h2",        2760, 7560,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        23, QT_TRANSLATE_NOOP("Form1", "converted latitude, minutes"), QT_TRANSLATE_NOOP("Form1", "result, whole minutes of the latitude")},
    {Kind::TextBox, u"i2",        3720, 7560,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        24, QT_TRANSLATE_NOOP("Form1", "converted latitude, seconds"), QT_TRANSLATE_NOOP("Form1", "result, whole seconds of the latitude")},
    {Kind::Label,   u"L(14)",     4800, 7560,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           31, nullptr, nullptr},
    {Kind::TextBox, u"j2",        5160, 7560,  4095,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        25, QT_TRANSLATE_NOOP("Form1", "converted latitude, fraction of a second"), QT_TRANSLATE_NOOP("Form1", "result, fraction of a second of the latitude")},
    {Kind::Label,   u"L(13)",     9360, 7560,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           30, nullptr, nullptr},
}};
// clang-format on

inline constexpr int kTwipsPerPixel = 15;

constexpr int toPixels(int twips) { return twips / kTwipsPerPixel; }

namespace detail {
constexpr bool onPixelGrid()
{
    for (const ControlRow& c : kControls) {
        for (int twips : {c.left, c.top, c.width, c.height}) {
            if (twips % kTwipsPerPixel != 0)
                return false;
        }
    }
    return kForm1.clientWidth % kTwipsPerPixel == 0 && kForm1.clientHeight % kTwipsPerPixel == 0
        && kLine1.x1 % kTwipsPerPixel == 0 && kLine1.y1 % kTwipsPerPixel == 0;
}
static_assert(onPixelGrid(), "every position and size must be a whole number of pixels");

// The tab indexes of the 58 controls are 0 … 57, each once.
constexpr bool tabIndexesArePermutation()
{
    std::array<bool, kControlCount> seen{};
    for (const ControlRow& c : kControls) {
        if (c.tabIndex < 0 || c.tabIndex >= kControlCount || seen[static_cast<std::size_t>(c.tabIndex)])
            return false;
        seen[static_cast<std::size_t>(c.tabIndex)] = true;
    }
    return true;
}
static_assert(tabIndexesArePermutation(), "tab indexes must be 0 … 57, each once");

// A screen reader tells the controls apart by name alone: every control but
// the labels has a name and a description of its own, and no two names are
// the same.
constexpr bool spokenTextsAreDistinct()
{
    for (std::size_t n = 0; n < kControls.size(); ++n) {
        const ControlRow& c = kControls[n];
        const bool spoken = c.accessibleName != nullptr;
        if (spoken != (c.kind != Kind::Label) || spoken != (c.accessibleDescription != nullptr))
            return false;
        if (!spoken)
            continue;
        if (std::string_view(c.accessibleName).empty() || std::string_view(c.accessibleDescription).empty())
            return false;
        for (std::size_t m = 0; m < n; ++m) {
            if (kControls[m].accessibleName != nullptr
                && std::string_view(kControls[m].accessibleName) == std::string_view(c.accessibleName))
                return false;
        }
    }
    return true;
}
static_assert(spokenTextsAreDistinct(), "every control but the labels needs a name of its own and a description");
} // namespace detail

// The joins with the conversion logic, made by the control's name: a text box
// shows the field of the same name, a button runs the handler named after it.
// Every row of kControls is checked below, so for those rows the lookups
// always succeed.
constexpr std::optional<logic::Field> fieldNamed(std::u16string_view name)
{
    for (const logic::FieldInfo& field : logic::kFields) {
        if (field.name == name)
            return field.field;
    }
    return std::nullopt;
}

constexpr std::optional<logic::Handler> handlerNamed(std::u16string_view button)
{
    for (const logic::HandlerInfo& handler : logic::kHandlers) {
        if (handler.button == button)
            return handler.handler;
    }
    return std::nullopt;
}

constexpr logic::Field fieldOf(const ControlRow& textBox) { return fieldNamed(textBox.name).value(); }
constexpr logic::Handler handlerOf(const ControlRow& button) { return handlerNamed(button.name).value(); }

// What each picture box shows, unscaled from its interior's top-left corner
// and cut off by it: joined by the control's name, checked below for every
// picture box of kControls.
struct PictureRow {
    std::u16string_view control;
    Picture picture;
};

inline constexpr std::array<PictureRow, 2> kControlPictures{{
    {u"Picture2", Picture::GpsBadge},
    {u"Picture1", Picture::GpsBadge},
}};

constexpr std::optional<Picture> pictureNamed(std::u16string_view control)
{
    for (const PictureRow& row : kControlPictures) {
        if (row.control == control)
            return row.picture;
    }
    return std::nullopt;
}

constexpr Picture pictureOf(const ControlRow& pictureBox) { return pictureNamed(pictureBox.name).value(); }

namespace detail {
// Every control of `kind` bears the name of one of `entries`, and every entry
// is named by exactly one control of that kind.
template <typename Entries, typename NameOf>
constexpr bool joinedOneToOne(std::span<const ControlRow> controls, Kind kind, const Entries& entries, NameOf nameOf)
{
    for (const ControlRow& c : controls) {
        bool named = false;
        for (const auto& entry : entries)
            named = named || nameOf(entry) == c.name;
        if (c.kind == kind && !named)
            return false;
    }
    for (const auto& entry : entries) {
        int namedBy = 0;
        for (const ControlRow& c : controls)
            namedBy += c.kind == kind && c.name == nameOf(entry) ? 1 : 0;
        if (namedBy != 1)
            return false;
    }
    return true;
}

// Each text box shows one field and each field has one text box; its initial
// text is the field's, not a caption of its own.
constexpr bool textBoxesMatchFields(std::span<const ControlRow> controls)
{
    for (const ControlRow& c : controls) {
        if (c.kind == Kind::TextBox && !c.caption.empty())
            return false;
    }
    return joinedOneToOne(controls, Kind::TextBox, logic::kFields,
                          [](const logic::FieldInfo& field) { return field.name; });
}

// Each button runs one handler and each handler has one button.
constexpr bool buttonsMatchHandlers(std::span<const ControlRow> controls)
{
    return joinedOneToOne(controls, Kind::Button, logic::kHandlers,
                          [](const logic::HandlerInfo& handler) { return handler.button; });
}

constexpr bool namesAreDistinct(std::span<const ControlRow> controls)
{
    for (std::size_t n = 0; n < controls.size(); ++n) {
        for (std::size_t m = 0; m < n; ++m) {
            if (controls[m].name == controls[n].name)
                return false;
        }
    }
    return true;
}

static_assert(namesAreDistinct(kControls), "two controls share a name");
static_assert(textBoxesMatchFields(kControls),
              "every text box must name a field of logic::kFields, each field one text box, with no caption");
static_assert(buttonsMatchHandlers(kControls),
              "every button must name a handler of logic::kHandlers, each handler one button");

// Each picture box shows one picture of kControlPictures, and each row there
// names one picture box.
constexpr bool pictureBoxesMatchPictures(std::span<const ControlRow> controls)
{
    return joinedOneToOne(controls, Kind::Picture, kControlPictures, [](const PictureRow& row) { return row.control; });
}

static_assert(pictureBoxesMatchPictures(kControls),
              "every picture box must name a row of kControlPictures, each row one picture box");
} // namespace detail

} // namespace layout
