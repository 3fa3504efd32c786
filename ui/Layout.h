// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window Form1 as data: its frame, its dividing line and one row per
// control. The window is built from these tables and from nothing else, so a
// position, colour, font, caption or tab stop is changed here and only here.
//
// Units are those of the window's designer: positions and sizes in twips
// (1/1440 inch; 15 twips make one device-independent pixel), font sizes in
// points. Every position and size is a multiple of 15, checked below.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace ui {

// One colour as three channels; every constant below keeps each channel within 0 to 255.
struct Rgb {
    int red, green, blue;
};

// The window's background (kForm1) and the background of every label in the two panels except
// Label3.
inline constexpr Rgb kBrightGreen{0, 255, 0};
// The background of all the light entry and result boxes, and the text colour of the olive
// controls.
inline constexpr Rgb kLightGreen{192, 255, 192};
// Background of Label3 and of the two large panel number boxes, e2(1) and e2(0).
inline constexpr Rgb kOlive{128, 128, 0};
// Text colour of the longitude boxes in both panels (a, b, c, d, e, f, g, h, i, j).
inline constexpr Rgb kBlue{0, 0, 192};
// Text colour of the latitude boxes in both panels (a2, b2, c2, d2, w, f2, g2, h2, i2, j2), which
// sets them apart from the longitude rows in blue.
inline constexpr Rgb kGrey{128, 128, 128};
// Only kLine1 uses this colour.
inline constexpr Rgb kDarkGreen{0, 128, 0};

// No colour of its own: the toolkit's standard colour for the kind of control
// (button face and text, label text).
inline constexpr std::optional<Rgb> kDefault{};

// Label and Button rows show their caption, a TextBox row starts with it as text, and a Picture
// row has an empty caption.
enum class Kind { Label, TextBox, Button, Picture };

// Only two weights occur; every named font below is Bold, and only kWindowFont and kInherit are
// Regular.
enum class Weight { Regular, Bold };

// A face as the designer named it; Form1Window maps it onto an installed face
// of the same kind that has Greek letters. An empty face is the window font.
struct FontSpec {
    // Empty only in kInherit; every other spec names a face.
    std::u16string_view face;
    // Points may be fractional, as 9.75 and 13.5 are; kInherit carries 0 beside its empty face.
    double points;
    // Weight is kept apart from the face, so the same face appears here at several sizes, all
    // bold.
    Weight weight;
};

// The font of kForm1; controls whose spec is kInherit (the degree, minute, second and plus labels
// and the pictures) take this one.
inline constexpr FontSpec kWindowFont{u"MS Sans Serif", 24, Weight::Regular};
// Marks a control as taking the window font, by its empty face.
inline constexpr FontSpec kInherit{u"", 0, Weight::Regular};

// Used by the four longitude and latitude headings, Label1 and Label2, two in each panel.
inline constexpr FontSpec kSans975Bold{u"MS Sans Serif", 9.75, Weight::Bold};
// Used by the two conversion buttons, Command1 and Command2, and by Label5.
inline constexpr FontSpec kSans135Bold{u"MS Sans Serif", 13.5, Weight::Bold};
// Used by every light entry and result box and by the C and AC buttons.
inline constexpr FontSpec kSans18Bold{u"MS Sans Serif", 18, Weight::Bold};
// Used only by the two panel number boxes, e2(1) and e2(0), whose single character fills their 945
// by 1350 twips.
inline constexpr FontSpec kCourierNew72Bold{u"Courier New", 72, Weight::Bold};
// Used only by the heading Label3 in the upper panel.
inline constexpr FontSpec kCourier15Bold{u"Courier", 15, Weight::Bold};

// One row of kControls; the members are in the order of the table's columns, so each row
// initialises them by position and a new member needs a column in every row.
struct ControlSpec {
    // Decides which of the remaining members matter: a Picture row has no caption.
    Kind kind;
    // A text box can carry an index too, as e2(0) and e2(1) do; the name is used as it stands.
    std::u16string_view name;          // objectName; a control array member as "L(8)"
    // Each is a multiple of 15 (checked by onPixelGrid), so toPixels divides it exactly: left 4800
    // and width 5055 of Label3 become 320 and 337 pixels.
    int left, top, width, height;      // twips, border included
    // Empty for every text box except the two panel numbers, so the entry and result boxes start
    // blank.
    std::u16string_view caption;       // a label's or button's caption, a text box's initial text
    // kDefault here on the buttons and pictures; labels and text boxes each name a colour.
    std::optional<Rgb> background;
    // kDefault on every bright-green label, the buttons and pictures; text boxes name kBlue, kGrey
    // or kLightGreen.
    std::optional<Rgb> foreground;
    // kInherit for the small symbol labels and the pictures, which then take kForm1's font.
    FontSpec font;
    // Each of 0 to 57 occurs once, which tabIndexesArePermutation checks at compile time; the
    // longitude entry box a has 0 and so comes first.
    int tabIndex;                      // focus order, and stacking within a layer
    // What a screen reader says; labels speak their caption and have none.
    std::u16string_view accessibleName;
    // Empty on every label, like the accessible name; the other kinds fill both.
    std::u16string_view accessibleDescription;
};

// The frame of the window itself, apart from its controls.
struct WindowSpec {
    std::u16string_view caption;
    // Multiples of 15 as well: 10440 by 8220 twips make a client area of 696 by 548 pixels.
    int clientWidth, clientHeight;     // twips
    Rgb background;
    FontSpec font;
};

// The caption is the title shown in the window's title bar.
inline constexpr WindowSpec kForm1{u"ΒΕΡΤΙΜΟΣ - GPS", 10440, 8220, kBrightGreen, kWindowFont};

// A straight line drawn on the client area beneath every label. Its right end
// lies beyond the client area, so it runs to the right edge and is cut there.
struct LineSpec {
    // Used as given, the same way a control's name is.
    std::u16string_view name;
    // y2 equals y1 here, so the line is horizontal; x2 at 10680 lies 240 twips (16 pixels) past
    // the client width of 10440.
    int x1, y1, x2, y2;                // twips; the line is centred on y1
    // Already in pixels, unlike the coordinates, so it is not divided by 15.
    int thicknessPixels;
    Rgb colour;
};

// At y 4680 (312 pixels) the line falls between the panels: the lowest upper control ends at 4080
// + 495 = 4575 (w, as Picture2 at 3360 + 1215), and the first lower control, Label2(1), starts at
// 4800.
inline constexpr LineSpec kLine1{u"Line1", 120, 4680, 10680, 4680, 10, kDarkGreen};

// The size of kControls: a row too many fails to compile, and a row too few leaves a
// value-initialised row with tab index 0, which repeats that of a and fails the static_assert on
// tab indexes.
inline constexpr int kControlCount = 58;

// Upper panel first, then the lower panel, each from top to bottom and left to
// right. Captions are quoted exactly, double spaces included; in Label1 and
// Label2 the capitals before the slash are Greek, those after it Latin.
// clang-format off
inline constexpr std::array<ControlSpec, kControlCount> kControls{{
//   kind           name          left   top   width height caption                               background    foreground    font               tab  accessible name                              accessible description
    {Kind::Label,   u"Label3",    4800,  480,  5055,  375, u"Υπολογισμοί βερτίμησης",             kOlive,       kLightGreen,  kCourier15Bold,     51, u"", u""},
    {Kind::TextBox, u"e2(1)",      240,  600,   945, 1350, u"1`",                                 kOlive,       kLightGreen,  kCourierNew72Bold,  56, u"panel number", u"number of the upper panel, degrees, minutes and seconds to decimal degrees"},
    {Kind::Label,   u"Label2(0)", 1200,  720,  3495,  255, u"γεωγραφικό μήκος Α - Δ / E - W",     kBrightGreen, kDefault,     kSans975Bold,       48, u"", u""},
    {Kind::Label,   u"L(0)",      3360,  960,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           12, u"", u""},
    {Kind::Label,   u"L(1)",      4320,  960,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           13, u"", u""},
    {Kind::Label,   u"L(2)",      5160,  960,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           14, u"", u""},
    {Kind::Label,   u"L(6)",      9840,  960,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           18, u"", u""},
    {Kind::Button,  u"Command7",  1680, 1080,   735,  555, u"C",                                  kDefault,     kDefault,     kSans18Bold,        45, u"clear the longitude row", u"empties the degrees, minutes, seconds and fraction of a second of the longitude to convert"},
    {Kind::TextBox, u"a",         2520, 1080,   735,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         0, u"longitude, degrees", u"degrees of the longitude to convert, 0 to 360"},
    {Kind::TextBox, u"b",         3600, 1080,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         1, u"longitude, minutes", u"minutes of the longitude to convert, 0 to 59"},
    {Kind::TextBox, u"c",         4560, 1080,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         2, u"longitude, seconds", u"seconds of the longitude to convert, 0 to 59"},
    {Kind::Label,   u"L(8)",      5520, 1080,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           20, u"", u""},
    {Kind::TextBox, u"d",         5880, 1080,  3975,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         3, u"longitude, fraction of a second", u"fraction of a second of the longitude to convert, 0 to 1"},
    {Kind::Label,   u"Label1(0)", 1200, 1680,  3495,  255, u"γεωγραφικό πλάτος Β -  Ν / N - S",   kBrightGreen, kDefault,     kSans975Bold,       47, u"", u""},
    {Kind::Label,   u"Label5",    6240, 1680,  2535,  375, u"0,αβγδεζηθικ.......",                kBrightGreen, kDefault,     kSans135Bold,       55, u"", u""},
    {Kind::Label,   u"L(19)",     3360, 1920,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           44, u"", u""},
    {Kind::Label,   u"L(18)",     4320, 1920,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           43, u"", u""},
    {Kind::Label,   u"L(16)",     5280, 1920,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           41, u"", u""},
    {Kind::Label,   u"L(17)",     9840, 1920,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           42, u"", u""},
    {Kind::Button,  u"Command8",  1680, 2040,   735,  555, u"C",                                  kDefault,     kDefault,     kSans18Bold,        46, u"clear the latitude row", u"empties the degrees, minutes, seconds and fraction of a second of the latitude to convert"},
    {Kind::TextBox, u"a2",        2520, 2040,   735,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        35, u"latitude, degrees", u"degrees of the latitude to convert, 0 to 360"},
    {Kind::TextBox, u"b2",        3600, 2040,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        36, u"latitude, minutes", u"minutes of the latitude to convert, 0 to 59"},
    {Kind::TextBox, u"c2",        4560, 2040,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        37, u"latitude, seconds", u"seconds of the latitude to convert, 0 to 59"},
    {Kind::Label,   u"L(15)",     5520, 2040,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           40, u"", u""},
    {Kind::TextBox, u"d2",        5880, 2040,  3975,  555, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        38, u"latitude, fraction of a second", u"fraction of a second of the latitude to convert, 0 to 1"},
    {Kind::Button,  u"Command6",  1680, 2760,   975,  555, u"AC",                                 kDefault,     kDefault,     kSans18Bold,        39, u"clear the upper panel", u"empties both rows to convert and both decimal degree results"},
    {Kind::Button,  u"Command1",  2760, 2760,  3375,  495, u"ΜΕΤΑΤΡΟΠΗ  1 >>",                    kDefault,     kDefault,     kSans135Bold,        5, u"convert to decimal degrees", u"converts the longitude and latitude in degrees, minutes and seconds into decimal degrees"},
    {Kind::Picture, u"Picture2",  9000, 3360,   735, 1215, u"",                                   kDefault,     kDefault,     kInherit,           54, u"GPS badge", u"decorative picture of the letters GPS"},
    {Kind::TextBox, u"e",         5160, 3480,  3855,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         4, u"converted longitude, decimal degrees", u"result, the longitude in decimal degrees"},
    {Kind::TextBox, u"w",         5160, 4080,  3855,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        57, u"converted latitude, decimal degrees", u"result, the latitude in decimal degrees"},
    {Kind::Label,   u"Label2(1)", 2400, 4800,  3495,  255, u"γεωγραφικό μήκος Α - Δ / E - W",     kBrightGreen, kDefault,     kSans975Bold,       49, u"", u""},
    {Kind::Picture, u"Picture1",  6600, 4920,   735, 1335, u"",                                   kDefault,     kDefault,     kInherit,           53, u"GPS badge", u"decorative picture of the letters GPS"},
    {Kind::Button,  u"Command3",  1680, 5040,   615,  495, u"C",                                  kDefault,     kDefault,     kSans18Bold,        32, u"clear the decimal longitude", u"empties the longitude in decimal degrees to convert"},
    {Kind::TextBox, u"f",         2400, 5040,  3855,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         6, u"longitude, decimal degrees", u"longitude to convert, in decimal degrees, 0 to 360"},
    {Kind::TextBox, u"e2(0)",      240, 5160,   945, 1350, u"2",                                  kOlive,       kLightGreen,  kCourierNew72Bold,  52, u"panel number", u"number of the lower panel, decimal degrees to degrees, minutes and seconds"},
    {Kind::Label,   u"Label1(1)", 2400, 5520,  3495,  255, u"γεωγραφικό πλάτος Β -  Ν / N - S",   kBrightGreen, kDefault,     kSans975Bold,       50, u"", u""},
    {Kind::Button,  u"Command4",  1680, 5760,   615,  495, u"C",                                  kDefault,     kDefault,     kSans18Bold,        33, u"clear the decimal latitude", u"empties the latitude in decimal degrees to convert"},
    {Kind::TextBox, u"f2",        2400, 5760,  3855,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        26, u"latitude, decimal degrees", u"latitude to convert, in decimal degrees, 0 to 360"},
    {Kind::Button,  u"Command5",  1680, 6360,  1215,  495, u"AC",                                 kDefault,     kDefault,     kSans18Bold,        34, u"clear the lower panel", u"empties both decimal degree inputs and both converted rows"},
    {Kind::Button,  u"Command2",  3000, 6360,  3375,  495, u"ΜΕΤΑΤΡΟΠΗ 2 >>",                     kDefault,     kDefault,     kSans135Bold,        7, u"convert to degrees, minutes and seconds", u"splits the longitude and latitude in decimal degrees into degrees, minutes, seconds and fraction of a second"},
    {Kind::Label,   u"L(3)",      2520, 6840,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           15, u"", u""},
    {Kind::Label,   u"L(4)",      3480, 6840,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           16, u"", u""},
    {Kind::Label,   u"L(5)",      4440, 6840,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           17, u"", u""},
    {Kind::Label,   u"L(7)",      9360, 6840,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           19, u"", u""},
    {Kind::TextBox, u"g",         1680, 6960,   735,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         8, u"converted longitude, degrees", u"result, whole degrees of the longitude"},
    {Kind::TextBox, u"h",         2760, 6960,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,         9, u"converted longitude, minutes", u"result, whole minutes of the longitude"},
    {Kind::TextBox, u"i",         3720, 6960,   615,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,        10, u"converted longitude, seconds", u"result, whole seconds of the longitude"},
    {Kind::Label,   u"L(9)",      4800, 6960,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           21, u"", u""},
    {Kind::TextBox, u"j",         5160, 6960,  4095,  495, u"",                                   kLightGreen,  kBlue,        kSans18Bold,        11, u"converted longitude, fraction of a second", u"result, fraction of a second of the longitude"},
    {Kind::Label,   u"L(10)",     2520, 7440,   255,  255, u"°",                                  kBrightGreen, kDefault,     kInherit,           27, u"", u""},
    {Kind::Label,   u"L(11)",     3480, 7440,   255,  255, u"'",                                  kBrightGreen, kDefault,     kInherit,           28, u"", u""},
    {Kind::Label,   u"L(12)",     4440, 7440,   495,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           29, u"", u""},
    {Kind::TextBox, u"g2",        1680, 7560,   735,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        22, u"converted latitude, degrees", u"result, whole degrees of the latitude"},
    {Kind::TextBox, u"h2",        2760, 7560,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        23, u"converted latitude, minutes", u"result, whole minutes of the latitude"},
    {Kind::TextBox, u"i2",        3720, 7560,   615,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        24, u"converted latitude, seconds", u"result, whole seconds of the latitude"},
    {Kind::Label,   u"L(14)",     4800, 7560,   255,  495, u"+",                                  kBrightGreen, kDefault,     kInherit,           31, u"", u""},
    {Kind::TextBox, u"j2",        5160, 7560,  4095,  495, u"",                                   kLightGreen,  kGrey,        kSans18Bold,        25, u"converted latitude, fraction of a second", u"result, fraction of a second of the latitude"},
    {Kind::Label,   u"L(13)",     9360, 7560,   375,  255, u"' '",                                kBrightGreen, kDefault,     kInherit,           30, u"", u""},
}};
// clang-format on

inline constexpr int kTwipsPerPixel = 15;

// Integer division, exact for every value that onPixelGrid passes: a 495-twip box height is 33
// pixels; a value off the grid would be truncated.
constexpr int toPixels(int twips) { return twips / kTwipsPerPixel; }

namespace detail {
// True when the four numbers of every control, the client width and height, and the line's start
// point are all whole multiples of kTwipsPerPixel.
constexpr bool onPixelGrid()
{
    // Walks the table at compile time; the first value off the grid ends the walk with false.
    for (const ControlSpec& c : kControls) {
        // Positions and sizes alike, as toPixels is applied to each of them.
        for (int twips : {c.left, c.top, c.width, c.height}) {
            // A width such as 380 leaves 380 % 15 = 5 and so stops the build.
            if (twips % kTwipsPerPixel != 0)
                return false;
        }
    }
    // After the controls, the window's frame and Line1's starting coordinates.
    return kForm1.clientWidth % kTwipsPerPixel == 0 && kForm1.clientHeight % kTwipsPerPixel == 0
        && kLine1.x1 % kTwipsPerPixel == 0 && kLine1.y1 % kTwipsPerPixel == 0;
}
// Evaluated in every translation unit that includes this header, so a wrong entry cannot reach a
// running window.
static_assert(onPixelGrid(), "every position and size must be a whole number of pixels");

// The tab indexes of the 58 controls are 0 … 57, each once.
constexpr bool tabIndexesArePermutation()
{
    // One flag per tab index, all false to begin with.
    std::array<bool, kControlCount> seen{};
    for (const ControlSpec& c : kControls) {
        // The range test comes before the array is read, so an index below 0 or from 58 on is
        // refused without indexing out of bounds; a second row with the same index finds its flag
        // already set.
        if (c.tabIndex < 0 || c.tabIndex >= kControlCount || seen[static_cast<std::size_t>(c.tabIndex)])
            return false;
        // Marks the index as taken so that a later duplicate is caught.
        seen[static_cast<std::size_t>(c.tabIndex)] = true;
    }
    // 58 rows with 58 distinct indexes, each within 0 to 57, can only be every index exactly once.
    return true;
}
// A row added, removed or renumbered without renumbering the others stops compilation here.
static_assert(tabIndexesArePermutation(), "tab indexes must be 0 … 57, each once");
} // namespace detail

} // namespace ui
