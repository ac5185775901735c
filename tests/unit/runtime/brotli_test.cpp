/*
 * Tests brotli_decompress on streams made on the spot with the brotli library's own encoder. The
 * result is all or nothing: one complete stream whose output fits the cap gives its bytes, and the
 * caps, cuts, additions and wrong headers tried here give an empty optional.
 */
#include "runtime/brotli.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelto::runtime {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest possible size, so no output can exceed it.
constexpr std::size_t kNoCap = SIZE_MAX;

Bytes compress(const Bytes& data) {
    // The encoder reads this as the room available and overwrites it with the bytes used, hence
    // the resize afterwards.
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    Bytes stream(size);
    const bool ok =
        BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                              data.size(), data.data(), &size, stream.data());
    EXPECT_TRUE(ok);
    stream.resize(size);
    return stream;
}

Bytes text_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Poorly compressible bytes, so the stream itself spans several input buffers.
Bytes noise(std::size_t size) {
    Bytes data(size);
    // A fixed start gives the same bytes on each run. The top byte is used because the low bits of
    // such a generator repeat quickly.
    std::uint32_t state = 12345;
    for (auto& byte : data) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return data;
}

TEST(Brotli, RoundTripsStreamsOfEverySize) {
    std::string repeated;
    for (int i = 0; i < 5000; ++i) {
        repeated += "line " + std::to_string(i) + "\n";
    }
    // Empty data still compresses to a stream of at least one byte, which must decode to an empty
    // vector and not to nullopt.
    for (const Bytes& data : {Bytes{}, text_bytes("<!doctype html>"), Bytes(4096, 'x'),
                              Bytes(4097, 'y'), text_bytes(repeated), noise(20000)}) {
        const Bytes stream = compress(data);
        EXPECT_EQ(brotli_decompress(stream, kNoCap), data) << data.size() << " bytes";
    }
}

TEST(Brotli, NothingPastTheCapIsDecoded) {
    for (const Bytes& data : {Bytes{}, text_bytes("<!doctype html>"), noise(20000)}) {
        const Bytes stream = compress(data);
        EXPECT_EQ(brotli_decompress(stream, data.size()), data) << data.size() << " bytes";
        // For empty data, size minus one would wrap round to the largest value and mean no cap.
        if (!data.empty()) {
            EXPECT_EQ(brotli_decompress(stream, data.size() - 1), std::nullopt)
                << data.size() << " bytes";
        }
    }
    // A small stream that would expand enormously stops at the cap.
    const Bytes bomb = compress(Bytes(64 << 20, 0));
    // 64 MiB of zeros in under 64 KiB, more than a thousandfold, against a cap of 1 MiB.
    ASSERT_LT(bomb.size(), 64u * 1024);
    EXPECT_EQ(brotli_decompress(bomb, 1 << 20), std::nullopt);
}

TEST(Brotli, NoBytesIsNotAStream) {
    EXPECT_EQ(brotli_decompress({}, kNoCap), std::nullopt);
}

TEST(Brotli, TruncatedStreamGivesNothing) {
    const Bytes stream = compress(noise(10000));
    // Makes sure that keeping 4096 bytes really cuts something off.
    ASSERT_GT(stream.size(), 4096u);
    for (const std::size_t keep : {std::size_t{1}, std::size_t{100}, std::size_t{4096},
                                   stream.size() / 2, stream.size() - 1}) {
        const Bytes truncated(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_EQ(brotli_decompress(truncated, kNoCap), std::nullopt) << "kept " << keep;
    }
}

TEST(Brotli, TrailingBytesGiveNothing) {
    for (const Bytes& data : {text_bytes("hello"), noise(9000)}) {
        Bytes stream = compress(data);
        stream.push_back(0);
        EXPECT_EQ(brotli_decompress(stream, kNoCap), std::nullopt) << data.size() << " bytes";
    }
    // Two complete streams back to back are not one stream either.
    Bytes twice = compress(text_bytes("hello"));
    // A copy, because a vector must not be given its own range to insert.
    const Bytes second = twice;
    twice.insert(twice.end(), second.begin(), second.end());
    EXPECT_EQ(brotli_decompress(twice, kNoCap), std::nullopt);
}

TEST(Brotli, DamagedStreamNeverGivesTheOriginal) {
    const Bytes data = text_bytes("The quick brown fox jumps over the lazy dog, again and again.");
    const Bytes stream = compress(data);
    int refused = 0;
    for (std::size_t at = 0; at < stream.size(); ++at) {
        for (const int flip : {0x01, 0x80}) {
            Bytes damaged = stream;
            damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ flip);
            const auto result = brotli_decompress(damaged, kNoCap);
            // A flip may land on a bit the decoder does not check (padding), but it can never
            // produce the original bytes through a different stream unnoticed.
            EXPECT_TRUE(!result || *result != data) << "flip at " << at;
            refused += result ? 0 : 1;
        }
    }
    // There are two flips for each byte, so more refusals than bytes means that over half of the
    // flips were noticed.
    EXPECT_GT(refused, static_cast<int>(stream.size()));
}

TEST(Brotli, InvalidHeaderGivesNothing) {
    EXPECT_EQ(brotli_decompress(text_bytes("this is not brotli at all"), kNoCap), std::nullopt);
}

}  // namespace
}  // namespace kelto::runtime
