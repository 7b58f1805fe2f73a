/*
 * Finds fish echoes in the gain-corrected samples of a ping, sizes them and follows them from ping
 * to ping. A scan collects candidates in one shared list, sorts them by peak and hands the
 * strongest to the caller. Adding that list to the history links its fish to those in recent
 * columns of a ring, marks the superseded ones as ignored, and then stores a copy as the newest
 * column. The alarm check reads that newest column, so it belongs after the add. Scans, merges and
 * history additions hold the same mutex, and none of them calls another function that takes it.
 */
#include "sonar/s_pescal.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include "runtime/error.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "sonar/s_transducer.h"

// The first figure falls from 5 to 2 down the rows, so the rise asked of an echo becomes smaller
// further into the ping. The last bound is the largest 32-bit value, which leaves no position
// beyond the table.
const SLOPETESTVALUE FishSlopeTestValues[4] = {{5, 240}, {4, 800}, {3, 2240}, {2, 4294967295u}};

namespace {

// The leading number is the highest plausible peak. The eleven rows follow the sensitivity setting
// 0 to 10, with the thresholds for small, medium and large fish in each. Thresholds fall as
// sensitivity rises, so a higher setting admits weaker echoes. At setting 5 here (69, 77, 85) a
// peak of 80 is a medium fish.
const FISH_SIZING_TABLE FishThresholdTable50kHzSalt = {208,
                                                       {{120, 128, 136},
                                                        {109, 117, 125},
                                                        {99, 107, 115},
                                                        {89, 97, 105},
                                                        {79, 87, 95},
                                                        {69, 77, 85},
                                                        {58, 66, 74},
                                                        {48, 56, 64},
                                                        {38, 46, 54},
                                                        {28, 36, 44},
                                                        {18, 26, 34}}};
// Rows 0 to 8 equal rows 2 to 10 of the plain 83 kHz salt table, so the same setting acts two
// steps more sensitive. The other TOLV tables are shifted against their plain ones in the same
// way.
const FISH_SIZING_TABLE FishThresholdTable83kHzSaltTOLV = {178,
                                                           {{109, 117, 125},
                                                            {99, 107, 115},
                                                            {89, 97, 105},
                                                            {79, 87, 95},
                                                            {69, 77, 85},
                                                            {58, 66, 74},
                                                            {48, 56, 64},
                                                            {38, 46, 54},
                                                            {28, 36, 44},
                                                            {17, 25, 33},
                                                            {7, 15, 23}}};
const FISH_SIZING_TABLE FishThresholdTable83kHzSalt = {208,
                                                       {{130, 138, 146},
                                                        {120, 128, 136},
                                                        {109, 117, 125},
                                                        {99, 107, 115},
                                                        {89, 97, 105},
                                                        {79, 87, 95},
                                                        {69, 77, 85},
                                                        {58, 66, 74},
                                                        {48, 56, 64},
                                                        {38, 46, 54},
                                                        {28, 36, 44}}};
const FISH_SIZING_TABLE FishThresholdTable200kHzSaltTOLV = {198,
                                                            {{164, 178, 194},
                                                             {152, 170, 188},
                                                             {140, 158, 178},
                                                             {124, 146, 168},
                                                             {108, 132, 156},
                                                             {92, 118, 144},
                                                             {78, 102, 128},
                                                             {66, 88, 110},
                                                             {56, 76, 94},
                                                             {41, 68, 94},
                                                             {28, 55, 83}}};
const FISH_SIZING_TABLE FishThresholdTable200kHzSalt = {208,
                                                        {{180, 192, 204},
                                                         {176, 188, 200},
                                                         {164, 178, 194},
                                                         {152, 170, 188},
                                                         {140, 158, 178},
                                                         {124, 146, 168},
                                                         {108, 132, 156},
                                                         {92, 118, 144},
                                                         {78, 102, 128},
                                                         {66, 88, 110},
                                                         {56, 76, 94}}};
// Holds the same numbers as the Morlix salt table below, and the two fresh 455 kHz tables match
// each other too. Transducer 3 therefore gets equal results through its own tables, and tuning one
// pair leaves the other as it is.
const FISH_SIZING_TABLE FishThresholdTableWyvrel455kHzSalt = {208,
                                                              {{176, 188, 200},
                                                               {164, 178, 194},
                                                               {152, 170, 188},
                                                               {140, 158, 178},
                                                               {124, 146, 168},
                                                               {108, 132, 156},
                                                               {92, 118, 144},
                                                               {78, 102, 128},
                                                               {66, 88, 110},
                                                               {56, 76, 94},
                                                               {48, 64, 80}}};
const FISH_SIZING_TABLE FishThresholdTableMorlix455kHzSalt = {208,
                                                              {{176, 188, 200},
                                                               {164, 178, 194},
                                                               {152, 170, 188},
                                                               {140, 158, 178},
                                                               {124, 146, 168},
                                                               {108, 132, 156},
                                                               {92, 118, 144},
                                                               {78, 102, 128},
                                                               {66, 88, 110},
                                                               {56, 76, 94},
                                                               {48, 64, 80}}};
const FISH_SIZING_TABLE FishThresholdTableMorlix455kHzFresh = {175,
                                                               {{106, 122, 138},
                                                                {102, 118, 134},
                                                                {98, 114, 130},
                                                                {90, 106, 122},
                                                                {82, 98, 114},
                                                                {74, 90, 106},
                                                                {66, 82, 98},
                                                                {60, 76, 92},
                                                                {56, 72, 88},
                                                                {52, 68, 84},
                                                                {48, 64, 80}}};
const FISH_SIZING_TABLE FishThresholdTableWyvrel455kHzFresh = {175,
                                                               {{106, 122, 138},
                                                                {102, 118, 134},
                                                                {98, 114, 130},
                                                                {90, 106, 122},
                                                                {82, 98, 114},
                                                                {74, 90, 106},
                                                                {66, 82, 98},
                                                                {60, 76, 92},
                                                                {56, 72, 88},
                                                                {52, 68, 84},
                                                                {48, 64, 80}}};
const FISH_SIZING_TABLE FishThresholdTable200kHzFresh = {175,
                                                         {{114, 130, 146},
                                                          {110, 126, 142},
                                                          {106, 122, 138},
                                                          {102, 118, 134},
                                                          {98, 114, 130},
                                                          {90, 106, 122},
                                                          {82, 98, 114},
                                                          {74, 90, 106},
                                                          {66, 82, 98},
                                                          {60, 76, 92},
                                                          {56, 72, 88}}};
const FISH_SIZING_TABLE FishThresholdTable200kHzFreshTOLV = {166,
                                                             {{106, 122, 138},
                                                              {102, 118, 134},
                                                              {98, 114, 130},
                                                              {90, 106, 122},
                                                              {82, 98, 114},
                                                              {74, 90, 106},
                                                              {66, 82, 98},
                                                              {60, 76, 92},
                                                              {56, 72, 88},
                                                              {50, 66, 82},
                                                              {44, 60, 76}}};
const FISH_SIZING_TABLE FishThresholdTable83kHzFresh = {175,
                                                        {{82, 89, 98},
                                                         {77, 84, 93},
                                                         {72, 79, 88},
                                                         {66, 74, 82},
                                                         {61, 69, 77},
                                                         {55, 63, 71},
                                                         {50, 58, 66},
                                                         {45, 53, 61},
                                                         {39, 47, 55},
                                                         {34, 42, 50},
                                                         {28, 36, 44}}};
const FISH_SIZING_TABLE FishThresholdTable83kHzFreshTOLV = {157,
                                                            {{72, 79, 88},
                                                             {66, 74, 82},
                                                             {61, 69, 77},
                                                             {55, 63, 71},
                                                             {50, 58, 66},
                                                             {45, 53, 61},
                                                             {39, 47, 55},
                                                             {34, 42, 50},
                                                             {28, 36, 44},
                                                             {23, 31, 39},
                                                             {18, 26, 34}}};
const FISH_SIZING_TABLE FishThresholdTable50kHzFresh = {175,
                                                        {{72, 80, 88},
                                                         {66, 74, 82},
                                                         {61, 69, 77},
                                                         {55, 63, 71},
                                                         {50, 58, 66},
                                                         {45, 53, 61},
                                                         {39, 47, 55},
                                                         {34, 42, 50},
                                                         {28, 36, 44},
                                                         {23, 31, 39},
                                                         {18, 26, 34}}};

// Highest row index of the sizing tables; larger settings are cut to it before the lookup.
constexpr U32 kMaxSensitivity = 10;
constexpr U32 kFallbackLowFrequencyHertz = 83000;
// How many columns back a new fish is compared, counting the newest stored column as the first.
constexpr U32 kLinkPasses = 12;
constexpr U32 kPeakSamples = PING_MAX_SAMPLES;

// Working list shared by all scans. It may be touched only with the mutex held, and its contents
// last only until the next scan.
POTENTIAL_FISH_TARGET_LIST ListOfPotentialTargets;
// Set by playback in the history task, read by the ring steps and the renderers.
std::atomic<BOOLEAN> s_bReverseScroll{FALSE};

// Holds the mutex for the length of a scope, so early returns release it as well. Copying is
// deleted because a copy would unlock a second time.
struct PescalLock {
    PescalLock() { L_MUTEX_LockWait(RES_PESCAL); }
    ~PescalLock() { L_MUTEX_Unlock(RES_PESCAL); }
    PescalLock(const PescalLock&) = delete;
    PescalLock& operator=(const PescalLock&) = delete;
};

// Gives the speed in metres per second, with 1463 standing in for an unset value of zero, since
// callers divide by the result.
U32 speedOfSound() {
    const U32 c = g_u32SpeedOfSoundInWater;
    return c ? c : 1463;
}

// One foot of range in samples of 26 us, and three feet.
U32 footInSamples(U32 c) {
    // Adding 13, half of 26, rounds to the nearest sample. At 1463 m/s 304800 / 1463 is 208, and
    // (208 + 13) / 26 gives 8 samples; the three-foot version gives (625 + 13) / 26 = 24.
    return (304800 / c + 13) / 26;
}
U32 threeFeetInSamples(U32 c) {
    return (914400 / c + 13) / 26;
}

// Returns the first sample of the earliest run of eight zeros, so that whatever precedes the first
// quiet stretch is not searched. With zeros at 20 to 27 the run completes at 27 and the result is
// 20. Without such a run the result lies seven samples before n, or is 0 for a short input.
U32 u32FindStartSearchIndex(const U8* s, U32 n) {
    U32 zeros = 0;
    for (U32 i = 0; i < n; i++) {
        zeros = s[i] == 0 ? zeros + 1 : 0;
        if (zeros == 8) return i - 7;
    }
    return n < 8 ? 0 : n - 7;
}

// Works backwards from n and returns the last sample of the latest run of eight zeros. It reads
// s[n] itself, so n must be a valid index and not a length. Without a run it returns 7; the start
// search then usually lies beyond that, and the scan ends at once.
U32 u32FindStopSearchIndex(const U8* s, U32 n) {
    for (U32 i = n; i >= 8; i--) {
        bool bAllZero = true;
        for (U32 k = 0; k < 8 && bAllZero; k++) bAllZero = s[i - k] == 0;
        if (bAllZero) return i;
    }
    return 7;
}

// A peak equal to a threshold falls in the smaller class: with 69, 77, 85 a peak of 85 is medium
// and 86 is large. Small also takes peaks below the small threshold, which the widened window of
// the scan lets through.
U8 u8CategorizeAFish(U8 u8Peak, const FISH_SIZE_THRESHOLD& r) {
    if (u8Peak > r.u8Large) return FISH_SIZE_LARGE;
    if (u8Peak > r.u8Medium) return FISH_SIZE_MEDIUM;
    return FISH_SIZE_SMALL;
}

// One transmit cycle in microseconds; the low-frequency beam follows "CSFL".
double fPeriodMicroSeconds(U8 beam) {
    // 5 us is one cycle at 200 kHz, and 2.2026432 us one at about 454 kHz. The remaining beams ask
    // the transducer, with 83 kHz as the fallback so that an unknown frequency does not divide by
    // zero.
    if (beam == 1) return 5.0;
    if (beam == 2 || beam == 3) return 2.2026432;
    U32 hz = S_TRANSDUCER_u32LFBeamFrequencyHertz();
    if (hz == 0) hz = kFallbackLowFrequencyHertz;
    return 1000000.0 / hz;
}

// Fills the shared list with the echoes of one ping; the caller must hold the mutex. An echo is a
// run of samples that starts with a sharp rise and lasts until the level drops below where it
// started. It is kept if its peak lies near the middle and its height and length fall in widened
// windows. The narrower limits are stored with each fish, for the history check to apply later.
void vExtractFishFromReturnIntoList(const PING_DESCRIPTOR* p, U32 u32DepthLimitMicroSeconds,
                                    WATER_TYPE eWater, U8 u8Sensitivity) {
    // Emptied before the checks, so a ping that is refused leaves no fish from the previous scan
    // behind.
    ListOfPotentialTargets.u8NumberOfTargets = 0;
    const U8 beam = p->Beam;
    // This check also protects the table lookup further down, which returns null for beams above 4
    // and whose result is used without a test.
    if (beam > 4) {
        ERROR_error(__FILE__, __LINE__, "Invalid beam");
        return;
    }
    const U32 P = p->u32SamplePeriodMicroSeconds;
    const U8* s = p->pu8TvgdData;
    if (P == 0 || !s || p->u32NumberOfSamples == 0) return;
    // Length of the transmit pulse in microseconds: 20 cycles at 200 kHz last 100 us. The accepted
    // echo lengths are derived from it.
    const U32 D = (U32)(fPeriodMicroSeconds(beam) * p->u8TransmitCycles);

    U32 N = (u32DepthLimitMicroSeconds + P / 2) / P;
    // The scan reads up to and including N: keep it inside the ping.
    const U32 samples = std::min(p->u32NumberOfSamples, kPeakSamples);
    if (N > samples - 1) N = samples - 1;
    U32 i = u32FindStartSearchIndex(s, N);
    // The stop search can return 7 even for a ping of fewer than eight samples, so the limit is
    // applied again.
    N = std::min(u32FindStopSearchIndex(s, N), samples - 1);

    // The longest echo is ten pulses rounded up to whole samples, the shortest about one and a
    // half pulses. With D = 100 and P = 26 that makes 39 * 26 = 1014 us and 150 + 25 = 175 us.
    const U32 maxElongation = P * ((10 * D + P - 1) / P);
    const U32 minElongation = (U32)(1.5 * D + P - 1);
    // Margins of a quarter either way keep doubtful echoes for now, because one that links to an
    // earlier fish is accepted without meeting the strict limits. In the example above 131 to 1267
    // us pass, which is 6 to 48 samples.
    const U32 holdMin = minElongation * 3 / 4, holdMax = maxElongation * 5 / 4;

    const FISH_SIZING_TABLE* table = S_PESCAL_pGetSizingTable(beam, p->u32TransmitFrequencyHertz, eWater,
                                                              S_TRANSDUCER_u8CurrentTransducer());
    const FISH_SIZE_THRESHOLD& R = table->Table[std::min<U32>(u8Sensitivity, kMaxSensitivity)];
    // The peak window is widened likewise. A small threshold of 69 lets peaks above 51 through,
    // and a maximum of 208 would give 260, which is cut to 255.
    const U32 windowLow = (R.u8Small * 3u) / 4;
    const U32 windowHigh = std::min(255u, (table->u8MaxPeak * 5u) / 4);

    TARGETCANDIDATE candidates[FISH_POTENTIAL_TARGETS];
    U32 count = 0;
    // Zero makes the first pass below fetch a slope before any sample is compared.
    U32 nextSlopeChange = 0;
    U32 slope = 0;
    for (;;) {
        // Skip the slow rises; an echo starts where the next sample jumps by more than the slope.
        for (;;) {
            if (i >= nextSlopeChange)
                slope = S_DEPTH_u8GetMinimumSlopeValue(&nextSlopeChange, i, FishSlopeTestValues, P);
            // The test against N comes first: it keeps s[i + 1] inside the ping, as N is at most
            // the last index.
            if (i >= N || (U32)s[i + 1] > (U32)s[i] + slope) break;
            i++;
        }
        if (i >= N) break;
        const U32 start = i + 1;
        const U8 level = s[start];
        U8 maxValue = level;
        U32 peakIndex = start;
        U32 end = start;
        // Follows the echo while samples stay at or above its first level. For 10, 40, 60, 80, 60,
        // 40, 12 it starts at the first 40 and ends at the 12, five samples long. On a flat top
        // the earliest of the equal samples counts as the peak.
        while (end <= N && s[end] >= level) {
            if (s[end] > maxValue) {
                maxValue = s[end];
                peakIndex = end;
            }
            end++;
        }
        // An echo still running at the search limit has no known length, so it is dropped and the
        // scan stops.
        if (end >= N) break;
        const U32 L = end - start;
        const U32 elongation = P * L;
        // Position of the peak within the echo in tenths. With ten samples a peak at offset 3
        // gives 35 / 10 = 3 and is refused, while offsets 4 to 6 pass. L is at least 1 because the
        // first sample meets its own level.
        const U32 symmetry = (10 * (peakIndex - start) + 5) / L;
        // A lopsided echo gets a peak of 0, which the strict comparison with windowLow then
        // rejects.
        const U8 peak = (symmetry >= 4 && symmetry <= 6) ? maxValue : 0;
        if (peak > windowLow && peak < windowHigh && elongation >= holdMin && elongation <= holdMax) {
            TARGETCANDIDATE c = {};
            c.u32StartIndex = start;
            c.u32StopIndex = end - 1;
            c.u32PeakIndex = peakIndex;
            c.u8TVGPeak = peak;
            c.u32ElongationMicroSeconds = elongation;
            S_DEPTH_vAddCandidateToList(candidates, &count, &c, FISH_POTENTIAL_TARGETS);
        }
        // Resumes at the first sample below the echo. As end lies beyond i, the scan moves forward
        // on each round.
        i = end;
    }

    for (U32 k = 0; k < count; k++) {
        FISH_TARGET& f = ListOfPotentialTargets.target[k];
        f = {};
        f.u32DepthInSamples = candidates[k].u32PeakIndex;
        f.u8Peak = candidates[k].u8TVGPeak;
        f.u8Size = u8CategorizeAFish(f.u8Peak, R);
        f.beam = beam;
        f.bIgnoreThisFish = FALSE;
        f.bPescalPlusThisFish = (beam == 0 || beam == 1 || beam == 4) ? TRUE : FALSE;
        // The strict limits travel with the fish, so the history check can judge it without the
        // ping or the sizing table.
        f.criteria.u8MinPeakAmplitude = R.u8Small;
        f.criteria.u8MaxPeakAmplitude = table->u8MaxPeak;
        f.criteria.bRemovedFish = FALSE;
        f.criteria.u32MinElongationUs = minElongation;
        f.criteria.u32MaxElongationUs = maxElongation;
        f.criteria.u32ElongationUs = candidates[k].u32ElongationMicroSeconds;
        f.pPreviousInstance = nullptr;
    }
    ListOfPotentialTargets.u8NumberOfTargets = (U8)count;
}

// Moves one column around the ring, wrapping at both ends: back from 0 leads to the last column,
// and forward from the last leads to 0.
U16 stepIndex(U16 index, bool bBack) {
    if (bBack) return index == 0 ? (U16)(FISH_HISTORY_COLUMNS - 1) : (U16)(index - 1);
    return (U32)index + 1 >= FISH_HISTORY_COLUMNS ? 0 : (U16)(index + 1);
}

U16 newColumnIndex(const FISH_TARGET_HISTORY* h) {
    return stepIndex(h->u16IndexToMostRecentTargets, S_PESCAL_bGetReverseScroll());
}

U32 depthDifference(U32 a, U32 b) {
    return a > b ? a - b : b - a;
}

// Links new fish to earlier ones so that a track shows a single unignored symbol. It must run
// before the new column is stored, while the index still names the previous ping. Besides the new
// list it changes stored fish, whose ignore flags and sizes may be rewritten. Links are pointers
// into the ring itself, so a history copied elsewhere would still point at the original.
void vCheckNewTargetsAgainstHistory(FISH_TARGET_HISTORY* h, FISH_TARGET_LIST* pNew) {
    const U32 c = speedOfSound();
    const U32 unit = footInSamples(c), maxWindow = threeFeetInSamples(c);
    const bool bBack = !S_PESCAL_bGetReverseScroll();
    U16 column = h->u16IndexToMostRecentTargets;
    for (U32 r = 0; r < kLinkPasses; r++) {
        // The depth window widens with age: at 1463 m/s it is 8 samples for the newest column, 16
        // for the next and 24 for the rest.
        const U32 w = std::min(unit * (r + 1), maxWindow);
        FISH_TARGET_LIST& old = h->Items[column];
        for (U32 n = 0; n < pNew->u8NumberOfTargets && n < FISH_PER_LIST; n++) {
            FISH_TARGET& f = pNew->target[n];
            // A fish linked in a newer column is settled and is not compared with older ones.
            // Within one column the search runs on after a match, so the last match there supplies
            // the link.
            if (f.pPreviousInstance || f.bIgnoreThisFish) continue;
            for (U32 o = 0; o < old.u8NumberOfTargets && o < FISH_PER_LIST; o++) {
                FISH_TARGET& g = old.target[o];
                if (g.criteria.bRemovedFish) continue;
                if (depthDifference(f.u32DepthInSamples, g.u32DepthInSamples) >= w) continue;
                // An ignored fish can still be matched, but only by a deeper new one, which then
                // becomes ignored as well.
                if (g.bIgnoreThisFish && !(g.u32DepthInSamples < f.u32DepthInSamples)) continue;
                f.pPreviousInstance = &g;
                if (g.beam == 1) f.beam = 1;
                const U8 larger = std::max(f.u8Size, g.u8Size);
                if (g.bIgnoreThisFish) {
                    f.bIgnoreThisFish = TRUE;
                } else if (f.u32DepthInSamples > g.u32DepthInSamples + 16) {
                    f.bIgnoreThisFish = TRUE;
                    g.u8Size = larger;
                } else {
                    g.bIgnoreThisFish = TRUE;
                    f.u8Size = larger;
                }
            }
        }
        // Older columns lie behind the newest one, against the ring's direction.
        column = stepIndex(column, bBack);
    }
    for (U32 n = 0; n < pNew->u8NumberOfTargets && n < FISH_PER_LIST; n++) {
        FISH_TARGET& f = pNew->target[n];
        // Fish without a link have no earlier sighting to support them, so they must meet the
        // strict limits on peak and length.
        if (f.pPreviousInstance) continue;
        const FISH_CRITERIA& k = f.criteria;
        const bool bPlausible = f.u8Peak > k.u8MinPeakAmplitude && f.u8Peak < k.u8MaxPeakAmplitude &&
                                k.u32ElongationUs >= k.u32MinElongationUs &&
                                k.u32ElongationUs <= k.u32MaxElongationUs;
        if (bPlausible) continue;
        f.bIgnoreThisFish = TRUE;
        f.criteria.bRemovedFish = TRUE;
        // Linking a removed fish to itself makes its link non-null, so it does not look like a new
        // fish. The removed flag keeps later pings from linking to it.
        f.pPreviousInstance = &f;
    }
}

// Copies the used entries and cuts an oversized count to the list's capacity. Links are copied as
// they stand, so one that points into the source list still does so afterwards.
void copyList(FISH_TARGET_LIST* d, const FISH_TARGET_LIST* s) {
    const U32 n = std::min<U32>(s->u8NumberOfTargets, FISH_PER_LIST);
    d->u8NumberOfTargets = (U8)n;
    d->bSimulatedFishList = s->bSimulatedFishList;
    for (U32 k = 0; k < n; k++) d->target[k] = s->target[k];
}

}  // namespace

// Picks a table by beam, then by frequency or transducer, then by water; water other than fresh
// counts as salt. On beam 0 exactly 50000 Hz is tested first, so transducer 11 has no influence
// there. The tables are constants, so the pointer stays valid. Other beams give null, which the
// caller must rule out.
const FISH_SIZING_TABLE* S_PESCAL_pGetSizingTable(U8 beam, U32 u32TransmitFrequencyHertz,
                                                  WATER_TYPE eWaterType, U8 u8Transducer) {
    const bool bSalt = eWaterType != WATER_FRESH;
    switch (beam) {
        case 0:
            if (u32TransmitFrequencyHertz == 50000)
                return bSalt ? &FishThresholdTable50kHzSalt : &FishThresholdTable50kHzFresh;
            if (u8Transducer == 11)
                return bSalt ? &FishThresholdTable83kHzSaltTOLV : &FishThresholdTable83kHzFreshTOLV;
            return bSalt ? &FishThresholdTable83kHzSalt : &FishThresholdTable83kHzFresh;
        case 1:
            if (u8Transducer == 11)
                return bSalt ? &FishThresholdTable200kHzSaltTOLV : &FishThresholdTable200kHzFreshTOLV;
            return bSalt ? &FishThresholdTable200kHzSalt : &FishThresholdTable200kHzFresh;
        case 2:
        case 3:
            if (u8Transducer == 3)
                return bSalt ? &FishThresholdTableWyvrel455kHzSalt : &FishThresholdTableWyvrel455kHzFresh;
            return bSalt ? &FishThresholdTableMorlix455kHzSalt : &FishThresholdTableMorlix455kHzFresh;
        case 4:
            return bSalt ? &FishThresholdTableMorlix455kHzSalt : &FishThresholdTableMorlix455kHzFresh;
        default:
            return nullptr;
    }
}

// Turns the depth into a time limit, extracts the echoes above it and returns the strongest of
// them. Fish found here are unlinked; linking happens when the list is added to the history.
void S_PESCAL_vScanForFish(FISH_TARGET_LIST* pFishTargetList, const PING_DESCRIPTOR* pReturn,
                           WATER_TYPE eWaterType, U8 u8FishSensitivity) {
    float fDepth = pReturn->fDepthMetres;
    // On beam 0 outside fresh water the search stops at 80 percent of the depth, but not above 30
    // m: a depth of 50 m gives 40, and 35 m gives 28, raised to 30.
    if (eWaterType != WATER_FRESH && pReturn->Beam == 0 && fDepth >= 30.0f)
        fDepth = std::max(0.8f * fDepth, 30.0f);
    // Time down and back in microseconds: 30 m at 1463 m/s gives about 41011, which is sample 1577
    // at a period of 26 us.
    const float fLimit = fDepth * 2000000.0f / (float)speedOfSound();
    // A depth that is negative or not a number searches nothing.
    const U32 u32Limit = fLimit > 0.0f && fLimit < 4.0e9f ? (U32)fLimit : 0;

    // Held until the results are copied out, since the sort and the copy work on the shared list.
    PescalLock lock;
    vExtractFishFromReturnIntoList(pReturn, u32Limit, eWaterType, u8FishSensitivity);
    const U32 count = ListOfPotentialTargets.u8NumberOfTargets;
    // Largest peak first; equal peaks keep the deepest first.
    std::stable_sort(ListOfPotentialTargets.target, ListOfPotentialTargets.target + count,
                     [](const FISH_TARGET& a, const FISH_TARGET& b) { return a.u8Peak > b.u8Peak; });
    // The list is sorted by now, so when it overflows it is the weakest echoes that are lost.
    const U32 n = std::min<U32>(count, FISH_PER_LIST);
    for (U32 k = 0; k < n; k++) pFishTargetList->target[k] = ListOfPotentialTargets.target[k];
    pFishTargetList->u8NumberOfTargets = (U8)n;
    pFishTargetList->bSimulatedFishList = FALSE;
}

// Adds new fish to an existing list, folding those at nearly the same depth into the fish already
// there. The existing one keeps its depth and takes the larger size and the higher beam number. At
// 1463 m/s depths 500 and 507 merge, 500 and 508 do not. Fish appended here are themselves
// compared with the new ones that follow.
void S_PESCAL_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish) {
    PescalLock lock;
    const U32 w = footInSamples(speedOfSound());
    for (U32 n = 0; n < pNewFish->u8NumberOfTargets && n < FISH_PER_LIST; n++) {
        const FISH_TARGET& f = pNewFish->target[n];
        bool bAbsorbed = false;
        if (!f.bIgnoreThisFish) {
            for (U32 e = 0; e < pExistingFish->u8NumberOfTargets; e++) {
                FISH_TARGET& g = pExistingFish->target[e];
                if (g.bIgnoreThisFish || depthDifference(f.u32DepthInSamples, g.u32DepthInSamples) >= w)
                    continue;
                g.u8Size = std::max(g.u8Size, f.u8Size);
                g.beam = std::max(g.beam, f.beam);
                bAbsorbed = true;
                break;
            }
        }
        // Ignored fish skip the comparison and are appended as they are. Once the list is full,
        // further fish are dropped.
        if (!bAbsorbed && pExistingFish->u8NumberOfTargets < FISH_PER_LIST)
            pExistingFish->target[pExistingFish->u8NumberOfTargets++] = f;
    }
    if (pNewFish->bSimulatedFishList) pExistingFish->bSimulatedFishList = TRUE;
}

void S_PESCAL_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource) {
    copyList(pDestination, pSource);
}

// Resetting the counts is enough, because readers stop at the count and do not reach old entries.
// The index starts at 0, so the first column added goes to 1, or to the last one in reverse
// scroll.
void S_PESCAL_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
    pFishTargetHistory->u16IndexToMostRecentTargets = 0;
    for (FISH_TARGET_LIST& l : pFishTargetHistory->Items) {
        l.u8NumberOfTargets = 0;
        l.bSimulatedFishList = FALSE;
    }
}

void S_PESCAL_vSetReverseScroll(BOOLEAN bState) {
    // Relaxed order suffices because the flag stands alone: no other data is handed over through
    // it.
    s_bReverseScroll.store(bState, std::memory_order_relaxed);
}

BOOLEAN S_PESCAL_bGetReverseScroll(void) {
    return s_bReverseScroll.load(std::memory_order_relaxed);
}

// Links the list, stores a copy in the next column and then moves the index. The caller's list is
// changed as well: its links, flags and sizes are updated before the copy. Simulated lists are
// stored without linking or checks.
void S_PESCAL_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory,
                                          FISH_TARGET_LIST* pFishTargetList) {
    PescalLock lock;
    if (!pFishTargetList->bSimulatedFishList)
        vCheckNewTargetsAgainstHistory(pFishTargetHistory, pFishTargetList);
    const U16 index = newColumnIndex(pFishTargetHistory);
    FISH_TARGET_LIST& column = pFishTargetHistory->Items[index];
    copyList(&column, pFishTargetList);
    // A removed fish links to itself: keep that true of the stored copy, not the caller's record.
    for (U32 k = 0; k < column.u8NumberOfTargets; k++)
        if (column.target[k].pPreviousInstance == &pFishTargetList->target[k])
            column.target[k].pPreviousInstance = &column.target[k];
    // Moved last, because the linking above relies on the index still naming the previous column.
    pFishTargetHistory->u16IndexToMostRecentTargets = index;
}

// Repeats the newest column, as when one ping fills several columns. The copies link back to their
// originals, so the alarm check does not take them for new fish.
void S_PESCAL_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
    PescalLock lock;
    FISH_TARGET_LIST& recent = pFishTargetHistory->Items[pFishTargetHistory->u16IndexToMostRecentTargets];
    const U16 index = newColumnIndex(pFishTargetHistory);
    FISH_TARGET_LIST& column = pFishTargetHistory->Items[index];
    copyList(&column, &recent);
    for (U32 k = 0; k < column.u8NumberOfTargets; k++) {
        column.target[k].pPreviousInstance = &recent.target[k];
        // Set after the copy, so the new column keeps the earlier flag and carries the symbol in
        // place of the old one.
        recent.target[k].bIgnoreThisFish = TRUE;
    }
    pFishTargetHistory->u16IndexToMostRecentTargets = index;
}

// Moves the ring on by a column without fish. Earlier fish thereby age by one column and are met a
// pass later, with a window that may be wider.
void S_PESCAL_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory) {
    PescalLock lock;
    const U16 index = newColumnIndex(pFishTargetHistory);
    pFishTargetHistory->Items[index].u8NumberOfTargets = 0;
    pFishTargetHistory->Items[index].bSimulatedFishList = FALSE;
    pFishTargetHistory->u16IndexToMostRecentTargets = index;
}

// Signals at most one alarm, for the largest new size that the setting admits. The large-only
// setting ignores the rest, and small fish need the setting for all three sizes.
void S_PESCAL_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize) {
    if (FishAlarmSize == FISH_SIZE_ALARM_OFF) return;
    const FISH_TARGET_LIST& l = pTargetHistory->Items[pTargetHistory->u16IndexToMostRecentTargets];
    bool seen[3] = {false, false, false};
    for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_PER_LIST; k++) {
        const FISH_TARGET& f = l.target[k];
        // Unlinked, unignored fish are first sightings, so a tracked fish does not sound again on
        // later pings, even if its size grows. The size test keeps the index inside the array.
        if (!f.bIgnoreThisFish && !f.pPreviousInstance && f.u8Size <= FISH_SIZE_LARGE) seen[f.u8Size] = true;
    }
    if (seen[FISH_SIZE_LARGE])
        L_SEMA_Signal(SEMA_FISH_ALARM_LARGE);
    else if (FishAlarmSize != FISH_SIZE_ALARM_L && seen[FISH_SIZE_MEDIUM])
        L_SEMA_Signal(SEMA_FISH_ALARM_MEDIUM);
    else if (FishAlarmSize == FISH_SIZE_ALARM_SML && seen[FISH_SIZE_SMALL])
        L_SEMA_Signal(SEMA_FISH_ALARM_SMALL);
}
