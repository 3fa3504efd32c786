// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace site {

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Checks the input stream, which fails when the file could not be opened; an empty file that
    // opens gives an empty string.
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // Closing flushes the buffered bytes first, so a failed write shows up in the state checked
    // next.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace site
