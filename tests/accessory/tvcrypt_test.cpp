#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accessory/u_tvcrypt.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"
#include "storage/u_aes.h"

namespace remote_link_test {

const U8 kDataKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                         0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

std::string hexOf(const U8* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

// A payload of raw bytes: its serialiser copies them, its deserialiser into a std::string.
int payloadLength(void* s, const G_DATA_TYPE*) {
    return (int)static_cast<std::string*>(s)->size();
}
int payloadSerialize(void* s, void** at, int* remaining, int* size, const G_DATA_TYPE*) {
    const std::string& bytes = *static_cast<std::string*>(s);
    if ((int)bytes.size() > *remaining) return -7;
    memcpy(*at, bytes.data(), bytes.size());
    *at = (U8*)*at + bytes.size();
    *remaining -= (int)bytes.size();
    *size += (int)bytes.size();
    return (int)bytes.size();
}
int payloadDeserialize(void** s, void* data, int* remaining, int* size, const G_DATA_TYPE*) {
    auto* out = static_cast<std::string*>(*s);
    out->assign((const char*)data, (size_t)*remaining);
    *size = *remaining;
    return 0;
}
int g_deallocated = 0;
int payloadDeallocate(void*, BOOLEAN bTypeAllocated, const G_DATA_TYPE*) {
    g_deallocated += bTypeAllocated ? 10 : 1;
    return 0;
}
int brokenLength(void*, const G_DATA_TYPE*) {
    return -5;
}

const G_DATA_TYPE kPayload = {"bytes",           payloadLength, payloadSerialize, payloadDeserialize,
                              payloadDeallocate, nullptr};
const G_DATA_TYPE* const kParts[] = {&kPayload};
const G_DATA_TYPE kSealed = {"sealed",
                             U_TVCRYPT_nGmsgLength,
                             U_TVCRYPT_nGmsgSerializer,
                             U_TVCRYPT_nGmsgDeserializer,
                             U_TVCRYPT_nGmsgDeallocator,
                             kParts};

class RemoteLink : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U8 key[16];
        memcpy(key, kDataKey, sizeof key);
        U_TVCRYPT_vSetDataKey(key);
        U8 iv[16] = {0xF8, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        U_TVCRYPT_vSetIVector(iv);
    }

    // Seals a payload into a new record.
    std::vector<U8> seal(const std::string& payload) {
        std::string p = payload;
        void* out = nullptr;
        int remaining = -1, size = -1;
        const int n = U_TVCRYPT_nGmsgSerializer(&p, &out, &remaining, &size, &kSealed);
        EXPECT_GT(n, 0);
        if (n <= 0) return {};
        EXPECT_EQ(size, n);
        EXPECT_EQ(remaining, n);
        std::vector<U8> record((U8*)out, (U8*)out + n);
        H_MEMORY_vFree(out);
        return record;
    }

    // The plaintext a record must hold: counter, length, payload, then the previous counter's tail.
    static std::vector<U8> expected(const U8 before[16], const std::string& payload) {
        const size_t n = (payload.size() + 18 + 15) / 16 * 16;
        std::vector<U8> plain(n);
        memcpy(plain.data() + n - 16, before, 16);
        U8 counter[16];
        memcpy(counter, before, 16);
        U32 word = (U32)counter[0] | (U32)counter[1] << 8 | (U32)counter[2] << 16 | (U32)counter[3] << 24;
        word += 11;
        for (int i = 0; i < 4; i++) counter[i] = (U8)(word >> (8 * i));
        memcpy(plain.data() + 18, payload.data(), payload.size());
        memcpy(plain.data(), counter, 16);
        plain[16] = (U8)payload.size();
        plain[17] = (U8)(payload.size() >> 8);
        return plain;
    }

    tessix_test::TempDir dir;
};

TEST_F(RemoteLink, RecordsDecryptWithOutsideAes) {
    const std::string payloads[] = {"", std::string(14, 'a'), std::string(15, 'b'), "hello remote",
                                    std::string(300, '\x7f')};
    const size_t sizes[] = {32, 32, 48, 32, 320};
    U8 before[16] = {0xF8, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::ofstream cases(dir.file("records.txt"));
    for (size_t i = 0; i < std::size(payloads); i++) {
        const std::vector<U8> record = seal(payloads[i]);
        ASSERT_EQ(record.size(), sizes[i]) << i;
        const std::vector<U8> plain = expected(before, payloads[i]);
        memcpy(before, plain.data(), 16);
        cases << hexOf(kDataKey, 16) << " " << hexOf(record.data(), record.size()) << " "
              << hexOf(plain.data(), plain.size()) << "\n";
        // The openssl program, with a zero vector and no padding of its own.
        const std::string in = dir.file("record.bin"), out = dir.file("plain.bin");
        std::ofstream(in, std::ios::binary).write((const char*)record.data(), (std::streamsize)record.size());
        const std::string cmd = "openssl enc -d -aes-128-cbc -nopad -K " + hexOf(kDataKey, 16) +
                                " -iv 00000000000000000000000000000000 -in '" + in + "' -out '" + out + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        std::ifstream f(out, std::ios::binary);
        const std::vector<U8> got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(hexOf(got.data(), got.size()), hexOf(plain.data(), plain.size())) << i;
    }
    cases.close();
    // The counter wrapped from 0xFFFFFFF8 through the 32-bit word only.
    EXPECT_EQ(before[0], (U8)(0xF8 + 11 * std::size(payloads)));
    EXPECT_EQ(before[4], 1);
    const std::string py = "/usr/bin/python3 '" + std::string(tessix_test::kSourceDir) +
                           "/tests/accessory/remote_record_reference.py' '" + dir.file("records.txt") + "'";
    EXPECT_EQ(system(py.c_str()), 0);
}

TEST_F(RemoteLink, RecordsReadBack) {
    for (const std::string& payload : {std::string(), std::string("x"), std::string(77, 'q')}) {
        std::vector<U8> record = seal(payload);
        std::string got = "untouched";
        void* into = &got;
        int remaining = (int)record.size(), size = 0;
        EXPECT_EQ(U_TVCRYPT_nGmsgDeserializer(&into, record.data(), &remaining, &size, &kSealed), 0);
        EXPECT_EQ(got, payload);
        EXPECT_EQ(remaining, (int)payload.size());
    }
    g_deallocated = 0;
    EXPECT_EQ(U_TVCRYPT_nGmsgDeallocator(nullptr, TRUE, &kSealed), 0);
    EXPECT_EQ(g_deallocated, 10);
    EXPECT_EQ(U_TVCRYPT_nGmsgLength(nullptr, &kSealed), -1);
    EXPECT_EQ(U_TVCRYPT_nGmsgAlignment(nullptr, &kSealed), -1);
}

TEST_F(RemoteLink, RefusesRecordsThatDoNotFit) {
    std::string got;
    void* into = &got;
    int size = 0;
    std::vector<U8> bytes(64, 0);
    for (int bad : {0, 16, 31, 40}) {
        int remaining = bad;
        EXPECT_EQ(U_TVCRYPT_nGmsgDeserializer(&into, bytes.data(), &remaining, &size, &kSealed), -1) << bad;
    }
    // A length field that claims more than the record holds: 15 bytes in a 32-byte record.
    U8 plain[32] = {};
    plain[16] = 15;
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int rounds = U_AES_nSetupEncrypt(rk, kDataKey, 128);
    U_TVCRYPT_vChainEncrypt(plain, sizeof plain, rk, rounds);
    int remaining = 32;
    EXPECT_EQ(U_TVCRYPT_nGmsgDeserializer(&into, plain, &remaining, &size, &kSealed), -1);

    // A supplied buffer of 31 bytes takes no record; nothing is written.
    std::string empty;
    U8 buffer[31];
    memset(buffer, 0xEE, sizeof buffer);
    void* at = buffer;
    remaining = (int)sizeof buffer;
    size = 0;
    EXPECT_EQ(U_TVCRYPT_nGmsgSerializer(&empty, &at, &remaining, &size, &kSealed), -10);
    for (U8 b : buffer) EXPECT_EQ(b, 0xEE);
    // A supplied buffer that fits: the remaining count stays the caller's.
    U8 big[48];
    at = big;
    remaining = (int)sizeof big;
    EXPECT_EQ(U_TVCRYPT_nGmsgSerializer(&empty, &at, &remaining, &size, &kSealed), 32);
    EXPECT_EQ(remaining, 48);
    EXPECT_EQ(size, 32);
    // The payload's own error comes back.
    const G_DATA_TYPE broken = {"broken",           brokenLength,      payloadSerialize,
                                payloadDeserialize, payloadDeallocate, nullptr};
    const G_DATA_TYPE* const brokenParts[] = {&broken};
    const G_DATA_TYPE brokenSealed = {"sealed", nullptr, nullptr, nullptr, nullptr, brokenParts};
    at = nullptr;
    EXPECT_EQ(U_TVCRYPT_nGmsgSerializer(&empty, &at, &remaining, &size, &brokenSealed), -5);
    EXPECT_EQ(at, nullptr);
}

TEST_F(RemoteLink, ChainsWholeBlocks) {
    // 20 bytes take two blocks: the second is chained as the openssl program chains it.
    U8 data[32];
    for (int i = 0; i < 32; i++) data[i] = (U8)(i * 7);
    U8 original[32];
    memcpy(original, data, sizeof data);
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS], dk[U_AES_MAX_ROUND_KEY_WORDS];
    const int rounds = U_AES_nSetupEncrypt(rk, kDataKey, 128);
    U_AES_nSetupDecrypt(dk, kDataKey, 128);
    U_TVCRYPT_vChainEncrypt(data, 20, rk, rounds);
    const std::string in = dir.file("plain.bin"), out = dir.file("cipher.bin");
    std::ofstream(in, std::ios::binary).write((const char*)original, 32);
    const std::string cmd = "openssl enc -e -aes-128-cbc -nopad -K " + hexOf(kDataKey, 16) +
                            " -iv 00000000000000000000000000000000 -in '" + in + "' -out '" + out + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ifstream f(out, std::ios::binary);
    const std::vector<U8> theirs((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(hexOf(data, 32), hexOf(theirs.data(), theirs.size()));
    U_TVCRYPT_vChainDecrypt(data, 20, dk, rounds);
    EXPECT_EQ(memcmp(data, original, 32), 0);
    // The response to a challenge is one block under the data key (FIPS-197 C.1 key and block).
    U8 chal[16], resp[16];
    for (int i = 0; i < 16; i++) chal[i] = (U8)(i * 0x11);
    const U8 fipsKey[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    U8 key[16];
    memcpy(key, fipsKey, 16);
    U_TVCRYPT_vSetDataKey(key);
    U_TVCRYPT_vCalculateResponse(resp, chal);
    EXPECT_EQ(hexOf(resp, 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST_F(RemoteLink, AuthenticationRecordNeedsTheProvisionedKey) {
    TVCRYPT_AUTH auth;
    for (int i = 0; i < 48; i++) ((U8*)&auth)[i] = (U8)(200 - i);
    const TVCRYPT_AUTH original = auth;
    unsetenv("TESSIX_CWD");
    U_TVCRYPT_vInit();
    EXPECT_FALSE(U_TVCRYPT_bAuthKeyReady());
    U_TVCRYPT_vEncryptAuth(&auth);  // nothing leaves in the clear
    for (int i = 0; i < 48; i++) EXPECT_EQ(((U8*)&auth)[i], 0);

    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    std::ofstream(dir.file(U_TVCRYPT_KEY_FILE))
        << "00112233445566778899aabbccddeeff\n0123456789abcdef0123456789ABCDEF\n";
    U_TVCRYPT_vInit();
    ASSERT_TRUE(U_TVCRYPT_bAuthKeyReady());
    auth = original;
    U_TVCRYPT_vEncryptAuth(&auth);
    EXPECT_NE(memcmp(&auth, &original, sizeof auth), 0);
    // Chained: the same block at two places encrypts differently.
    TVCRYPT_AUTH same = {};
    U_TVCRYPT_vEncryptAuth(&same);
    EXPECT_NE(memcmp(same.au8Random, same.au8Key, 16), 0);
    U_TVCRYPT_vDecryptAuth(&auth);
    EXPECT_EQ(memcmp(&auth, &original, sizeof auth), 0);
    // Another key derives another authentication key.
    TVCRYPT_AUTH other = original;
    U_TVCRYPT_vEncryptAuth(&other);
    std::ofstream(dir.file(U_TVCRYPT_KEY_FILE)) << std::string(64, '7') << "\n";
    U_TVCRYPT_vInit();
    TVCRYPT_AUTH again = original;
    U_TVCRYPT_vEncryptAuth(&again);
    EXPECT_NE(memcmp(&again, &other, sizeof again), 0);
    // A file that does not hold 64 digits provides nothing.
    std::ofstream(dir.file(U_TVCRYPT_KEY_FILE)) << "0011zz\n";
    U_TVCRYPT_vInit();
    EXPECT_FALSE(U_TVCRYPT_bAuthKeyReady());
    unsetenv("TESSIX_CWD");
}

}  // namespace remote_link_test
