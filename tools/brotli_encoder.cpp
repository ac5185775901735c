/*
 * Compresses a byte vector in one call to the brotli library, at its highest quality, and gives
 * nullopt if the encoder fails.
 */
#include "tools/brotli_encoder.hpp"

#include <brotli/encode.h>

namespace kelto::tools {

std::optional<std::vector<std::uint8_t>> brotli_compress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> stream(BrotliEncoderMaxCompressedSize(data.size()) + 16);
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    std::size_t stream_size = stream.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               data.size(), data.data(), &stream_size, stream.data())) {
        return std::nullopt;
    }
    stream.resize(stream_size);
    return stream;
}

}  // namespace kelto::tools
