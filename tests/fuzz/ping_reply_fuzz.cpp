// A coprocessor reply as the ping task takes it apart into a descriptor. The first byte picks the
// ping path (low two bits) and the side-looking orientation (bit 2), the second the transducer;
// the rest is the reply as received, in a buffer of exactly its length.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "sonar/t_n_ping_internal.h"

namespace {

struct Runtime {
    Runtime() {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Runtime runtime;
    if (size < 2 || size - 2 > 89146) return 0;
    const t_n_ping::PING_PATH ePath = (t_n_ping::PING_PATH)(bytes[0] & 3);
    t_n_ping::s_copies.u32VKOrientation = (bytes[0] >> 2) & 1;
    t_n_ping::s_bIceMode = (bytes[0] >> 3) & 1;
    t_n_ping::s_db_TransducerSelect = bytes[1] % 40;
    const size_t n = size - 2;
    const std::unique_ptr<U8[]> reply(new U8[n ? n : 1]);
    memcpy(reply.get(), bytes + 2, n);

    // Sample buffers with a guard byte past the end, as a pool descriptor's buffers hold.
    std::vector<U8> raw(PING_MAX_SAMPLES + 1, 0xA5), tvg(PING_MAX_SAMPLES, 0);
    PING_DESCRIPTOR ping{};
    ping.pu8RawSonarData = raw.data();
    ping.pu8TvgdData = tvg.data();
    const t_n_ping::REPLY_RESULT r = t_n_ping::eTakeReply(ePath, reply.get(), (S32)n, &ping);
    if (raw[PING_MAX_SAMPLES] != 0xA5) __builtin_trap();
    if (r == t_n_ping::REPLY_FAILED && n >= 38) __builtin_trap();
    if (r == t_n_ping::REPLY_PING) {
        if (ping.Beam > 4) __builtin_trap();
        if (ping.u32NumberOfSamples > PING_MAX_SAMPLES) __builtin_trap();
        if (ping.u8NoiseLevel > ping.u8PeakNoiseLevel) __builtin_trap();
        if (ping.u32SamplePeriodMicroSeconds != 26 || ping.u8TransmitPower != 1) __builtin_trap();
    }
    return 0;
}
