// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace logic {

// The one failure a handler can end with. Nothing in the handlers catches it:
// it leaves the handler at the failing step, with the writes made before it
// kept, and reaches whoever started the handler (the calling handler, or the
// window's event dispatch for a click).
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace logic
