/*
 * Fills ping descriptors with sonar returns that come from no transducer, in two independent ways.
 * S_SYNTHSIM_fSynthesizeReturn replays recorded pings, taking record offsets from an index file
 * and looping over the recording. fSynthesizeReturn draws an echo from the scenario tables at the
 * current count of a looping clock, laying the bottom first and the other features around or over
 * it. Either one, given a null descriptor, only advances that clock. The clock, the per-beam
 * history and the replay files are static and unlocked, so calls must not overlap.
 */
#include "sonar/s_synthsim.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "platform/h_coproc.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"
#include "runtime/model.h"
#include "storage/u_mmc.h"

namespace {

// ---- Scenario tables ----

struct DEPTH_POINT {
    // Clock count at which the point is reached. The left offset is added to the depth for beam 2
    // and the right one for beam 3, which lets the two sides slope differently.
    U32 u32Count;
    float fDepth;
    U8 u8Hardness;
    float fLeftOffset;
    float fRightOffset;
};

// Counts must rise strictly, because the lookup divides by the gap between neighbours. The first
// and last points hold the same values, so a loop that ends at the last point joins up without a
// step.
const DEPTH_POINT DepthData[] = {
    {0, 4.8f, 64, 0, 0},    {1100, 8.5f, 64, 1, -1}, {1400, 8.5f, 64, -1, 1},  {2300, 5.5f, 64, 0, 0},
    {2800, 3.0f, 64, 2, 2}, {2950, 3.2f, 64, 1, -1}, {3150, 3.5f, 255, 1, -1}, {3400, 3.5f, 255, 2, 2},
    {4000, 4.0f, 64, 0, 0}, {4350, 4.8f, 64, 1, -1}, {4600, 6.8f, 64, 0, 0},   {4850, 7.7f, 48, 1, -1},
    {5000, 8.5f, 32, 0, 0}, {5200, 8.3f, 32, 0, 0},  {5600, 8.7f, 32, 1, -1},  {5700, 8.6f, 32, 1, -1},
    {6000, 8.9f, 64, 0, 0}, {6350, 8.5f, 48, 0, 0},  {6500, 7.0f, 64, 1, -1},  {7200, 4.8f, 64, 0, 0},
};
constexpr U32 kDepthPoints = sizeof DepthData / sizeof DepthData[0];

// Peak of the first bottom return. There are only four entries, so beam 4 must go through
// scriptedBeam before it is used as an index.
const S32 s32BottomReturnLevel[4] = {120, 160, 160, 160};

// Each entry is clock count, depth in metres and size class. The whole table is scanned every
// time, so order matters only where fish overlap: the earlier one keeps its samples.
const SYNTHSIM_FISH FishData200kHz[] = {
    {420, 3.5f, 0},  {580, 3.8f, 1},  {620, 5.8f, 2},  {750, 4.5f, 2},  {870, 4.3f, 1},  {890, 6.0f, 1},
    {1000, 7.5f, 1}, {1200, 6.5f, 2}, {1280, 6.3f, 2}, {1380, 2.0f, 1}, {1580, 3.0f, 0}, {1680, 3.2f, 0},
    {1690, 2.5f, 1}, {1880, 2.9f, 0}, {2000, 4.5f, 0}, {2150, 4.0f, 2}, {2300, 5.0f, 0}, {2560, 2.8f, 2},
    {2730, 2.3f, 1}, {2810, 2.0f, 1}, {2900, 1.5f, 0}, {3130, 2.5f, 1}, {3500, 2.9f, 1}, {3610, 2.7f, 1},
    {3680, 2.2f, 1}, {4100, 1.8f, 1}, {4210, 2.5f, 1}, {4340, 2.6f, 0}, {4820, 5.2f, 2}, {4950, 5.8f, 2},
    {5400, 5.2f, 1}, {5700, 4.6f, 2}, {6000, 7.0f, 1}, {6550, 5.2f, 1}, {6690, 4.5f, 0}, {6850, 4.4f, 0},
};
const SYNTHSIM_FISH FishData83kHz[] = {
    {1750, 2.0f, 0}, {1900, 3.5f, 1}, {3530, 3.3f, 1}, {4440, 4.5f, 0},
    {5000, 8.0f, 1}, {5100, 6.5f, 1}, {5400, 7.5f, 2}, {6100, 7.8f, 1},
};
const SYNTHSIM_FISH FishData455kHzL[] = {
    {500, 2.0f, 1},  {520, 2.2f, 1},  {1800, 5.0f, 1}, {1900, 5.5f, 2},
    {3000, 2.5f, 1}, {4900, 3.5f, 0}, {5000, 4.0f, 0},
};
const SYNTHSIM_FISH FishData455kHzR[] = {
    {600, 4.0f, 0},  {700, 5.0f, 1},  {2000, 4.5f, 1}, {2100, 5.5f, 2},
    {3250, 2.5f, 1}, {5200, 6.5f, 0}, {5300, 6.0f, 0},
};

// The size is half the ball's height in metres, and it also widens the span of counts over which
// the ball is seen.
struct BAIT_BALL {
    U32 u32Count;
    float fDepth;
    float fSize;
};
const BAIT_BALL BaitBall[] = {{900, 3.0f, 0.5f}, {5200, 2.5f, 0.75f}};

// Both counts are inclusive. The start must be at least 1, because the test subtracts 1 from it
// unsigned.
struct THERMOCLINE {
    U32 u32StartCount;
    U32 u32EndCount;
    float fDepth;
    float fThickness;
};
const THERMOCLINE Thermocline[] = {{4500, 7000, 6.2f, 0.5f}};

struct WEED {
    U32 u32Count;
    U32 u32Width;  // counts either side
    float fTopDepth;
};
// Only the first patch that covers the clock is drawn, so the spans (count plus or minus width)
// within one table should not overlap.
const WEED Weed_200kHz[] = {{1200, 130, 7.8f}, {2850, 130, 2.8f}, {5900, 100, 8.3f}};
const WEED Weed_83kHz[] = {{1200, 180, 7.8f}, {2850, 180, 2.8f}, {5900, 150, 8.3f}};
const WEED Weed_455kHz_L[] = {{600, 100, 7.0f}};
const WEED Weed_455kHz_R[] = {{800, 150, 8.0f}};

template <typename T, size_t N>
constexpr U32 countOf(const T (&)[N]) {
    // Takes an array by reference, so passing a plain pointer fails to compile instead of giving a
    // wrong count.
    return (U32)N;
}

// ---- Generator state ----

U32 s_u32PingCounter = 0;
U32 s_u32PingCounterTimeStamp = 0;
// False makes the next advance take the current time as its start, so it adds nothing.
bool s_bClockStarted = false;
// Clock at the previous generated ping, kept per real beam: beam 4 borrows beam 1's script but has
// its own entry.
U32 s_u32PrevPingCounter[5];
U32 (*s_pfnMilliseconds)(void) = nullptr;

// ---- Replay state ----

constexpr S32 kReplayBufferSize = 16384;
// Beam code (1 byte), frequency (4), longitude (4), latitude (4), cycles (1), power (1), sample
// count (4) and sample period (4), all numbers big-endian. The samples follow directly.
constexpr U32 kRecordHeaderSize = 23;
constexpr U8 kHighestBeamCode = 6;
// Damaged records tried in one call before the ping goes without data; the replay stops for good
// once a whole pass through the index (or this many in a row when the index is longer) failed.
constexpr U32 kBadRecordsPerCall = 64;
constexpr U32 kBadRecordsToStop = 4096;

// Working buffers lent to the two open files, so each file needs its own and they must last until
// the files are closed.
U8 s_au8DataBuffer[kReplayBufferSize];
U8 s_au8IndexBuffer[kReplayBufferSize];
BUFFERED_IO_CONTROL* s_pDataFile = nullptr;
BUFFERED_IO_CONTROL* s_pIndexFile = nullptr;
U32 s_u32IndexEntries = 0;
// Carried over from call to call and cleared by a good record.
U32 s_u32BadInRow = 0;
bool s_bDataAtEnd = false;  // the last good record ended the data file
bool s_bReplayStopped = false;
bool s_bFolderGiven = false;
std::string s_replayFolder;

U32 u32Milliseconds() {
    return s_pfnMilliseconds ? s_pfnMilliseconds() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

void vAdvanceClock() {
    const U32 now = u32Milliseconds();
    if (!s_bClockStarted) {
        s_bClockStarted = true;
        s_u32PingCounterTimeStamp = now;
    }
    // Unsigned subtraction stays right when the millisecond timer wraps round.
    const U32 elapsed = now - s_u32PingCounterTimeStamp;
    // The clock runs at 100 counts a second, so 250 ms adds 25. The product is formed in 64 bits
    // so that a long pause can't overflow it. The loop below brings the count back into range: one
    // past the limit becomes 1.
    s_u32PingCounter += (U32)(((U64)elapsed * 100) / 1000);
    s_u32PingCounterTimeStamp = now;
    while (s_u32PingCounter > SYNTHSIM_LOOP_COUNTS) s_u32PingCounter -= SYNTHSIM_LOOP_COUNTS;
}

U32 u32Index(double dMetres, U32 u32SamplePeriod) {
    // Microseconds for the way there and back. At 1500 m/s, 3 m takes 4000 us; with a 20 us period
    // that is (4000 + 10) / 20, sample 200. The added half period rounds to the nearest sample.
    const double t = dMetres * 2000000.0 / (double)g_u32SpeedOfSoundInWater;
    // Neither the sample period nor the speed of sound may be 0; fSynthesizeReturn checks both
    // before any index is worked out.
    const double i = (t + (double)(u32SamplePeriod / 2)) / (double)u32SamplePeriod;
    // Clamped before the cast, because converting a double that doesn't fit in a U32 is undefined.
    // Callers must still compare the result with the sample count.
    return i <= 0 ? 0 : i >= 4294967295.0 ? 0xFFFFFFFFu : (U32)i;
}

S32 s32Random() {
    // Never negative, so callers can use % directly. Every generator draws from the same sequence,
    // so adding or moving a call changes all the noise after it.
    return rand();
}

void vWriteOver(U8* pu8Data, U32 u32Index, S32 s32Value) {
    // The stronger echo wins, so features can be laid over each other without dimming. Negative
    // values are dropped. The index isn't checked here: callers keep it below the sample count.
    if (s32Value < 0) return;
    if (s32Value > 255) s32Value = 255;
    if ((U8)s32Value > pu8Data[u32Index]) pu8Data[u32Index] = (U8)s32Value;
}

void vWriteOverZero(U8* pu8Data, U32 u32Index, S32 s32Value) {
    // For features that must stay behind what is already drawn. Writing 0 leaves the sample open
    // for a later feature.
    if (pu8Data[u32Index] != 0) return;
    if (s32Value < 0) s32Value = 0;
    pu8Data[u32Index] = (U8)(s32Value > 255 ? 255 : s32Value);
}

void vPositionFromSettings(PING_DESCRIPTOR* pPing) {
    S32 lat = 0, lon = 0;
    BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
    H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &bLatValid);
    H_DATABASE_bFetchS32(FCC("ILON"), &lon, &bLonValid);
    pPing->Location.s32LatitudeMM = lat;
    pPing->Location.s32LongitudeMM = lon;
    // The position counts as valid only when both coordinates are.
    pPing->Location.bPositionValid = bLatValid && bLonValid;
}

// The down-looking beam has no script of its own: it sees what the 200 kHz beam sees.
BEAM scriptedBeam(BEAM beam) {
    return beam == 4 ? 1 : beam;
}

void vGenerateBottom(PING_DESCRIPTOR* pPing, float fDepth, U8 u8Hardness, float fSlope, U32 u32BottomIndex) {
    const BEAM beam = scriptedBeam(pPing->Beam);
    const U32 n = pPing->u32NumberOfSamples;
    U8* data = pPing->pu8RawSonarData;
    double r;
    U32 returns;
    // r sets how fast an echo dies away per microsecond and unit of hardness; returns is how many
    // times the bottom shows, at one, two and three times its depth.
    if (beam == 0) {
        r = 7.8125e-6;
        returns = 3;
    } else if (beam == 2 || beam == 3) {
        r = 1.25e-5;
        returns = 2;
    } else {
        r = 1.09375e-5;
        returns = 3;
    }
    // Shallow water shortens the tail: the weight is 2 at 5 m and stays 1 from 10 m down.
    const double w = fDepth > 0 && 10.0 / fDepth > 1.0 ? 10.0 / fDepth : 1.0;
    // Factor per sample in the tail. With a 20 us period, r = 1.09375e-5, hardness 64 and w = 2 it
    // is 1 - 0.028 = 0.972.
    const double q = 1.0 - (double)pPing->u32SamplePeriodMicroSeconds * r * u8Hardness * w;
    // Samples taken to rise to the peak: 7 over a flat bottom, 14 at a slope of 1.5.
    U32 ramp = (U32)(7.0 * (1.0 + 0.6666667 * fabs(fSlope)));
    if (ramp == 0) ramp = 1;
    for (U32 k = 1; k <= returns; k++) {
        // Repeats get weaker, less so for a hard bottom. Hardness 64 loses 8192 / 92 = 89 at the
        // second return and 178 at the third, so a peak of 160 becomes 71 and then 0. Hardness 255
        // loses 50 and 100.
        const S32 loss = (S32)((k - 1) * (U32)((((5100 - 20 * (S32)u8Hardness) & ~255) + 4608))) / 92;
        S32 peak = s32BottomReturnLevel[beam] - loss;
        if (peak < 0) peak = 0;
        // 64 bits, because the bottom index may be clamped to the largest U32 and its multiples
        // would wrap to the top of the picture.
        const U64 start = (U64)k * u32BottomIndex;
        if (start >= n) continue;
        double level = 1.0;
        for (U32 j = 0; start + j < n; j++) {
            S32 noise = s32Random() % 10;
            if (s32Random() & 1) noise = -noise;
            const U32 at = (U32)start + j;
            if (j < ramp) {
                // Rises evenly and without noise: with a peak of 160 and a ramp of 7 the first
                // sample is 22 and the last 160.
                vWriteOver(data, at, (S32)((j + 1) * (U32)peak / ramp));
                continue;
            }
            // At 1/512 even a peak of 160 contributes less than one level, so the tail ends here.
            if (level < 0.001953125) break;
            vWriteOver(data, at, (S32)(noise + level * peak));
            level *= q;
        }
    }
}

void vGenerateBaitBall(PING_DESCRIPTOR* pPing, U32 C) {
    const BEAM beam = scriptedBeam(pPing->Beam);
    const U32 n = pPing->u32NumberOfSamples;
    const U32 P = pPing->u32SamplePeriodMicroSeconds;
    U8* data = pPing->pu8RawSonarData;
    const double factor = beam == 0 ? 150 : beam == 1 ? 100 : 50;
    for (const BAIT_BALL& ball : BaitBall) {
        // Half-width of the ball in counts, at most 100. The first ball gives 150 * 3.0 * 0.5 =
        // 225, cut to 100, on beam 0 but 75 on beam 2.
        S32 range = (S32)lround(factor * ball.fDepth * ball.fSize);
        if (range > 100) range = 100;
        const S32 off = abs((S32)C - (S32)ball.u32Count);
        if (range <= 0 || off > range) continue;
        // Signed 64-bit values let the upper edge fall above the surface without wrapping; samples
        // before 0 are skipped.
        const S64 centre = u32Index(ball.fDepth, P);
        const S64 hs = u32Index(ball.fSize, P);
        // hs is a divisor below, and it is 0 when the ball is smaller than half a sample.
        if (hs <= 0) continue;
        for (S64 j = centre - hs; j < centre + hs; j += 2) {
            if (j < 0) continue;
            // Chance out of 512, thinning out towards the sides and the upper and lower edges. The
            // middle gets 256, or one in two; halfway to the side, at the centre depth, it is 128,
            // one in four.
            const double chance =
                ((double)(range - off) / range) * 256.0 / (double)hs * (double)(hs - llabs(j - centre));
            S32 value = 0;
            if ((double)(s32Random() % 512) < chance) value = 40 + s32Random() % 60;
            // Both samples of the pair share one value, which makes specks two samples tall. Only
            // empty samples are filled, so bottom and fish stay in front.
            for (S64 i = j; i <= j + 1; i++)
                if (i < (S64)n) vWriteOverZero(data, (U32)i, value);
        }
    }
}

void vGenerateThermocline(PING_DESCRIPTOR* pPing, U32 C, float fDepth) {
    const U32 n = pPing->u32NumberOfSamples;
    const U32 P = pPing->u32SamplePeriodMicroSeconds;
    for (const THERMOCLINE& t : Thermocline) {
        if (!(t.u32StartCount - 1 < C && C < t.u32EndCount + 1)) continue;
        // Both edges are held at or above the bottom. At a depth of 6.0 m the layer from 6.2 to
        // 6.7 m shrinks to nothing, because both edges give the same index.
        const U32 from = u32Index(fDepth < t.fDepth ? fDepth : t.fDepth, P);
        const float fBottom = t.fDepth + t.fThickness;
        U32 to = u32Index(fDepth < fBottom ? fDepth : fBottom, P);
        if (to > n) to = n;
        S32 level = 60;
        // A level worn down to 0 has nothing left to draw (and must not be a divisor).
        for (U32 i = from; i < to && level > 0; i++) {
            if (s32Random() % 2 == 0) {
                vWriteOver(pPing->pu8RawSonarData, i, s32Random() % level);
                // Fades only when a sample is written: 60, 56, 52 and so on. Whole-number division
                // lets it reach 0 in the end.
                level = level * 240 / 255;
            }
        }
    }
}

void vGenerateWeed(PING_DESCRIPTOR* pPing, U32 C, float fDepth, U32 u32BottomIndex) {
    const WEED* table;
    U32 count;
    switch (scriptedBeam(pPing->Beam)) {
        case 0:
            table = Weed_83kHz, count = countOf(Weed_83kHz);
            break;
        case 1:
            table = Weed_200kHz, count = countOf(Weed_200kHz);
            break;
        case 2:
            table = Weed_455kHz_L, count = countOf(Weed_455kHz_L);
            break;
        case 3:
            table = Weed_455kHz_R, count = countOf(Weed_455kHz_R);
            break;
        default:
            // Ends the run rather than go on with table and count unset.
            ERROR_FATAL("Invalid beam");
    }
    const U32 n = pPing->u32NumberOfSamples;
    for (U32 k = 0; k < count; k++) {
        const U32 off = (U32)abs((S32)C - (S32)table[k].u32Count);
        if (off > table[k].u32Width) continue;
        // Full height of the weed, 0 where the bottom is shallower than the table's top depth.
        const double hw = fDepth - (fDepth < table[k].fTopDepth ? fDepth : table[k].fTopDepth);
        // Counts in from the patch's edge. The weed gains 1% of its height per count until it is
        // full at 100. At count 1100 the first 200 kHz patch has g = 30, so over a bottom at 8.5 m
        // with 0.7 m of weed the top is at 8.29 m.
        const U32 g = table[k].u32Width - off;
        const double top = fDepth - (g < 100 ? g * hw * 0.01 : hw);
        const U32 to = u32BottomIndex < n ? u32BottomIndex : n;
        // About half the samples between the weed's top and the bottom get a random level below
        // 130, which gives a broken texture.
        for (U32 i = u32Index(top, pPing->u32SamplePeriodMicroSeconds); i < to; i++)
            if (s32Random() % 2 == 0) vWriteOver(pPing->pu8RawSonarData, i, s32Random() % 130);
        // One patch per ping: the first that covers the clock ends the search.
        return;
    }
}

void vGenerateSurfaceClutter(PING_DESCRIPTOR* pPing) {
    const U32 n = pPing->u32NumberOfSamples;
    // About the first metre, plus up to 15 random samples so that the lower edge flickers from
    // ping to ping.
    U32 len = u32Index(1.0, pPing->u32SamplePeriodMicroSeconds) + (U32)(s32Random() % 16);
    if (len > n) len = n;
    // The upper limit of the noise falls evenly from 139 at the surface towards 0 at len. With len
    // = 0 the loop doesn't run, so there is no division by it.
    for (U32 j = 0; j < len; j++)
        vWriteOver(pPing->pu8RawSonarData, j, (S32)((U64)(len - j) * (U32)(s32Random() % 140) / len));
}

// ---- Replay ----

U32 u32BigEndian(const U8* p) {
    // Each byte is widened to U32 first; a top byte of 0x80 or more shifted as a signed int would
    // run into the sign bit.
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

std::string replayPath(const char* pcExtension) {
    std::string folder =
        s_bFolderGiven ? s_replayFolder : std::string(L_UTILS_cpGetPathnamePtr()) + "/SONARSIM";
    return folder + "/" + (MODEL_bIceModel() ? "2D_ICE" : "WKREV2") + pcExtension;
}

// Clears every replay state, including the stopped flag, which is reset nowhere else. Only after
// this can a stopped replay start again.
void vCloseReplay() {
    if (s_pDataFile) U_MMC_nBufferedClose(s_pDataFile);
    if (s_pIndexFile) U_MMC_nBufferedClose(s_pIndexFile);
    s_pDataFile = s_pIndexFile = nullptr;
    s_u32IndexEntries = 0;
    s_u32BadInRow = 0;
    s_bDataAtEnd = false;
    s_bReplayStopped = false;
}

// Both files open; false while one is missing (tried again on the next ping).
bool bOpenReplay() {
    // Each file is opened by itself, so a missing index leaves the data file open and only the
    // index is tried again.
    if (!s_pDataFile) {
        s_pDataFile =
            U_MMC_psBufferedOpen(replayPath(".SON").c_str(), "rb", s_au8DataBuffer, kReplayBufferSize);
        if (!s_pDataFile) return false;
    }
    if (!s_pIndexFile) {
        s_pIndexFile =
            U_MMC_psBufferedOpen(replayPath(".IDX").c_str(), "rb", s_au8IndexBuffer, kReplayBufferSize);
        if (!s_pIndexFile) return false;
        const U32 size = FS_GetFileSize(s_pIndexFile->pFile);
        // Entries are 4 bytes each; a leftover part of an entry is not counted. An unknown size
        // counts as no entries, which makes fReplay stop.
        s_u32IndexEntries = size == 0xFFFFFFFFu ? 0 : size / 4;
        s_u32BadInRow = 0;
    }
    return true;
}

// The next index entry, from the first again when the index has run out or the last good record
// ended the data.
bool bNextOffset(U32* pu32Offset) {
    U8 entry[4];
    S32 got = U_MMC_nBufferedRead(entry, 4, s_pIndexFile);
    // When the last record reached the end of the data, the entry just read is thrown away and the
    // index starts over, even if it has entries left.
    if (got < 4 || s_bDataAtEnd) {
        s_bDataAtEnd = false;
        U_MMC_nBufferedSeek(s_pDataFile, 0, 0);
        U_MMC_nBufferedSeek(s_pIndexFile, 0, 0);
        got = U_MMC_nBufferedRead(entry, 4, s_pIndexFile);
    }
    // Still too short after rewinding: the index doesn't hold one whole entry or can't be read.
    if (got < 4) return false;
    *pu32Offset = u32BigEndian(entry);
    return true;
}

// Reads the record at the offset into the descriptor. False for a damaged record; the descriptor's
// samples may then have been partly overwritten, its other fields not.
bool bReadRecord(PING_DESCRIPTOR* pPing, U32 u32Offset) {
    // The seek takes a signed offset, so anything above 0x7FFFFFFF would turn negative.
    if (u32Offset > 0x7FFFFFFFu || U_MMC_nBufferedSeek(s_pDataFile, (S32)u32Offset, 0) != 0) {
        log_me("Simulation record at %u out of the file", u32Offset);
        return false;
    }
    // Clears an error left by an earlier record, so that the ferror test below speaks for this one
    // alone.
    clearerr(s_pDataFile->pFile);
    U8 head[kRecordHeaderSize];
    if (U_MMC_nBufferedRead(head, kRecordHeaderSize, s_pDataFile) != (S32)kRecordHeaderSize) {
        log_me("Simulation record at %u cut short", u32Offset);
        return false;
    }
    if (head[0] > kHighestBeamCode) {
        log_me("Invalid simulation Beam number %u at %u", head[0], u32Offset);
        return false;
    }
    const U32 samples = u32BigEndian(head + 15);
    // Checked before the read, since this number decides how many bytes go into the descriptor's
    // sample buffer.
    if (samples > PING_MAX_SAMPLES) {
        log_me("Invalid Simulation sample size %u at %u", samples, u32Offset);
        return false;
    }
    if (U_MMC_nBufferedRead(pPing->pu8RawSonarData, (S32)samples, s_pDataFile) != (S32)samples ||
        ferror(s_pDataFile->pFile)) {
        log_me("Simulation record at %u cut short", u32Offset);
        return false;
    }
    // Indexed by the recorded beam code, so it needs kHighestBeamCode + 1 entries. Codes 0 and 2
    // both become beam 0, 3 and 4 become beam 4, and 5 and 6 become the side beams 2 and 3.
    static const BEAM kBeamOfCode[] = {0, 1, 0, 4, 4, 2, 3};
    pPing->Beam = kBeamOfCode[head[0]];
    pPing->u32PPIPositionInfo = head[0] == 5 || head[0] == 6 ? 1 : 0xFFFFFFFFu;
    pPing->u32TransmitFrequencyHertz = u32BigEndian(head + 1);
    pPing->Location.s32LongitudeMM = (S32)u32BigEndian(head + 5);
    pPing->Location.s32LatitudeMM = (S32)u32BigEndian(head + 9);
    pPing->u8TransmitCycles = head[13];
    pPing->u8TransmitPower = head[14];
    pPing->u32NumberOfSamples = samples;
    pPing->u32SamplePeriodMicroSeconds = u32BigEndian(head + 19);
    const S32 pos = U_MMC_nBufferedTell(s_pDataFile);
    // Noted now, so that the next call goes back to the first entry instead of failing on an
    // offset past the end. A failed tell is not taken as the end.
    s_bDataAtEnd = pos >= 0 && (U32)pos >= FS_GetFileSize(s_pDataFile->pFile);
    return true;
}

// Returns 1 when the descriptor holds a recorded ping and 0 when it got none; the value is not a
// depth.
float fReplay(PING_DESCRIPTOR* pPing) {
    if (!bOpenReplay() || s_bReplayStopped) return 0;
    // Failures in a row that end the replay: 10 for an index of 10 entries, 4096 for one of
    // 100000. With 64 tries a call, the longer case is spread over 64 calls.
    const U32 limit = s_u32IndexEntries < kBadRecordsToStop ? s_u32IndexEntries : kBadRecordsToStop;
    for (U32 tries = 0; tries < kBadRecordsPerCall; tries++) {
        U32 offset;
        if (s_u32IndexEntries > 0 && bNextOffset(&offset) && bReadRecord(pPing, offset)) {
            s_u32BadInRow = 0;
            // Replaces the position that came with the record by the one in the settings.
            vPositionFromSettings(pPing);
            pPing->bSimulated = FALSE;
            return 1;
        }
        // With no entries there is nothing to try again, so the replay stops at once.
        if (s_u32IndexEntries == 0 || ++s_u32BadInRow >= limit) {
            s_bReplayStopped = true;
            log_me("Simulation recording %s unusable: replay stopped", replayPath(".SON").c_str());
            return 0;
        }
    }
    return 0;
}

}  // namespace

// Replay entry point. A ping served here leaves the scenario clock alone; only a null descriptor
// moves it.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing) {
    if (!pPing) {
        vAdvanceClock();
        return 0;
    }
    H_COPROC_vReadAdcInputs();
    return fReplay(pPing);
}

float fGetCurrentDepthAndHardness(BEAM Beam, U32 u32CurrentPingCount, U8* pu8Hardness, float* pfSlope) {
    // The segment the clock is in: its start lies below the clock, its end at or above it.
    U32 s = 0;
    // The strict comparison puts a count that falls exactly on a point at the end of the segment
    // before it: 1100 belongs to 0..1100. The loop limit keeps s + 1 inside the table.
    for (U32 k = 1; k + 1 < kDepthPoints; k++)
        if (DepthData[k].u32Count < u32CurrentPingCount) s = k;
    const DEPTH_POINT& S = DepthData[s];
    const DEPTH_POINT& E = DepthData[s + 1];
    double dStart = S.fDepth, dEnd = E.fDepth;
    if (Beam == 2) {
        dStart += S.fLeftOffset;
        dEnd += E.fLeftOffset;
    } else if (Beam == 3) {
        dStart += S.fRightOffset;
        dEnd += E.fRightOffset;
    }
    // Runs from 0 to about pi across the segment, and the cosine eases the depth in and out of
    // each point. At count 550, halfway from 4.8 m to 8.5 m, f is 0.5 and the depth 6.65 m.
    const double x =
        (double)((S32)u32CurrentPingCount - (S32)S.u32Count) / (double)(E.u32Count - S.u32Count) * 3.14159;
    const double f = (1.0 - cos(x)) * 0.5;
    if (pu8Hardness) *pu8Hardness = (U8)(S.u8Hardness + f * ((double)E.u8Hardness - S.u8Hardness));
    // Zero at both ends of a segment, largest in the middle, and negative while the bottom gets
    // deeper. Both output pointers may be null.
    if (pfSlope) *pfSlope = (float)(sin(x) * (dStart - dEnd));
    return (float)(dStart + f * (dEnd - dStart));
}

void vSearchAndAddFish(PING_DESCRIPTOR* pPing, U32 u32PrevPingCount, U32 u32CurrentPingCount,
                       const SYNTHSIM_FISH* pFishTable, U32 u32TableLength) {
    const BEAM beam = pPing->Beam;
    const U32 n = pPing->u32NumberOfSamples;
    const U32 P = pPing->u32SamplePeriodMicroSeconds;
    // Counts per metre of depth during which a fish stays in view, so deeper fish make wider
    // arches.
    const double factor = beam == 0 ? 30 : beam == 1 ? 20 : 10;
    FISH_TARGET_LIST& list = pPing->SimulatedFishList;
    for (U32 k = 0; k < u32TableLength; k++) {
        const SYNTHSIM_FISH& fish = pFishTable[k];
        const S32 R = (S32)(0.5 + factor * fish.fDepth);
        const S32 off = abs((S32)u32CurrentPingCount - (S32)fish.u32Count);
        if (R <= 0 || off > R) continue;
        // Strongest, at 120, when the fish is right below, falling evenly to 0 at the edge of
        // view. With R = 70 and off = 35 it is 4235 / 70 = 60.
        const S32 level = (R / 2 + 120 * (R - off)) / R;
        // Each count stands for 0.02 m sideways. The longer slant range away from the centre bends
        // the echo into an arch: a fish at 3.5 m shows at 3.77 m when it is 70 counts off.
        const double slant = sqrt((double)fish.fDepth * fish.fDepth + (0.02 * off) * (0.02 * off));
        const U32 top = u32Index(slant, P);
        // Thickness in samples, rounded, growing with the size class. Size 1 at 1500 m/s and 20 us
        // gives (311.1 + 10) / 20, so 16 samples.
        const double height =
            ((fish.u8Size + 3) * 116666.67 / g_u32SpeedOfSoundInWater + (double)(P / 2)) / P;
        U64 bottom = (U64)top + (U64)height;
        const U32 from = top < n ? top : n;
        const U32 to = bottom < n ? (U32)bottom : n;
        for (U32 i = from; i < to; i++) {
            S32 value;
            // Softens the upper and lower edges over five samples each. The first sample comes out
            // as 0 and so draws nothing.
            if (i - top < 5)
                value = level * (S32)(i - top) / 5;
            else if (bottom - i <= 5)
                value = (S32)(bottom - i) * level / 5;
            else
                value = level;
            vWriteOverZero(pPing->pu8RawSonarData, i, value);
        }
        // A fish is drawn by many pings but listed only by the one whose step from the previous
        // count passes its centre. When the list is full it is still drawn, just not listed.
        if (fish.u32Count > u32PrevPingCount && fish.u32Count <= u32CurrentPingCount &&
            list.u8NumberOfTargets < sizeof list.target / sizeof list.target[0]) {
            FISH_TARGET& t = list.target[list.u8NumberOfTargets++];
            memset(&t, 0, sizeof t);
            t.u32DepthInSamples = top;
            t.u8Size = fish.u8Size;
            t.u8Peak = 120;
            t.beam = beam;
            t.bIgnoreThisFish = FALSE;
            t.bPescalPlusThisFish = beam == 0 || beam == 1;
            t.pPreviousInstance = nullptr;
        }
    }
}

// Generator entry point; returns the bottom depth in metres and stores it in the descriptor. The
// caller must have set the beam and the sample period.
float fSynthesizeReturn(PING_DESCRIPTOR* pPing) {
    if (!pPing) {
        vAdvanceClock();
        return 0;
    }
    const BEAM beam = pPing->Beam;
    // Only the four scripted beams (and the down-looking one that borrows beam 1's script) have a
    // bottom level and weeds.
    if (beam > 4) ERROR_FATAL("Invalid beam");
    if (pPing->u32SamplePeriodMicroSeconds == 0 || g_u32SpeedOfSoundInWater == 0)
        ERROR_FATAL("Invalid simulation sample period");
    vAdvanceClock();
    const U32 C = s_u32PingCounter;
    const U32 P = pPing->u32SamplePeriodMicroSeconds;

    pPing->u32NumberOfSamples = SYNTHSIM_SAMPLES;
    // The buffer has to start out empty, because the drawing helpers compare each new value with
    // what is already there.
    memset(pPing->pu8RawSonarData, 0, SYNTHSIM_SAMPLES);
    memset(&pPing->SimulatedFishList, 0, sizeof pPing->SimulatedFishList);
    pPing->SimulatedFishList.bSimulatedFishList = TRUE;

    U8 hardness = 0;
    float slope = 0;
    const float depth = fGetCurrentDepthAndHardness(beam, C, &hardness, &slope);
    pPing->fDepthMetres = depth;
    const U32 bottomIndex = u32Index(depth, P);

    // Drawn before fish and bait, which fill only empty samples and so can't show through the
    // bottom.
    vGenerateBottom(pPing, depth, hardness, slope, bottomIndex);

    // Read before it is replaced further down; the two counts bound the step in which fish are
    // listed.
    const U32 prev = s_u32PrevPingCounter[beam];
    switch (scriptedBeam(beam)) {
        case 0:
            vSearchAndAddFish(pPing, prev, C, FishData200kHz, countOf(FishData200kHz));
            // Beam 0 shows the 200 kHz fish as well as its own.
            vSearchAndAddFish(pPing, prev, C, FishData83kHz, countOf(FishData83kHz));
            break;
        case 1:
            vSearchAndAddFish(pPing, prev, C, FishData200kHz, countOf(FishData200kHz));
            break;
        case 2:
            vSearchAndAddFish(pPing, prev, C, FishData455kHzL, countOf(FishData455kHzL));
            break;
        default:
            vSearchAndAddFish(pPing, prev, C, FishData455kHzR, countOf(FishData455kHzR));
            break;
    }
    vGenerateBaitBall(pPing, C);
    vGenerateThermocline(pPing, C, depth);
    vGenerateWeed(pPing, C, depth, bottomIndex);
    vGenerateSurfaceClutter(pPing);
    // Works in place on the finished echo, so it has to come after everything is drawn; a feature
    // added below it would miss this step.
    S_TVG_ReverseTvgSonar(pPing, pPing->pu8RawSonarData, pPing->pu8RawSonarData);

    s_u32PrevPingCounter[beam] = C;
    vPositionFromSettings(pPing);
    pPing->bSimulated = TRUE;
    return depth;
}

// A null pointer goes back to the hardware timer. The count is kept, but the next advance takes a
// new starting time, because readings from two different sources can't be subtracted.
void S_SYNTHSIM_vSetMillisecondSource(U32 (*pfnMilliseconds)(void)) {
    s_pfnMilliseconds = pfnMilliseconds;
    s_bClockStarted = false;
}

void S_SYNTHSIM_vSetClock(U32 u32Count) {
    while (u32Count > SYNTHSIM_LOOP_COUNTS) u32Count -= SYNTHSIM_LOOP_COUNTS;
    s_u32PingCounter = u32Count;
    // Stamped with the present time, so the next advance counts only from this call on.
    s_u32PingCounterTimeStamp = u32Milliseconds();
    s_bClockStarted = true;
}

U32 S_SYNTHSIM_u32GetClock(void) {
    return s_u32PingCounter;
}

void S_SYNTHSIM_vReplayFrom(const char* pcFolder) {
    // Closes the old files first; they would otherwise stay in use, since open files are never
    // looked up again.
    vCloseReplay();
    s_bFolderGiven = pcFolder != nullptr;
    // The path is copied, so the caller's string needn't outlive the call. Null selects the
    // default folder.
    s_replayFolder = pcFolder ? pcFolder : "";
}

BOOLEAN S_SYNTHSIM_bReplayStopped(void) {
    // Stays true until S_SYNTHSIM_vReplayFrom is called again. Files that are merely missing don't
    // set it.
    return s_bReplayStopped;
}
