#include "runtime/brotli.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace kelto::runtime {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream) {
    const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) {
        return std::nullopt;
    }

    std::array<std::uint8_t, kBufferSize> input{};
    std::array<std::uint8_t, kBufferSize> output{};
    std::vector<std::uint8_t> result;

    std::size_t available_in = 0;
    const std::uint8_t* next_in = input.data();
    while (true) {
        if (available_in == 0 && !stream.empty()) {
            available_in = std::min(stream.size(), input.size());
            std::copy_n(stream.begin(), available_in, input.begin());
            stream = stream.subspan(available_in);
            next_in = input.data();
        }
        std::size_t available_out = output.size();
        std::uint8_t* next_out = output.data();
        const BrotliDecoderResult status = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        result.insert(result.end(), output.data(), next_out);

        switch (status) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the end of the stream mean the input was not one stream.
                if (available_in != 0 || !stream.empty()) {
                    return std::nullopt;
                }
                return result;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (stream.empty()) {
                    return std::nullopt;  // truncated
                }
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_ERROR:
            default:
                return std::nullopt;
        }
    }
}

}  // namespace kelto::runtime
