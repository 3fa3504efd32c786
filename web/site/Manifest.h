// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The web app manifest: the window's caption and colour, and the icons that
// have sizes in it.

#include "web/site/Assets.h"

#include <string>
#include <vector>

namespace site {

std::string manifest(const std::vector<Icon>& icons);

} // namespace site
