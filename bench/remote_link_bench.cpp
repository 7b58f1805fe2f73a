// The remote link's sealing of a 1 KB payload into its encrypted record (1056 bytes: counter block,
// length, payload, padding) against OpenSSL's AES-128-CBC of the same record bytes with a zero
// vector, in the same run (counter vs_openssl, the time ratio). Warm: the key is set and the record
// goes into a buffer of the caller's; cold: every record sets its key up and takes a new record
// from the pools, as OpenSSL sets up a new context.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "accessory/u_tvcrypt.h"
#include "runtime/h_memory.h"

namespace {

int payloadLength(void* s, const G_DATA_TYPE*) {
    return (int)static_cast<std::string*>(s)->size();
}
int payloadSerialize(void* s, void** at, int*, int* size, const G_DATA_TYPE*) {
    const std::string& b = *static_cast<std::string*>(s);
    memcpy(*at, b.data(), b.size());
    *size += (int)b.size();
    return (int)b.size();
}
const G_DATA_TYPE kPayload = {"bytes", payloadLength, payloadSerialize, nullptr, nullptr, nullptr};
const G_DATA_TYPE* const kParts[] = {&kPayload};
const G_DATA_TYPE kSealed = {"sealed", nullptr, nullptr, nullptr, nullptr, kParts};

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void sealAgainstOpenssl(benchmark::State& state, bool cold) {
    U8 key[16];
    for (int i = 0; i < 16; i++) key[i] = (U8)(i * 17 + 3);
    std::string payload(1024, '\0');
    for (size_t i = 0; i < payload.size(); i++) payload[i] = (char)(i * 31);
    const unsigned char iv[16] = {};
    std::vector<U8> record(1056), reference(1056 + 16);
    U_TVCRYPT_vSetDataKey(key);
    EVP_CIPHER_CTX* warmCtx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(warmCtx, EVP_aes_128_cbc(), nullptr, key, iv);
    EVP_CIPHER_CTX_set_padding(warmCtx, 0);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int remaining = (int)record.size(), size = 0, n;
        if (cold) {
            U_TVCRYPT_vSetDataKey(key);
            void* out = nullptr;
            n = U_TVCRYPT_nGmsgSerializer(&payload, &out, &remaining, &size, &kSealed);
            benchmark::DoNotOptimize(out);
            H_MEMORY_vFree(out);
        } else {
            void* out = record.data();
            n = U_TVCRYPT_nGmsgSerializer(&payload, &out, &remaining, &size, &kSealed);
        }
        ours += seconds(t0);
        if (n != 1056) state.SkipWithError("record size");
        // OpenSSL encrypts as many bytes as the record holds.
        t0 = std::chrono::steady_clock::now();
        int len = 0, tail = 0;
        if (cold) {
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            EVP_EncryptUpdate(ctx, reference.data(), &len, record.data(), 1056);
            EVP_EncryptFinal_ex(ctx, reference.data() + len, &tail);
            EVP_CIPHER_CTX_free(ctx);
        } else {
            EVP_EncryptInit_ex(warmCtx, nullptr, nullptr, nullptr, iv);
            EVP_EncryptUpdate(warmCtx, reference.data(), &len, record.data(), 1056);
            EVP_EncryptFinal_ex(warmCtx, reference.data() + len, &tail);
        }
        theirs += seconds(t0);
        benchmark::DoNotOptimize(reference.data());
        if (len + tail != 1056) state.SkipWithError("openssl size");
    }
    EVP_CIPHER_CTX_free(warmCtx);
    state.SetBytesProcessed((int64_t)state.iterations() * 1024);
    state.counters["vs_openssl"] = ours / theirs;
}

void BM_RemoteSealWarm(benchmark::State& state) {
    sealAgainstOpenssl(state, false);
}
BENCHMARK(BM_RemoteSealWarm);

void BM_RemoteSealCold(benchmark::State& state) {
    sealAgainstOpenssl(state, true);
}
BENCHMARK(BM_RemoteSealCold);

}  // namespace
