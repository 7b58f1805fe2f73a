// A coprocessor reply as received: the echoed sequence, then each channel's samples where the
// echo's counts say. Split as the ping task and the start-up test pings do, in a buffer of exactly
// the reply's length.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "sonar/s_demultiplex.h"
#include "sonar/s_detect.h"

namespace {

// What one split must give: every byte is the reply's byte at its place, or 0 past the end.
void check(const U8* data, U32 dataBytes, U64 from, const std::vector<U8>& got) {
    for (size_t i = 0; i < got.size(); i++) {
        const U64 at = from + i;
        if (got[i] != (at < dataBytes ? data[at] : 0)) __builtin_trap();
    }
}

void split(const U8* start, U32 dataBytes, U8 channel, U16 noise, U32 samples) {
    std::vector<U8> n(noise), s(samples);
    S_DEMULTIPLEX_vGetExtractRxData(start, dataBytes, channel, noise, samples, n.data(), s.data());
    check(start, dataBytes, channel, n);
    check(start, dataBytes, (U64)channel + noise, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > 89146) return 0;
    const std::unique_ptr<U8[]> reply(new U8[size]);
    memcpy(reply.get(), bytes, size);

    TX_SEQUENCE seq;
    const U8* start = nullptr;
    if (S_DEMULTIPLEX_bExtractTxSequence(reply.get(), (U32)size, &seq, &start)) {
        if (start != reply.get() + RX_BLOCK_DATA_OFFSET || size < RX_BLOCK_DATA_OFFSET) __builtin_trap();
        const U32 dataBytes = (U32)size - RX_BLOCK_DATA_OFFSET;
        const U16 noise = seq.u16NoiseSamples;
        const U32 samples = seq.u32Samples;
        // The ping task's limits, with the channel offset taken from the header.
        split(start, dataBytes, reply[0], noise < 50 ? noise : 50, samples < 89000 ? samples : 89000);
        split(start, dataBytes, 0, noise < 256 ? noise : 256, samples < 32 ? samples : 32);
    } else if (size >= RX_BLOCK_DATA_OFFSET || start) {
        __builtin_trap();
    }
    S32 energy, noiseMean, value;
    S_DETECT_bEvaluateTestPing(reply.get(), (S32)size, 91, &energy, &noiseMean, &value);
    if (energy < 0 || energy > 255 || noiseMean < 0 || noiseMean > 255) __builtin_trap();
    return 0;
}
