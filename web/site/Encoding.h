// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The encodings the page carries other files in: base64 (RFC 4648, with
// padding), data URLs, JSON strings and the gzip container.

#include <string>
#include <string_view>

namespace site {

std::string base64(std::string_view bytes);

// A data URL of `bytes`, in base64.
std::string dataUrl(std::string_view mime, std::string_view bytes);

// `text` (UTF-8) as a JSON string, quotes included: the quote, the backslash
// and the control characters escaped, every other character as it is.
std::string jsonString(std::string_view text);

// `bytes` compressed at zlib's level 9 in the gzip member zlib writes: no
// name, no time, and the code of the system zlib was built for (3 on Unix),
// so that the same input gives the same bytes on every build.
std::string gzip(std::string_view bytes);

} // namespace site
