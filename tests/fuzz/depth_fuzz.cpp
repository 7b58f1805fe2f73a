// Pings from outside (the coprocessor, a recording played back): the bottom finder and both
// threshold curves on any samples and any descriptor fields, several pings in a row so that the
// trackers and the depth history carry state from one to the next.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_depth.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    return true;
}

struct Reader {
    const uint8_t* p;
    size_t n;
    U8 byte() {
        if (!n) return 0;
        n--;
        return *p++;
    }
    U32 u16() { return byte() | (U32)byte() << 8; }
};

constexpr U32 kFrequencies[] = {50000, 83000, 99999, 100000, 100001, 200000, 249999, 250000, 455000, 800000};
constexpr size_t kHeader = 14;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    static std::vector<U8> raw(PING_MAX_SAMPLES), tvg(PING_MAX_SAMPLES), curve(PING_MAX_SAMPLES);
    S_DEPTH_vResetState();
    Reader in{data, size};
    const U32 pings = 1 + in.byte() % 4;
    S_DEPTH_vSetIceMode(in.byte() & 1);
    S_DEPTH_vSetEnergyCriteriaFlag(in.byte() & 1);
    H_DATABASE_bUpdateValueFloat(FCC("SSLD"), (float)in.byte(), 2);
    g_u32SpeedOfSoundInWater = 1400 + in.byte();
    U32 now = 0;
    for (U32 k = 0; k < pings && in.n >= kHeader; k++) {
        PING_DESCRIPTOR ping{};
        const U8 beam = in.byte() % 6;
        ping.Beam = beam == 5 ? 255 : beam;
        ping.u32SamplePeriodMicroSeconds = in.byte() % 64;
        // Up to 131070: counts beyond the buffers must be limited.
        ping.u32NumberOfSamples = in.u16() * 2;
        ping.u32TransmitFrequencyHertz = kFrequencies[in.byte() % 10];
        ping.u8Transducer = in.byte() % 40;
        ping.fDepthOffsetFeet = (float)(S8)in.byte();
        const U32 start = in.u16() * 8;
        now += in.u16();
        ping.u32TimeStampMilliSeconds = now;
        const U8 shift = in.byte() % 4;
        const U32 body = (U32)(in.n < 4096 ? in.n : 4096);
        // The rest of the input, tiled over the whole buffer; the gain-corrected samples are the
        // raw ones shifted.
        for (U32 i = 0; i < PING_MAX_SAMPLES; i++) {
            raw[i] = body ? in.p[i % body] : 0;
            tvg[i] = (U8)(raw[i] >> shift);
        }
        in.p += body / (pings - k);
        in.n -= body / (pings - k);
        ping.pu8RawSonarData = raw.data();
        ping.pu8TvgdData = tvg.data();
        S_DEPTH_u32FindDepth(&ping, start, 0);
        S_DEPTH_vMedianThreshold(&ping, curve.data(), tvg.data());
        S_DEPTH_vMedianThresholdDepthDep2018b(&ping, curve.data(), tvg.data());
        U32 next = 0;
        S_DEPTH_u8GetMinimumSlopeValue(&next, start, g_BottomSlopeTestValues,
                                       ping.u32SamplePeriodMicroSeconds);
        S_DEPTH_u16SelectDepthRange((U16)start, (UNIT_TYPE)(10 + k % 3));
    }
    return 0;
}
