// AES against FIPS-197 Appendix C and the openssl program; SHA-1 against FIPS 180-1 and hashlib.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "storage/u_aes.h"
#include "storage/u_sha1.h"

using namespace tessix_test;

namespace {

// Runs AES on single blocks in both directions and SHA-1 on text fed in pieces, comparing the
// results as lower-case hex. The AES setup calls fill a round key array and return the number of
// rounds, 0 for a key size they don't support; both go into the block calls. A SHA-1 digest needs
// a reset, the input and a final, in that order, before digest reads it from the context. sha1
// keeps to that order, while the Misuse test departs from it on purpose.
std::vector<U8> fromHex(const std::string& s) {
    std::vector<U8> b;
    for (size_t i = 0; i + 1 < s.size(); i += 2) b.push_back((U8)std::stoi(s.substr(i, 2), nullptr, 16));
    return b;
}

std::string toHex(const U8* p, size_t n) {
    // Lower case, because the results are compared as text with the vectors above and with what
    // hashlib prints.
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

TEST(Aes, Fips197AppendixC) {
    const std::vector<U8> plain = fromHex("00112233445566778899aabbccddeeff");
    struct Case {
        int bits;
        int rounds;
        const char* cipher;
    } cases[] = {
        {128, 10, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {192, 12, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {256, 14, "8ea2b7ca516745bfeafc49904b496089"},
    };
    // One 32-byte key serves all three sizes: the setup is told the bits and uses the first 16, 24
    // or 32 bytes.
    const std::vector<U8> key = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    for (const Case& c : cases) {
        U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
        ASSERT_EQ(U_AES_nSetupEncrypt(rk, key.data(), c.bits), c.rounds);
        // The first words are the key, first byte most significant.
        EXPECT_EQ(rk[0], 0x00010203u);
        U8 out[16];
        U_AES_vEncrypt(rk, c.rounds, plain.data(), out);
        EXPECT_EQ(toHex(out, 16), c.cipher) << c.bits;
        // This overwrites the encryption round keys in rk, so it has to come after U_AES_vEncrypt.
        ASSERT_EQ(U_AES_nSetupDecrypt(rk, key.data(), c.bits), c.rounds);
        U8 back[16];
        U_AES_vDecrypt(rk, c.rounds, out, back);
        EXPECT_EQ(toHex(back, 16), toHex(plain.data(), 16)) << c.bits;
    }
}

TEST(Aes, UnsupportedKeySizes) {
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    // 64 bytes, so that the key is long enough even for the 512 bits asked for below.
    const U8 key[64] = {};
    for (int bits : {0, 64, 127, 160, 512}) {
        EXPECT_EQ(U_AES_nSetupEncrypt(rk, key, bits), 0) << bits;
        EXPECT_EQ(U_AES_nSetupDecrypt(rk, key, bits), 0) << bits;
    }
}

// Random keys and blocks of each size against `openssl enc -aes-N-ecb -nopad`.
TEST(Aes, RandomBlocksAgainstOpenssl) {
    if (!haveProgram("/usr/bin/openssl")) GTEST_SKIP() << "openssl missing";
    std::mt19937 rng(124);
    for (int bits : {128, 192, 256}) {
        std::vector<U8> key(bits / 8), plain(16 * 8);
        for (U8& v : key) v = (U8)rng();
        for (U8& v : plain) v = (U8)rng();
        std::string out;
        // ECB encrypts each block on its own, so every 16 bytes of the output can be compared with
        // one U_AES_vEncrypt call. Without -nopad openssl would add a padding block and the size
        // check would fail.
        ASSERT_EQ(runProgram({"/usr/bin/openssl", "enc", "-aes-" + std::to_string(bits) + "-ecb", "-nopad", "-K",
                              toHex(key.data(), key.size())},
                             std::string(plain.begin(), plain.end()), &out),
                  0);
        ASSERT_EQ(out.size(), plain.size());
        // Two arrays, since the loop below switches between encrypting and decrypting for each
        // block.
        U32 erk[U_AES_MAX_ROUND_KEY_WORDS], drk[U_AES_MAX_ROUND_KEY_WORDS];
        const int nr = U_AES_nSetupEncrypt(erk, key.data(), bits);
        ASSERT_EQ(U_AES_nSetupDecrypt(drk, key.data(), bits), nr);
        for (size_t b = 0; b < plain.size(); b += 16) {
            U8 c[16], p[16];
            U_AES_vEncrypt(erk, nr, plain.data() + b, c);
            EXPECT_EQ(toHex(c, 16), toHex(reinterpret_cast<const U8*>(out.data()) + b, 16)) << bits;
            U_AES_vDecrypt(drk, nr, c, p);
            EXPECT_EQ(toHex(p, 16), toHex(plain.data() + b, 16)) << bits;
        }
    }
}

// Writes the five state words as 20 bytes, top byte first, whatever the byte order of the machine:
// 0xA9993E36 gives a9 99 3e 36.
std::string digest(const SHA1_CTX& ctx) {
    U8 d[20];
    for (int i = 0; i < 5; i++)
        for (int k = 0; k < 4; k++) d[4 * i + k] = (U8)(ctx.H[i] >> (24 - 8 * k));
    return toHex(d, 20);
}

// Feeds the message in steps of piece bytes, the last one shorter if need be: 64 bytes in pieces
// of 13 make four full calls and one of 12. An empty message makes no input call at all. piece
// must not be 0, or the loop would never advance.
std::string sha1(const std::string& msg, size_t piece) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    for (size_t i = 0; i < msg.size(); i += piece)
        U_SHA1_vInput(&ctx, msg.data() + i, (U32)std::min(piece, msg.size() - i));
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));
    return digest(ctx);
}

TEST(Sha1, StandardDigests) {
    EXPECT_EQ(sha1("abc", 1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1("", 1), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 7),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");  // 56 bytes: a second padding block
}

// Lengths around the padding limits and pieces of odd sizes against hashlib.
TEST(Sha1, AgainstHashlib) {
    if (!haveProgram("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    std::mt19937 rng(1801);
    std::vector<std::string> msgs;
    // Padding takes at least 9 bytes, a marker and the 8-byte length: 55 bytes still fit one
    // 64-byte block, 56 need a second. 119 and 120 are the same limit one block later.
    for (size_t len : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string m(len, 0);
        // Letters only: a newline inside a message would split it into two lines for the script.
        for (char& c : m) c = (char)('a' + rng() % 26);
        msgs.push_back(m);
    }
    std::string in;
    for (const auto& m : msgs) in += m + "\n";
    std::string out;
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c",
                          "import sys, hashlib\n"
                          "for line in sys.stdin:\n"
                          "    print(hashlib.sha1(line.rstrip('\\n').encode()).hexdigest())\n"},
                         in, &out),
              0);
    size_t pos = 0;
    for (const auto& m : msgs) {
        const size_t nl = out.find('\n', pos);
        ASSERT_NE(nl, std::string::npos);
        const std::string want = out.substr(pos, nl - pos);
        pos = nl + 1;
        // 13 makes pieces straddle the block limits, 64 gives whole blocks, and 5000 passes each
        // message in one call.
        for (size_t piece : {1u, 13u, 64u, 5000u}) EXPECT_EQ(sha1(m, piece), want) << m.size() << "/" << piece;
    }
}

TEST(Sha1, Misuse) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, "abc", 3);
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));
    // Kept as the reference for the steps below, which all work on this one context.
    const std::string d = digest(ctx);
    // A second final neither pads again nor changes the digest.
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));
    EXPECT_EQ(digest(ctx), d);
    // Input after the final corrupts the context.
    U_SHA1_vInput(&ctx, "d", 1);
    EXPECT_TRUE(ctx.bCorrupted);
    EXPECT_TRUE(U_SHA1_bFinal(&ctx));
    // The refused input and the failed final leave the state words as they were.
    EXPECT_EQ(digest(ctx), d);
    // A reset makes it usable again.
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, "abc", 3);
    EXPECT_FALSE(U_SHA1_bFinal(&ctx));
    EXPECT_EQ(digest(ctx), d);
    // A length at its limit: the next byte overflows the 64-bit bit count.
    U_SHA1_vReset(&ctx);
    // One byte adds 8 bits: 0xFFFFFFF8 + 8 wraps the low word to 0, and the carry then wraps the
    // high word, so both must be preset.
    ctx.u32LengthLow = 0xFFFFFFF8u;
    ctx.u32LengthHigh = 0xFFFFFFFFu;
    U_SHA1_vInput(&ctx, "x", 1);
    EXPECT_TRUE(U_SHA1_bFinal(&ctx));
}

}  // namespace
