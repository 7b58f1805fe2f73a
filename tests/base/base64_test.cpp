/*
 * Checks the Base64 encoder, decoder and validity check against fixed vectors, a round trip over
 * binary data and malformed text. The fixture starts the runtime before each test. Both
 * conversions hand back a buffer that the test releases with H_MEMORY_vFree, and the decoder
 * reports its byte count through a pointer.
 */
#include "base/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"

namespace {

class Base64 : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitRuntime(); }
};

// RFC 4648, section 10.
const struct {
    const char *plain, *encoded;
} kVectors[] = {
    {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST_F(Base64, EncodesTheStandardVectors) {
    for (const auto& v : kVectors) {
        char* text = BASE64_pcEncode(v.plain, (int)strlen(v.plain));
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, v.encoded);
        H_MEMORY_vFree(text);
    }
    // Empty input gives no buffer at all, the same answer as a null pointer or a negative length.
    EXPECT_EQ(BASE64_pcEncode("", 0), nullptr);
    EXPECT_EQ(BASE64_pcEncode(nullptr, 3), nullptr);
    EXPECT_EQ(BASE64_pcEncode("abc", -1), nullptr);
}

TEST_F(Base64, DecodesTheStandardVectors) {
    for (const auto& v : kVectors) {
        int len = -1;
        U8* bytes = BASE64_pu8Decode(v.encoded, &len);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string((const char*)bytes, len), v.plain);
        H_MEMORY_vFree(bytes);
    }
    // Unlike the encoder, the decoder returns a buffer for empty text, with length 0, and it still
    // has to be freed.
    int len = -1;
    U8* empty = BASE64_pu8Decode("", &len);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(len, 0);
    H_MEMORY_vFree(empty);
}

TEST_F(Base64, EveryByteValueSurvivesTheRoundTrip) {
    char all[256];
    for (int i = 0; i < 256; i++) all[i] = (char)i;
    // Lengths run 1, 52, 103, 154, 205, 256, so the last pass holds every byte value, zero
    // included.
    for (int n = 1; n <= 256; n += 51) {
        char* text = BASE64_pcEncode(all, n);
        // Each started group of three bytes takes four characters: 1 byte gives 4, 256 bytes give
        // 344.
        EXPECT_EQ(strlen(text), (size_t)(n + 2) / 3 * 4);
        EXPECT_TRUE(BASE64_bIsBase64(text));
        int len = -1;
        U8* bytes = BASE64_pu8Decode(text, &len);
        ASSERT_EQ(len, n);
        EXPECT_EQ(memcmp(bytes, all, n), 0);
        H_MEMORY_vFree(text);
        H_MEMORY_vFree(bytes);
    }
}

TEST_F(Base64, ShortGroupsEndEarly) {
    const struct {
        const char* text;
        // Two characters yield one byte, a lone one none; decoding resumes after a padded group,
        // so "Zg==Zm8=" gives 1 + 2 bytes.
        int len;
    } kCases[] = {{"Zm9vYg", 4}, {"Zm9vY", 3}, {"Zm=v", 1}, {"Z===", 0}, {"Zg==Zm8=", 3}};
    for (const auto& c : kCases) {
        int len = -1;
        U8* bytes = BASE64_pu8Decode(c.text, &len);
        ASSERT_NE(bytes, nullptr) << c.text;
        EXPECT_EQ(len, c.len) << c.text;
        H_MEMORY_vFree(bytes);
    }
}

TEST_F(Base64, RefusesCharactersOutsideTheAlphabet) {
    for (const char* text : {"Zm9v\n", "Zm 9", "Zm9-", "Zm9_", "\xC3\xA9==", "Zm9v\x01"}) {
        int len = -1;
        EXPECT_EQ(BASE64_pu8Decode(text, &len), nullptr) << text;
        // Starting from -1, this shows that a refusal writes the length too.
        EXPECT_EQ(len, 0);
        EXPECT_FALSE(BASE64_bIsBase64(text)) << text;
    }
    EXPECT_EQ(BASE64_pu8Decode(nullptr, nullptr), nullptr);
}

// Stricter than the decoder: "Zm9" and data after padding fail here.
TEST_F(Base64, IsBase64) {
    const struct {
        const char* text;
        BOOLEAN ok;
    } kCases[] = {
        {"", TRUE},      {"Zm9v", TRUE},      {"Zg==", TRUE},     {"Zm8=", TRUE},
        {"Zm9", FALSE},  {"Z=9v", FALSE},     {"=m9v", FALSE},    {"Zm9vY===", FALSE},
        {"Zg=v", FALSE}, {"Zg==Zm9v", FALSE}, {"Zm9vYg=", FALSE}, {"Zm9vYmFy", TRUE},
    };
    for (const auto& c : kCases) EXPECT_EQ(BASE64_bIsBase64(c.text), c.ok) << c.text;
}

}  // namespace
