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
#include "sonar/s_tvg.h"

namespace {

constexpr U32 kSamplePeriodUs = 26;
constexpr U32 kPingIntervalMs = 100;
constexpr U8 kTransmitCycles = 16;
constexpr U8 kAveragingFactor = 2;
constexpr U8 kFishSensitivity = 5;
// A recording interleaves beams; give up when this many pings in a row are of other beams.
constexpr U32 kMaxForeignPings = 64;
// Samples kept of each drawn ping: 320 m at 26 us.
constexpr U32 kStoredSamples = 16384;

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

    auto history = std::make_unique<FISH_TARGET_HISTORY>();
    S_PESCAL_vInitialiseHistory(history.get());

    const U32 W = (U32)SONAR_CHAIN_WIDTH, H = (U32)SONAR_CHAIN_HEIGHT;
    // Ring of the newest W pings' gain-corrected samples, so that the range can follow the bottom
    // seen over all of them; kept to kStoredSamples a ping.
    std::vector<U8> store((size_t)W * kStoredSamples);
    std::vector<U32> extents(W, 0);
    std::vector<S32> bottoms(W, -1);  // bottom sample of each ping, -1 none
    U32 newest = W - 1, period = 0;

    Buffers b;
    for (U32 k = 0; k < o.u32Pings; k++) {
        PING_DESCRIPTOR ping;
        if (!nextPing(o, b, &ping)) break;
        const U32 n = std::min(ping.u32NumberOfSamples, PING_MAX_SAMPLES);
        if (period == 0) period = ping.u32SamplePeriodMicroSeconds;

        // Before gain: spike filter, then the decayed average of the 2D beams.
        S_FILTER_v2of2Filter(n, b.raw.data(), b.previous.data(), b.spikeFree.data(), FALSE);
        if (ping.Beam <= 1)
            S_FILTER_vGetExponentialAverageData(n, ping.Beam, b.spikeFree.data(), b.tvg.data(),
                                                kAveragingFactor);
        else
            memcpy(b.tvg.data(), b.spikeFree.data(), n);
        // The simulator adds the gain curve to its samples; recorded pings are shown as stored.
        if (ping.bSimulated) S_TVG_TvgRawSonar(&ping, b.tvg.data(), b.tvg.data(), 5, FALSE, WATER_FRESH, 0);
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
        extents[newest] = std::min(n, kStoredSamples);
        memcpy(&store[(size_t)newest * kStoredSamples], b.tvg.data(), extents[newest]);
        bottoms[newest] = us ? (S32)(us / ping.u32SamplePeriodMicroSeconds) : -1;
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

    // The automatic range of the deepest bottom drawn, else everything the pings hold.
    const U32 drawn = std::min(r.u32Pings, W);
    S32 deepest = -1;
    U32 longest = 1;
    for (U32 age = 0; age < drawn; age++) {
        const U32 c = (newest + W - age) % W;
        deepest = std::max(deepest, bottoms[c]);
        longest = std::max(longest, extents[c]);
    }
    U32 range = longest;
    if (deepest > 0 && period > 0) {
        const double metres = (double)deepest * period * g_u32SpeedOfSoundInWater / 2.0e6;
        const U16 rangeMetres = S_DEPTH_u16SelectDepthRange((U16)std::min(metres + 1.0, 65535.0), U_METRES);
        const double samples = rangeMetres * 2.0e6 / g_u32SpeedOfSoundInWater / period;
        range = std::min(std::max((U32)samples, 1u), longest);
    }
    r.u32SamplesShown = range;

    GRAYSCALE_TABLE table = {};
    S_GRAYSCALE_vRecalulateGrayScaleTable(&table, 10, 20, 10, POST_PROCESS_NONE, 0, 0);
    std::vector<U32> buffer((size_t)W * H / 2, 0);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(W, H, &bmp, buffer.data());
    std::vector<U8> rows(H);
    std::vector<COLOR> colours(H);
    for (U32 age = 0; age < drawn; age++) {
        const U32 c = (newest + W - age) % W;
        const PIXEL x = (PIXEL)(W - 1 - age);
        S_FRESAMPLE_vFastResample(&store[(size_t)c * kStoredSamples], range, std::min(extents[c], range),
                                  rows.data(), H);
        S_GRAYSCALE_vCategorize(rows.data(), colours.data(), nullptr, H, &table, 0, 0);
        for (U32 row = 0; row < H; row++) *G_PIXEL_pu16Logical(&bmp, x, (PIXEL)(H - 1 - row)) = colours[row];
        if (bottoms[c] < 0 || (U32)bottoms[c] >= range) continue;
        const U32 line = (U32)((U64)bottoms[c] * H / range);
        if (age == 0) r.s32NewestBottomRow = (S32)line;
        // Two rows thick, so the line stands out against a strong echo.
        for (U32 row = line; row < line + 2 && row < H; row++)
            *G_PIXEL_pu16Logical(&bmp, x, (PIXEL)(H - 1 - row)) = SONAR_CHAIN_BOTTOM_COLOR;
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
