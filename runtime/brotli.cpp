#include "runtime/brotli.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kelto::runtime {
namespace {

// Growth step while the stream's size is unknown; the output never grows past the cap.
constexpr std::size_t kFirstOutput = std::size_t{16} * 1024;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream,
                                                           std::size_t max_size) {
    const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }
    // One byte past the cap tells a stream of exactly `max_size` bytes from a longer one.
    const std::size_t room = max_size == SIZE_MAX ? max_size : max_size + 1;
    std::vector<std::uint8_t> result(std::min(room, kFirstOutput));
    std::size_t available_in = stream.size();
    const std::uint8_t* next_in = stream.data();
    std::size_t written = 0;
    while (true) {
        std::size_t available_out = result.size() - written;
        std::uint8_t* next_out = result.data() + written;
        const BrotliDecoderResult status = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        written = static_cast<std::size_t>(next_out - result.data());
        switch (status) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the input was not one stream.
                if (available_in != 0 || written > max_size) {
                    return std::nullopt;
                }
                result.resize(written);
                return result;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                if (result.size() == room) {
                    return std::nullopt;  // more than the caller allows
                }
                result.resize(std::min(room, std::max(result.size() * 2, kFirstOutput)));
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated: all input was given
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace kelto::runtime
