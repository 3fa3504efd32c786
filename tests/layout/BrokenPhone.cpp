// SPDX-License-Identifier: GPL-3.0-or-later
// The phone arrangement's table with one fault, chosen by BROKEN_PLACE, run
// through the same checks as the real table. Each fault must stop the build;
// with no fault (BROKEN_PLACE=0) the file compiles, so a failure means the
// check caught the fault and not that something else is amiss.
#include "layout/PhoneLayout.h"

#include <string_view>

namespace {

constexpr auto brokenPlaces()
{
    auto places = layout::kPhonePlaces;
    for ([[maybe_unused]] layout::PhonePlace& place : places) {
#if BROKEN_PLACE == 1 // a control placed twice, and so another not at all
        if (place.name == std::u16string_view(u"b2"))
            place.name = u"b";
#elif BROKEN_PLACE == 2 // a name that is no control's
        if (place.name == std::u16string_view(u"Command4"))
            place.name = u"Comand4";
#elif BROKEN_PLACE == 3 // two controls in one cell: c over b's second column
        if (place.name == std::u16string_view(u"c"))
            place.column = 8;
#elif BROKEN_PLACE == 4 // a control past the grid's last column
        if (place.name == std::u16string_view(u"d2"))
            place.span = 11;
#elif BROKEN_PLACE == 5 // a row's boxes out of the Tab order: h and i swapped
        if (place.name == std::u16string_view(u"h"))
            place.column = 10;
        else if (place.name == std::u16string_view(u"i"))
            place.column = 7;
#elif BROKEN_PLACE == 6 // an upper panel's control below the line
        if (place.name == std::u16string_view(u"Picture2"))
            place.row = 24;
#endif
    }
    return places;
}

constexpr auto kPlaces = brokenPlaces();
static_assert(layout::detail::everyControlPlacedOnce(kPlaces));
static_assert(layout::detail::placesWithinGridAndApart(kPlaces));
static_assert(layout::detail::panelsKeepTheirSide(kPlaces));
static_assert(layout::detail::rowsFollowTheTabOrder(kPlaces));

} // namespace
