// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/site/Encoding.h"

#include <zlib.h>

#include <stdexcept>

namespace site {

std::string gzip(std::string_view bytes)
{
    z_stream stream{};
    // 15 bits of window, plus 16: zlib's own gzip header (no name, no time,
    // its system's code) and trailer.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: zlib did not start");
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("gzip: zlib did not finish");
    return out;
}

} // namespace site
