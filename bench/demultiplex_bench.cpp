// The split of a received sonar block into one channel's noise and receive samples (50 and 89000
// bytes, as the ping task asks), against a plain memcpy of the same bytes from the same place
// (counter vs_memcpy). Cold: each call takes the next of enough blocks to miss the caches.

#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "sonar/s_demultiplex.h"

namespace {

constexpr U32 kBlock = 89146;
constexpr U16 kNoise = 50;
constexpr U32 kSamples = 89000;

void BM_DemultiplexChannel(benchmark::State& state) {
    const bool bCold = state.range(0) != 0;
    const size_t nBlocks = bCold ? 384 : 1;  // 34 MB cold
    std::vector<U8> blocks(nBlocks * kBlock);
    for (size_t i = 0; i < blocks.size(); i++) blocks[i] = (U8)(i * 131);
    std::vector<U8> noise(kNoise), samples(kSamples);
    size_t next = 0;
    auto block = [&] {
        const U8* b = blocks.data() + next * kBlock;
        next = (next + 1) % nBlocks;
        return b;
    };

    using Clock = std::chrono::steady_clock;
    double refNs = 1e300;
    for (int round = 0; round < 4; round++) {
        constexpr int kCalls = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < kCalls; i++) {
            const U8* b = block() + RX_BLOCK_DATA_OFFSET;
            memcpy(noise.data(), b, kNoise);
            memcpy(samples.data(), b + kNoise, kSamples);
            benchmark::ClobberMemory();
        }
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kCalls;
        if (round > 0 && ns < refNs) refNs = ns;
    }

    const auto t0 = Clock::now();
    for (auto _ : state) {
        const U8* b = block();
        TX_SEQUENCE seq;
        const U8* data = nullptr;
        S_DEMULTIPLEX_bExtractTxSequence(b, kBlock, &seq, &data);
        S_DEMULTIPLEX_vGetExtractRxData(data, kBlock - RX_BLOCK_DATA_OFFSET, 0, kNoise, kSamples,
                                        noise.data(), samples.data());
        benchmark::ClobberMemory();
    }
    const double ns =
        std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_memcpy"] = ns / refNs;
    state.SetBytesProcessed((int64_t)state.iterations() * (kNoise + kSamples));
}
BENCHMARK(BM_DemultiplexChannel)->ArgName("cold")->Arg(0)->Arg(1);

}  // namespace
