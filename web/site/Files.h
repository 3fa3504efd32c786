// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole files in and out, as bytes. Each throws std::runtime_error naming
// the file when it cannot.

#include <string>

namespace site {

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace site
