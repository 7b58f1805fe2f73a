// The PC link's building blocks against plain references measured in the same run:
// - AES-128 block encryption against OpenSSL's (EVP, ECB without padding) on 1 MB
//   (vs_openssl: our time over OpenSSL's);
// - the table-driven 16-bit CRC against a bitwise loop of the same polynomial on 1 MB
//   (vs_bitwise: table time over loop time).

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <random>
#include <vector>

#include "storage/u_aes.h"
#include "storage/u_crc16.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<U8> randomBytes(size_t n) {
    std::mt19937 rng(122);
    std::vector<U8> v(n);
    for (U8& b : v) b = (U8)rng();
    return v;
}

void BM_AesVsOpenssl(benchmark::State& state) {
    const std::vector<U8> key = randomBytes(16);
    const std::vector<U8> plain = randomBytes(1 << 20);
    std::vector<U8> ours(plain.size()), theirs(plain.size() + 16);
    U32 rk[U_AES_MAX_ROUND_KEY_WORDS];
    const int nr = U_AES_nSetupEncrypt(rk, key.data(), 128);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (size_t i = 0; i < plain.size(); i += 16) U_AES_vEncrypt(rk, nr, plain.data() + i, ours.data() + i);
        const auto t1 = Clock::now();
        int len = 0;
        EVP_EncryptUpdate(ctx, theirs.data(), &len, plain.data(), (int)plain.size());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        if (len != (int)plain.size() || !std::equal(ours.begin(), ours.end(), theirs.begin()))
            state.SkipWithError("results differ");
        a += std::chrono::duration<double>(t1 - t0).count();
        b += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.counters["MB_per_s"] = plain.size() / 1e6 * state.iterations() / a;
    state.counters["openssl_MB_per_s"] = plain.size() / 1e6 * state.iterations() / b;
    state.counters["vs_openssl"] = a / b;
}
BENCHMARK(BM_AesVsOpenssl)->UseManualTime()->Unit(benchmark::kMillisecond);

U16 bitwiseCrc(const U8* p, size_t n) {
    U16 crc = 0;
    for (size_t i = 0; i < n; i++) {
        crc ^= (U16)(p[i] << 8);
        for (int k = 0; k < 8; k++) crc = (crc & 0x8000) ? (U16)((crc << 1) ^ 0x1021) : (U16)(crc << 1);
    }
    return crc;
}

void BM_Crc16TableVsBitwise(benchmark::State& state) {
    const std::vector<U8> data = randomBytes(1 << 20);
    const U8 zeros[2] = {0, 0};
    double a = 0, b = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        U16 table = 0;
        for (size_t i = 0; i < data.size(); i += 65535)
            U_CRC16_vCrc16(&table, data.data() + i, (U16)std::min<size_t>(65535, data.size() - i), FALSE);
        U_CRC16_vCrc16(&table, zeros, 2, FALSE);
        const auto t1 = Clock::now();
        const U16 loop = bitwiseCrc(data.data(), data.size());
        const auto t2 = Clock::now();
        if (table != loop) state.SkipWithError("results differ");
        a += std::chrono::duration<double>(t1 - t0).count();
        b += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["MB_per_s"] = data.size() / 1e6 * state.iterations() / a;
    state.counters["bitwise_MB_per_s"] = data.size() / 1e6 * state.iterations() / b;
    state.counters["vs_bitwise"] = a / b;
}
BENCHMARK(BM_Crc16TableVsBitwise)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
