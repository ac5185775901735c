/*
 * Compresses a whole text with one deflate call into a buffer sized beforehand, then trims it to
 * the bytes written.
 */
#include "tools/package/gzip.hpp"

#include <zlib.h>

#include <stdexcept>

namespace kelto::tools {

std::vector<std::uint8_t> gzip(std::string_view text) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip wrapper, whose default header has no name and time 0.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("zlib: cannot start gzip compression");
    }
    // deflateBound depends on the settings chosen in deflateInit2, so it has to come after it.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    const auto written = stream.total_out;
    deflateEnd(&stream);
    // With Z_FINISH, only Z_STREAM_END means that the whole text was compressed and the trailer
    // written.
    if (status != Z_STREAM_END) {
        throw std::runtime_error("zlib: gzip compression failed");
    }
    out.resize(written);
    return out;
}

}  // namespace kelto::tools
