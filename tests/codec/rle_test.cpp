// The byte run-length codec: token tables, the marker choice, round trips of random buffers and
// streams cut inside a token.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "storage/u_rle.h"

namespace {

std::vector<U8> encode(const std::vector<U8>& in) {
    std::vector<U8> out(1 + in.size() + in.size() / 256);
    const int n = U_RLE_Compress(in.data(), out.data(), (unsigned)in.size());
    EXPECT_GE(n, 0);
    EXPECT_LE((size_t)n, out.size());
    out.resize(n);
    return out;
}

std::vector<U8> decode(const std::vector<U8>& in, size_t size) {
    std::vector<U8> out(size);
    U_RLE_Uncompress(in.data(), out.data(), (unsigned)in.size());
    return out;
}

TEST(Rle, EncodedTokens) {
    struct Case {
        const char* name;
        std::vector<U8> in;
        std::vector<U8> out;
    } cases[] = {
        {"single", {0x41}, {0x00, 0x41}},
        {"ten", std::vector<U8>(10, 0x41), {0x00, 0x00, 0x09, 0x41}},
        {"200", std::vector<U8>(200, 0x41), {0x00, 0x00, 0x80, 0xC7, 0x41}},
        // The stream's marker, then the tokens of 32 768 and 7 232 bytes.
        {"40000", std::vector<U8>(40000, 0x41), {0x00, 0x00, 0xFF, 0xFF, 0x41, 0x00, 0x9C, 0x3F, 0x41}},
        {"short runs copied", {7, 7, 8, 8, 8, 9}, {0x00, 7, 7, 8, 8, 8, 9}},
        {"four is a run", {7, 7, 7, 7}, {0x00, 0x00, 3, 7}},
        {"128 one byte count", std::vector<U8>(128, 5), {0x00, 0x00, 127, 5}},
        {"129 two byte count", std::vector<U8>(129, 5), {0x00, 0x00, 0x80, 128, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.in), c.out) << c.name;
        EXPECT_EQ(decode(c.out, c.in.size()), c.in) << c.name;
    }
}

TEST(Rle, Empty) {
    U8 out[1] = {0x77};
    EXPECT_EQ(U_RLE_Compress(nullptr, out, 0), 0);
    U_RLE_Uncompress(out, out, 0);
    EXPECT_EQ(out[0], 0x77);
}

TEST(Rle, MarkerIsLeastFrequentAndEscaped) {
    // Every value twice except 0x33 once, without runs: 0x33 is the marker, escaped as marker, 0.
    std::vector<U8> in;
    for (int k = 0; k < 2; k++)
        for (int v = 0; v < 256; v++)
            if (k == 0 || v != 0x33) in.push_back((U8)v);
    const std::vector<U8> enc = encode(in);
    ASSERT_FALSE(enc.empty());
    EXPECT_EQ(enc[0], 0x33);
    EXPECT_EQ(enc.size(), 1 + in.size() + 1);
    EXPECT_EQ(decode(enc, in.size()), in);
    // Two or three markers in a row cost two bytes.
    std::vector<U8> many;
    for (int k = 0; k < 10; k++)
        for (int v = 0; v < 256; v++)
            if (v != 0x33) many.push_back((U8)v);
    many.insert(many.end(), {0x33, 0x33, 1, 0x33, 0x33, 0x33});
    const std::vector<U8> enc2 = encode(many);
    EXPECT_EQ(enc2[0], 0x33);
    const std::vector<U8> tail(enc2.end() - 5, enc2.end());
    EXPECT_EQ(tail, (std::vector<U8>{0x33, 0x01, 1, 0x33, 0x02}));
    EXPECT_EQ(decode(enc2, many.size()), many);
}

TEST(Rle, RandomRoundTrips) {
    std::mt19937 rng(123);
    for (int round = 0; round < 200; round++) {
        const size_t size = rng() % 5000;
        std::vector<U8> in(size);
        const int alphabet = 1 + rng() % 256;  // few values make runs, all values make markers rare
        for (size_t i = 0; i < size;) {
            const U8 v = (U8)(rng() % alphabet);
            size_t run = (rng() % 4 == 0) ? rng() % 40000 : 1;
            for (; run > 0 && i < size; run--) in[i++] = v;
        }
        const std::vector<U8> enc = encode(in);
        EXPECT_EQ(decode(enc, size), in) << round;
    }
}

TEST(Rle, StreamCutInsideToken) {
    // Each stream ends inside a marker token: what came before is decoded, nothing after.
    const std::vector<std::vector<U8>> cut = {
        {0x00, 0x41, 0x00},              // marker without count
        {0x00, 0x41, 0x00, 0x09},        // count without byte
        {0x00, 0x41, 0x00, 0x80},        // two-byte count without its low byte
        {0x00, 0x41, 0x00, 0x80, 0x10},  // two-byte count without byte
    };
    for (const auto& s : cut) {
        std::vector<U8> out(4, 0xEE);
        U_RLE_Uncompress(s.data(), out.data(), (unsigned)s.size());
        EXPECT_EQ(out, (std::vector<U8>{0x41, 0xEE, 0xEE, 0xEE})) << s.size();
    }
    // The decoder also takes the two-byte form for small counts.
    const std::vector<U8> small = {0x00, 0x00, 0x80, 0x03, 0x42};
    EXPECT_EQ(decode(small, 4), std::vector<U8>(4, 0x42));
}

}  // namespace
