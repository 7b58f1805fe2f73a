// A software update file of any content (after one byte whose low bit sets super-user mode): its
// trailer read for model and version, and its signature checked with a key of this process's
// own, which no input was signed with. Reads stay in the tail, a version is a whole number in a
// "version=" string of the tail, and nothing verifies.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fuzz_input.h"
#include "runtime/h_database.h"
#include "storage/t_mmc.h"

namespace {

// The device root with a public key in it, for the life of the process.
void setUp() {
    tessix_test::vInitRuntime();
    static tessix_test::TempDir root;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root.file("usr/tessix/sbin"));
    EVP_PKEY* key = EVP_RSA_gen(1024);
    FILE* f = fopen(root.file("usr/tessix/sbin/PublicKey.key").c_str(), "w");
    if (!key || !f || !PEM_write_PUBKEY(f, key)) abort();
    fclose(f);
    EVP_PKEY_free(key);
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_DOMESTIC, P_NORMAL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (setUp(), true);
    (void)once;
    const uint8_t flags = take<uint8_t>(data, size);
    H_DATABASE_bUpdateValueBoolean(FCC("SMSU"), (flags & 1) ? TRUE : FALSE, P_NORMAL);
    // The tail exactly as long as the readers may look: a shorter file at its start.
    std::vector<char> tail(UPDATE_TAIL_BYTES, 0);
    if (size >= UPDATE_TAIL_BYTES)
        memcpy(tail.data(), data + size - UPDATE_TAIL_BYTES, UPDATE_TAIL_BYTES);
    else if (size)
        memcpy(tail.data(), data, size);
    T_MMC_bVerifyNewCodeModel(tail.data());
    const U32 version = T_MMC_u32FetchNewCodeVersion(tail.data());
    if (version && !memmem(tail.data(), tail.size(), "version=", 8)) __builtin_trap();
    char value[64];
    for (U32 start : {0u, 128u, 639u})
        if (T_MMC_bTrailerValue(tail.data(), start, "model", value) && strnlen(value, sizeof value) > 63)
            __builtin_trap();
    const int fd = memfd_create("update", MFD_CLOEXEC);
    if (fd < 0) abort();
    if (size && write(fd, data, size) != (ssize_t)size) abort();
    if (T_MMC_bVerifyUpdateSignature(fd, size)) __builtin_trap();
    close(fd);
    return 0;
}
