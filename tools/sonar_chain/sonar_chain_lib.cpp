#include "sonar_chain_lib.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "runtime/u_convert.h"
#include "sonar/s_depth.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_noise.h"
#include "sonar/s_pescal.h"
#include "sonar/s_synthsim.h"

namespace {

constexpr U32 kSamplePeriodUs = 26;
constexpr U32 kPingIntervalMs = 100;
constexpr U8 kTransmitCycles = 16;
constexpr U8 kAveragingFactor = 2;
constexpr U8 kFishSensitivity = 5;
// A recording interleaves beams; give up when this many pings in a row are of other beams.
constexpr U32 kMaxForeignPings = 64;

// The simulator's scenario clock advances with the pings, not with the wall clock.
U32 s_u32ScenarioMs = 0;
U32 scenarioMs() {
    return s_u32ScenarioMs;
}

U32 frequencyOf(BEAM beam) {
    return beam == 0 ? 83000 : (beam == 1 ? 200000 : 455000);
}

struct Buffers {
    std::vector<U8> raw = std::vector<U8>(PING_MAX_SAMPLES);
    std::vector<U8> tvg = std::vector<U8>(PING_MAX_SAMPLES);
    std::vector<U8> previous = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> spikeFree = std::vector<U8>(PING_MAX_SAMPLES);
    std::vector<U8> column = std::vector<U8>(SONAR_CHAIN_HEIGHT);
};

// Next ping of the beam into the descriptor; false when the replay has nothing more to give.
bool nextPing(const SONAR_CHAIN_OPTIONS& o, Buffers& b, PING_DESCRIPTOR* p) {
    for (U32 tries = 0; tries < kMaxForeignPings; tries++) {
        *p = PING_DESCRIPTOR{};
        p->Beam = o.beam;
        p->u8TransmitCycles = kTransmitCycles;
        p->u8Transducer = 1;
        p->u32TransmitFrequencyHertz = frequencyOf(o.beam);
        p->u32SamplePeriodMicroSeconds = kSamplePeriodUs;
        p->pu8RawSonarData = b.raw.data();
        p->pu8TvgdData = b.tvg.data();
        p->u32TimeStampMilliSeconds = s_u32ScenarioMs;
        s_u32ScenarioMs += kPingIntervalMs;
        if (!o.pcReplayFolder) {
            fSynthesizeReturn(p);
            return true;
        }
        if (S_SYNTHSIM_fSynthesizeReturn(p) == 0) return false;
        // The recording's header may carry a period the modules cannot use.
        if (p->Beam == o.beam && p->u32SamplePeriodMicroSeconds != 0) return true;
    }
    return false;
}

}  // namespace

BOOLEAN SONAR_CHAIN_bRun(const SONAR_CHAIN_OPTIONS* pOptions, const char* pcOutPng,
                         SONAR_CHAIN_RESULT* pResult) {
    const SONAR_CHAIN_OPTIONS& o = *pOptions;
    SONAR_CHAIN_RESULT r = {};
    r.s32NewestBottomRow = -1;
    if (o.beam > 3 || o.u32Pings == 0) {
        fprintf(stderr, "sonar_chain: beam 0 to 3 and at least one ping\n");
        return FALSE;
    }
    static const bool s_bFonts = G_TRUETYPE_bInit() != FALSE;
    if (!s_bFonts) fprintf(stderr, "sonar_chain: no fonts, fish depths are left out\n");
    U_CONVERT_vInitialiseConversionUtility();
    g_u32SpeedOfSoundInWater = 1463;
    S_DEPTH_vResetState();
    S_FILTER_vInitExponentialAverageData();
    S_PESCAL_vSetReverseScroll(FALSE);
    s_u32ScenarioMs = 0;
    S_SYNTHSIM_vSetMillisecondSource(scenarioMs);
    S_SYNTHSIM_vSetClock(0);
    if (o.pcReplayFolder) S_SYNTHSIM_vReplayFrom(o.pcReplayFolder);

    GRAYSCALE_TABLE table = {};
    S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 10, 20, 10, POST_PROCESS_NONE, 0, 0);

    auto history = std::make_unique<FISH_TARGET_HISTORY>();
    S_PESCAL_vInitialiseHistory(history.get());

    const U32 W = (U32)SONAR_CHAIN_WIDTH, H = (U32)SONAR_CHAIN_HEIGHT;
    // Ring of the newest W columns of colours, with each column's bottom row (-1 none).
    std::vector<COLOR> colours((size_t)W * H, 0);
    std::vector<S32> bottomRows(W, -1);
    U32 newest = W - 1;

    Buffers b;
    U32 range = 0;  // samples shown, fixed by the first ping
    for (U32 k = 0; k < o.u32Pings; k++) {
        PING_DESCRIPTOR ping;
        if (!nextPing(o, b, &ping)) break;
        const U32 n = std::min(ping.u32NumberOfSamples, PING_MAX_SAMPLES);
        if (range == 0) range = std::max<U32>(n, 1);

        // Before gain: spike filter, then the decayed average of the 2D beams.
        S_FILTER_v2of2Filter(n, b.raw.data(), b.previous.data(), b.spikeFree.data(), FALSE);
        if (ping.Beam <= 1)
            S_FILTER_vGetExponentialAverageData(n, ping.Beam, b.spikeFree.data(), b.tvg.data(),
                                                kAveragingFactor);
        else
            memcpy(b.tvg.data(), b.spikeFree.data(), n);
        // No gain curves yet: the gain-corrected samples are the filtered ones.
        U8 peak = 0;
        ping.u8NoiseLevel = S_NOISE_u8Measure(&ping, &peak);
        ping.u8PeakNoiseLevel = peak;

        const U32 us = S_DEPTH_u32FindDepth(&ping, 0, 0);
        ping.fDepthMetres = (float)((double)us * g_u32SpeedOfSoundInWater / 2.0e6);
        if (us) r.u32Bottoms++;

        FISH_TARGET_LIST fish;
        S_PESCAL_vScanForFish(&fish, &ping, WATER_FRESH, kFishSensitivity);
        r.u32Fish += fish.u8NumberOfTargets;
        S_PESCAL_vAddFishTargetListToHistory(history.get(), &fish);

        newest = (newest + 1) % W;
        const U32 extent = std::min(n, range);
        S_FRESAMPLE_vFastResample(b.tvg.data(), range, extent, b.column.data(), H);
        S_GRAYSCALE_vCategorize(b.column.data(), &colours[(size_t)newest * H], nullptr, H, &table, 0, 0);
        const U32 bottomSample = us / ping.u32SamplePeriodMicroSeconds;
        bottomRows[newest] = us && bottomSample < range ? (S32)((U64)bottomSample * H / range) : -1;
        r.u32Pings++;
    }
    // The simulator goes back to its own clock and the scenario.
    S_SYNTHSIM_vSetMillisecondSource(nullptr);
    if (o.pcReplayFolder) S_SYNTHSIM_vReplayFrom(nullptr);
    if (r.u32Pings == 0) {
        fprintf(stderr, "sonar_chain: no ping of beam %u in %s\n", o.beam,
                o.pcReplayFolder ? o.pcReplayFolder : "the scenario");
        return FALSE;
    }
    r.u32SamplesShown = range;
    r.s32NewestBottomRow = bottomRows[newest];

    std::vector<U32> buffer((size_t)W * H / 2, 0);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(W, H, &bmp, buffer.data());
    for (U32 age = 0; age < std::min(r.u32Pings, W); age++) {
        const U32 c = (newest + W - age) % W;
        const PIXEL x = (PIXEL)(W - 1 - age);
        for (U32 row = 0; row < H; row++)
            *G_PIXEL_pu16Logical(&bmp, x, (PIXEL)(H - 1 - row)) = colours[(size_t)c * H + row];
        // Two rows thick, so the line stands out against a strong echo.
        const S32 b0 = bottomRows[c];
        for (S32 row = b0; b0 >= 0 && row < b0 + 2 && row < (S32)H; row++)
            *G_PIXEL_pu16Logical(&bmp, x, (PIXEL)(H - 1 - (U32)row)) = SONAR_CHAIN_BOTTOM_COLOR;
    }
    S_PESCAL_vDrawStandardFishHistory(&bmp, history.get(), 0, (PIXEL)(W - 1), 0, (PIXEL)(H - 1), 0, range,
                                      U_METRES, 0xFFFF, FALSE);

    if (!G_PNG_bWriteBitmap(pcOutPng, &bmp)) {
        fprintf(stderr, "sonar_chain: cannot write %s\n", pcOutPng);
        return FALSE;
    }
    if (pResult) *pResult = r;
    return TRUE;
}
